// File-system entries as the wipe walkers touch them: wide-character calls that take paths of any
// length, and the link checks that keep every operation on the entry itself, never on what a
// junction or symbolic link points to.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wipe {

// A full path ("C:\..." or "\\server\share\...") in the form the system takes without a length
// limit: "\\?\C:\..." or "\\?\UNC\server\share\...". Other texts come back unchanged.
std::wstring VerbatimPath(std::wstring_view fullPath);

// The path as given when the system takes it as it is; the verbatim form when it is too long or
// a name in it ends with a blank or a dot (which the ordinary form would drop).
std::wstring CallablePath(std::wstring_view fullPath);

// Attributes of an entry (INVALID_FILE_ATTRIBUTES when there is none).
DWORD EntryAttributes(std::wstring_view path);
bool EntryExists(std::wstring_view path);
inline bool IsLinkAttributes(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
bool SetEntryAttributes(std::wstring_view path, DWORD attributes);
// The size of a file as its folder records it, read without opening the file (so a file another
// program holds still answers); nothing when there is no such entry.
std::optional<int64_t> EntrySize(std::wstring_view path);

// The entry's path with every component in its stored long form; the path itself when the
// system cannot tell.
std::wstring LongFormOf(std::wstring_view path);

struct DirEntry {
    std::wstring name;
    DWORD attributes = 0;
    int64_t size = 0;
    bool folder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool link() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Calls `visit` for every entry of the folder but "." and ".." whose name the system matches
// with `pattern`, in the order the system finds them, until it returns false. False when the
// folder could not be searched (missing, or not readable now); true when nothing matched.
bool ForEachEntry(std::wstring_view folder, const std::function<bool(const DirEntry&)>& visit,
                  std::wstring_view pattern = L"*");

// True when the folder holds no entry at all.
bool FolderIsEmpty(std::wstring_view folder);

// True when `path` names an existing entry itself: it is no reparse point, and the system
// resolves it to its own folder and name. (Some platforms show a link to a file as an ordinary
// file; resolving it shows where it really leads.)
bool IsEntryItself(std::wstring_view path);

// True when the open handle of `path` is the entry itself, not what a link in the path's last
// part leads to. False also when the system cannot tell.
bool HandleIsEntry(HANDLE handle, std::wstring_view path);

// Removes a file, an empty folder, or a link as a link, read-only ones included; never what a
// link points to: when the system cannot open the entry itself, it stays. True when it is gone.
bool RemoveEntry(std::wstring_view path);

// Renames an entry; never replaces an existing one. On failure `error` holds the system's code.
bool RenameEntry(std::wstring_view from, std::wstring_view to, DWORD* error = nullptr);

// Compares two paths without regard to letter case.
bool SamePath(std::wstring_view a, std::wstring_view b);

}  // namespace wipe
