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

// What became of a temporary folder found at a drive's root before a fill.
enum class TempFolderEnd {
    Gone,     // no temporary folder (any more)
    Foreign,  // it holds, or is, something the library did not make: left as it is
    InUse,    // held open so that it cannot be removed (a running fill holds its folder so, in this
              // process or another): left untouched
    Stayed,   // the library's own files or the folder could not be removed
};

// A fresh, empty, hidden temporary folder made through the handle of the drive's root and held
// (CreateChild: no program can delete or rename it while it is held). An old one of the library's
// own, holding nothing but its numbered files, is removed first; one that is foreign or in use is
// left untouched. Nothing when the folder cannot be made; `old` then says what stood in the way.
std::optional<OpenEntry> MakeTempFolder(const std::wstring& root, TempFolderEnd& old);

}  // namespace wipe
