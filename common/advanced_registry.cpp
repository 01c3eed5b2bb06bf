/*
 * Each method turns a key path text into a root and subkey with ParseKey, does one registry
 * operation and keeps no key open afterwards. A path without a usable root ends the call before
 * the registry is touched. Other failures come back only as the returned value, without the error
 * code.
 */
#ifdef _WIN32
#include "common/advanced_registry.h"

#include "common/registry_key_path.h"
#include "common/registry_text.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace common {
namespace {

constexpr REGSAM kRead = KEY_READ;    // 0x20019
constexpr REGSAM kWrite = KEY_WRITE;  // 0x20006

}  // namespace

rt::Variant AdvancedRegistryCM::SetStringValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k = OpenParsedKey(key, kWrite);
    if (!k) return false;
    return SetClassText(k.get(), sKeyName, KeyValue) == ERROR_SUCCESS;
}

rt::Variant AdvancedRegistryCM::GetStringValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = OpenParsedKey(key, kRead);
    if (!k) return std::wstring();
    std::wstring text;
    // The query's result is dropped, so a missing value looks the same as a stored empty text;
    // KeyValueExist tells them apart.
    QueryClassText(k.get(), sKeyName, text);
    return text;
}

rt::Variant AdvancedRegistryCM::CreateKey(const std::wstring& sKey) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k;
    // An existing key is opened, not refused, so True does not mean that the key is new.
    if (::RegCreateKeyA(key.root, rt::ToAnsi(key.subKey).c_str(), k.put()) != ERROR_SUCCESS) {
        k.release();
        return false;
    }
    return true;
}

rt::Variant AdvancedRegistryCM::DeleteKey(const std::wstring& KeyName) {
    ParsedKey key = ParseKey(KeyName);
    if (!key.root) return false;
    // A key that still has subkeys is not deleted and gives False.
    return ::RegDeleteKeyA(key.root, rt::ToAnsi(key.subKey).c_str()) == ERROR_SUCCESS;
}

rt::Variant AdvancedRegistryCM::DeleteKeyValue(const std::wstring& sKeyName, const std::wstring& sValueName) {
    ParsedKey key = ParseKey(sKeyName);
    if (!key.root) return false;
    rt::UniqueKey k = OpenParsedKey(key, kWrite);
    if (!k) return false;
    return ::RegDeleteValueA(k.get(), rt::ToAnsi(sValueName).c_str()) == ERROR_SUCCESS;
}

rt::Variant AdvancedRegistryCM::KeyExist(const std::wstring& sKey) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = OpenParsedKey(key, kRead);
    if (!k) return {};
    return true;
}

rt::Variant AdvancedRegistryCM::KeyValueExist(const std::wstring& sKey, const std::wstring& sKeyName) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = OpenParsedKey(key, kRead);
    if (!k) return {};
    DWORD size = 0;
    // Without a data buffer the call succeeds whatever the value's size or type, so a long value
    // is not mistaken for a missing one.
    return ::RegQueryValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

}  // namespace common
#endif
