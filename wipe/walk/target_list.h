// The target list a caller hands to a wipe request, read into texts, and the checks a target
// path and a listed name pass before anything is touched.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wipe {

enum class ListShape {
    Usable,
    Empty,         // no array, or one without elements
    Refused,       // several dimensions, another lower bound, elements of another kind, or an
                   // element behind a chain of references the library does not follow
    FirstNotText,  // element 0 holds no text: a type mismatch where the request reads it
};

// Reads a one-dimensional, zero-based array of texts, or of Variants holding texts (what script
// callers send), directly or by reference, into texts of the caller's own: nothing of the list is
// read again later. Elements that hold no text read as "".
ListShape ReadTargetList(const VARIANT& list, std::vector<std::wstring>& items);

// The full path of a target in ordinary form ("C:\..." or "\\server\share\..."), or nothing with
// the reason in `why`: empty, relative, a device, too long, or naming a reserved device name.
std::optional<std::wstring> CheckTargetPath(std::wstring_view path, std::wstring& why);

// A name of a target list that stays inside its folder: no drive, no "." or ".." part, no
// forward slash, no reserved device name.
bool IsUsableListedName(std::wstring_view name);

// A folder that must never be a folder target: a drive or share root, the Windows folder or a
// folder holding it. `why` says which.
bool IsProtectedFolder(std::wstring_view fullPath, std::wstring& why);

}  // namespace wipe
