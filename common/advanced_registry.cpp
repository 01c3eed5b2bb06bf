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
constexpr DWORD kTextBufferBytes = 255;

rt::UniqueKey OpenKey(const ParsedKey& key, REGSAM access) {
    rt::UniqueKey k;
    if (::RegOpenKeyExA(key.root, rt::ToAnsi(key.subKey).c_str(), 0, access, k.put()) != ERROR_SUCCESS)
        k.release();  // a failed open leaves no handle to close
    return k;
}

// Trims blanks at both ends, as the stored texts are read.
std::wstring TrimBlanks(std::wstring s) {
    size_t first = s.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    size_t last = s.find_last_not_of(L' ');
    return s.substr(first, last - first + 1);
}

}  // namespace

rt::Variant AdvancedRegistryCM::SetStringValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k = OpenKey(key, kWrite);
    if (!k) return false;
    std::string bytes = RegistryTextBytes(KeyValue);
    LONG r = ::RegSetValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    return r == ERROR_SUCCESS;
}

rt::Variant AdvancedRegistryCM::GetStringValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = OpenKey(key, kRead);
    if (!k) return std::wstring();
    char buffer[kTextBufferBytes];
    DWORD size = kTextBufferBytes;
    if (::RegQueryValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return std::wstring();
    return TrimBlanks(RegistryTextFromBytes(std::string_view(buffer, size)));
}

rt::Variant AdvancedRegistryCM::CreateKey(const std::wstring& sKey) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    rt::UniqueKey k;
    if (::RegCreateKeyA(key.root, rt::ToAnsi(key.subKey).c_str(), k.put()) != ERROR_SUCCESS) {
        k.release();
        return false;
    }
    return true;
}

rt::Variant AdvancedRegistryCM::DeleteKey(const std::wstring& KeyName) {
    ParsedKey key = ParseKey(KeyName);
    if (!key.root) return false;
    return ::RegDeleteKeyA(key.root, rt::ToAnsi(key.subKey).c_str()) == ERROR_SUCCESS;
}

rt::Variant AdvancedRegistryCM::DeleteKeyValue(const std::wstring& sKeyName, const std::wstring& sValueName) {
    ParsedKey key = ParseKey(sKeyName);
    if (!key.root) return false;
    rt::UniqueKey k = OpenKey(key, kWrite);
    if (!k) return false;
    return ::RegDeleteValueA(k.get(), rt::ToAnsi(sValueName).c_str()) == ERROR_SUCCESS;
}

rt::Variant AdvancedRegistryCM::KeyExist(const std::wstring& sKey) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = OpenKey(key, kRead);
    if (!k) return {};
    return true;
}

rt::Variant AdvancedRegistryCM::KeyValueExist(const std::wstring& sKey, const std::wstring& sKeyName) {
    ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    rt::UniqueKey k = OpenKey(key, kRead);
    if (!k) return {};
    DWORD size = 0;
    return ::RegQueryValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

}  // namespace common
#endif
