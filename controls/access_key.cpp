#include "controls/access_key.h"

#include <windows.h>

namespace controls {

std::wstring AccessKeyOf(std::wstring_view caption) {
    if (caption.size() < 2) return {};
    size_t amp = caption.find(L'&');
    if (amp == std::wstring_view::npos || amp + 1 >= caption.size()) return {};
    wchar_t key = caption[amp + 1];
    if (key == L'&') {
        // A doubled "&&" is a literal ampersand: the key follows the next "&" after the pair.
        amp = caption.find(L'&', amp + 2);
        if (amp == std::wstring_view::npos || amp + 1 >= caption.size()) return {};
        key = caption[amp + 1];
        if (key == L'&') return {};
    }
    wchar_t lower[2] = {key, 0};
    ::CharLowerBuffW(lower, 1);
    return std::wstring(1, lower[0]);
}

}  // namespace controls
