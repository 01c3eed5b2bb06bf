// Feeds arbitrary bytes to the language file reader and the caption table under both bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "common/language.h"

namespace {

std::wstring Latin1(std::string_view bytes) {
    std::wstring out;
    // The step through unsigned char keeps each byte at 0 to 255; where char is signed, 0xE9 would
    // otherwise sign-extend instead of becoming 0x00E9.
    for (char c : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int bound : {common::kLauncherCaptionBound, common::kMonitorCaptionBound}) {
        common::ResetCaptionTable(bound);
        int16_t result = common::LoadLanguageBytes(bytes, &Latin1);
        if (result != 0 && result != 1) __builtin_trap();
        // Text 0 is compared with the header only after a result of 0; a result of 1 leaves it
        // unchecked.
        if (result == 0 && common::LangText(0) != common::kLanguageHeader) __builtin_trap();
        // Runs after either result and includes the bound itself, so no id from 0 to bound may
        // yield an underscore.
        for (int id = 0; id <= bound; ++id) {
            if (common::LangText(id).find(L'_') != std::wstring::npos) __builtin_trap();
        }
    }
    return 0;
}
