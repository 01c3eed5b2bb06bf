#ifdef _WIN32
#include "common/registry_functions.h"

#include <vector>
#include "common/registry_key_path.h"
#include "runtime/core/message_box.h"
#include "runtime/core/text.h"

namespace common {
namespace {

const wchar_t kFailure[] = L"Error";

// Opens for reading and, when that fails, creates the key (closing it again), then opens it for
// writing. Every key opened here is closed when its owner goes, on every path.
rt::UniqueKey CreateAndOpenForWriting(const ParsedKey& key, LONG& result) {
    if (!OpenParsedKey(key, KEY_READ)) {
        rt::UniqueKey created;
        if (::RegCreateKeyA(key.root, rt::ToAnsi(key.subKey).c_str(), created.put()) != ERROR_SUCCESS) created.release();
    }
    return OpenParsedKey(key, KEY_WRITE, &result);
}

}  // namespace

void RegistryFunctions::Warn(long resultCode) const {
    if (showErrors_) rt::ShowMessageBox(nullptr, GetErrorMsg(resultCode), L"", MB_OK | MB_ICONEXCLAMATION);
}

rt::Variant RegistryFunctions::SetDWordValue(const std::wstring& sKey, const std::wstring& sKeyName, int32_t KeyValue) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    LONG r = 0;
    rt::UniqueKey k = CreateAndOpenForWriting(key, r);
    if (!k) {
        Warn(r);
        return false;
    }
    const DWORD value = static_cast<DWORD>(KeyValue);
    r = ::RegSetValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    if (r != ERROR_SUCCESS) Warn(r);
    return r == ERROR_SUCCESS;
}

rt::Variant RegistryFunctions::GetDWordValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    LONG r = 0;
    rt::UniqueKey k = OpenParsedKey(key, KEY_READ, &r);
    if (!k) {
        Warn(r);
        return kFailure;
    }
    DWORD value = 0, size = sizeof(value);
    r = ::RegQueryValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    if (r != ERROR_SUCCESS) {
        Warn(r);
        return kFailure;
    }
    return static_cast<int32_t>(value);
}

rt::Variant RegistryFunctions::SetBinaryValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    LONG r = 0;
    rt::UniqueKey k = OpenParsedKey(key, KEY_WRITE, &r);
    if (!k) {
        Warn(r);
        return false;
    }
    const std::string bytes = rt::ToAnsi(KeyValue);
    r = ::RegSetValueExA(k.get(), rt::ToAnsi(sKeyName).c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()));
    if (r != ERROR_SUCCESS) Warn(r);
    return r == ERROR_SUCCESS;
}

rt::Variant RegistryFunctions::GetBinaryValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    LONG r = 0;
    rt::UniqueKey k = OpenParsedKey(key, KEY_READ, &r);
    if (!k) {
        Warn(r);
        return kFailure;
    }
    const std::string name = rt::ToAnsi(sKeyName);
    // The first query only learns the size; a missing value leaves it at 1 and the second fails.
    BYTE probe = 0;
    DWORD size = 1;
    ::RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, &probe, &size);
    std::vector<BYTE> bytes(size, ' ');
    r = ::RegQueryValueExA(k.get(), name.c_str(), nullptr, nullptr, bytes.data(), &size);
    if (r != ERROR_SUCCESS) {
        Warn(r);
        return kFailure;
    }
    return rt::FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), size));
}

rt::Variant RegistryFunctions::SetStringValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return false;
    LONG r = 0;
    rt::UniqueKey k = CreateAndOpenForWriting(key, r);
    if (!k) {
        Warn(r);
        return false;
    }
    r = SetClassText(k.get(), sKeyName, KeyValue);
    if (r != ERROR_SUCCESS) Warn(r);
    return r == ERROR_SUCCESS;
}

rt::Variant RegistryFunctions::GetStringValue(const std::wstring& sKey, const std::wstring& sKeyName) {
    const ParsedKey key = ParseKey(sKey);
    if (!key.root) return {};
    LONG r = 0;
    rt::UniqueKey k = OpenParsedKey(key, KEY_READ, &r);
    if (!k) {
        Warn(r);
        return kFailure;
    }
    std::wstring text;
    r = QueryClassText(k.get(), sKeyName, text);
    if (r != ERROR_SUCCESS) {
        Warn(r);
        return kFailure;
    }
    return text;
}

rt::Variant RegistryFunctions::DeleteKey(const std::wstring& KeyName) {
    const ParsedKey key = ParseKey(KeyName);
    if (!key.root) return false;
    const LONG r = ::RegDeleteKeyA(key.root, rt::ToAnsi(key.subKey).c_str());
    if (r != ERROR_SUCCESS) Warn(r);
    return r == ERROR_SUCCESS;
}

rt::Variant RegistryFunctions::DeleteKeyValue(const std::wstring& sKeyName, const std::wstring& sValueName) {
    const ParsedKey key = ParseKey(sKeyName);
    if (!key.root) return false;
    rt::UniqueKey k = OpenParsedKey(key, KEY_WRITE);
    if (!k) return false;  // no box for a key that does not open
    const LONG r = ::RegDeleteValueA(k.get(), rt::ToAnsi(sValueName).c_str());
    if (r != ERROR_SUCCESS) Warn(r);
    return r == ERROR_SUCCESS;
}

}  // namespace common
#endif
