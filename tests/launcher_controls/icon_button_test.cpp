// The icon button on a real form: stored settings with their defaults and load order, the checks
// of Icon and TransparencyICO with their message boxes, the faces its state flags select, its
// window region, and its icon kept between redraws. Keys and focus arrive as sent window messages.
// Pixels are read from the control's back buffer; theme 5 at (50, 14) shows the face:
// normal (228, 229, 228), focus (234, 254, 254), pressed (217, 244, 253), disabled (238, 238, 238),
// and (3, 2) turns black with the dotted focus mark.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include <vector>
#include "icon_button_fixture.h"
#include "runtime/core/message_box.h"
#include "runtime/core/text.h"
#include "runtime/forms/form_test_support.h"

namespace {

using icontest::Button;
using icontest::IconForm;
using icontest::Rgb;
using launcher_controls::IconButton;
using rt::PropertyValue;

constexpr COLORREF kNormal = RGB(228, 229, 228), kFocus = RGB(234, 254, 254), kPressed = RGB(217, 244, 253),
                   kDisabled = RGB(238, 238, 238), kBlack = RGB(0, 0, 0);

// The keys come back in the bag's own order, so comparing the list also checks the order of
// writing.
std::vector<std::string> Keys(const rt::PropertyBag& bag) {
    std::vector<std::string> keys;
    for (const auto& e : bag.Entries()) keys.push_back(rt::ToUtf8(e.key));
    return keys;
}

// --- stored settings ---

TEST(IconButtonSettings, NewInstanceWritesOnlyCaptionAndEffectColour) {
    rt::ControlSpec spec = Button(L"IconButton1", 0, 0);
    // Marks the control as newly placed instead of loaded from stored settings. It then takes its
    // name as caption and a white effect colour, which differs from the (200, 200, 200) of a
    // loaded control.
    spec.newInstance = true;
    IconForm f({spec});
    const launcher_controls::IconButtonSettings& s = f.Get(L"IconButton1").Settings();
    EXPECT_EQ(s.captionEffectColor, RGB(255, 255, 255)) << "a new control starts with a white effect colour";
    EXPECT_EQ(rt::ToUtf8(s.caption), "IconButton1");
    EXPECT_EQ(Keys(f.Host(L"IconButton1").SaveProperties()), (std::vector<std::string>{"Caption", "CaptionEffectColor"}));
    EXPECT_TRUE(f.Get(L"IconButton1").HoverPollOn()) << "the poll runs in a running program";
    // HoverPollOn and the timer's Enabled are separate: the poll can be on for the program's run
    // while its timer sleeps.
    EXPECT_FALSE(f.Get(L"IconButton1").HoverPoll()->Enabled()) << "asleep: the button is not shown";
    EXPECT_EQ(f.Get(L"IconButton1").HoverPoll()->Interval(), 50u);
}

TEST(IconButtonSettings, LoadedDefaultsAndTheLoadOrdersConsequences) {
    IconForm f({Button(L"Plain", 0, 0)});
    const launcher_controls::IconButtonSettings& s = f.Get(L"Plain").Settings();
    EXPECT_EQ(s.theme, 1);
    EXPECT_EQ(s.captionAlignment, 5);
    EXPECT_EQ(s.iconAlignment, 1);
    EXPECT_EQ(s.captionEffect, 1);
    EXPECT_EQ(s.captionEffectColor, RGB(200, 200, 200));
    EXPECT_EQ(s.shadowOffsetX, 2);
    EXPECT_EQ(s.transparencyICO, 100);
    EXPECT_EQ(s.roundedValue, 5);
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(s.focusDottedRect);
    EXPECT_FALSE(s.icon);
    // Theme 1 was assigned while the control was not yet enabled.
    EXPECT_EQ(s.captionDisableColor, RGB(183, 182, 186));
    // Nothing was stored for this button, yet the colour that theme 1 put in during loading is
    // saved.
    EXPECT_EQ(Keys(f.Host(L"Plain").SaveProperties()), (std::vector<std::string>{"CaptionDisableColor"}));
}

TEST(IconButtonSettings, StoredDisableColourGivesWayToTheThemesOnLoad) {
    struct Row {
        int theme;
        COLORREF loaded;
    };
    // Themes 7, 3 and 5 replace the stored red with their own disabled colour. 0 and 10 lie
    // outside the themes 1 to 9, so there the red survives.
    const std::vector<Row> rows = {{7, RGB(201, 199, 186)}, {3, RGB(154, 182, 200)}, {5, RGB(183, 182, 186)},
                                   {0, RGB(255, 0, 0)},     {10, RGB(255, 0, 0)}};
    std::vector<rt::ControlSpec> specs;
    for (size_t i = 0; i < rows.size(); ++i) {
        // One button to a grid row: the fifth starts at 150 + 4 * 600 = 2550 twips and ends at
        // 3000, just inside the form's height.
        specs.push_back(Button((L"B" + std::to_wstring(i)).c_str(), 0, static_cast<int>(i),
                               {{L"CaptionDisableColor", RGB(255, 0, 0)}, {L"Theme", rows[i].theme}}));
    }
    IconForm f(std::move(specs));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Rgb(f.Get((L"B" + std::to_wstring(i)).c_str()).Settings().captionDisableColor), Rgb(rows[i].loaded))
            << "theme " << rows[i].theme;
    }
}

// The settings are listed in roughly the reverse of the order expected back, so the saved order
// must come from the control and not from the input.
TEST(IconButtonSettings, RoundTripInWriteOrderWithOffsetsClearedByTheAlignment) {
    auto font = rt::Font::Create(L"Tahoma", 9.75);
    const rt::StoredSettings stored = {
        {L"IconAlignment", 2}, {L"CaptionAlignment", 4}, {L"RoundedValue", 9}, {L"TransparencyICO", 80},
        {L"Icon", false}, {L"Font", font}, {L"Enabled", false}, {L"FocusDottedRect", false}, {L"Theme", 2},
        {L"ShadowOffsetY", 5}, {L"ShadowOffsetX", 6}, {L"CaptionOffsetY", 7}, {L"CaptionOffsetX", 8},
        {L"CaptionEffect", 5}, {L"CaptionEffectColor", RGB(1, 2, 3)}, {L"CaptionDisableColor", RGB(4, 5, 6)},
        {L"ForeColor", RGB(255, 255, 255)}, {L"IconSource", L"C:\\Tidewell\\cleaner.png"}, {L"Caption", L"Clean"},
    };
    IconForm f({Button(L"Top", 0, 0, stored)});
    const rt::PropertyBag saved = f.Host(L"Top").SaveProperties();
    EXPECT_EQ(Keys(saved), (std::vector<std::string>{"Caption", "IconSource", "ForeColor", "CaptionDisableColor",
                                                     "CaptionEffectColor", "CaptionEffect", "ShadowOffsetX",
                                                     "ShadowOffsetY", "Theme", "FocusDottedRect", "Enabled", "Font",
                                                     "RoundedValue", "TransparencyICO", "CaptionAlignment",
                                                     "IconAlignment"}));
    const launcher_controls::IconButtonSettings& s = f.Get(L"Top").Settings();
    // The stored offsets 8 and 7 are lost because assigning the caption alignment sets both to 0.
    // That is also why neither offset appears among the saved keys.
    EXPECT_EQ(s.captionOffsetX, 0);
    EXPECT_EQ(s.captionOffsetY, 0);
    EXPECT_EQ(s.captionDisableColor, RGB(183, 182, 186)) << "theme 2's disabled colour";
    for (const rt::StoredSetting& want : stored) {
        std::optional<PropertyValue> got = saved.Find(want.key);
        // Icon and the two caption offsets are absent from the bag. The key list checked above
        // already fixes which ones may be missing, so skipping them here hides nothing.
        if (!got) continue;
        SCOPED_TRACE(rt::ToUtf8(want.key));
        // A font is an object, so its name is compared. The disabled colour is left out of the
        // comparison below because theme 2 replaced the stored (4, 5, 6).
        if (want.value.AsFont()) {
            EXPECT_EQ(rt::ToUtf8(got->AsFont()->Name()), "Tahoma");
        } else if (want.key != L"CaptionDisableColor") {
            EXPECT_TRUE(*got == want.value) << rt::ToUtf8(got->AsString());
        }
    }
}

class BoxesRecorded : public ::testing::Test {
protected:
    // The recorder is declared before the scope that refers to it, so it outlives the scope. Forms
    // are locals of the tests and are gone before either.
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(BoxesRecorded, IconNeedsAPathOfEightCharacters) {
    // The three paths have 0, 7 and 8 characters, which puts the limit between the last two. An
    // empty path and a short one get different texts.
    IconForm f({Button(L"Empty", 0, 0, {{L"Icon", true}}),
                Button(L"Short", 0, 1, {{L"Icon", true}, {L"IconSource", L"C:\\a.pn"}}),
                Button(L"Long", 0, 2, {{L"Icon", true}, {L"IconSource", L"C:\\a.png"}})});
    ASSERT_EQ(boxes_.shown().size(), 2u) << "one box while each short path loads";
    // The text is compared letter for letter, so a change to the control's wording has to be
    // repeated here.
    const std::wstring tail =
        L"\r\nIcon Image Extention is: \r\n*.bmp / *.gif / *.jpg / *.ico / *.png / *.wmf / *.emf / *.cur / *.jpeg\r\n\r\n"
        L"For Example:\r\nC:\\My Pic.bmp";
    EXPECT_EQ(boxes_.shown()[0].text, L"Null Value!\r\n\r\nPlaese Enter Icon Image Source in IconSource." + tail);
    EXPECT_EQ(boxes_.shown()[1].text, L"Incorrect Source!\r\n\r\nPlaese Enter Correct Source in IconSource." + tail);
    // The test program carries version 6.1.0.7: major, minor and revision.
    EXPECT_EQ(boxes_.shown()[0].title, L"Icon Button Ver.6.1.7.");
    EXPECT_EQ(boxes_.shown()[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(f.Get(L"Empty").Settings().icon);
    EXPECT_FALSE(f.Get(L"Short").Settings().icon);
    EXPECT_TRUE(f.Get(L"Long").Settings().icon) << "whether the file exists is not asked";

    rt::UserControlHost& host = f.Host(L"Long");
    // Drops what loading may have reported, so that the list below holds just the two assignments
    // that follow.
    host.ClearChangedProperties();
    f.Get(L"Long").SetIconSource(L"");
    f.Get(L"Long").SetIcon(true);
    EXPECT_FALSE(f.Get(L"Long").Settings().icon);
    EXPECT_EQ(host.ChangedProperties(), (std::vector<std::wstring>{L"IconSource", L"Icon"})) << "False is stored and reported";
}

TEST_F(BoxesRecorded, TransparencyOutsideZeroToHundredBecomesHundred) {
    IconForm f({Button(L"Stored", 0, 0, {{L"TransparencyICO", 101}}), Button(L"Set", 0, 1)});
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, L"Please Enter Between 0 TO 100 Value");
    EXPECT_EQ(boxes_.shown()[0].title, L"icon_button_test");
    EXPECT_EQ(boxes_.shown()[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(f.Get(L"Stored").Settings().transparencyICO, 100);
    IconButton& b = f.Get(L"Set");
    // The values sit on both sides of each limit: 0 and 100 are kept without a box, while -1 and
    // 101 show one and leave 100.
    for (int16_t value : {-1, 0, 100, 101}) {
        // The recorder keeps earlier boxes, so it is emptied before each count.
        boxes_.clear();
        b.SetTransparencyICO(value);
        const bool refused = value < 0 || value > 100;
        EXPECT_EQ(boxes_.shown().size(), refused ? 1u : 0u) << value;
        EXPECT_EQ(b.Settings().transparencyICO, refused ? 100 : value) << value;
    }
}

TEST_F(BoxesRecorded, TransparencyIsCheckedBeforeItBecomesAByte) {
    // Cut down to a byte, 300 would be 300 - 256 = 44 and pass as a valid opacity. The range check
    // therefore has to see the full number.
    IconForm f({Button(L"Stored", 0, 0, {{L"TransparencyICO", 300}}), Button(L"Named", 0, 1)});
    ASSERT_EQ(boxes_.shown().size(), 1u) << "300 is refused while loading";
    EXPECT_EQ(f.Get(L"Stored").Settings().transparencyICO, 100);
    rt::UserControlHost& host = f.Host(L"Named");
    IconButton& b = f.Get(L"Named");
    // By name the value is a 16-bit number: one that fits is checked against 0 to 100 (a box and
    // 100 outside), one that does not fit is refused and changes nothing.
    struct Case {
        PropertyValue value;
        bool taken;
        bool box;
        int stored;
    };
    // The order matters, since each case starts from the value the one before it left. 70000 and
    // the text follow 40, so a refusal shows as 40 unchanged, while 256, 300 and -1 are taken,
    // show a box and leave 100.
    const Case cases[] = {{50, true, false, 50},    {256, true, true, 100}, {30, true, false, 30},
                          {300, true, true, 100},   {40, true, false, 40},  {70000, false, false, 40},
                          {L"x", false, false, 40}, {-1, true, true, 100}};
    for (const Case& c : cases) {
        boxes_.clear();
        EXPECT_EQ(host.SetProperty(L"TransparencyICO", c.value), c.taken) << rt::ToUtf8(c.value.AsString());
        EXPECT_EQ(boxes_.shown().size(), c.box ? 1u : 0u) << rt::ToUtf8(c.value.AsString());
        EXPECT_EQ(b.Settings().transparencyICO, c.stored) << rt::ToUtf8(c.value.AsString());
    }
}

TEST_F(BoxesRecorded, AnAccessKeyShowsNothingAndDoesNothing) {
    IconForm f({Button(L"Key", 0, 0, {{L"Theme", 5}})});
    formtest::EventNames events(f.Host(L"Key"), {L"Click", L"KeyPress", L"KeyDown"});
    // The face is read before the key is sent, so that a press left showing would be noticed as
    // well as an event or a box.
    const COLORREF before = f.Pixel(L"Key", 50, 14);
    f.Host(L"Key").SendAccessKey('K');
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(events.log(), "");
    EXPECT_EQ(f.Pixel(L"Key", 50, 14), before);
}

TEST(IconButtonMembers, EveryAssignmentReportsAndByNameAccess) {
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}})});
    rt::UserControlHost& host = f.Host(L"B");
    IconButton& b = f.Get(L"B");
    // The caption is set once before the list is cleared, so the second assignment really changes
    // nothing and must still be reported.
    b.SetCaption(L"Same");
    host.ClearChangedProperties();
    b.SetCaption(L"Same");
    EXPECT_EQ(host.ChangedProperties(), std::vector<std::wstring>{L"Caption"}) << "reported even unchanged";
    // Late binding: the caption pass sets "Caption" by name; 16-bit members refuse what does not fit.
    EXPECT_TRUE(host.SetProperty(L"caption", L"Registry"));
    EXPECT_EQ(rt::ToUtf8(host.GetProperty(L"Caption")->AsString()), "Registry");
    // 70000 is above 32767, the largest 16-bit number, so the call returns false.
    EXPECT_FALSE(host.SetProperty(L"CaptionOffsetX", 70000));
    EXPECT_TRUE(host.SetProperty(L"CaptionOffsetX", 4));
    EXPECT_EQ(b.Settings().captionOffsetX, 4);
    b.SetCaptionAlignment(2);
    EXPECT_EQ(b.Settings().captionOffsetX, 0) << "the alignment puts the offsets back";
    // The theme sets the disabled colour only while disabled.
    b.SetCaptionDisableColor(RGB(1, 1, 1));
    // The button is enabled here, so theme 3 leaves the colour (1, 1, 1) alone.
    b.SetTheme(3);
    EXPECT_EQ(b.Settings().captionDisableColor, RGB(1, 1, 1));
    b.SetEnabled(false);
    // Assigning the theme it already has is not skipped: the same number applies the theme's
    // disabled colour now that the button is disabled.
    b.SetTheme(3);
    EXPECT_EQ(b.Settings().captionDisableColor, RGB(154, 182, 200));
    for (const char* name : {"CaptionAlignment", "IconAlignment", "Caption", "IconSource", "ForeColor",
                             "CaptionDisableColor", "CaptionEffectColor", "CaptionEffect", "CaptionOffsetX",
                             "CaptionOffsetY", "ShadowOffsetX", "ShadowOffsetY", "Theme", "FocusDottedRect", "Enabled",
                             "Font", "Icon", "TransparencyICO", "RoundedValue"}) {
        // A name that cannot be read comes back as an empty optional, so this loop catches a
        // property that by-name access does not know.
        EXPECT_TRUE(host.GetProperty(rt::FromUtf8(name)).has_value()) << name;
    }
}

// --- drawing on the control's surface ---

TEST(IconButtonDrawing, RoundingOfZeroOrLessBecomesOneAndSquaresTheRegion) {
    IconForm f({Button(L"Round", 0, 0, {{L"Theme", 5}}), Button(L"Square", 0, 1, {{L"Theme", 5}, {L"RoundedValue", -3}})});
    EXPECT_EQ(f.Get(L"Square").Settings().roundedValue, 1);
    auto cornerInRegion = [&](const wchar_t* name) {
        // GetWindowRgn copies into a region that must already exist, hence the empty one made
        // first. It returns ERROR when the window has no region at all.
        rt::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
        EXPECT_NE(::GetWindowRgn(f.Hwnd(name), region.get()), ERROR);
        // The point (0, 0) is cut off by a rounded corner and belongs to the region only when the
        // corner is square.
        return ::PtInRegion(region.get(), 0, 0) != FALSE;
    };
    EXPECT_FALSE(cornerInRegion(L"Round"));
    EXPECT_TRUE(cornerInRegion(L"Square"));
    // The same correction holds after loading: 0 becomes 1, and the window gets its square region
    // without a separate redraw call.
    f.Get(L"Round").SetRoundedValue(0);
    EXPECT_EQ(f.Get(L"Round").Settings().roundedValue, 1);
    EXPECT_TRUE(cornerInRegion(L"Round"));
}

// Counts the frame changes that handing a window a region causes.
class RegionChanges {
public:
    // A hook procedure receives no pointer of the caller's, so the target and the count are
    // static. Only one counter can therefore be in use at a time, and each new one starts again
    // from 0.
    explicit RegionChanges(HWND hwnd) {
        target_ = hwnd;
        count_ = 0;
        // The hook covers the calling thread alone, so the window watched must belong to that
        // thread.
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId());
    }
    ~RegionChanges() { ::UnhookWindowsHookEx(hook_); }
    int count() const { return count_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(l);
        // SetWindowRgn makes the system send this message to the window, and so does a resize. The
        // matching message sent after the change is not counted, so one change counts once.
        if (code == HC_ACTION && m->hwnd == target_ && m->message == WM_WINDOWPOSCHANGING) ++count_;
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static inline HWND target_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_;
};

TEST(IconButtonDrawing, TheRegionIsHandedOverOnlyWhenSizeOrCornerChange) {
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}})});
    IconButton& b = f.Get(L"B");
    RegionChanges changes(f.Hwnd(L"B"));
    // Each assignment redraws the button, even with the same text, but size and corner stay as
    // they are and no region may be handed over.
    for (int i = 0; i < 5; ++i) b.SetCaption(L"");
    formtest::KeyDown(f.Hwnd(L"B"), VK_SPACE);
    formtest::PumpMessages();
    EXPECT_EQ(changes.count(), 0);
    b.SetRoundedValue(8);
    EXPECT_GT(changes.count(), 0);
    // The exact count for a corner change is left open, so the resize below is measured from this
    // figure.
    const int afterCorner = changes.count();
    // A resize asks for a paint, whose redraw hands over the region of the new size.
    f.Host(L"B").GetSurface().SetWidth(1800);
    EXPECT_EQ(changes.count(), afterCorner + 1) << "the resize itself";
    f.Host(L"B").EnsurePainted();
    // Two changes in all since the corner: one from the resize and one from the redraw that hands
    // over the new region.
    EXPECT_EQ(changes.count(), afterCorner + 2);
    rt::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    ::GetWindowRgn(f.Hwnd(L"B"), region.get());
    // 1800 twips are 120 pixels. Column 115 lies beyond the old width of 100, so a region left
    // from before would not contain it, and row 15 is well away from the corners.
    EXPECT_TRUE(::PtInRegion(region.get(), 115, 15)) << "the region is 120 pixels wide";
}

TEST(IconButtonDrawing, ThemesOutsideOneToNineDrawNothing) {
    IconForm f({Button(L"None", 0, 0, {{L"Theme", 0}, {L"Caption", L"Hidden"}})});
    // Painting is forced first, so that an empty surface means nothing was drawn and not that no
    // paint had come yet.
    f.Host(L"None").EnsurePainted();
    rt::Surface& s = f.Host(L"None").GetSurface();
    const COLORREF back = rt::TranslateOleColor(s.BackColor());
    for (int y = 0; y < icontest::kH; y += 3)
        for (int x = 0; x < icontest::kW; x += 3) ASSERT_EQ(s.Pixel(x, y), back) << x << ", " << y;
}

TEST(IconButtonDrawing, DisabledShowsItsFaceAndCaptionColourAndDropsPressAndFocus) {
    // The caption is placed so that its letters fall in the top left 40 by 15 pixels, where the
    // red ones are counted further down.
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}, {L"Caption", L"WWWW"}, {L"CaptionAlignment", 1}})});
    IconButton& b = f.Get(L"B");
    HWND h = f.Hwnd(L"B");
    ::SendMessageW(h, WM_SETFOCUS, 0, 0);
    formtest::KeyDown(h, VK_SPACE);
    ASSERT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(kPressed));
    // Space is still down and no release is sent, so disabling has to end the press itself.
    b.SetEnabled(false);
    b.SetCaptionDisableColor(RGB(255, 0, 0));
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(kDisabled));
    EXPECT_NE(f.Pixel(L"B", 3, 2), kBlack) << "no focus mark on the disabled face";
    int red = 0;
    // A pixel has to match the pure colour, so blended letter edges do not count, and one full
    // match is enough.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 40; ++x) red += f.Pixel(L"B", x, y) == RGB(255, 0, 0);
    EXPECT_GT(red, 0) << "the caption in the disabled colour";
    // Enabled again, neither the press nor the focus of before comes back.
    b.SetEnabled(true);
    EXPECT_FALSE(b.Pressed());
    // The focus message was merely sent, and the window never held the system's focus. A button
    // that really holds it shows its focus face again when enabled.
    EXPECT_FALSE(b.Focused());
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(kNormal));
}

TEST(IconButtonDrawing, Theme3LeavesTheSurfaceWhiteForLaterClears) {
    IconForm f({Button(L"Glass", 0, 0, {{L"Theme", 3}})});
    EXPECT_EQ(f.Host(L"Glass").GetSurface().BackColor(), RGB(255, 255, 255));
    // (99, 29) is the last pixel of the 100 by 30 button, in its bottom right corner.
    EXPECT_EQ(f.Pixel(L"Glass", 99, 29), RGB(255, 255, 255));
}

// --- the icon ---

class Icons : public ::testing::Test {
protected:
    // path_ is built from folder_, so folder_ must stay declared first. The check is an EXPECT
    // because an ASSERT returns from the function, which a constructor does not allow.
    Icons() : folder_(L"icon_button_icons"), path_(folder_ / L"cleaner.png") {
        EXPECT_TRUE(icontest::WriteSolidPng(path_, 20, 20, RGB(200, 30, 40)));
    }
    harness::ScratchFolder folder_;
    std::wstring path_;
};

TEST_F(Icons, DecodedOnceWhileLoadingAndDrawnEveryRedraw) {
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}, {L"IconSource", path_}, {L"Icon", true}, {L"IconAlignment", 2}})});
    IconButton& b = f.Get(L"B");
    EXPECT_EQ(b.IconDecodes(), 1u);
    // Right-aligned: x = 100 - 20 - 5 = 75, y = 15 - 10 = 5.
    EXPECT_EQ(Rgb(f.Pixel(L"B", 75, 5)), Rgb(RGB(200, 30, 40)));
    // The icon's last pixel: 75 + 19 = 94 across and 5 + 19 = 24 down. Column 74, checked next, is
    // the first one outside it.
    EXPECT_EQ(Rgb(f.Pixel(L"B", 94, 24)), Rgb(RGB(200, 30, 40)));
    EXPECT_NE(f.Pixel(L"B", 74, 5), RGB(200, 30, 40));
    // Each of these assignments redraws the button with the icon, yet the decode count must stay
    // at 1.
    for (int i = 0; i < 5; ++i) b.SetCaption(L"x");
    formtest::KeyDown(f.Hwnd(L"B"), VK_SPACE);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 75, 5)), Rgb(RGB(200, 30, 40))) << "over the pressed face too";
    EXPECT_EQ(b.IconDecodes(), 1u);
    // Left-aligned at (5, 5); half opacity blends with the face under it.
    b.SetIconAlignment(1);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 5, 5)), Rgb(RGB(200, 30, 40)));
    // (10, 10) lies inside the icon's square from 5 to 24, so there the face must show through. A
    // new opacity applies to the image already read, without another decode.
    b.SetTransparencyICO(0);
    EXPECT_NE(f.Pixel(L"B", 10, 10), RGB(200, 30, 40)) << "opacity 0 draws no icon";
    EXPECT_EQ(b.IconDecodes(), 1u);
}

// An icon larger than the room the margins leave is drawn fitted into it (here 400 x 200 into 90 x
// 30: 60 x 30): at its own size only a button-sized piece of its edge would show, which for icon
// art is its transparent border.
TEST_F(Icons, AnIconLargerThanTheButtonIsDrawnFitted) {
    const COLORREF red = RGB(200, 30, 40);
    // Replaces the 20 by 20 file from the constructor before the form reads it. The smaller of 90
    // / 400 = 0.225 and 30 / 200 = 0.15 sets the scale, which gives 60 by 30.
    ASSERT_TRUE(icontest::WriteSolidPng(path_, 400, 200, red));
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}, {L"IconSource", path_}, {L"Icon", true}, {L"IconAlignment", 2}})});
    // Right-aligned: x = 100 - 60 - 5 = 35, y = 15 - 15 = 0.
    for (POINT p : {POINT{35, 0}, POINT{94, 29}, POINT{60, 15}}) EXPECT_EQ(Rgb(f.Pixel(L"B", p.x, p.y)), Rgb(red));
    // Columns 34 and 95 border the fitted icon, which covers 35 to 94. Column 10 would be red if
    // the icon were drawn at its full width.
    for (POINT p : {POINT{34, 15}, POINT{95, 15}, POINT{10, 15}}) EXPECT_NE(f.Pixel(L"B", p.x, p.y), red);
    f.Get(L"B").SetIconAlignment(1);
    // Left-aligned, the icon covers columns 5 to 5 + 60 - 1 = 64.
    for (POINT p : {POINT{5, 0}, POINT{64, 29}}) EXPECT_EQ(Rgb(f.Pixel(L"B", p.x, p.y)), Rgb(red));
    for (POINT p : {POINT{4, 15}, POINT{65, 15}}) EXPECT_NE(f.Pixel(L"B", p.x, p.y), red);
    EXPECT_EQ(f.Get(L"B").IconDecodes(), 1u);
}

TEST_F(Icons, ANewFileIsDecodedAgainAndAMissingOneDrawsNoIcon) {
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}, {L"IconSource", path_}, {L"Icon", true}})});
    IconButton& b = f.Get(L"B");
    ASSERT_EQ(Rgb(f.Pixel(L"B", 6, 6)), Rgb(RGB(200, 30, 40)));
    // A file of another size (and later write time) under the same path.
    ASSERT_TRUE(icontest::WriteSolidPng(path_, 24, 24, RGB(10, 120, 250)));
    // Assigning the caption is just a way to cause a redraw, and it is the redraw that notices the
    // changed file.
    b.SetCaption(L"");
    EXPECT_EQ(b.IconDecodes(), 2u);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 6, 6)), Rgb(RGB(10, 120, 250)));
    ASSERT_TRUE(::DeleteFileW(path_.c_str()));
    // The surface is cleared first, so that no pixel of the old icon can be left over from the
    // last drawing.
    f.Host(L"B").GetSurface().Cls();
    b.Redraw();
    EXPECT_NE(f.Pixel(L"B", 6, 6), RGB(10, 120, 250));
    // A missing file is not counted as a decode, so the count stays at 2.
    EXPECT_EQ(b.IconDecodes(), 2u);
    // A file that is not an image decodes to nothing, once.
    std::string junk(100, 'x');
    folder_.WriteFile(L"cleaner.png", junk);
    b.Redraw();
    // The second redraw must not try the unreadable file again: the failure is remembered for that
    // file, and the count goes from 2 to 3 and not to 4.
    b.Redraw();
    EXPECT_EQ(b.IconDecodes(), 3u);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(kNormal));
}

// Icon files the launcher does not decode itself (here a bitmap) go the picture library's way.
TEST_F(Icons, AnIconFileOfAnotherKindIsDrawnToo) {
    const int side = 20;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = side;
    // A positive height stores the rows from the bottom up. All rows here are alike, so their
    // order cannot affect the result.
    info.biHeight = side;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // Bitmap rows are padded to a multiple of 4 bytes. 20 pixels of 3 bytes make 60, which needs
    // no padding, but another width might.
    const size_t rowBytes = (side * 3 + 3) & ~size_t(3);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    // The headers take 14 + 40 = 54 bytes and the pixels 60 * 20 = 1200, so the file is 1254 bytes
    // long.
    file.bfSize = DWORD(file.bfOffBits + rowBytes * side);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    std::string row(rowBytes, '\0');
    // The bytes are 40, 30 and 200, which read in reverse are the red, green and blue of the
    // colour expected below.
    for (int x = 0; x < side; ++x) row.replace(size_t(x) * 3, 3, "\x28\x1e\xc8");  // blue, green, red
    for (int y = 0; y < side; ++y) bytes += row;
    folder_.WriteFile(L"cleaner.bmp", bytes);
    IconForm f({Button(L"B", 0, 0,
                       {{L"Theme", 5}, {L"IconSource", folder_ / L"cleaner.bmp"}, {L"Icon", true}, {L"IconAlignment", 2}})});
    EXPECT_EQ(f.Get(L"B").IconDecodes(), 1u);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 75, 5)), Rgb(RGB(200, 30, 40)));
}

TEST_F(Icons, AHiddenButtonDecodesItsIconWhenShownWithTheFileAsItIsThen) {
    // The form itself is shown, so it is the button's own Visible setting that holds back the
    // decoding.
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}, {L"IconSource", path_}, {L"Icon", true}, {L"Visible", false}})},
               true);
    IconButton& b = f.Get(L"B");
    rt::UserControlHost& host = f.Host(L"B");
    EXPECT_EQ(b.IconDecodes(), 0u) << "nothing of a hidden button is seen";
    host.SetVisible(true);
    EXPECT_EQ(b.IconDecodes(), 1u);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 6, 6)), Rgb(RGB(200, 30, 40)));
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(kNormal));
    // Hidden again, the file changes and the button redraws: the new file is read once it shows.
    host.SetVisible(false);
    ASSERT_TRUE(icontest::WriteSolidPng(path_, 24, 24, RGB(10, 120, 250)));
    // Setting the caption asks for a redraw, but a hidden button must leave the changed file
    // unread and the count at 1.
    b.SetCaption(L"");
    EXPECT_EQ(b.IconDecodes(), 1u);
    host.SetVisible(true);
    EXPECT_EQ(b.IconDecodes(), 2u);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 6, 6)), Rgb(RGB(10, 120, 250)));
    // Runs the paints still waiting after the button was shown; they must use the icon already in
    // memory.
    formtest::PumpMessages();
    EXPECT_EQ(b.IconDecodes(), 2u) << "showing paints from the icon already read";
}

TEST_F(Icons, AHiddenButtonDrawsItsFaceOnlyOnceItShows) {
    IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}, {L"IconSource", path_}, {L"Icon", true}, {L"Visible", false}})},
               true);
    rt::UserControlHost& host = f.Host(L"B");
    const COLORREF back = rt::TranslateOleColor(host.GetSurface().BackColor());
    // If the background had the colour of the normal face, the checks below could not tell a blank
    // button from a drawn one.
    ASSERT_NE(Rgb(back), Rgb(kNormal));
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(back)) << "nothing of a hidden button is seen";
    // A property change on a hidden button must leave its surface blank as well.
    f.Get(L"B").SetCaption(L"");
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(back));
    host.SetVisible(true);
    EXPECT_EQ(Rgb(f.Pixel(L"B", 50, 14)), Rgb(kNormal));
    EXPECT_EQ(Rgb(f.Pixel(L"B", 6, 6)), Rgb(RGB(200, 30, 40)));
}

// --- keys and focus, sent to the window as the system delivers them ---

class Keys : public ::testing::Test {
protected:
    // The form is loaded but not shown, and the tests send keys and focus messages straight to the
    // button's window. They do not depend on which window really has the keyboard.
    Keys() : f_({Button(L"B", 0, 0, {{L"Theme", 5}})}) {}
    rt::UserControlHost& Host(const wchar_t* name) { return f_.Host(name); }
    IconButton& Get(const wchar_t* name) { return f_.Get(name); }
    HWND Hwnd(const wchar_t* name) { return f_.Hwnd(name); }
    COLORREF Face(const wchar_t* name) { return f_.Pixel(name, 50, 14); }
    bool Dots(const wchar_t* name) { return f_.Pixel(name, 3, 2) == kBlack; }
    IconForm f_;
};

TEST_F(Keys, SpacePressesWithoutClickEnterClicksAfterKeyPress) {
    HWND h = Hwnd(L"B");
    formtest::EventNames events(Host(L"B"), {L"KeyDown", L"KeyPress", L"KeyUp", L"Click"});
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kPressed));
    formtest::Char(h, L' ');
    // The release takes the pressed face off. No Click stands in the log, although the space
    // character was sent as well.
    formtest::KeyUp(h, VK_SPACE);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kNormal));
    EXPECT_EQ(events.log(), "KeyDown KeyPress KeyUp");
    events.clear();
    formtest::KeyDown(h, VK_RETURN);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kNormal)) << "Enter shows no pressed face";
    // The click comes from this character message and not from the key going down, which is why
    // Click follows KeyPress in the log.
    formtest::Char(h, L'\r');
    formtest::KeyUp(h, VK_RETURN);
    EXPECT_EQ(events.log(), "KeyDown KeyPress Click KeyUp");
}

TEST_F(Keys, HandlersThatClearTheKeyStopItsEffect) {
    HWND h = Hwnd(L"B");
    // Click has a recorder of its own, so the handler that writes to argument 0 runs just for the
    // two key events.
    formtest::EventNames clicks(Host(L"B"), {L"Click"});
    formtest::EventNames keys(Host(L"B"), {L"KeyPress", L"KeyDown"}, [](rt::EventArgs& a) {
        // The argument is passed by reference, and the button acts on the value the handler leaves
        // in it.
        a[0] = int16_t(0);
        return std::string();
    });
    // The character alone is enough to test the click, as Enter does not click when its key goes
    // down.
    formtest::Char(h, L'\r');
    EXPECT_EQ(clicks.log(), "") << "KeyAscii = 0 suppresses the Enter click";
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kNormal)) << "KeyCode = 0 suppresses the press";
}

TEST_F(Keys, FocusShowsItsFaceWithTheMarkAndPressedKeepsIt) {
    HWND h = Hwnd(L"B");
    ::SendMessageW(h, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kFocus));
    EXPECT_TRUE(Dots(L"B"));
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kPressed));
    EXPECT_TRUE(Dots(L"B")) << "pressed and focused";
    // The change redraws at once: the mark goes while the button is still pressed and focused.
    Get(L"B").SetFocusDottedRect(false);
    EXPECT_FALSE(Dots(L"B"));
    formtest::KeyUp(h, VK_SPACE);
    ::SendMessageW(h, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kNormal));
}

TEST_F(Keys, LosingTheFocusEndsAPressWhoseReleaseGoesElsewhere) {
    HWND h = Hwnd(L"B");
    IconButton& b = Get(L"B");
    ::SendMessageW(h, WM_SETFOCUS, 0, 0);
    // No key release follows in this test, so losing the focus is the one thing that can end the
    // press.
    formtest::KeyDown(h, VK_SPACE);
    ::SendMessageW(h, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(b.Pressed());
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kNormal));
    // Focused, disabled, the focus leaves, enabled again: no focus face comes back.
    ::SendMessageW(h, WM_SETFOCUS, 0, 0);
    b.SetEnabled(false);
    ::SendMessageW(h, WM_KILLFOCUS, 0, 0);
    // The focus message arrived while the button was disabled, and it must still be noted, or
    // enabling would bring back the focus face.
    b.SetEnabled(true);
    EXPECT_EQ(Rgb(Face(L"B")), Rgb(kNormal));
    EXPECT_FALSE(Dots(L"B"));
}

TEST(IconButtonLifecycle, DesignModeRunsNoPoll) {
    // The form is built by hand because IconForm loads its form in the constructor, and the mode
    // has to be set before loading.
    rt::Form form(L"Designer", {{L"ClientWidth", 3000}, {L"ClientHeight", 1500}}, {Button(L"B", 0, 0)});
    form.SetUserMode(false);
    form.Load();
    const IconButton& b = form.Find<rt::UserControlHost>(L"B")->Object<IconButton>();
    EXPECT_FALSE(b.HoverPollOn());
    // The poll object exists in design mode too, but its timer is not running.
    EXPECT_FALSE(b.HoverPoll()->Enabled());
    form.Unload();
}

}  // namespace
