#ifdef _WIN32
#include "common/registry_text.h"
#include "runtime/core/text.h"

namespace common {

std::string RegistryTextBytes(std::wstring_view text) {
    std::string bytes = rt::ToAnsi(text);
    bytes.push_back('\0');
    return bytes;
}

std::wstring RegistryTextFromBytes(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
    // FromAnsi maps each zero byte inside the value to a zero character, as the value holds it.
    return rt::FromAnsi(bytes);
}

}  // namespace common
#endif
