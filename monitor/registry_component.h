// The monitor's registry component: values addressed by a hive handle and a three-part path (root
// path, section, key), keys created on write, defaults on read, binary values as hexadecimal text,
// whole subtrees deleted, and the machine-wide or per-user start-with-Windows entry.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "runtime/core/variant.h"

namespace monitor {

// Result of ReadRawValue for a value type the component does not read.
inline constexpr LONG kUnsupportedValueType = -1;

// The three texts joined with single backslashes; "/" becomes "\" and doubled backslashes collapse.
std::wstring JoinRegPath(const std::wstring& first, const std::wstring& second, const std::wstring& third);

// The five hive names (any case) to their handles and back; 0 or "" for anything else.
HKEY HiveFromName(const std::wstring& name);
std::wstring HiveToName(HKEY hive);

// The value at hive\JoinRegPath(rootPath, section, key), or `defaultValue` when the key or value is
// missing, unreadable, of an unsupported type, empty or only blanks. `forWrite` opens with full
// access instead of read access.
rt::Variant GetRegValue(const std::wstring& section, const std::wstring& key, const std::wstring& valueName,
                        const std::wstring& defaultValue, HKEY hive, const std::wstring& rootPath,
                        bool forWrite = false);

// Creates the key when missing and writes the value (REG_SZ, REG_EXPAND_SZ, REG_DWORD,
// REG_DWORD_BIG_ENDIAN). False when the key cannot be created or the write fails.
bool SetRegValue(const std::wstring& section, const std::wstring& key, const std::wstring& valueName,
                 const std::wstring& value, HKEY hive, const std::wstring& rootPath, DWORD valueType);

// With a value name: deletes that value (the key is created when missing). Without one: deletes the
// key with all its subkeys. True when the deletion was done.
bool DeleteRegEntry(const std::wstring& section, const std::wstring& key, const std::wstring& valueName, HKEY hive,
                    const std::wstring& rootPath);

struct RegKeyList {
    std::vector<std::wstring> names;
    // Filled only when asked for: whether each subkey has subkeys of its own.
    std::vector<bool> hasChildren;
};
RegKeyList EnumRegKeys(const std::wstring& hiveName, const std::wstring& path, bool withChildren);

// The start-with-Windows entry under hive\Software\Microsoft\Windows\CurrentVersion\Run, named by the
// program's title, holding the quoted program path and, when given, a blank and `argument`.
void AddToStartup(const std::wstring& argument, HKEY hive);
void RemoveFromStartup(HKEY hive);
// The data AddToStartup writes.
std::wstring StartupCommand(const std::wstring& argument);

// Reads one value of an open key. Texts lose one terminating zero when they have one; binary
// values become "0A FF 00"; DWORDs become numbers. The registry's result code, or
// kUnsupportedValueType for any other type (value then empty text).
LONG ReadRawValue(HKEY key, const std::wstring& valueName, rt::Variant& value, DWORD& type);
// Writes a text (REG_SZ, REG_EXPAND_SZ) with its terminating zero or a 32-bit number (REG_DWORD,
// REG_DWORD_BIG_ENDIAN, in machine order); other types write nothing and give 0.
LONG WriteRawValue(HKEY key, const std::wstring& valueName, DWORD type, const rt::Variant& value);

}  // namespace monitor
