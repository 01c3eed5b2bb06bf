/*
 * Reads, writes, creates and deletes registry entries from a root key and a subkey path, without
 * any message to the user. The routines that take a path open the key for one operation and drop
 * the result code; QueryValueEx and SetValueEx work on a key the caller has opened and return the
 * code. A new key needs CreateNewKey before SetKeyValue can write into it.
 */
#ifdef _WIN32
#include "common/registry_helpers.h"

#include <vector>
#include "common/registry_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace common {
namespace {

// Opening and creating ask for the same rights, so a plain read through QueryValue needs as much
// access as a write.
constexpr REGSAM kAllKeyRights = 0x3F;
// Texts beyond this size are not values any program of the suite reads.
constexpr DWORD kMaxTextBytes = 1u << 20;

rt::UniqueKey OpenExisting(HKEY root, const std::wstring& subKey) {
    rt::UniqueKey k;
    if (::RegOpenKeyExA(root, rt::ToAnsi(subKey).c_str(), 0, kAllKeyRights, k.put()) != ERROR_SUCCESS) k.release();
    return k;
}

}  // namespace

LONG QueryValueEx(HKEY key, const std::wstring& valueName, rt::Variant& value) {
    std::string name = rt::ToAnsi(valueName);
    DWORD type = 0, size = 0;
    // Without a buffer this query gives just type and size, which choose the branch and the room
    // for the second query.
    LONG r = ::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (r != ERROR_SUCCESS) return r;
    if (type == REG_SZ) {
        if (size > kMaxTextBytes) {
            value = rt::Variant();
            return ERROR_MORE_DATA;
        }
        // The spare byte keeps the buffer non-empty for a value of size 0; it is not offered to
        // the query, which is told `size`.
        std::vector<char> buffer(size + 1, '\0');
        DWORD got = size;
        r = ::RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &got);
        // Only the `got` bytes the second query reports are converted, as the value may have
        // changed since the first.
        value = r == ERROR_SUCCESS ? rt::Variant(RegistryTextFromBytes(std::string_view(buffer.data(), got))) : rt::Variant();
        return r;
    }
    if (type == REG_DWORD) {
        DWORD data = 0, got = sizeof data;
        r = ::RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &got);
        if (r == ERROR_SUCCESS) value = static_cast<int32_t>(data);
        return r;
    }
    return -1;
}

rt::Variant QueryValue(HKEY root, const std::wstring& subKey, const std::wstring& valueName) {
    rt::Variant value;
    rt::UniqueKey k = OpenExisting(root, subKey);
    // The result code can be ignored because `value` starts Empty and stays so when nothing is
    // read.
    if (k) QueryValueEx(k.get(), valueName, value);
    return value;
}

LONG SetValueEx(HKEY key, const std::wstring& valueName, DWORD type, const rt::Variant& value) {
    std::string name = rt::ToAnsi(valueName);
    if (type == REG_SZ) {
        std::string bytes = RegistryTextBytes(value.AsString());
        return ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()));
    }
    if (type == REG_DWORD) {
        DWORD data = static_cast<DWORD>(value.AsLong());
        return ::RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    }
    return 0;
}

void SetKeyValue(HKEY root, const std::wstring& subKey, const std::wstring& valueName, const rt::Variant& value, DWORD type) {
    rt::UniqueKey k = OpenExisting(root, subKey);
    if (k) SetValueEx(k.get(), valueName, type, value);
}

void CreateNewKey(HKEY root, const std::wstring& subKey) {
    rt::UniqueKey k;
    // Missing levels of the path are made too, and a key that already exists is just opened, its
    // values untouched.
    if (::RegCreateKeyExA(root, rt::ToAnsi(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, kAllKeyRights,
                          nullptr, k.put(), nullptr) != ERROR_SUCCESS)
        k.release();
}

void DeleteValue(HKEY root, const std::wstring& subKey, const std::wstring& valueName) {
    rt::UniqueKey k = OpenExisting(root, subKey);
    if (k) ::RegDeleteValueA(k.get(), rt::ToAnsi(valueName).c_str());
}

}  // namespace common
#endif
