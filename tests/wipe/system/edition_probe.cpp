// Prints what edition detection finds on the system this program runs on, one fact per line:
// name, version data, platform, then the indices of the flags that are set. The edition test runs
// it under the emulator's per-program Windows version.
#include <windows.h>

#include <string>

#include "runtime/core/text.h"
#include "wipe/system/edition_detection.h"

int main() {
    const wipe::Edition edition = wipe::DetectEdition(wipe::CurrentEditionFacts());
    std::wstring text = L"name=" + edition.versionName + L"\ndata=" + edition.VersionData() + L"\nplatform=" +
                        std::to_wstring(edition.platformId) + L"\nflags=";
    for (size_t i = 0; i < edition.flags.size(); ++i) {
        if (edition.flags.test(i)) text += std::to_wstring(i) + L",";
    }
    text += L"\n";
    const std::string bytes = rt::ToUtf8(text);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return 0;
}
