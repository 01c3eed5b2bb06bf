// Plain routines over the raw registry calls, addressing a key by a root key and a subkey path.
// Text (REG_SZ) and 32-bit integer (REG_DWORD) values.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <string>
#include "runtime/core/variant.h"

namespace common {

// The value as text, integer, or Empty when the key or value is missing or of another type.
rt::Variant QueryValue(HKEY root, const std::wstring& subKey, const std::wstring& valueName);
// 0 on success, the registry's code on failure, -1 for a type other than REG_SZ and REG_DWORD.
// A text of more than 1 MiB is not read: ERROR_MORE_DATA, and `value` becomes Empty as for a
// failed read; otherwise `value` is written only when the value was read.
LONG QueryValueEx(HKEY key, const std::wstring& valueName, rt::Variant& value);
// Writes into an existing key only; results are not reported.
void SetKeyValue(HKEY root, const std::wstring& subKey, const std::wstring& valueName, const rt::Variant& value, DWORD type);
// The registry's result code; 0 without writing for types other than REG_SZ and REG_DWORD.
LONG SetValueEx(HKEY key, const std::wstring& valueName, DWORD type, const rt::Variant& value);
void CreateNewKey(HKEY root, const std::wstring& subKey);
// Removes one value under an existing key; a missing key or value is left alone.
void DeleteValue(HKEY root, const std::wstring& subKey, const std::wstring& valueName);

}  // namespace common
#endif
