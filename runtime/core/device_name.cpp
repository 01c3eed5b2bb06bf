#include "runtime/core/device_name.h"

#include <string>

namespace rt {

bool IsDeviceName(std::wstring_view name) {
    // The system reads the part before the first dot or colon, without the blanks that end it.
    std::wstring base(name.substr(0, name.find_first_of(L".:")));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    // Letter case does not count; only ASCII letters take part in these names.
    for (wchar_t& c : base) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
        if (base == device) return true;
    }
    if (base.size() != 4 || (base.compare(0, 3, L"COM") != 0 && base.compare(0, 3, L"LPT") != 0)) return false;
    const wchar_t n = base[3];
    return (n >= L'0' && n <= L'9') || n == L'\u00B9' || n == L'\u00B2' || n == L'\u00B3';
}

}  // namespace rt
