// One table per control of its stored properties. A row names a property and gives its read
// default, its written default, its value, how a stored value is taken in at load and how code
// sets it by name; the one table drives ReadProperties, WriteProperties and the access by name,
// so no property is written but never read, or stored under one name and reached under another.
//
// A new user control declares its table once, as a static member (so rows may use its private
// members), and hands it to the three places:
//
//   class Gauge : public rt::UserControl {
//   public:
//       Gauge() { ExposeStoredProperties(Table()); }
//       void SetValue(int32_t value);   // the member code calls: stores, marks changed, redraws
//       bool SetStyle(int32_t style);   // false refuses the value, as by name
//   protected:
//       void ReadProperties(const rt::PropertyBag& bag) override { Table().Read(*this, bag); Redraw(); }
//       void WriteProperties(rt::PropertyBag& bag) override { Table().Write(*this, bag); }
//   private:
//       static const rt::StoredProperties<Gauge>& Table();
//       int32_t value_ = 0;
//       GaugeStyle style_ = GaugeStyle::Flat;
//   };
//
//   const rt::StoredProperties<Gauge>& Gauge::Table() {
//       using P = rt::StoredProperties<Gauge>;
//       static const P table({
//           // A field with one constant as both defaults, set by name through its member:
//           P::Field(L"Value", 0, &Gauge::value_, P::Through(&Gauge::SetValue)),
//           // name     read default     written default  value
//           {L"Style", P::Constant(0), P::Constant(0), [](const Gauge& g) { return rt::PropertyValue(int32_t(g.style_)); },
//            // taken in at load (a bad stored value falls back)            set by name
//            [](Gauge& g, const rt::PropertyValue& v) { g.style_ = StyleOr(v.AsLong(), GaugeStyle::Flat); },
//            P::Through(&Gauge::SetStyle)},
//       });
//       return table;
//   }
//
// A row without `load` is not stored (only reached by name, like a window handle); a row without
// `get` and `set` is stored only (a form's design value); a row without `set` is read-only by name.
#pragma once
#ifdef _WIN32
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include "runtime/forms/property_bag.h"
#include "runtime/forms/property_table.h"
#include "runtime/forms/property_value.h"

namespace rt {

template <typename C>
struct StoredProperty {
    using Value = std::function<PropertyValue(const C&)>;
    using Load = std::function<void(C&, const PropertyValue&)>;
    using Set = std::function<bool(C&, const PropertyValue&)>;

    std::wstring name;         // the stored key, and the name code reaches the property by
    Value readDefault;         // what a missing key reads as (none: the empty value)
    Value writtenDefault;      // a value equal to it is not written; one of another kind always is
    Value get;                 // the value written and read by name
    Load load;                 // takes the read value in, without change notices
    Set set;                   // sets by name through the control's member; false: refused
    std::wstring writtenAs{};  // the key's spelling when written, where it differs from `name`

    bool Stored() const { return static_cast<bool>(load); }
    bool Exposed() const { return get || set; }
};

template <typename C>
class StoredProperties {
public:
    using Row = StoredProperty<C>;

    // `writeOrder` names the stored rows in the order they are written; empty: table order.
    explicit StoredProperties(std::vector<Row> rows, std::vector<std::wstring> writeOrder = {})
        : rows_(std::move(rows)), writeOrder_(std::move(writeOrder)) {}

    // Every stored row in table order: the bag's value of its key, or its read default, taken in.
    void Read(C& control, const PropertyBag& bag) const {
        for (const Row& row : rows_)
            if (row.Stored()) row.load(control, bag.ReadProperty(row.name, ValueOf(row.readDefault, control)));
    }

    // Every stored row in the write order.
    void Write(const C& control, PropertyBag& bag) const {
        auto write = [&](const Row& row) {
            if (!row.Stored() || !row.get) return;
            bag.WriteProperty(row.writtenAs.empty() ? row.name : row.writtenAs, row.get(control),
                              ValueOf(row.writtenDefault, control));
        };
        if (writeOrder_.empty()) {
            for (const Row& row : rows_) write(row);
            return;
        }
        for (const std::wstring& name : writeOrder_)
            for (const Row& row : rows_)
                if (NamesEqual(row.name, name)) write(row);
    }

    // One stored value taken in by name (a design table's entry); false when no row stores it.
    bool Load(C& control, std::wstring_view name, const PropertyValue& value) const {
        const Row* row = Find(name);
        if (!row || !row->Stored()) return false;
        row->load(control, value);
        return true;
    }

    // Access by name: nullopt for no such property or one without a value; Set is false for no
    // such property, a read-only one, or a refused value.
    std::optional<PropertyValue> Get(const C& control, std::wstring_view name) const {
        const Row* row = Find(name);
        if (!row || !row->get) return std::nullopt;
        return row->get(control);
    }
    bool Set(C& control, std::wstring_view name, const PropertyValue& value) const {
        const Row* row = Find(name);
        return row && row->set && row->set(control, value);
    }

    // Lists every row reached by name in `table`, bound to `control`.
    void Expose(C& control, PropertyTable& table) const {
        for (const Row& row : rows_) {
            if (!row.Exposed()) continue;
            PropertyTable::Getter get;
            PropertyTable::CheckedSetter set;
            if (row.get) get = [&control, f = row.get] { return f(control); };
            if (row.set) set = [&control, f = row.set](const PropertyValue& v) { return f(control, v); };
            table.AddChecked(row.name, std::move(get), std::move(set));
        }
    }

    const Row* Find(std::wstring_view name) const {
        for (const Row& row : rows_)
            if (NamesEqual(row.name, name)) return &row;
        return nullptr;
    }
    const std::vector<Row>& Rows() const { return rows_; }
    const std::vector<std::wstring>& WriteOrder() const { return writeOrder_; }

    // --- building rows ---
    // A default that is the same value whatever the control.
    static typename Row::Value Constant(PropertyValue value) {
        return [value = std::move(value)](const C&) { return value; };
    }
    // Sets through a member of C or of a class derived from it, the value converted to the
    // member's parameter type; a member answering bool may refuse the value.
    template <typename Owner, typename T>
    static typename Row::Set Through(void (Owner::*member)(T)) {
        return [member](C& control, const PropertyValue& v) {
            (static_cast<Owner&>(control).*member)(ValueAs<std::decay_t<T>>(v));
            return true;
        };
    }
    template <typename Owner, typename T>
    static typename Row::Set Through(bool (Owner::*member)(T)) {
        return [member](C& control, const PropertyValue& v) {
            return (static_cast<Owner&>(control).*member)(ValueAs<std::decay_t<T>>(v));
        };
    }
    // A data member stored as it is, with one constant as both defaults.
    template <typename T>
    static Row Field(std::wstring name, PropertyValue byDefault, T C::*field, typename Row::Set set) {
        return {std::move(name), Constant(byDefault), Constant(byDefault),
                [field](const C& c) { return PropertyValue(c.*field); },
                [field](C& c, const PropertyValue& v) { c.*field = ValueAs<T>(v); }, std::move(set)};
    }

    // A font member: a stored value that is no font leaves the member as it is; by name, a value
    // that is no font is refused and one that is goes through the control's member.
    template <typename Owner>
    static Row FontField(std::wstring name, typename Row::Value readDefault, typename Row::Value writtenDefault,
                         std::shared_ptr<Font> C::*field, void (Owner::*set)(std::shared_ptr<Font>)) {
        return {std::move(name), std::move(readDefault), std::move(writtenDefault),
                [field](const C& c) { return PropertyValue(c.*field); },
                [field](C& c, const PropertyValue& v) {
                    if (std::shared_ptr<Font> font = v.AsFont()) c.*field = std::move(font);
                },
                [set](C& c, const PropertyValue& v) {
                    std::shared_ptr<Font> font = v.AsFont();
                    if (!font) return false;
                    (static_cast<Owner&>(c).*set)(std::move(font));
                    return true;
                }};
    }

private:
    static PropertyValue ValueOf(const typename Row::Value& f, const C& control) {
        return f ? f(control) : PropertyValue();
    }

    std::vector<Row> rows_;
    std::vector<std::wstring> writeOrder_;
};

}  // namespace rt
#endif
