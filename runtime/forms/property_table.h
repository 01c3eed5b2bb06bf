// Late binding by name: a control lists its properties with a getter and a setter each, and
// callers reach them by name, matched without regard to case ("Caption", "caption").
#pragma once
#ifdef _WIN32
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/property_value.h"

namespace rt {

// ASCII letters compared without case; names of properties, events and stored keys are ASCII.
bool NamesEqual(std::wstring_view a, std::wstring_view b);

class PropertyTable {
public:
    using Getter = std::function<PropertyValue()>;
    using Setter = std::function<void(const PropertyValue&)>;
    // A setter that may refuse a value (false: refused, nothing changed).
    using CheckedSetter = std::function<bool(const PropertyValue&)>;

    // Either function may be empty: a read-only or write-only property. A later entry of the
    // same name replaces the earlier one.
    void Add(std::wstring name, Getter get, Setter set);
    void AddChecked(std::wstring name, Getter get, CheckedSetter set);

    bool Has(std::wstring_view name) const;
    // False when there is no such property, it is read-only, or the setter refused the value.
    bool Set(std::wstring_view name, const PropertyValue& value) const;
    // nullopt when there is no such property or it is write-only.
    std::optional<PropertyValue> Get(std::wstring_view name) const;
    std::vector<std::wstring> Names() const;

private:
    struct Entry {
        std::wstring name;
        Getter get;
        CheckedSetter set;
    };
    const Entry* Find(std::wstring_view name) const;
    std::vector<Entry> entries_;
};

}  // namespace rt
#endif
