// The stored settings of one control instance, as the container keeps them between sessions.
#pragma once
#ifdef _WIN32
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/property_value.h"

namespace rt {

// Stored settings of one control instance. Keys are matched without regard to case and keep the
// spelling of their first write; entries keep their write order.
class PropertyBag {
public:
    // The stored value of `key`, or `readDefault` when the key is missing. A font comes back as a
    // fresh clone, so the caller never shares the object with the bag or the form.
    PropertyValue ReadProperty(std::wstring_view key, const PropertyValue& readDefault = {}) const;
    // Stores `value` unless it equals `writeDefault` (PropertyValue equality); an equal value
    // removes an earlier entry of the key, so the bag holds only values that differ.
    void WriteProperty(std::wstring_view key, const PropertyValue& value, const PropertyValue& writeDefault = {});

    // Unconditional store (control tables, tests).
    void Set(std::wstring_view key, PropertyValue value);
    std::optional<PropertyValue> Find(std::wstring_view key) const;
    bool Contains(std::wstring_view key) const { return Find(key).has_value(); }
    struct Entry {
        std::wstring key;
        PropertyValue value;
    };
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace rt
#endif
