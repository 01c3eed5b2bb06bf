// A drive named by text, as the free-space wipe takes it: only "X:" or "X:\" with a letter from A
// to Z. Anything else (blank, a folder, a relative name) names no drive, rather than the current one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace wipe {

// The drive's root ("X:\", the letter as given), or nothing when the text is not a drive.
std::optional<std::wstring> DriveRootOf(std::wstring_view text);

}  // namespace wipe
