// The multi-look button on a loaded form: its 23 stored keys, its members by name with their
// change marks, the paint gate, keyboard, mouse-button and access-key input with the events they
// raise, and the bold caption of look 14 on the default button. Input arrives as window messages;
// nothing here moves the pointer (multi_look_hover_test.cpp does).
#include <gtest/gtest.h>

#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "controls/multi_look_button.h"
#include "face_test_support.h"
#include "runtime/core/keystrokes.h"
#include "runtime/core/text.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/user_control_host.h"

namespace {

using controls::MultiLookButton;
using facetest::Rgb;
using rt::PropertyValue;

constexpr int kW = 75, kH = 23;

// Sizes are given at 15 units to the pixel: 75 x 23 pixels become 1125 x 345. Row 0 starts at 120
// and row 1 at 570, which leaves 105 units, or 7 pixels, between two buttons.
rt::ControlSpec Button(const wchar_t* name, int row, rt::StoredSettings settings = {}) {
    return rt::ControlSpec(controls::kMultiLookButton, name, {120, 120 + row * 450, kW * 15, kH * 15}, L"",
                           std::move(settings));
}

// A loaded form that is not shown; Refresh() builds the palette and paints as Show would.
struct Fixture {
    // The mode is set before Load, so the controls are already designing or running while they
    // load. Controls are then reached by name, with "B" as the usual one.
    explicit Fixture(std::vector<rt::ControlSpec> controls, bool runMode = true)
        : form(L"MultiLookForm", {{L"ClientWidth", 3000}, {L"ClientHeight", 3000}}, std::move(controls)) {
        form.SetUserMode(runMode);
        form.Load();
    }
    // This also runs after a test in which the form has already been unloaded, as in the look 11
    // capture test.
    ~Fixture() { form.Unload(); }
    // The result of Find is dereferenced at once, so the name must belong to a control of the
    // form.
    rt::UserControlHost& Host(const wchar_t* name = L"B") { return *form.Find<rt::UserControlHost>(name); }
    MultiLookButton& Get(const wchar_t* name = L"B") { return Host(name).Object<MultiLookButton>(); }
    HWND Hwnd(const wchar_t* name = L"B") { return Host(name).Hwnd(); }
    // Pixels come from the host's own surface and not from the screen, which is why the form need
    // not be shown.
    COLORREF Pixel(int x, int y, const wchar_t* name = L"B") { return Host(name).GetSurface().Pixel(x, y); }
    rt::Form form;
};

std::vector<std::string> Keys(const rt::PropertyBag& bag) {
    std::vector<std::string> keys;
    for (const auto& e : bag.Entries()) keys.push_back(rt::ToUtf8(e.key));
    return keys;
}

// Compared as a sequence, so a missing, extra or moved key fails the test. A new stored setting
// needs its place here as well as in the checks of default values.
const std::vector<std::string> kKeyOrder = {"BTYPE", "TX", "ENAB", "FONT", "COLTYPE", "FOCUSR", "BCOL", "BCOLO",
                                            "FCOL", "FCOLO", "MCOL", "MPTR", "MICON", "PICN", "PICH", "UMCOL",
                                            "SOFT", "PICPOS", "NGREY", "FX", "HAND", "CHECK", "VALUE"};

// --- stored settings ---

TEST(MultiLookSettings, EverySaveWritesAll23KeysInOrder) {
    Fixture f({Button(L"B", 0)});
    rt::PropertyBag saved = f.Host().SaveProperties();
    EXPECT_EQ(Keys(saved), kKeyOrder) << "defaults and empty pictures included";
    struct Want { const char* key; PropertyValue value; };
    // The defaults are saved as the actual colours of the moment, not as system colour indexes
    // such as the 0x80000008 used in the round trip.
    const uint32_t face = ::GetSysColor(COLOR_BTNFACE), text = ::GetSysColor(COLOR_BTNTEXT);
    for (const Want& w : std::vector<Want>{{"BTYPE", 2}, {"TX", L""}, {"ENAB", true}, {"COLTYPE", 1},
                                           {"FOCUSR", true}, {"BCOL", face}, {"BCOLO", face}, {"FCOL", text},
                                           {"FCOLO", text}, {"MCOL", RGB(192, 192, 192)}, {"MPTR", 0},
                                           {"UMCOL", true}, {"SOFT", false}, {"PICPOS", 0}, {"NGREY", false},
                                           {"FX", 0}, {"HAND", false}, {"CHECK", false}, {"VALUE", false}}) {
        SCOPED_TRACE(w.key);
        std::optional<PropertyValue> got = saved.Find(rt::FromUtf8(w.key));
        ASSERT_TRUE(got);
        EXPECT_TRUE(*got == w.value) << rt::ToUtf8(got->AsString());
    }
    // An empty picture is still written: the key must be found and hold a value of type Picture
    // whose pointer is null. A missing key would fail at the ASSERT.
    for (const char* key : {"MICON", "PICN", "PICH"}) {
        std::optional<PropertyValue> got = saved.Find(rt::FromUtf8(key));
        ASSERT_TRUE(got) << key;
        EXPECT_EQ(got->type(), PropertyValue::Type::Picture) << key;
        EXPECT_EQ(got->AsPicture(), nullptr) << key;
    }
    ASSERT_TRUE(saved.Find(L"FONT") && saved.Find(L"FONT")->AsFont());
}

TEST(MultiLookSettings, LoadAndSaveRoundTrip) {
    auto normal = rt::Picture::SolidBitmap(8, 8, RGB(1, 2, 3));
    auto over = rt::Picture::SolidBitmap(8, 8, RGB(4, 5, 6));
    auto pointer = rt::Picture::SolidBitmap(4, 4, RGB(7, 8, 9));
    auto font = rt::Font::Create(L"Arial", 10, true);
    // Nearly every value differs from its default, so a key that was skipped on loading shows up
    // in the comparison after saving. The first key is in lower case on purpose, to test matching
    // without case.
    const rt::StoredSettings stored = {
        {L"btype", 3}, {L"TX", L"&Ok"}, {L"ENAB", false}, {L"FONT", font}, {L"COLTYPE", 2}, {L"FOCUSR", false},
        {L"BCOL", RGB(224, 223, 227)}, {L"BCOLO", RGB(200, 200, 200)}, {L"FCOL", 0x80000008}, {L"FCOLO", RGB(0, 0, 255)},
        {L"MCOL", RGB(255, 0, 255)}, {L"MPTR", 99}, {L"MICON", pointer}, {L"PICN", normal}, {L"PICH", over},
        {L"UMCOL", false}, {L"SOFT", true}, {L"PICPOS", 3}, {L"NGREY", true}, {L"FX", 2}, {L"HAND", true},
        {L"CHECK", true}, {L"VALUE", true},
    };
    Fixture f({Button(L"B", 0, stored)});
    MultiLookButton& b = f.Get();
    EXPECT_EQ(b.ButtonType(), 3) << "keys match without case";
    EXPECT_EQ(rt::ToUtf8(b.Caption()), "&Ok");
    EXPECT_FALSE(b.Enabled());
    EXPECT_FALSE(::IsWindowEnabled(f.Hwnd())) << "the window takes the stored Enabled";
    EXPECT_EQ(rt::ToUtf8(b.FontName()), "Arial");
    EXPECT_TRUE(b.FontBold());
    EXPECT_EQ(b.BackOver(), RGB(200, 200, 200));
    // A system colour index is handed back as stored, not resolved to the colour it stands for.
    EXPECT_EQ(b.ForeColor(), 0x80000008u);
    EXPECT_EQ(b.PictureNormal(), normal);
    EXPECT_EQ(b.PictureOver(), over);
    EXPECT_EQ(b.PicturePosition(), 3);
    // HandPointer reads True; the pointer itself came back from MPTR and MICON.
    EXPECT_TRUE(b.HandPointer());
    EXPECT_EQ(b.MousePointer(), 99);
    EXPECT_EQ(b.MouseIcon(), pointer);
    // The access key is kept in lower case although the caption has a capital O.
    EXPECT_EQ(rt::ToUtf8(f.Host().GetSurface().AccessKeys()), "o");
    EXPECT_EQ(b.Geometry().pw, 8) << "the picture is measured after loading";
    EXPECT_TRUE(f.Host().ChangedProperties().empty()) << "loading marks nothing changed";

    rt::PropertyBag saved = f.Host().SaveProperties();
    ASSERT_EQ(Keys(saved), kKeyOrder);
    for (const rt::StoredSetting& want : stored) {
        SCOPED_TRACE(rt::ToUtf8(want.key));
        // The lookup ignores case too: "btype" finds the entry that was saved as BTYPE.
        std::optional<PropertyValue> got = saved.Find(want.key);
        ASSERT_TRUE(got);
        EXPECT_TRUE(*got == want.value) << rt::ToUtf8(got->AsString());
    }
}

TEST(MultiLookSettings, AStoredPointerBeyondSixteenBitsLoadsAsItsDefault) {
    // 65538 is 65536 + 2, so keeping just the low 16 bits would give 2. The value is refused as a
    // whole and the default 0 is used.
    Fixture f({Button(L"B", 0, {{L"MPTR", 65538}})});
    EXPECT_EQ(f.Get().MousePointer(), 0) << "not 2";
}

TEST(MultiLookSettings, OverColoursDefaultToTheColoursJustRead) {
    // BCOLO and FCOLO are left out of the settings. Their defaults are the BCOL and FCOL read
    // before them, not the system colours, so the reading order of these keys matters.
    Fixture f({Button(L"B", 0, {{L"BCOL", RGB(10, 20, 30)}, {L"FCOL", RGB(40, 50, 60)}})});
    EXPECT_EQ(f.Get().BackOver(), RGB(10, 20, 30));
    EXPECT_EQ(f.Get().ForeOver(), RGB(40, 50, 60));
}

TEST(MultiLookSettings, NewInstanceTakesTheContainersNameFontAndSystemColours) {
    rt::ControlSpec spec = Button(L"MultiLookButton1", 0);
    // A new instance has no stored settings to read and takes its first values from its
    // surroundings. The form is in design mode, as when a control is placed on it.
    spec.newInstance = true;
    Fixture f({spec}, false);
    MultiLookButton& b = f.Get(L"MultiLookButton1");
    EXPECT_EQ(rt::ToUtf8(b.Caption()), "MultiLookButton1");
    EXPECT_EQ(b.ButtonType(), 2);
    EXPECT_EQ(b.ColorScheme(), 1);
    EXPECT_TRUE(b.Enabled());
    EXPECT_TRUE(b.ShowFocusRect());
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_EQ(b.BackColor(), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(b.BackOver(), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(b.ForeColor(), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(b.ForeOver(), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(b.MaskColor(), RGB(192, 192, 192));
    EXPECT_EQ(b.FontName(), f.form.GetFont()->Name());
    EXPECT_NE(b.Font(), f.form.GetFont()) << "a copy of the ambient font";
}

// --- members ---

TEST(MultiLookMembers, SetsByNameMarkTheirStoredKeys) {
    // The form is in run mode, where setting BackColor or ForeColor leaves the matching over
    // colour alone. In design mode these sets would change two colours, and the check for a single
    // marked key would not fit.
    Fixture f({Button(L"B", 0, {{L"PICN", rt::Picture::SolidBitmap(4, 4, 0)}})});
    rt::UserControlHost& host = f.Host();
    struct Case { const wchar_t* name; PropertyValue value; const char* key; };
    // The cases share one button, so their effects add up: after the Enabled case the rest run on
    // a disabled button, and HandPointer comes after MousePointer has been set to 2.
    for (const Case& c : std::vector<Case>{
             {L"BackColor", RGB(1, 2, 3), "BCOL"}, {L"BackOver", RGB(4, 5, 6), "BCOLO"},
             {L"ForeColor", RGB(7, 8, 9), "FCOL"}, {L"ForeOver", RGB(9, 8, 7), "FCOLO"},
             {L"MaskColor", RGB(0, 255, 0), "MCOL"}, {L"ButtonType", 7, "BTYPE"}, {L"Caption", L"Go", "TX"},
             {L"Enabled", false, "ENAB"}, {L"ColorScheme", 3, "COLTYPE"}, {L"ShowFocusRect", false, "FOCUSR"},
             {L"MousePointer", 2, "MPTR"}, {L"SoftBevel", true, "SOFT"}, {L"PicturePosition", 2, "PICPOS"},
             {L"UseMaskColor", false, "UMCOL"}, {L"UseGreyscale", true, "NGREY"}, {L"SpecialEffect", 1, "FX"},
             {L"CheckBoxBehaviour", true, "CHECK"}, {L"Value", true, "VALUE"}, {L"HandPointer", true, "HAND"},
             {L"PictureOver", rt::Picture::SolidBitmap(2, 2, 0), "PICH"},
             {L"PictureNormal", rt::Picture::SolidBitmap(3, 3, 0), "PICN"},
             {L"MouseIcon", rt::Picture::SolidBitmap(2, 2, 0), "MICON"},
             {L"Font", rt::Font::Create(L"Arial", 9), "FONT"},
         }) {
        SCOPED_TRACE(rt::ToUtf8(c.name));
        // Clearing before each set ensures that the one mark found afterwards belongs to this
        // member.
        host.ClearChangedProperties();
        ASSERT_TRUE(host.SetProperty(c.name, c.value));
        ASSERT_EQ(host.ChangedProperties().size(), 1u);
        EXPECT_EQ(rt::ToUtf8(host.ChangedProperties()[0]), c.key);
        std::optional<PropertyValue> back = host.GetProperty(c.name);
        ASSERT_TRUE(back);
        EXPECT_TRUE(*back == c.value);
    }
    // The font's own attributes are members too, and mark nothing.
    host.ClearChangedProperties();
    for (const wchar_t* name : {L"FontBold", L"FontItalic", L"FontUnderline"}) {
        ASSERT_TRUE(host.SetProperty(name, true));
        EXPECT_TRUE(host.GetProperty(name)->AsBool()) << rt::ToUtf8(name);
    }
    ASSERT_TRUE(host.SetProperty(L"FontSize", 12));
    ASSERT_TRUE(host.SetProperty(L"FontName", L"Tahoma"));
    EXPECT_EQ(host.GetProperty(L"FontSize")->AsLong(), 12);
    EXPECT_EQ(rt::ToUtf8(host.GetProperty(L"FontName")->AsString()), "Tahoma");
    EXPECT_TRUE(host.ChangedProperties().empty());
    EXPECT_EQ(rt::ToUtf8(host.GetProperty(L"Version")->AsString()), "2.0.6");
    // The member is a 32-bit Long, so the handle is compared by its low 32 bits, which are the
    // significant ones in a window handle even in a 64-bit process.
    EXPECT_EQ(host.GetProperty(L"hWnd")->AsLong(), static_cast<int32_t>(reinterpret_cast<intptr_t>(f.Hwnd())));
    EXPECT_FALSE(host.SetProperty(L"Version", L"3")) << "read only";
}

TEST(MultiLookMembers, FontSizeReadsRoundedHalvesToEven) {
    Fixture f({Button(L"B", 0)});
    struct Case { double size; int16_t reads; };
    // The two halves go to the even neighbour, 8.5 down to 8 and 9.5 up to 10; rounding halves up
    // would read 8.5 as 9. The other two simply go to the nearest whole number.
    for (const Case& c : std::vector<Case>{{8.5, 8}, {9.5, 10}, {10.25, 10}, {11.75, 12}}) {
        // The size is set on the font object itself, so FontSize has to read the font's current
        // state.
        f.Get().Font()->SetSize(c.size);
        EXPECT_EQ(f.Get().FontSize(), c.reads) << c.size;
    }
}

TEST(MultiLookMembers, DesigningCouplesTheOverColoursAndMakesLook5Bold) {
    for (bool runMode : {false, true}) {
        SCOPED_TRACE(runMode ? "run time" : "designing");
        Fixture f({Button(L"B", 0)}, runMode);
        MultiLookButton& b = f.Get();
        b.SetBackColor(RGB(1, 2, 3));
        b.SetForeColor(RGB(4, 5, 6));
        // Each comparison covers both modes: the colours must be equal when designing and must
        // differ at run time.
        EXPECT_EQ(b.BackOver() == RGB(1, 2, 3), !runMode);
        EXPECT_EQ(b.ForeOver() == RGB(4, 5, 6), !runMode);
        b.SetButtonType(5);
        EXPECT_EQ(b.FontBold(), !runMode);
    }
}

TEST(MultiLookMembers, PointerShapeAndHandPointer) {
    Fixture f({Button(L"B", 0)});
    MultiLookButton& b = f.Get();
    rt::UserControlHost& host = f.Host();
    // Starting from 11, which is not the default, lets the test tell an unchanged value from one
    // that was reset to 0.
    ASSERT_TRUE(host.SetProperty(L"MousePointer", 11));
    host.ClearChangedProperties();
    // The shape must fit a signed 16-bit number, -32768 to 32767. The first two values lie one
    // step outside each end, and both the set by name and the direct call must refuse them.
    for (int32_t bad : {32768, -32769, 100000}) {
        EXPECT_FALSE(host.SetProperty(L"MousePointer", bad)) << bad;
        EXPECT_FALSE(b.SetMousePointer(bad));
    }
    EXPECT_EQ(b.MousePointer(), 11) << "an overflow changes nothing";
    EXPECT_TRUE(host.ChangedProperties().empty());
    EXPECT_TRUE(b.SetMousePointer(-32768));

    // Turning the hand on replaces the shape set above with the custom pointer and supplies a
    // picture for it. Turning it off goes to the arrow and drops the picture; the earlier shape
    // does not come back.
    ASSERT_TRUE(b.SetHandPointer(true));
    EXPECT_EQ(b.MousePointer(), rt::kPointerCustom);
    ASSERT_TRUE(b.MouseIcon());
    EXPECT_NE(b.MouseIcon()->Icon(), nullptr) << "a cursor the window can show";
    ASSERT_TRUE(b.SetHandPointer(false));
    EXPECT_EQ(b.MousePointer(), rt::kPointerArrow);
    EXPECT_EQ(b.MouseIcon(), nullptr);
}

TEST(MultiLookMembers, AccessKeyFollowsTheCaption) {
    Fixture f({Button(L"B", 0)});
    struct Case { const wchar_t* caption; const char* key; };
    // A doubled ampersand is a literal one and is skipped as a pair, so "&&&x" is one pair
    // followed by "&x", giving x. A single ampersand takes whatever follows it, even the space in
    // "Tom & Jerry", and one at the very end gives no key.
    for (const Case& c : std::vector<Case>{{L"&Ok", "o"}, {L"&Apply", "a"}, {L"a&&b &Cat", "c"}, {L"&&x", ""},
                                           {L"Tom & Jerry", " "}, {L"Jerry&", ""}, {L"&", ""}, {L"&&&x", "x"}, {L"Plain", ""}}) {
        f.Get().SetCaption(c.caption);
        EXPECT_EQ(rt::ToUtf8(f.Host().GetSurface().AccessKeys()), c.key) << rt::ToUtf8(c.caption);
    }
}

// --- the paint gate ---

TEST(MultiLookPaint, UnforcedRequestsDrawOnlyOnAChange) {
    Fixture f({Button(L"B", 0, {{L"COLTYPE", 3}, {L"BTYPE", 1}})});
    MultiLookButton& b = f.Get();
    b.Refresh();
    // Loading and the first Refresh may paint too, so counts are taken relative to this point.
    const uint64_t before = b.PaintCount();
    formtest::KeyDown(f.Hwnd(), VK_SPACE);  // down: drawn
    formtest::KeyDown(f.Hwnd(), VK_SPACE);  // down again: nothing changed
    EXPECT_EQ(b.PaintCount(), before + 1);
    // Column 37 is the middle of the 75 pixels and row 1 lies just below the black top edge of
    // look 1. This pixel is grey while pressed and white while up.
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(128, 128, 128))) << "look 1's pressed face";
    formtest::KeyUp(f.Hwnd(), VK_SPACE);
    EXPECT_EQ(b.PaintCount(), before + 2);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(255, 255, 255)));
}

TEST(MultiLookPaint, DisableRefreshHoldsPaintsUntilRefresh) {
    Fixture f({Button(L"B", 0, {{L"COLTYPE", 3}})});
    MultiLookButton& b = f.Get();
    b.Refresh();
    const uint64_t before = b.PaintCount();
    // Each of the four setters below would otherwise be free to repaint. While refresh is off they
    // just store their values, and the later Refresh shows them all in one paint.
    b.DisableRefresh();
    b.SetButtonType(1);
    b.SetCaption(L"Next");
    b.SetSpecialEffect(1);
    b.SetShowFocusRect(false);
    EXPECT_EQ(b.PaintCount(), before);
    b.Refresh();
    EXPECT_EQ(b.PaintCount(), before + 1);
    // The button was loaded without BTYPE and so began as look 2; the black top edge shows that
    // the type set during the hold took effect.
    EXPECT_EQ(Rgb(f.Pixel(37, 0)), Rgb(RGB(0, 0, 0))) << "painted as look 1";
}

TEST(MultiLookPaint, ToggledOnIsDrawnDownForEveryRequest) {
    Fixture f({Button(L"B", 0, {{L"COLTYPE", 3}, {L"BTYPE", 1}, {L"CHECK", true}, {L"VALUE", true}})});
    MultiLookButton& b = f.Get();
    b.Refresh();
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(128, 128, 128)));
    // Neither the effect nor the focus message says anything about being pressed. Value alone must
    // keep the face down through both, until it is set to False.
    b.SetSpecialEffect(0);
    ::SendMessageW(f.Hwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(128, 128, 128)));
    b.SetValue(false);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(255, 255, 255)));
}

TEST(MultiLookPaint, FocusRepaintsWithTheMark) {
    Fixture f({Button(L"B", 0, {{L"COLTYPE", 3}, {L"BTYPE", 1}})});
    MultiLookButton& b = f.Get();
    b.Refresh();
    // Takes the 67 pixels from x = 4 to 70 on row 4, where the focus mark runs. The whole row is
    // compared because the mark need not change every pixel.
    auto row = [&] {
        std::vector<COLORREF> pixels;
        for (int x = 4; x < kW - 4; ++x) pixels.push_back(f.Pixel(x, 4));
        return pixels;
    };
    const std::vector<COLORREF> plain = row();
    ::SendMessageW(f.Hwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(b.Focused());
    EXPECT_NE(row(), plain);
    ::SendMessageW(f.Hwnd(), WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(b.Focused());
    // Losing the focus must restore the row exactly, with no trace of the mark.
    EXPECT_EQ(row(), plain);
}

TEST(MultiLookPaint, AmbientChangesRebuildThePaletteExceptForTheCustomScheme) {
    // Scheme 4 takes the parent's DC colours; a change of the form's ambient values repaints.
    for (int32_t scheme : {1, 2}) {
        // A fresh form for each scheme keeps the paint counts apart.
        Fixture f({Button(L"B", 0, {{L"COLTYPE", scheme}, {L"BCOL", RGB(200, 100, 50)}})});
        MultiLookButton& b = f.Get();
        b.Refresh();
        const uint64_t before = b.PaintCount();
        f.form.SetProperty(L"BackColor", RGB(1, 2, 3));
        // Scheme 1 must repaint at least once, without fixing how often; scheme 2 must not repaint
        // at all.
        EXPECT_EQ(b.PaintCount() > before, scheme != 2) << "scheme " << scheme;
    }
}

// --- input ---

struct InputFixture : Fixture {
    InputFixture(rt::StoredSettings settings = {})
        : Fixture({Button(L"B", 0, std::move(settings))}) {
        // The first paint is done before listening starts, so the log holds just what the test's
        // own input raises.
        Get().Refresh();
        log.Listen(Host(), {L"Click", L"MouseDown", L"MouseUp", L"KeyDown", L"KeyUp", L"KeyPress"});
    }
    std::string Log() const { return rt::ToUtf8(log.Joined()); }
    formtest::EventLog log;
};

TEST(MultiLookInput, LeftClickAndToggle) {
    InputFixture f({{L"CHECK", true}});
    bool valueAtClick = false;
    // Value is read inside the handler, because reading it after the click could not tell whether
    // it changed before or after the event.
    f.Host().On(L"Click", [&](rt::Control&, rt::EventArgs&) { valueAtClick = f.Get().Value(); });
    formtest::Click(f.Hwnd(), 10, 10);
    EXPECT_EQ(f.Log(), "B.MouseDown B.MouseUp B.Click");
    EXPECT_TRUE(valueAtClick) << "Value flips before Click";
    // The second click turns the toggle off again, so Value alternates with each click.
    formtest::Click(f.Hwnd(), 10, 10);
    EXPECT_FALSE(f.Get().Value());
}

TEST(MultiLookInput, RightButtonChangesNoFaceAndNeverClicks) {
    InputFixture f({{L"COLTYPE", 3}, {L"BTYPE", 1}});
    formtest::Press(f.Hwnd(), 10, 10, rt::kRightButton);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(255, 255, 255))) << "still up";
    formtest::Release(f.Hwnd(), 10, 10, rt::kRightButton);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(255, 255, 255)));
    EXPECT_EQ(f.Log(), "B.MouseDown B.MouseUp");
}

TEST(MultiLookInput, MouseDownHandlerTurningTheButtonRightStopsThePress) {
    InputFixture f({{L"COLTYPE", 3}, {L"BTYPE", 1}});
    // The event arguments are passed by reference and args[0] is the mouse button, 1 for left and
    // 2 for right. What the handler writes is what the control acts on after the event.
    f.Host().On(L"MouseDown", [](rt::Control&, rt::EventArgs& args) { args[0] = int16_t(2); });
    formtest::Press(f.Hwnd(), 10, 10);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(255, 255, 255))) << "still up";
    // The release is a plain left one; the button number changed during MouseDown still decides
    // that no Click follows.
    formtest::Release(f.Hwnd(), 10, 10);
    EXPECT_EQ(f.Log(), "B.MouseDown B.MouseUp") << "the last button was not the left one: no Click";
}

TEST(MultiLookInput, DoubleClickPressesAgainWithoutASecondClick) {
    InputFixture f;
    std::vector<std::string> downs;
    f.Host().On(L"MouseDown", [&](rt::Control&, rt::EventArgs& a) {
        // The arguments are button, shift state, x and y, joined into one string; std::to_string
        // writes the two doubles with six decimals.
        downs.push_back(std::to_string(a[0].AsLong()) + "," + std::to_string(a[1].AsLong()) + "," +
                        std::to_string(a[2].AsDouble()) + "," + std::to_string(a[3].AsDouble()));
    });
    formtest::DoubleClick(f.Hwnd(), 10, 10);
    EXPECT_EQ(f.Log(), "B.MouseDown B.MouseUp B.Click B.MouseDown B.MouseUp");
    ASSERT_EQ(downs.size(), 2u);
    // The second press reports the left button and no shift keys, but its position is 0, 0 and not
    // the 10, 10 of the double click.
    EXPECT_EQ(downs[1], "1,0,0.000000,0.000000");
}

TEST(MultiLookInput, SpaceClicksEnterDoesNot) {
    InputFixture f;
    const HWND h = f.Hwnd();
    formtest::KeyDown(h, VK_SPACE);
    formtest::KeyUp(h, VK_SPACE);
    // Click comes on releasing the key, after KeyUp has been raised, and not on pressing it.
    EXPECT_EQ(f.Log(), "B.KeyDown B.KeyUp B.Click");
    f.log.clear();
    formtest::KeyDown(h, VK_RETURN);
    formtest::KeyUp(h, VK_RETURN);
    // The character is sent by itself, since the key helpers used above produce no KeyPress, as
    // the log shows.
    formtest::Char(h, L'a');
    EXPECT_EQ(f.Log(), "B.KeyDown B.KeyUp B.KeyPress");
}

TEST(MultiLookInput, KeyDownHandlerClearingTheKeyStopsThePress) {
    InputFixture f({{L"COLTYPE", 3}, {L"BTYPE", 1}});
    // Writing 0 over the key code hides Space from the control. The later KeyUp does carry Space,
    // yet with no press before it there is no Click.
    f.Host().On(L"KeyDown", [](rt::Control&, rt::EventArgs& args) { args[0] = int16_t(0); });
    formtest::KeyDown(f.Hwnd(), VK_SPACE);
    EXPECT_EQ(Rgb(f.Pixel(37, 1)), Rgb(RGB(255, 255, 255))) << "no pressed face";
    formtest::KeyUp(f.Hwnd(), VK_SPACE);
    EXPECT_EQ(f.Log(), "B.KeyDown B.KeyUp");
}

TEST(MultiLookInput, ArrowKeysMoveTheFocusThroughTheKeystrokeService) {
    InputFixture f;
    rt::RecordingKeystrokeSender keys;
    // Keystrokes go to the recorder while this object is in scope. It is declared after the
    // recorder and so ends first, which means the service never points at a recorder that is gone.
    rt::ScopedKeystrokeSender use(keys);
    for (WPARAM k : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        formtest::KeyDown(f.Hwnd(), k);
        formtest::KeyUp(f.Hwnd(), k);
    }
    // The plus sign stands for Shift: left and up step back with Shift+Tab, right and down go
    // forward with Tab. The key events are still raised for each arrow.
    EXPECT_EQ(keys.sent(), (std::vector<std::wstring>{L"+{Tab}", L"+{Tab}", L"{Tab}", L"{Tab}"}));
    EXPECT_EQ(f.Log(), "B.KeyDown B.KeyUp B.KeyDown B.KeyUp B.KeyDown B.KeyUp B.KeyDown B.KeyUp");
}

TEST(MultiLookInput, AccessKeyClicksAnEnabledButtonOnly) {
    InputFixture f({{L"TX", L"&Ok"}, {L"CHECK", true}});
    f.Host().SendAccessKey('o');
    EXPECT_EQ(f.Log(), "B.Click");
    // The access key does the full work of a click, including the toggle, but raises no mouse or
    // key events.
    EXPECT_TRUE(f.Get().Value());
    f.log.clear();
    f.Get().SetEnabled(false);
    f.Host().SendAccessKey('o');
    EXPECT_EQ(f.Log(), "");
}

// --- look 14 on the default button ---

// Dark caption pixels of a look-14 face.
int CaptionPixels(Fixture& f) {
    int n = 0;
    for (int y = 4; y < kH - 4; ++y)
        for (int x = 5; x < kW - 5; ++x) n += f.Pixel(x, y) == RGB(0, 0, 0);
    return n;
}

TEST(MultiLookLook14, DefaultButtonCaptionIsBoldOnlyWhileDrawn) {
    // The focus rectangle is turned off here so that its dots cannot add to the count of dark
    // pixels.
    const rt::StoredSettings settings = {{L"BTYPE", 14}, {L"COLTYPE", 3}, {L"TX", L"WWW"}, {L"FOCUSR", false}};
    Fixture f({Button(L"B", 0, settings), Button(L"Other", 1, settings)});
    f.Get().Refresh();
    // Counted before B becomes the default button, to give the normal weight to compare with.
    const int normal = CaptionPixels(f);
    f.form.SetDefaultControl(&f.Host());
    f.Get().Refresh();
    EXPECT_GT(CaptionPixels(f), normal) << "drawn in bold";
    EXPECT_FALSE(f.Get().FontBold()) << "the font is as it was after the paint";
    EXPECT_TRUE(f.Get().RedrawEnabled());
}

TEST(MultiLookLook14, FontAndPaintingComeBackWhenTheDefaultMovesDuringTheCaption) {
    const rt::StoredSettings settings = {{L"BTYPE", 14}, {L"COLTYPE", 3}, {L"TX", L"WWW"}};
    Fixture f({Button(L"B", 0, settings), Button(L"Other", 1, settings)});
    MultiLookButton& b = f.Get();
    f.form.SetDefaultControl(&f.Host());
    // Something run by the bold font's change makes another button the default.
    rt::FontWatch watch = b.Font()->Watch([&](std::wstring_view attribute) {
        // This runs in the middle of the paint, when the font turns bold. The FontBold test keeps
        // it from acting again when the paint turns bold off, which also changes the attribute.
        if (attribute == L"Bold" && f.Get().FontBold()) f.form.SetDefaultControl(&f.Host(L"Other"));
    });
    b.Refresh();
    // By the end of the paint B is no longer the default button. The bold must be undone because
    // it was applied, not because B is still the default, or the font would stay bold for good.
    EXPECT_FALSE(b.FontBold());
    EXPECT_TRUE(b.RedrawEnabled());
    // A caption change that paints exactly once shows that the redraw switch was really turned
    // back on.
    const uint64_t before = b.PaintCount();
    b.SetCaption(L"Again");
    EXPECT_EQ(b.PaintCount(), before + 1) << "painting goes on";
}

// --- look 11's capture ---

TEST(MultiLookCapture, StopsWhenTheMessagesItLetsRunUnloadTheForm) {
    Fixture f({Button(L"B", 0, {{L"COLTYPE", 3}})});
    // Both references are used after the form has been unloaded. That works because the fixture's
    // form still holds the control objects; what ends is the window and the loaded state.
    rt::UserControlHost& host = f.Host();
    MultiLookButton& b = f.Get();
    ::PostMessageW(f.form.Hwnd(), WM_CLOSE, 0, 0);
    // The WM_CLOSE was posted, not sent, so it is still waiting in the queue here. It is handled
    // inside this call, and the button finds its form unloaded before the call returns.
    b.SetButtonType(11);  // captures at once: the control steps aside and lets messages run
    EXPECT_FALSE(f.form.IsLoaded());
    EXPECT_FALSE(b.Background()) << "released at Terminate and not used again";
    // The capture ended where the window went: it did not give a control that no longer
    // exists its height back, nor lay it out or paint it.
    EXPECT_EQ(host.Bounds().height, 0);
    // The new type is kept even though the capture that it started was given up halfway.
    EXPECT_EQ(b.ButtonType(), 11);
}

}  // namespace
