// The hidden folder of a free-space fill at a drive's root ("DD_Temp") and its numbered files
// ("dd000001.tmp" ...). The library only ever removes what it made there: a folder of that name
// holding anything else is someone's data and is left whole.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wipe/base/open_entries.h"

namespace wipe {

inline constexpr wchar_t kTempFolderName[] = L"DD_Temp";

// The temporary folder of the drive whose root (with its backslash) is given.
std::wstring TempFolderOf(const std::wstring& root);

// "dd" + the number in (at least) six digits + ".tmp".
std::wstring TempFileName(int64_t number);
// A name the library gives its temporary files (letter case aside).
bool IsTempFileName(std::wstring_view name);

enum class TempFolderEnd {
    Gone,     // no temporary folder (any more)
    Foreign,  // it holds, or is, something the library did not make: left as it is
    Stayed,   // the library's own files or the folder could not be removed
};

// Removes the temporary folder of the drive when it holds nothing but the library's numbered
// files: those files, then the folder. With `onlyWhenOwn` a folder holding anything else is not
// touched at all; without it the library's own files go and the rest stays with the folder. A
// folder another program holds so that it cannot be deleted still loses the files that can go.
// `left`, when given, receives the full paths of the library's own files that stayed, and of the
// folder when it stayed holding nothing else.
TempFolderEnd ClearTempFolder(const std::wstring& root, bool onlyWhenOwn, std::vector<std::wstring>* left = nullptr);

// The same for a temporary folder held open, in the open folder that holds it: everything is done
// through the held folder's handle, and the folder itself is deleted through a handle of its own,
// checked to be that folder, once `folder` has been let go.
TempFolderEnd ClearOpenTempFolder(OpenEntry& folder, const OpenEntry& parent, bool onlyWhenOwn,
                                  std::vector<std::wstring>* left = nullptr);

// A fresh, empty, hidden temporary folder made through the handle of the drive's root and held
// open to be looked at (an old one of the library's own is removed first). Nothing when the name
// is taken by something foreign (`foreign` set; it is left untouched) or the folder cannot be made.
std::optional<OpenEntry> MakeTempFolder(const std::wstring& root, bool& foreign);

}  // namespace wipe
