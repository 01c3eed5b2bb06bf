// Path, text and size helpers every class of the library uses.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <cstdint>
#include <string>
#include <string_view>

namespace wipe {

// The trimmed path ending with one backslash ("" becomes "\").
std::wstring QualifyPath(std::wstring_view path);
// The trimmed path without its trailing backslash (only one is removed).
std::wstring UnQualifyPath(std::wstring_view path);
// The path up to and including its last backslash; "" when it has none.
std::wstring GetFolderPart(std::wstring_view path);

// The path exists and is not a folder / is a folder.
bool IsPathAFile(std::wstring_view path);
bool IsPathAFolder(std::wstring_view path);

// Readable size: "" for 0 or less; otherwise the size in Bytes, KB, MB, GB or TB with 1 to 4
// decimals in the user's number format ("1.5 KB").
std::wstring FormatByteSize(const CY& size, int decimals);
std::wstring FormatByteSize(int64_t bytes, int decimals);

// Every component in its long form and stored letter case, without a trailing backslash
// ("C:\" gives "C:"); "" when a component does not exist. Errors show the library's box.
std::wstring GetLongPathName(std::wstring_view path);

// A drive root, a share root or "\".
bool IsRootPath(std::wstring_view path);

// The text before its first NUL character.
std::wstring TrimNulls(std::wstring_view text);

// A path, file or drive text holding a NUL character names nothing: the system would read only
// the part before it, another entry. These raise the validation error, `routine` its source.
bool HoldsNul(std::wstring_view text);
void RefuseNulPath(std::wstring_view path, std::wstring_view routine);
void RefuseNulDrive(std::wstring_view drive, std::wstring_view routine);

// The path shortened for display to at most `maximum` characters, an ellipsis standing for its
// middle components, its drive kept in front.
std::wstring ShrinkToFit(std::wstring_view path, int maximum);

}  // namespace wipe
