/*
 * Reads, writes and deletes registry values addressed by full key path texts. A call first splits
 * its path with ParseKey and stops when that yields no root: writes and deletes then answer False,
 * reads an Empty variant. Otherwise it opens the key, creating it first for integer and text
 * writes if needed, and passes the registry's result code through Succeeded, which turns it into a
 * Boolean and holds the one place where a warning is shown. Handles live in rt::UniqueKey locals,
 * so they close on return.
 */
#ifdef _WIN32
#include "common/registry_functions.h"

#include <vector>
#include "common/registry_key_path.h"
#include "runtime/core/message_box.h"
#include "runtime/core/text.h"

namespace common {
namespace {

const wchar_t kFailure[] = L"Error";

}  // namespace

bool RegistryFunctions::Succeeded(long resultCode) const {
    if (resultCode == ERROR_SUCCESS) return true;
    if (showErrors_) rt::ShowMessageBox(nullptr, GetErrorMsg(resultCode), L"", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

rt::UniqueKey RegistryFunctions::CreateAndOpen(const ParsedKey& key) const {
    // Opened for reading first and created only when that fails; every key opened here is closed
    // by its owner, on every path.
    if (!OpenParsedKey(key, KEY_READ)) {
        rt::UniqueKey created;
        // The result code is dropped here: if the key still cannot be written, the open below
        // fails and gives the one warning. The new handle closes at the end of this block, since
        // the writer gets its own.
        if (::RegCreateKeyA(key.root, rt::ToAnsi(key.subKey).c_str(), created.put()) != ERROR_SUCCESS) created.release();
    }
    return Open(key, KEY_WRITE);
}

rt::UniqueKey RegistryFunctions::Open(const ParsedKey& key, REGSAM access) const {
    LONG r = 0;
    rt::UniqueKey k = OpenParsedKey(key, access, &r);
    // Called for its warning alone; the caller learns of the failure from the empty key.
    Succeeded(r);
    return k;
}

rt::Variant RegistryFunctions::SetDWordValue(const std::wstring& sKey, const std::wstring& sKeyName, int32_t KeyValue) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k = CreateAndOpen(key);
    if (!k) return false;
    // The cast keeps the bits, so -1 is stored as 0xFFFFFFFF and GetDWordValue casts it back to
    // -1.
    const DWORD value = static_cast<DWORD>(KeyValue);
    return Succeeded(::RegSetValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), 0, REG_DWORD,
                                      reinterpret_cast<const BYTE*>(&value), sizeof(value)));
}

rt::Variant RegistryFunctions::GetDWordValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = Open(key, KEY_READ);
    // The size goes in as the room available, 4 bytes; a longer value fails with ERROR_MORE_DATA
    // and reads as "Error".
    DWORD value = 0, size = sizeof(value);
    if (!k || !Succeeded(::RegQueryValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(&value), &size)))
        return kFailure;
    return static_cast<int32_t>(value);
}

rt::Variant RegistryFunctions::SetBinaryValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k = Open(key, KEY_WRITE);
    if (!k) return false;
    const std::string bytes = rt::ToAnsi(KeyValue);
    return Succeeded(::RegSetValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), 0, REG_BINARY,
                                      reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
}

rt::Variant RegistryFunctions::GetBinaryValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = Open(key, KEY_READ);
    if (!k) return kFailure;
    const std::string name = rt::ToAnsi(sKeyName);
    // The first query only learns the size; a missing value leaves it at 1 and the second fails.
    BYTE probe = 0;
    // With one byte of room, a 5-byte value fails this query but sets size to 5, which the buffer
    // below then gets. A value of no bytes sets it to 0 and ends as an empty text.
    DWORD size = 1;
    ::RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, &probe, &size);
    std::vector<BYTE> bytes(size, ' ');
    if (!Succeeded(::RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, bytes.data(), &size))) return kFailure;
    return rt::FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), size));
}

rt::Variant RegistryFunctions::SetStringValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k = CreateAndOpen(key);
    return k && Succeeded(SetClassText(k.get(), sKeyName, KeyValue));
}

rt::Variant RegistryFunctions::GetStringValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = Open(key, KEY_READ);
    std::wstring text;
    // Testing the key first keeps a failed open to the single warning Open gave. A stored empty
    // text is a success and comes back empty, not as "Error".
    if (!k || !Succeeded(QueryClassText(k.get(), sKeyName, text))) return kFailure;
    return text;
}

rt::Variant RegistryFunctions::DeleteKey(const std::wstring& KeyName) {
    const ParsedKey key = ParseKey(KeyName);
    if (!key.root) return false;
    // RegDeleteKeyA refuses a key that still has subkeys, so a tree has to be deleted from its
    // leaves upwards.
    return Succeeded(::RegDeleteKeyA(key.root, rt::ToAnsi(key.subKey).c_str()));
}

rt::Variant RegistryFunctions::DeleteKeyValue(const std::wstring& sKeyName, const std::wstring& sValueName) {
    const ParsedKey key = ParseKey(sKeyName);
    if (!key.root) return false;
    rt::UniqueKey k = OpenParsedKey(key, KEY_WRITE);
    if (!k) return false;  // no box for a key that does not open
    return Succeeded(::RegDeleteValueA(k.get(), rt::ToAnsi(sValueName).c_str()));
}

}  // namespace common
#endif
