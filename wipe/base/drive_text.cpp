/*
 * Checks length before indexing, then rebuilds the root: "c:" and "c:\" both give "c:\", while
 * "c:x" gives nothing.
 */
#include "wipe/base/drive_text.h"

namespace wipe {

std::optional<std::wstring> DriveRootOf(std::wstring_view text) {
    if (text.size() != 2 && !(text.size() == 3 && text[2] == L'\\')) return std::nullopt;
    const wchar_t letter = text[0];
    const bool isLetter = (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
    if (!isLetter || text[1] != L':') return std::nullopt;
    return std::wstring{letter, L':', L'\\'};
}

}  // namespace wipe
