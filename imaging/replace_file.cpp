/*
 * Replaces a file by writing a temporary one beside it and moving that over the target, so a
 * failed write never touches the existing file.
 */
#include "imaging/replace_file.h"

#include <windows.h>

namespace imaging {

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReplaceFileWith(const std::wstring& target, const std::function<bool(const std::wstring& temporary)>& write) {
    wchar_t full[MAX_PATH];
    wchar_t* namePart = nullptr;
    const DWORD n = ::GetFullPathNameW(target.c_str(), MAX_PATH, full, &namePart);
    // A result of MAX_PATH or more is the size a longer path would need, not a success; namePart
    // is null when the path ends in a backslash and names no file.
    if (n == 0 || n >= MAX_PATH || !namePart) return false;
    const std::wstring folder(full, namePart);
    wchar_t temporary[MAX_PATH];
    // With 0 as the number, Windows picks an unused name and creates the empty file, so every
    // later failure has to delete it.
    if (!::GetTempFileNameW(folder.c_str(), L"img", 0, temporary)) return false;
    if (!write(temporary)) {
        ::DeleteFileW(temporary);
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(full);
    const bool existed = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only target would make the move fail, so its attributes are cleared first and put
    // back if the move fails anyway.
    if (existed) ::SetFileAttributesW(full, FILE_ATTRIBUTE_NORMAL);
    if (!::MoveFileExW(temporary, full, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (existed) ::SetFileAttributesW(full, attributes);
        ::DeleteFileW(temporary);
        return false;
    }
    return true;
}

}  // namespace imaging
