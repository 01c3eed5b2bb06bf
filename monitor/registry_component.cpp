/*
 * Reads, writes, lists and deletes registry keys and values by hive and path. JoinRegPath builds
 * the path, and OpenKey, CreateKey and DeleteKey map it through ResolvePlace just before the
 * system call. ReadRawValue and WriteRawValue work on a key that is already open and convert
 * between registry data and variants. GetRegValue and SetRegValue wrap them, turning failures into
 * the default or false.
 */
#include "monitor/registry_component.h"

#include <cstdio>
#include "common/registry_text.h"
#include "monitor/registry_places.h"
#include "runtime/core/app_info.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace monitor {
namespace {

constexpr REGSAM kWriteAccess = 0x3F;
// Texts and binary values beyond this are not read: no setting of ours comes near it.
constexpr DWORD kMaxValueBytes = 1u << 20;

struct NamedHive {
    const wchar_t* name;
    HKEY hive;
};
const NamedHive kHives[] = {
    {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER}, {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKEY_USERS", HKEY_USERS},               {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

// Changes only a to z, independent of the locale, which is enough to match the plain ASCII names
// in the hive table.
std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return text;
}

rt::UniqueKey OpenKey(HKEY hive, const std::wstring& path, REGSAM access) {
    // Callers must pass the unresolved hive and path: resolving a place that was already resolved
    // would apply a redirection twice.
    RegistryPlace place = ResolvePlace(hive, path);
    rt::UniqueKey key;
    if (::RegOpenKeyExA(place.hive, rt::ToAnsi(place.path).c_str(), 0, access, key.put()) != ERROR_SUCCESS)
        key.release();
    return key;
}

rt::UniqueKey CreateKey(HKEY hive, const std::wstring& path) {
    RegistryPlace place = ResolvePlace(hive, path);
    rt::UniqueKey key;
    if (::RegCreateKeyExA(place.hive, rt::ToAnsi(place.path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          kWriteAccess, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        key.release();
    return key;
}

LONG DeleteKey(HKEY hive, const std::wstring& path) {
    RegistryPlace place = ResolvePlace(hive, path);
    return ::RegDeleteKeyA(place.hive, rt::ToAnsi(place.path).c_str());
}

// The name of subkey `index`, or false when there is none (or the key does not open).
bool SubKeyName(HKEY hive, const std::wstring& path, DWORD index, std::wstring& name) {
    rt::UniqueKey key = OpenKey(hive, path, KEY_READ);
    if (!key) return false;
    char buffer[2000] = {};
    if (::RegEnumKeyA(key.get(), index, buffer, sizeof buffer) != ERROR_SUCCESS) return false;
    name = rt::FromAnsi(buffer);
    return true;
}

// Numbers are not blank, so a stored 0 is kept and not replaced by the default. Only spaces count
// as blanks; a text with a tab is a value.
bool IsBlank(const rt::Variant& value) {
    if (value.type() != rt::Variant::Type::String && !value.IsEmpty()) return false;
    return value.AsString().find_first_not_of(L' ') == std::wstring::npos;
}

std::wstring HexPairs(const std::string& bytes) {
    std::wstring text;
    wchar_t pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast stops a byte such as FF from being sign-extended to eight digits, which would
        // not fit the buffer of two digits and a zero.
        std::swprintf(pair, 4, L"%02X", static_cast<unsigned char>(bytes[i]));
        if (i) text += L' ';
        text += pair;
    }
    return text;
}

}  // namespace

std::wstring JoinRegPath(const std::wstring& first, const std::wstring& second, const std::wstring& third) {
    std::wstring path = first;
    for (const std::wstring* part : {&second, &third}) {
        // Empty parts add no separator: "Software", "" and "Run" give "Software\Run".
        if (!path.empty() && !part->empty()) path += L'\\';
        path += *part;
    }
    // Each round removes one backslash and searches again from the start, so a run of three also
    // shrinks to one.
    for (size_t at; (at = path.find(L"\\\\")) != std::wstring::npos;) path.erase(at, 1);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

HKEY HiveFromName(const std::wstring& name) {
    std::wstring upper = Upper(name);
    for (const NamedHive& h : kHives)
        if (upper == h.name) return h.hive;
    return nullptr;
}

std::wstring HiveToName(HKEY hive) {
    for (const NamedHive& h : kHives)
        if (hive == h.hive) return h.name;
    return {};
}

// Asks for type and size first, then for the data. The content of the variant after a failure
// depends on the step: empty text for a missing value, an unsupported type or a failed number
// read, and an empty variant for oversized data or a failed text or binary read. IsBlank accepts
// both forms.
LONG ReadRawValue(HKEY key, const std::wstring& valueName, rt::Variant& value, DWORD& type) {
    const std::string name = rt::ToAnsi(valueName);
    value = rt::Variant(L"");
    DWORD size = 0;
    LONG result = ::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (result != ERROR_SUCCESS) return result;
    // The accepted range is 1 to 5: text, expandable text, binary and the two 32-bit numbers.
    // REG_NONE below it and REG_MULTI_SZ or REG_QWORD above it are refused.
    if (type < REG_SZ || type > REG_DWORD_BIG_ENDIAN) return kUnsupportedValueType;
    if (type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) {
        DWORD data = 0, got = sizeof data;
        result = ::RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &got);
        if (result == ERROR_SUCCESS) value = rt::Variant(static_cast<int32_t>(data));
        return result;
    }
    if (size > kMaxValueBytes) {
        value = rt::Variant();
        return ERROR_MORE_DATA;
    }
    std::string bytes(size, '\0');
    DWORD got = size;
    result = ::RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(bytes.data()), &got);
    if (result != ERROR_SUCCESS) {
        value = rt::Variant();
        return result;
    }
    // The value may have become shorter since its size was asked for, so the size reported by the
    // second read decides.
    bytes.resize(got);
    value = type == REG_BINARY ? rt::Variant(HexPairs(bytes)) : rt::Variant(common::RegistryTextFromBytes(bytes));
    return result;
}

LONG WriteRawValue(HKEY key, const std::wstring& valueName, DWORD type, const rt::Variant& value) {
    const std::string name = rt::ToAnsi(valueName);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::string bytes = common::RegistryTextBytes(value.AsString());
        return ::RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()));
    }
    if (type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) {
        DWORD data = static_cast<DWORD>(value.AsLong());
        return ::RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(&data), sizeof data);
    }
    return ERROR_SUCCESS;
}

rt::Variant GetRegValue(const std::wstring& section, const std::wstring& key, const std::wstring& valueName,
                        const std::wstring& defaultValue, HKEY hive, const std::wstring& rootPath, bool forWrite) {
    rt::UniqueKey k = OpenKey(hive, JoinRegPath(rootPath, section, key), forWrite ? kWriteAccess : KEY_READ);
    if (!k) return rt::Variant(defaultValue);
    rt::Variant value;
    DWORD type = 0;
    // The result code can be ignored, because each failure leaves a blank value and the line below
    // turns that into the default.
    ReadRawValue(k.get(), valueName, value, type);
    return IsBlank(value) ? rt::Variant(defaultValue) : value;
}

bool SetRegValue(const std::wstring& section, const std::wstring& key, const std::wstring& valueName,
                 const std::wstring& value, HKEY hive, const std::wstring& rootPath, DWORD valueType) {
    rt::UniqueKey k = CreateKey(hive, JoinRegPath(rootPath, section, key));
    if (!k) return false;
    // The value comes in as text; for the number types WriteRawValue converts it with AsLong.
    return WriteRawValue(k.get(), valueName, valueType, rt::Variant(value)) == ERROR_SUCCESS;
}

bool DeleteRegEntry(const std::wstring& section, const std::wstring& key, const std::wstring& valueName, HKEY hive,
                    const std::wstring& rootPath) {
    const std::wstring path = JoinRegPath(rootPath, section, key);
    // An empty path names the hive itself: never take a whole hive apart.
    if (path.empty()) return false;
    if (!valueName.empty()) {
        rt::UniqueKey k = CreateKey(hive, path);
        return k && ::RegDeleteValueA(k.get(), rt::ToAnsi(valueName).c_str()) == ERROR_SUCCESS;
    }
    // Tries the plain deletion first, which is enough for a key without subkeys. Only "access
    // denied" leads on to the subtree; another error, such as a missing key, ends here with false.
    LONG result = DeleteKey(hive, path);
    if (result != ERROR_ACCESS_DENIED) return result == ERROR_SUCCESS;
    // The system refuses to delete a key that still has subkeys: take them away first.
    for (const std::wstring& name : EnumRegKeys(HiveToName(hive), path, false).names)
        DeleteRegEntry(path + L"\\" + name, L"", L"", hive, L"");
    // The result of this second attempt alone decides the answer: a subkey that could not be
    // removed makes it fail as well.
    return DeleteKey(hive, path) == ERROR_SUCCESS;
}

RegKeyList EnumRegKeys(const std::wstring& hiveName, const std::wstring& path, bool withChildren) {
    RegKeyList list;
    const std::wstring normal = JoinRegPath(path, L"", L"");
    const HKEY hive = HiveFromName(hiveName);
    std::wstring name;
    // The key is opened anew for each index, and the first index that gives no name ends the list.
    // A key that does not open therefore gives an empty list, the same as one without subkeys.
    for (DWORD index = 0; SubKeyName(hive, normal, index, name); ++index) {
        if (withChildren) {
            std::wstring child = normal.empty() ? name : normal + L"\\" + name, grandchild;
            // Asking for subkey 0 is enough to learn whether there are any; the name found is not
            // used. One entry is added per name, so both lists share their indexes.
            list.hasChildren.push_back(SubKeyName(hive, child, 0, grandchild));
        }
        list.names.push_back(name);
    }
    return list;
}

std::wstring StartupCommand(const std::wstring& argument) {
    // Quoted, so a folder with blanks cannot be taken for another program.
    std::wstring command = L"\"" + rt::ProgramFolder() + L"\\" + rt::ProgramName() + L".exe\"";
    if (!argument.empty()) command += L" " + argument;
    return command;
}

void AddToStartup(const std::wstring& argument, HKEY hive) {
    SetRegValue(L"CurrentVersion", L"Run", rt::ProgramTitle(), StartupCommand(argument), hive,
                L"Software\\Microsoft\\Windows", REG_SZ);
}

void RemoveFromStartup(HKEY hive) {
    // Needs a program title that is not empty: it is the value name, and without one
    // DeleteRegEntry deletes the whole key.
    DeleteRegEntry(L"CurrentVersion", L"Run", rt::ProgramTitle(), hive, L"Software\\Microsoft\\Windows");
}

}  // namespace monitor
