// File-system entries by path: wide-character calls that take paths of any length, where an open
// handle leads, and the link check of a handle opened by path. The wipe walkers hold their entries
// open instead (open_entries.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace wipe {

// A full path ("C:\..." or "\\server\share\...") in the form the system takes without a length
// limit: "\\?\C:\..." or "\\?\UNC\server\share\...". Other texts come back unchanged.
std::wstring VerbatimPath(std::wstring_view fullPath);

// Attributes of an entry (INVALID_FILE_ATTRIBUTES when there is none).
DWORD EntryAttributes(std::wstring_view path);
bool EntryExists(std::wstring_view path);
inline bool IsLinkAttributes(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
bool SetEntryAttributes(std::wstring_view path, DWORD attributes);
// The entry's path with every component in its stored long form; the path itself when the
// system cannot tell.
std::wstring LongFormOf(std::wstring_view path);

// True when the open handle of `path` is the entry itself, not what a link in the path's last
// part leads to. False also when the system cannot tell.
bool HandleIsEntry(HANDLE handle, std::wstring_view path);

// Compares two paths without regard to letter case.
bool SamePath(std::wstring_view a, std::wstring_view b);

// The folder part (a root keeps its backslash, "C:\") and the last part of a full path.
std::pair<std::wstring, std::wstring> ParentAndName(std::wstring_view path);

// Where the system says an open handle leads, in ordinary form without a trailing backslash (a
// root keeps it); nothing when it cannot tell.
std::optional<std::wstring> FinalPathOf(HANDLE handle);

// Where an open handle leads within its volume ("\folder\name", no drive), and the volume. Unlike
// the final path, this has no length limit on any platform.
struct PlaceOnVolume {
    std::wstring name;
    DWORD volume = 0;
};
std::optional<PlaceOnVolume> PlaceOf(HANDLE handle);

}  // namespace wipe
