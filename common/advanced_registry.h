// AdvancedRegistryCM: string values, keys and existence tests addressed by registry key path texts.
#pragma once
#ifdef _WIN32
#include <string>
#include "runtime/core/variant.h"

namespace common {

class AdvancedRegistryCM {
public:
    // Stored only: no member of this class shows registry errors.
    void SetDisplayErrorMsg(const rt::Variant& vNewValue) { showErrors_ = vNewValue.AsBool(); }
    bool DisplayErrorMsg() const { return showErrors_; }

    // True or False.
    rt::Variant SetStringValue(const std::wstring& sKey, const std::wstring& sKeyName, const std::wstring& KeyValue);
    // The text, an empty text when the key or value cannot be read, Empty for a refused path.
    rt::Variant GetStringValue(const std::wstring& sKey, const std::wstring& sKeyName);
    rt::Variant CreateKey(const std::wstring& sKey);
    rt::Variant DeleteKey(const std::wstring& KeyName);
    rt::Variant DeleteKeyValue(const std::wstring& sKeyName, const std::wstring& sValueName);
    // True when the key opens for reading, else Empty.
    rt::Variant KeyExist(const std::wstring& sKey);
    // True, False (key opens, value missing) or Empty (key does not open, refused path).
    rt::Variant KeyValueExist(const std::wstring& sKey, const std::wstring& sKeyName);

private:
    bool showErrors_ = true;
};

}  // namespace common
#endif
