/*
 * Maps property names to getter and setter functions, held in the order they were first added. Add
 * wraps a plain setter as one that accepts every value and passes it to AddChecked, so Set has a
 * single kind of setter to call.
 */
#include "runtime/forms/property_table.h"

namespace rt {

bool NamesEqual(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        // Only A to Z are folded; other letters must match exactly, whatever the locale.
        if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y - L'A' + L'a');
        if (x != y) return false;
    }
    return true;
}

void PropertyTable::Add(std::wstring name, Getter get, Setter set) {
    CheckedSetter checked;
    // An empty setter has to stay empty: wrapped in the lambda it would look writable, and Set
    // would throw std::bad_function_call instead of returning false.
    if (set) checked = [set = std::move(set)](const PropertyValue& v) { set(v); return true; };
    AddChecked(std::move(name), std::move(get), std::move(checked));
}

void PropertyTable::AddChecked(std::wstring name, Getter get, CheckedSetter set) {
    for (auto& e : entries_) {
        if (NamesEqual(e.name, name)) {
            // Replaced in place, so the property keeps its position in Names.
            e = Entry{std::move(name), std::move(get), std::move(set)};
            return;
        }
    }
    entries_.push_back(Entry{std::move(name), std::move(get), std::move(set)});
}

const PropertyTable::Entry* PropertyTable::Find(std::wstring_view name) const {
    for (auto& e : entries_)
        if (NamesEqual(e.name, name)) return &e;
    return nullptr;
}

bool PropertyTable::Has(std::wstring_view name) const { return Find(name) != nullptr; }

bool PropertyTable::Set(std::wstring_view name, const PropertyValue& value) const {
    const Entry* e = Find(name);
    if (!e || !e->set) return false;
    return e->set(value);
}

std::optional<PropertyValue> PropertyTable::Get(std::wstring_view name) const {
    const Entry* e = Find(name);
    if (!e || !e->get) return std::nullopt;
    return e->get();
}

std::vector<std::wstring> PropertyTable::Names() const {
    std::vector<std::wstring> names;
    for (auto& e : entries_) names.push_back(e.name);
    return names;
}

}  // namespace rt
