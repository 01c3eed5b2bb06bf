// Registry key path texts ("HKEY_CURRENT_USER\Software\..."): splitting, root names, and the
// registry error texts shared by the registry access classes.
#pragma once
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#include "runtime/core/handles.h"
#endif

namespace common {

// The format test and the split at the first backslash; the root name is not looked up here.
struct KeyPathParts {
    bool valid = false;      // starts with "HKEY_" and does not end with a backslash
    std::wstring rootName;   // text before the first backslash (all of it when there is none)
    std::wstring subKey;     // text after the first backslash (empty when there is none)
};
KeyPathParts SplitKeyPath(std::wstring_view path);

// Text for a registry result code; " <n>" after "Undefined Error Code :" for unknown codes.
std::wstring GetErrorMsg(long code);

#ifdef _WIN32
// Root name to predefined key, matched exactly (case included); nullptr for any other name.
HKEY GetRootKey(std::wstring_view rootName);

struct ParsedKey {
    HKEY root = nullptr;     // nullptr: the path was rejected or names no known root
    std::wstring subKey;
};
// Splits a key path; a path that fails the format test is refused with the "Incorrect Format: " box.
ParsedKey ParseKey(std::wstring_view path);

// Opens the key of a parsed path through the ANSI call; empty when it does not open, with the
// registry's result code in `result` when asked for.
rt::UniqueKey OpenParsedKey(const ParsedKey& key, REGSAM access, LONG* result = nullptr);

// Reads a text value as the registry classes read one: its bytes, whatever the value's type, into
// a buffer of 255 bytes, the terminating zero dropped, blanks trimmed at both ends. The result code
// of the query; `text` is written only on success.
LONG QueryClassText(HKEY key, std::wstring_view valueName, std::wstring& text);
// Writes a text value as the registry classes write one (REG_SZ, ANSI); the result code.
LONG SetClassText(HKEY key, std::wstring_view valueName, std::wstring_view text);
#endif

}  // namespace common
