/*
 * Keeps a control's settings as a short list searched linearly by key. Writing a value equal to
 * its default erases the entry, so a later read falls back to the default its caller passes. Fonts
 * are cloned both on the way in and on the way out.
 */
#include "runtime/forms/property_bag.h"

#include "runtime/forms/font_object.h"
#include "runtime/forms/property_table.h"

namespace rt {

PropertyValue PropertyBag::ReadProperty(std::wstring_view key, const PropertyValue& readDefault) const {
    auto found = Find(key);
    const PropertyValue& v = found ? *found : readDefault;
    // Fonts come out as new objects: a control never holds the bag's or the form's font.
    if (auto font = v.AsFont()) return PropertyValue(font->Clone());
    return v;
}

void PropertyBag::WriteProperty(std::wstring_view key, const PropertyValue& value, const PropertyValue& writeDefault) {
    // Numbers compare by value across kinds, so writing False against a default of 0 also removes
    // the entry.
    if (value == writeDefault) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (NamesEqual(it->key, key)) {
                entries_.erase(it);
                break;
            }
        }
        return;
    }
    Set(key, value);
}

void PropertyBag::Set(std::wstring_view key, PropertyValue value) {
    // Without this clone, a later change to the caller's font would alter the stored setting.
    if (auto font = value.AsFont()) value = PropertyValue(font->Clone());
    for (auto& e : entries_) {
        if (NamesEqual(e.key, key)) {
            e.value = std::move(value);
            return;
        }
    }
    entries_.push_back(Entry{std::wstring(key), std::move(value)});
}

std::optional<PropertyValue> PropertyBag::Find(std::wstring_view key) const {
    for (auto& e : entries_)
        if (NamesEqual(e.key, key)) return e.value;
    return std::nullopt;
}

}  // namespace rt
