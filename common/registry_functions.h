// RegistryFunctions: the larger registry class, on the same key path texts as AdvancedRegistryCM,
// with 32-bit integer and raw-byte values, keys created before a write, "Error" in place of an
// empty read, and optional warning boxes that name the registry's error.
#pragma once
#ifdef _WIN32
#include <cstdint>
#include <string>
#include "common/advanced_registry.h"
#include "common/registry_key_path.h"
#include "runtime/core/handles.h"
#include "runtime/core/variant.h"

namespace common {

class RegistryFunctions {
public:
    // True: a failing call shows GetErrorMsg of its result code with an exclamation icon.
    void SetDisplayErrorMsg(const rt::Variant& vNewValue) { showErrors_ = vNewValue.AsBool(); }

    // Creates the key when it does not open for reading, then writes; True when written.
    rt::Variant SetDWordValue(const std::wstring& sKey, const std::wstring& sKeyName, int32_t KeyValue);
    // The value as a 32-bit integer, "Error" when the key does not open or the value is not read.
    rt::Variant GetDWordValue(const std::wstring& sKey, const std::wstring& sKeyName);
    // Into an existing key only: each character one byte in the ANSI code page.
    rt::Variant SetBinaryValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue);
    // The bytes as text, "Error" when the key does not open or the value is not read.
    rt::Variant GetBinaryValue(const std::wstring& sKey, const std::wstring& sKeyName);
    // Creates the key when needed, then writes as AdvancedRegistryCM does; True when written.
    rt::Variant SetStringValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue);
    // As AdvancedRegistryCM reads it, with "Error" where that gives an empty text for a failure.
    rt::Variant GetStringValue(const std::wstring& sKey, const std::wstring& sKeyName);
    rt::Variant CreateKey(const std::wstring& sKey) { return plain_.CreateKey(sKey); }
    rt::Variant DeleteKey(const std::wstring& KeyName);
    rt::Variant DeleteKeyValue(const std::wstring& sKeyName, const std::wstring& sValueName);
    rt::Variant KeyExist(const std::wstring& sKey) { return plain_.KeyExist(sKey); }
    rt::Variant KeyValueExist(const std::wstring& sKey, const std::wstring& sKeyName) {
        return plain_.KeyValueExist(sKey, sKeyName);
    }

private:
    // True for a call that succeeded; for one that failed, the warning box when the flag is on.
    bool Succeeded(long resultCode) const;
    // Opens a parsed key, warning when it does not open.
    rt::UniqueKey Open(const ParsedKey& key, REGSAM access) const;
    // Opens the key for writing, creating it first when it does not open for reading.
    rt::UniqueKey CreateAndOpen(const ParsedKey& key) const;
    bool showErrors_ = false;
    AdvancedRegistryCM plain_;
};

}  // namespace common
#endif
