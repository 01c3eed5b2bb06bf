// The stored-property table: reading with read defaults, writing in the write order without
// written defaults, loading one design value, and access by name with refusals.
#include <gtest/gtest.h>
#include "runtime/core/text.h"
#include "runtime/forms/control_values.h"
#include "runtime/forms/font_object.h"
#include "runtime/forms/stored_properties.h"

namespace {

using rt::PropertyValue;

// A control stand-in: members set by name count their calls, so a test sees whether a load went
// through them.
struct Gadget {
    int32_t level = 0;
    std::wstring label;
    bool locked = false;
    // Counts the setter calls that took effect; a level refused by SetLevel leaves it alone.
    int sets = 0;
    bool SetLevel(int32_t v) {
        if (v < 0) return false;
        level = v;
        ++sets;
        return true;
    }
    void SetLabel(std::wstring text) {
        label = std::move(text);
        ++sets;
    }
};

using Table = rt::StoredProperties<Gadget>;

// Built once at the first call and shared by the tests. It holds only the rows, and the gadget is
// passed in with each call, so no test can leave values behind for another.
const Table& GadgetTable() {
    static const Table table = [] {
        // The row knows the member both directly and through its setter: reading a bag stores
        // straight into the member, while setting by name calls SetLabel and so counts.
        Table::Row label = Table::Field(L"Label", L"none", &Gadget::label, Table::Through(&Gadget::SetLabel));
        // The default for reading differs from the one for writing. A label of "none" is left out
        // when written, and a missing key then reads as "unnamed".
        label.readDefault = Table::Constant(L"unnamed");
        Table::Row level = Table::Field(L"Level", 3, &Gadget::level, Table::Through(&Gadget::SetLevel));
        // Changes only the spelling of the key in a written bag. Lookups ignore case, so "LEVEL"
        // and "level" both find this row.
        level.writtenAs = L"level";
        // Has only a function for loading, so Locked can be read from a bag but is refused by Get
        // and Set and is not exposed.
        Table::Row locked{L"Locked", nullptr, nullptr, nullptr, [](Gadget& g, const PropertyValue& v) { g.locked = v.AsBool(); }};
        // Has only a getter, so Sets can be asked for by name but is neither set nor loaded.
        Table::Row sets{L"Sets", nullptr, nullptr, [](const Gadget& g) { return PropertyValue(g.sets); }};
        // The second list gives the order of writing, Level before Label, whatever the order of
        // the rows.
        return Table({label, level, locked, sets}, {L"Level", L"Label"});
    }();
    return table;
}

// Keeps the bag's order and the spelling of its keys, so one comparison checks both along with the
// values.
std::string Entries(const rt::PropertyBag& bag) {
    std::string out;
    for (const auto& e : bag.Entries()) out += rt::ToUtf8(e.key) + "=" + rt::ToUtf8(e.value.AsString()) + " ";
    return out;
}

TEST(StoredProperties, ReadTakesStoredValuesOrReadDefaultsWithoutTheMembers) {
    rt::PropertyBag bag;
    bag.Set(L"LEVEL", 7);
    bag.Set(L"locked", true);
    Gadget g;
    GadgetTable().Read(g, bag);
    EXPECT_EQ(g.level, 7);
    EXPECT_EQ(rt::ToUtf8(g.label), "unnamed") << "a missing key reads its read default";
    EXPECT_TRUE(g.locked);
    EXPECT_EQ(g.sets, 0) << "loading stores without the setters' notices";

    Gadget fresh;
    // Level has no read default of its own, so the 3 given to its field serves for reading as well
    // as for writing.
    GadgetTable().Read(fresh, rt::PropertyBag());
    EXPECT_EQ(fresh.level, 3);
}

TEST(StoredProperties, WriteLeavesOutWrittenDefaultsAndKeepsOrderAndSpelling) {
    Gadget g;
    g.level = 5;
    g.label = L"none";
    g.locked = true;
    rt::PropertyBag bag;
    GadgetTable().Write(g, bag);
    EXPECT_EQ(Entries(bag), "level=5 ") << "the label equals its written default; Locked has no value to write";

    g.label = L"pump";
    // At 3 the level equals its written default and drops out, while the label now differs from
    // "none" and appears.
    g.level = 3;
    rt::PropertyBag second;
    GadgetTable().Write(g, second);
    EXPECT_EQ(Entries(second), "Label=pump ");

    // Read back what was written: the round trip keeps every value.
    g.level = 9;
    rt::PropertyBag third;
    GadgetTable().Write(g, third);
    Gadget back;
    GadgetTable().Read(back, third);
    EXPECT_EQ(back.level, 9);
    EXPECT_EQ(rt::ToUtf8(back.label), "pump");
}

TEST(StoredProperties, AccessByNameAndItsRefusals) {
    const Table& t = GadgetTable();
    Gadget g;
    EXPECT_TRUE(t.Set(g, L"level", L"12")) << "converted to the member's parameter type";
    EXPECT_EQ(g.level, 12);
    EXPECT_FALSE(t.Set(g, L"Level", -1)) << "the member refused";
    EXPECT_EQ(g.level, 12);
    // Only the change to 12 has counted; the refused -1 has not.
    EXPECT_EQ(t.Get(g, L"Sets")->AsLong(), 1);
    EXPECT_FALSE(t.Set(g, L"Sets", 0)) << "read-only";
    EXPECT_FALSE(t.Get(g, L"Locked")) << "stored only";
    EXPECT_FALSE(t.Set(g, L"Locked", true));
    EXPECT_FALSE(t.Get(g, L"Missing"));

    EXPECT_TRUE(t.Load(g, L"locked", true));
    EXPECT_TRUE(g.locked);
    EXPECT_FALSE(t.Load(g, L"Sets", 4)) << "not stored";
    EXPECT_FALSE(t.Load(g, L"Missing", 4));

    // The exposed table stays bound to g: a label set through it arrives in g by way of SetLabel.
    rt::PropertyTable exposed;
    t.Expose(g, exposed);
    EXPECT_TRUE(exposed.Has(L"Label"));
    EXPECT_TRUE(exposed.Has(L"Sets"));
    EXPECT_FALSE(exposed.Has(L"Locked"));
    EXPECT_TRUE(exposed.Set(L"Label", L"valve"));
    EXPECT_EQ(rt::ToUtf8(g.label), "valve");
    EXPECT_FALSE(exposed.Set(L"Level", -5));
    // The level of 12 and the label "valve" make two; loading Locked and the refused -5 added
    // nothing.
    EXPECT_EQ(exposed.Get(L"Sets")->AsLong(), 2);
}

struct Lettering {
    std::shared_ptr<rt::Font> font;
    int sets = 0;
    void SetFont(std::shared_ptr<rt::Font> f) {
        font = std::move(f);
        ++sets;
    }
};

TEST(StoredProperties, AFontFieldKeepsItsFontAgainstValuesThatAreNone) {
    using Fonts = rt::StoredProperties<Lettering>;
    // Read puts the font straight into the member, while Set goes through SetFont, so the count
    // tells the two ways apart.
    const Fonts table({Fonts::FontField(L"Font", Fonts::Constant(rt::Font::Create(L"Arial")), nullptr, &Lettering::font,
                                        &Lettering::SetFont)});
    Lettering l;
    table.Read(l, rt::PropertyBag());
    ASSERT_TRUE(l.font);
    EXPECT_EQ(rt::ToUtf8(l.font->Name()), "Arial") << "a missing key reads its read default";
    EXPECT_EQ(l.sets, 0);

    rt::PropertyBag stored;
    // The key is present here, in another case, but holds a number, so this is not the missing key
    // tested above.
    stored.Set(L"font", 12);
    table.Read(l, stored);
    EXPECT_EQ(rt::ToUtf8(l.font->Name()), "Arial") << "a stored value that is no font leaves the font";

    EXPECT_FALSE(table.Set(l, L"Font", L"Courier New")) << "by name, no font is refused";
    EXPECT_EQ(l.sets, 0);
    EXPECT_TRUE(table.Set(l, L"Font", rt::Font::Create(L"Courier New")));
    EXPECT_EQ(rt::ToUtf8(l.font->Name()), "Courier New");
    EXPECT_EQ(l.sets, 1);
    EXPECT_EQ(rt::ToUtf8(table.Get(l, L"Font")->AsFont()->Name()), "Courier New");
}

TEST(StoredProperties, NamedNumbersCrossAsTheirLongs) {
    // A named constant becomes a plain Long, so it compares equal to the bare number 3.
    const PropertyValue border(rt::kBorderFixedDialog);
    EXPECT_EQ(border.type(), PropertyValue::Type::Long);
    EXPECT_EQ(border, PropertyValue(3));
    EXPECT_EQ(PropertyValue(rt::ScaleUnit::Pixels).AsLong(), 3);
    // The way back also accepts text: "2" is converted to a number first and then to the named
    // value.
    EXPECT_EQ(rt::ValueAs<rt::ComboStyle>(PropertyValue(L"2")), rt::kDropDownList);
    // A number without a name is kept as it was stored, as before it had names.
    EXPECT_EQ(static_cast<int>(rt::ValueAs<rt::FormWindowState>(PropertyValue(7))), 7);
}

}  // namespace
