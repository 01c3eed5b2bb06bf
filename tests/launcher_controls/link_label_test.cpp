// The link label on a real form: stored settings with their read and written defaults, the hover
// poll (styles on while inside, restored with one MouseOut when the pointer leaves), its sizes and
// its refusals.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>
#include "launcher_controls/link_label.h"
#include "runtime/forms/freed_memory_watch.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/form.h"
#include "runtime/core/text.h"
#include "runtime/forms/twips.h"
#include "runtime/forms/user_control_host.h"

namespace {

using launcher_controls::LinkLabel;
using rt::PropertyValue;

// Links are 1500 by 300 twips (100 by 20 pixels).
rt::ControlSpec Link(const wchar_t* name, int row, rt::StoredSettings settings = {}) {
    // Rows step by 450 twips for a height of 300, so 10 pixels stay free between links; row 2 ends
    // at 150 + 900 + 300 = 1350 twips.
    return rt::ControlSpec(launcher_controls::kLinkLabel, name, {150, 150 + row * 450, 1500, 300}, L"",
                           std::move(settings));
}

struct LinkForm {
    explicit LinkForm(std::vector<rt::ControlSpec> controls, bool show = false)
        : form(L"LinkForm", {{L"ClientWidth", 4500}, {L"ClientHeight", 3000}}, std::move(controls)) {
        // The hover tests need a visible form with real screen positions, and pumping handles the
        // messages that showing it has queued. For settings alone, Load is enough.
        if (show) {
            form.Show();
            formtest::PumpMessages();
        } else {
            form.Load();
        }
    }
    ~LinkForm() { form.Unload(); }
    rt::UserControlHost& Host(const wchar_t* name) { return *form.Find<rt::UserControlHost>(name); }
    LinkLabel& Get(const wchar_t* name) { return Host(name).Object<LinkLabel>(); }
    rt::Form form;
};

std::vector<std::string> Keys(const rt::PropertyBag& bag) {
    std::vector<std::string> keys;
    for (const auto& e : bag.Entries()) keys.push_back(rt::ToUtf8(e.key));
    return keys;
}

TEST(LinkLabelSettings, ReadDefaultsAndAlwaysWrittenFontKeys) {
    LinkForm f({Link(L"lnk", 0)});
    LinkLabel& l = f.Get(L"lnk");
    // An OLE colour with the high bit set names a system colour by index: 0x0F is the button face
    // and 0x12, expected for OverColor below, the button text.
    EXPECT_EQ(l.BackColor(), 0x8000000Fu);
    EXPECT_EQ(l.BackStyle(), 1);
    EXPECT_EQ(rt::ToUtf8(l.Text().caption), "lnk");
    EXPECT_TRUE(l.OverUnderline());
    EXPECT_EQ(l.OverColor(), 0x80000012u);
    EXPECT_EQ(rt::ToUtf8(l.Text().font->Name()), "MS Sans Serif");
    EXPECT_EQ(l.Text().font->Size(), 8);
    EXPECT_TRUE(l.Text().useMnemonic);
    // The font's name and size never equal their written defaults; the text's font (8 points by the
    // size key) differs from the form's 8.25-point font, so it is written too.
    EXPECT_EQ(Keys(f.Host(L"lnk").SaveProperties()), (std::vector<std::string>{"Font", "FontName", "FontSize"}));
}

TEST(LinkLabelSettings, RoundTripAndTheDesignerFont) {
    // The stored font is underlined, 8.25 points and not bold, while the single keys ask for bold
    // and 9.75 points. The difference shows which source each of the two fonts follows.
    auto font = rt::Font::Create(L"Tahoma", 8.25);
    font->SetUnderline(true);
    const rt::StoredSettings stored = {
        {L"BackColor", 0x00FFFFFF}, {L"BackStyle", 0}, {L"Caption", L"Disk Cleaner"}, {L"OverUnderline", false},
        {L"Font", font}, {L"FontBold", true}, {L"FontName", L"Tahoma"}, {L"FontSize", 9.75f},
        {L"FontUnderline", true}, {L"ForeColor", 0x00FF0000}, {L"Alignment", 2}, {L"Enabled", false},
        {L"UseMnemonic", false}, {L"WordWrap", true}, {L"OverBold", true}, {L"OverItalicize", true},
        {L"OverColor", 0}, {L"AutoSize", true}, {L"OLEDropMode", 1}, {L"ToolTipText", L"Frees space"},
        {L"MousePointer", 99},
    };
    LinkForm f({Link(L"lnk", 0, stored)});
    LinkLabel& l = f.Get(L"lnk");
    EXPECT_TRUE(l.Text().font->Bold()) << "single keys override the stored font on the text";
    ASSERT_TRUE(l.DesignerFont());
    EXPECT_FALSE(l.DesignerFont()->Bold()) << "the designer font keeps the stored font's attributes";
    EXPECT_EQ(l.OverColor(), 0u) << "a black hover colour is stored and read back";
    rt::PropertyBag saved = f.Host(L"lnk").SaveProperties();
    // Looks each stored key up by name, so neither the saved order nor additional keys matter
    // here. Fonts are compared by name only; the single font keys cover bold, size and underline.
    for (const rt::StoredSetting& want : stored) {
        SCOPED_TRACE(rt::ToUtf8(want.key));
        std::optional<PropertyValue> got = saved.Find(want.key);
        ASSERT_TRUE(got.has_value());
        if (want.value.AsFont()) EXPECT_EQ(rt::ToUtf8(got->AsFont()->Name()), "Tahoma");
        else EXPECT_TRUE(*got == want.value) << rt::ToUtf8(got->AsString());
    }
}

TEST(LinkLabelMembers, ForeColorCarriesTheHoverColourAndRefusalsKeepState) {
    LinkForm f({Link(L"lnk", 0)});
    rt::UserControlHost& host = f.Host(L"lnk");
    LinkLabel& l = f.Get(L"lnk");
    host.ClearChangedProperties();
    l.SetOverColor(RGB(255, 0, 0));
    EXPECT_EQ(host.ChangedProperties(), std::vector<std::wstring>{L"OverColor"});
    host.ClearChangedProperties();
    // Setting ForeColor reports two changes, its own first and then OverColor. Code that wants a
    // different hover colour must therefore set OverColor last.
    l.SetForeColor(RGB(0, 0, 255));
    EXPECT_EQ(l.OverColor(), RGB(0, 0, 255u)) << "ForeColor set after OverColor overwrites it";
    EXPECT_EQ(host.ChangedProperties(), (std::vector<std::wstring>{L"ForeColor", L"OverColor"}));
    for (const wchar_t* name : {L"Alignment", L"BackStyle", L"MousePointer", L"OLEDropMode"}) {
        SCOPED_TRACE(rt::ToUtf8(name));
        const PropertyValue before = *host.GetProperty(name);
        // 70000 does not fit in 16 bits and would become 4464 if it were cut down. The set returns
        // false and the old value stays.
        EXPECT_FALSE(host.SetProperty(name, 70000));
        EXPECT_TRUE(*host.GetProperty(name) == before);
    }
    EXPECT_TRUE(host.SetProperty(L"Alignment", 2));
    std::vector<bool> states;
    const int id = host.On(L"EnableChange", [&](rt::Control&, rt::EventArgs& a) { states.push_back(a[0].AsBool()); });
    l.SetEnabled(true);
    l.SetEnabled(true);
    // The handler writes to the local vector, which is destroyed before the form is, so it is
    // removed first.
    host.Off(id);
    EXPECT_EQ(states, (std::vector<bool>{true, true})) << "raised also for the current value";
}

TEST(LinkLabelMembers, ResizeStretchesTheTextOnlyAfterTheMarkIsUsed) {
    LinkForm f({Link(L"lnk", 0)});
    LinkLabel& l = f.Get(L"lnk");
    rt::Surface& s = f.Host(L"lnk").GetSurface();
    EXPECT_EQ(l.Text().width, 1500);
    l.SetCaption(L"Registry Cleaner");
    // Setting the caption leaves a mark that this resize uses up, so the text stays at 1500. The
    // next resize finds no mark and stretches the text to 3000.
    s.SetWidth(2400);
    EXPECT_EQ(l.Text().width, 1500) << "the first resize after a caption set leaves the text";
    s.SetWidth(3000);
    EXPECT_EQ(l.Text().width, 3000);
    // With AutoSize the control takes the text's own size, narrower than the control was.
    l.SetAutoSize(true);
    EXPECT_LT(s.Width(), 3000);
    EXPECT_EQ(s.Width(), l.Text().width);
    EXPECT_EQ(s.Height(), l.Text().height);
}

// --- hover ---

class Hover : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so hover state, handlers and even an unloaded form
    // do not carry over to the next one.
    Hover() : f_({Link(L"Plain", 0), Link(L"Coloured", 1), Link(L"Underlined", 2)}, true) {}
    rt::UserControlHost& Host(const wchar_t* name) { return f_.Host(name); }
    LinkLabel& Get(const wchar_t* name) { return f_.Get(name); }
    // Pointer to client point (x, y) of the link and a move there (coordinates in twips).
    void MoveTo(const wchar_t* name, int x, int y) {
        // Both steps are needed: the move message starts the poll, while each tick looks at where
        // the pointer really is.
        formtest::PointerTo(Host(name), x, y);
        formtest::MoveMouse(Host(name), x, y);
    }
    // The links end 110 pixels across and 90 down, so this point is clear of them all. No move
    // message is sent; the leave is noticed only by the next tick.
    void PointerAway() { formtest::PointerTo(f_.form.Hwnd(), 290, 190); }
    LinkForm f_;
};

TEST_F(Hover, StylesOnWhileInsideThenRestoredWithOneMouseOut) {
    LinkLabel& l = Get(L"Coloured");
    // ForeColor has to come before OverColor, because setting it overwrites the hover colour: in
    // the other order the hover would be blue as well.
    l.SetForeColor(RGB(0, 0, 255));
    l.SetOverColor(RGB(255, 0, 0));
    l.SetOverBold(true);
    std::string log;
    const int a = Host(L"Coloured").On(L"MouseMove", [&](rt::Control&, rt::EventArgs& e) {
        log += "MouseMove(" + std::to_string(e[2].AsLong()) + "," + std::to_string(e[3].AsLong()) + ") ";
    });
    const int b = Host(L"Coloured").On(L"MouseOut", [&](rt::Control&, rt::EventArgs&) { log += "MouseOut "; });
    rt::Timer& poll = *l.Poll();
    EXPECT_FALSE(poll.Running()) << "no poll before a hover";
    MoveTo(L"Coloured", 10, 5);
    EXPECT_TRUE(poll.Running());
    EXPECT_EQ(poll.Interval(), 5u);
    // Fire runs one tick in place, without waiting for the 5 ms interval. It returns false when
    // the timer is stopped, as checked at the end of this test.
    ASSERT_TRUE(poll.Fire());
    EXPECT_TRUE(l.Text().font->Underline());
    EXPECT_TRUE(l.Text().font->Bold());
    EXPECT_EQ(l.Text().foreColor, RGB(255, 0, 0));
    // By now the text is red. A tick that saved the current colour again would store red as the
    // one to restore, and the blue expected after the leave would be lost.
    ASSERT_TRUE(poll.Fire());
    EXPECT_EQ(l.Text().foreColor, RGB(255, 0, 0)) << "a tick while inside changes nothing";

    PointerAway();
    ASSERT_TRUE(poll.Fire());
    EXPECT_FALSE(l.Text().font->Underline());
    EXPECT_FALSE(l.Text().font->Bold());
    EXPECT_EQ(l.Text().foreColor, RGB(0, 0, 255)) << "the colour before the hover comes back";
    EXPECT_FALSE(poll.Running()) << "the poll stops at the leave";
    EXPECT_FALSE(poll.Fire());
    // The pointer is placed in pixels but the event reports twips: at 15 twips per pixel, (10, 5)
    // arrives as (150, 75).
    const long tx = static_cast<long>(10 * rt::TwipsPerPixelX()), ty = static_cast<long>(5 * rt::TwipsPerPixelY());
    EXPECT_EQ(log, "MouseMove(" + std::to_string(tx) + "," + std::to_string(ty) + ") MouseOut ");
    // The handlers refer to the local log, while the fixture's form lives on after the test body,
    // so they are taken off here.
    Host(L"Coloured").Off(a);
    Host(L"Coloured").Off(b);
}

TEST_F(Hover, AMouseOutHandlerThatUnloadsTheFormLeavesThePollAlone) {
    rt::Timer& poll = *Get(L"Coloured").Poll();
    // This handler runs inside the poll's own tick, so the form and the timer are destroyed while
    // Fire is still on the stack. The poll reference must not be used after that call.
    Host(L"Coloured").On(L"MouseOut", [this](rt::Control&, rt::EventArgs&) { f_.form.Unload(); });
    MoveTo(L"Coloured", 10, 5);
    ASSERT_TRUE(poll.Fire());
    PointerAway();
    // Starts just before the tick so that it covers the blocks freed during it. The kept blocks
    // prove that something was really freed; without them, finding no written blocks would mean
    // nothing.
    formtest::FreedMemoryWatch watch;
    ASSERT_TRUE(poll.Fire());
    EXPECT_FALSE(f_.form.IsLoaded());
    EXPECT_GT(watch.KeptBlocks(), 0u) << "the poll's timer went with the form";
    EXPECT_EQ(watch.WrittenBlocks(), 0u) << "written to after it was freed";
}

TEST_F(Hover, EdgesCountAsInsideAndTheDesignerUnderlineStays) {
    LinkLabel& l = Get(L"Underlined");
    auto font = rt::Font::Create(L"Tahoma", 8.25);
    font->SetUnderline(true);
    // Set before the hover, so the underline belongs to the designer font. At the leave the text
    // must go back to that font's state rather than simply lose its underline.
    l.SetFont(font);
    MoveTo(L"Underlined", 0, 0);
    // The rectangle's far edges (origin + width, origin + height) are still inside.
    formtest::PointerTo(Host(L"Underlined"), 100, 20);
    ASSERT_TRUE(l.Poll()->Fire());
    EXPECT_TRUE(l.Poll()->Running());
    // The link is 100 pixels wide, so 100 is the far edge and still inside; 101 is the first
    // position outside and ends the hover.
    formtest::PointerTo(Host(L"Underlined"), 101, 20);
    ASSERT_TRUE(l.Poll()->Fire());
    EXPECT_FALSE(l.Poll()->Running());
    EXPECT_TRUE(l.Text().font->Underline()) << "an underlined designer font keeps its underline";
}

TEST_F(Hover, FirstTickOutsideStillRaisesMouseOutAndKeepsTheColour) {
    LinkLabel& l = Get(L"Plain");
    int outs = 0;
    const int id = Host(L"Plain").On(L"MouseOut", [&](rt::Control&, rt::EventArgs&) { ++outs; });
    const rt::OleColor before = l.Text().foreColor;
    MoveTo(L"Plain", 10, 5);
    // The pointer is gone before any tick has seen it inside, so no styles were switched on. The
    // tick must still raise one MouseOut, and the restore must not change the text's colour.
    PointerAway();
    ASSERT_TRUE(l.Poll()->Fire());
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(l.Text().foreColor, before);
    Host(L"Plain").Off(id);
}

}  // namespace
