// The multistyle button on a real form under the window system: stored settings, the push, check
// and option modes with their event order, keys, leave tracking, activation of the form, the
// tooltip window, the popup menu, the web link and the window region.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "controls/shell_open.h"
#include "controls/style_button.h"
#include "face_test_support.h"
#include "runtime/core/windows_version.h"
#include "harness/shown_form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/form.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/popup_menu.h"
#include "runtime/core/text.h"
#include "runtime/forms/user_control_host.h"

namespace {

using controls::Face;
using controls::StyleButton;
using facetest::Rgb;
using rt::PropertyValue;

// Buttons are 100 by 30 pixels (1500 by 450 twips at 15 twips per pixel).
constexpr int kW = 100, kH = 30;

// Rows sit 600 twips (40 pixels) apart and a button is 450 twips high, so row 1 starts at 720
// twips and a 10 pixel gap separates it from row 0. With no settings given nothing is stored, and
// the button then loads with its read defaults.
rt::ControlSpec Button(const wchar_t* name, int row, rt::StoredSettings settings = {}, std::wstring container = {}) {
    return rt::ControlSpec(controls::kStyleButton, name, {120, 120 + row * 600, kW * 15, kH * 15}, L"",
                           std::move(settings), std::move(container));
}

// The name must belong to a hosted control on the form, because the pointer from Find is
// dereferenced without a check.
rt::UserControlHost& HostOn(const rt::Form& form, const wchar_t* name) { return *form.Find<rt::UserControlHost>(name); }

// A loaded form that is not shown (hiding a shown window costs seconds under the test display, so
// only the tests that need the pointer over a button use the shown form further down).
struct Fixture {
    // The client area is 6000 by 4500 twips, 400 by 300 pixels at 15 twips per pixel, which has
    // room for the three rows the largest test uses. Loading in the constructor means a test can
    // reach the button objects and their window handles at once.
    explicit Fixture(std::vector<rt::ControlSpec> controls)
        : form(L"ButtonTestForm", {{L"ClientWidth", 6000}, {L"ClientHeight", 4500}}, std::move(controls)) {
        form.Load();
    }
    // Unload runs in the destructor body, so the form is still a complete object while its buttons
    // end.
    ~Fixture() { form.Unload(); }
    rt::UserControlHost& Host(const wchar_t* name) { return HostOn(form, name); }
    StyleButton& Get(const wchar_t* name) { return Host(name).Object<StyleButton>(); }
    HWND Hwnd(const wchar_t* name) { return Host(name).Hwnd(); }
    rt::Form form;
};

// A listener that is removed again when the scope ends (controls of the shared form outlive tests).
class ScopedListener {
public:
    // The control is kept by reference and must outlive the listener, because the destructor calls
    // Off on it. The id returned by On is the key for that removal.
    ScopedListener(rt::Control& control, const wchar_t* event, rt::ControlEventHandler handler)
        : control_(control), id_(control.On(event, std::move(handler))) {}
    ~ScopedListener() { control_.Off(id_); }
    // A copy would hold the same id and call Off for it a second time, so copying is ruled out.
    // This also leaves the class without a move, which is why EventRecorder keeps its listeners
    // behind unique_ptr.
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    rt::Control& control_;
    int id_;
};

// Records "Name.Event" for the listed events of one control, in the order they are raised.
class EventRecorder {
public:
    // The handlers capture this, so a recorder has to stay at the address where it was built:
    // after a move they would still write to the old object. Each handler owns a ready-made entry
    // such as "Push.Click", so raising an event only appends a string.
    EventRecorder(rt::Control& control, std::initializer_list<const wchar_t*> events) {
        for (const wchar_t* e : events) {
            std::string entry = rt::ToUtf8(control.Name()) + "." + rt::ToUtf8(e);
            listeners_.push_back(std::make_unique<ScopedListener>(
                control, e, [this, entry](rt::Control&, rt::EventArgs&) { entries_.push_back(entry); }));
        }
    }
    // Entries are joined by single spaces with none in front, so a test can compare a whole
    // sequence against one literal. With nothing recorded the result is empty, and that is how
    // tests state that no event was raised.
    std::string Joined() const {
        std::string all;
        for (const std::string& e : entries_) all += (all.empty() ? "" : " ") + e;
        return all;
    }
    // Forgets the entries but keeps the listeners, so one recorder can follow several steps of a
    // test.
    void clear() { entries_.clear(); }

private:
    std::vector<std::unique_ptr<ScopedListener>> listeners_;
    std::vector<std::string> entries_;
};

// The button events the input tests follow.
EventRecorder ButtonEvents(rt::Control& c) {
    // The recorder is returned as a temporary, which is built directly in the caller's variable
    // without a move. That matters because its handlers hold its address; naming a local here and
    // returning it would no longer guarantee this.
    return EventRecorder(c, {L"Click", L"DblClick", L"MouseDown", L"MouseUp", L"KeyDown", L"KeyUp", L"MouseLeave"});
}

// --- stored settings ---

TEST(StyleButtonSettings, NewInstanceDefaults) {
    rt::ControlSpec spec = Button(L"StyleButton1", 0);
    // This flag makes the button start as one newly placed on a form instead of one read from
    // storage. The results differ: here the style is 13 and the caption is the control's name,
    // while a button loaded without stored keys gets style 1 and the caption "StyleButton".
    spec.newInstance = true;
    Fixture f({spec});
    const controls::ButtonSettings& s = f.Get(L"StyleButton1").Settings();
    EXPECT_EQ(s.buttonStyle, 13);
    EXPECT_EQ(s.colorScheme, 0);
    EXPECT_FALSE(s.showFocusRect) << "style 13 turns the focus rectangle off again";
    EXPECT_EQ(s.pictureEffectOnOver, 0);
    EXPECT_EQ(s.pictureEffectOnDown, 0);
    EXPECT_EQ(rt::ToUtf8(s.caption), "StyleButton1");
    ASSERT_TRUE(s.font);
    EXPECT_EQ(rt::ToUtf8(s.font->Name()), "Tahoma");
    EXPECT_TRUE(s.useMaskColor);
    EXPECT_EQ(s.maskColor, 0xE0E0E0u);
    // System colours are compared through GetSysColor instead of fixed numbers, because they
    // depend on the colour scheme of the machine that runs the test.
    EXPECT_EQ(s.foreColor, ::GetSysColor(COLOR_BTNTEXT));
    // A new button's effects (0) differ from the written defaults (1 and 2), so they are saved.
    rt::PropertyBag saved = f.Host(L"StyleButton1").SaveProperties();
    EXPECT_EQ(saved.Find(L"PictureEffectOnOver").value_or(PropertyValue()).AsLong(), 0);
    EXPECT_TRUE(saved.Contains(L"PictureEffectOnDown"));
    EXPECT_EQ(rt::ToUtf8(saved.Find(L"Caption").value_or(PropertyValue()).AsString()), "StyleButton1");
    EXPECT_EQ(saved.Find(L"ButtonStyle").value_or(PropertyValue()).AsLong(), 13);
}

TEST(StyleButtonSettings, MissingKeysReadTheirReadDefaults) {
    Fixture f({Button(L"B", 0)});
    const controls::ButtonSettings& s = f.Get(L"B").Settings();
    EXPECT_EQ(s.buttonStyle, 1);
    EXPECT_EQ(s.pictureEffectOnOver, 1);
    EXPECT_EQ(s.pictureEffectOnDown, 2);
    EXPECT_EQ(rt::ToUtf8(s.caption), "StyleButton");
    EXPECT_EQ(s.backColor, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.tooltipBackColor, ::GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(s.foreColorHover, ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(s.pictureOpacity, 255);
    EXPECT_TRUE(s.useMaskColor);
    EXPECT_TRUE(s.enabled);
    // Saving writes only what differs from the written defaults, and CaptionEffects always.
    rt::PropertyBag saved = f.Host(L"B").SaveProperties();
    std::vector<std::string> keys;
    // Keys are gathered in the order of the bag and compared as a whole list, so an additional key
    // fails the test just as a missing one does.
    for (const auto& e : saved.Entries()) keys.push_back(rt::ToUtf8(e.key));
    EXPECT_EQ(keys, std::vector<std::string>{"CaptionEffects"}) << "a number never equals its written default \"\"";
}

TEST(StyleButtonSettings, RoundTripThroughTheBag) {
    // The same picture object goes into the settings and is compared afterwards, so the button has
    // to hand back that picture and not an equal-looking one.
    auto picture = rt::Picture::SolidBitmap(8, 8, RGB(1, 2, 3));
    const rt::StoredSettings stored = {
        {L"ButtonStyle", 5}, {L"ShowFocusRect", true}, {L"BackColor", 0x80000005}, {L"Enabled", false},
        {L"Caption", L"StyleButton1"}, {L"Value", true}, {L"MousePointer", 3}, {L"HandPointer", true},
        {L"PictureNormal", picture}, {L"PictureShadow", true}, {L"PictureOpacity", 128},
        {L"PictureOpacityOnOver", 64}, {L"DisabledPictureMode", 1}, {L"PicturePushOnHover", true},
        {L"PictureEffectOnOver", 0}, {L"PictureEffectOnDown", 1}, {L"MaskColor", 0xFF00FF},
        {L"UseMaskColor", false}, {L"CaptionEffects", 4}, {L"Mode", 2}, {L"PictureAlign", 3},
        {L"CaptionAlign", 0}, {L"ForeColor", 0x0000FF}, {L"ForeColorHover", 0x00FF00},
        {L"DropDownSeparator", true}, {L"TooltipTitle", L"Title"}, {L"ToolTip", L"Tip"}, {L"TooltipIcon", 2},
        {L"TooltipType", 1}, {L"TooltipBackColor", 0x00FFFF}, {L"RightToLeft", true}, {L"DropDownSymbol", 6},
        {L"ColorScheme", 2},
    };
    Fixture f({Button(L"B", 0, stored)});
    // The stored values are chosen to differ from what saving leaves out, so all of them must come
    // back. CaptionEffects is among them as well, although it is written whatever its value.
    const controls::ButtonSettings& s = f.Get(L"B").Settings();
    EXPECT_EQ(s.buttonStyle, 5);
    EXPECT_TRUE(s.captionRtl);
    EXPECT_TRUE(s.tooltipRtl) << "RightToLeft is read for both";
    EXPECT_EQ(f.Host(L"B").GetSurface().MousePointer(), 3);
    EXPECT_EQ(s.pictureNormal, picture);

    rt::PropertyBag saved = f.Host(L"B").SaveProperties();
    for (const rt::StoredSetting& want : stored) {
        SCOPED_TRACE(rt::ToUtf8(want.key));
        std::optional<PropertyValue> got = saved.Find(want.key);
        // Stops the test at a missing key, since the next line dereferences the optional.
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(*got == want.value) << rt::ToUtf8(got->AsString());
    }
    // The loop shows that no stored key was lost; the equal count, 33 in and 33 out, shows that
    // saving added none.
    EXPECT_EQ(saved.size(), stored.size());
}

TEST(StyleButtonSettings, CaptionIsKeptWhateverItsText) {
    // The written column says whether saving stores the caption. One equal to the default
    // "StyleButton" is left out, and loading without the key gives the same text back, so the
    // round trip holds for both kinds of row.
    struct Row { const wchar_t* stored; const char* reads; bool written; };
    for (const Row& r : std::vector<Row>{{nullptr, "StyleButton", false},
                                         {L"StyleButton", "StyleButton", false},
                                         {L"StyleButton1", "StyleButton1", true},
                                         {L"", "", true}}) {
        SCOPED_TRACE(r.reads);
        rt::StoredSettings stored;
        // A null row leaves the key out altogether, which tests the read default and not a stored
        // text.
        if (r.stored) stored.push_back({L"caption", r.stored});  // keys match without case
        Fixture f({Button(L"B", 0, stored)});
        EXPECT_EQ(rt::ToUtf8(f.Get(L"B").Settings().caption), r.reads);
        rt::PropertyBag saved = f.Host(L"B").SaveProperties();
        EXPECT_EQ(saved.Contains(L"Caption"), r.written);
        // Loading what was saved gives the same caption again.
        rt::StoredSettings again;
        // Turns the saved bag back into stored settings, so that the second form loads just what
        // the first one saved.
        for (const auto& e : saved.Entries()) again.push_back({e.key, e.value});
        Fixture g({Button(L"B", 0, again)});
        EXPECT_EQ(rt::ToUtf8(g.Get(L"B").Settings().caption), r.reads);
    }
}

TEST(StyleButtonSettings, OutOfRangeOpacityKeepsItsDefault) {
    // Opacity is kept in a byte. Cut down to eight bits, 300 would become 300 - 256 = 44, so
    // reading 255 shows that the value was refused and not wrapped.
    Fixture f({Button(L"B", 0, {{L"PictureOpacity", 300}, {L"PictureOpacityOnOver", -1}})});
    EXPECT_EQ(f.Get(L"B").Settings().pictureOpacity, 255);
    EXPECT_EQ(f.Get(L"B").Settings().pictureOpacityOnOver, 255);
}

// --- members ---

TEST(StyleButtonMembers, CaptionByNameSetsTheAccessKeyAndMarksTheChange) {
    Fixture f({Button(L"B", 0)});
    rt::UserControlHost& host = f.Host(L"B");
    // Loading may have marked properties already, so the list is emptied first and later holds
    // just the changes made by this test.
    host.ClearChangedProperties();
    // The name is passed in lower case on purpose: the lookup ignores case, while the change is
    // reported under the property's own spelling, "Caption". The letter after the ampersand
    // becomes the access key, in lower case: "&Go" gives "g".
    ASSERT_TRUE(host.SetProperty(L"caption", L"&Go"));
    EXPECT_EQ(rt::ToUtf8(f.Get(L"B").Settings().caption), "&Go");
    EXPECT_EQ(rt::ToUtf8(host.GetSurface().AccessKeys()), "g");
    EXPECT_EQ(host.ChangedProperties(), std::vector<std::wstring>{L"Caption"});
    EXPECT_EQ(rt::ToUtf8(host.GetProperty(L"Caption")->AsString()), "&Go");
}

TEST(StyleButtonMembers, TextGoesToTheSystemAsUtf16OnlyOnTheNtFamily) {
    struct Case {
        const char* what;
        std::optional<rt::WindowsVersion> version;
        bool unicode;
    } cases[] = {
        {"NT family", rt::WindowsVersion{VER_PLATFORM_WIN32_NT, 5, 1, 2600}, true},
        {"9x family", rt::WindowsVersion{VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222}, false},
        {"no answer", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The order of these three declarations matters. The version answer is in place before the
        // form loads its button, and because locals are destroyed in reverse, the form is unloaded
        // before the answer is withdrawn.
        rt::FixedVersionFacts facts(c.version);
        rt::ScopedVersionFacts seam(facts);
        Fixture f({Button(L"B", 0)});
        // The flag follows the platform family and not the version number, and a version query
        // without an answer counts as not belonging to the NT family.
        EXPECT_EQ(f.Get(L"B").Flags().unicodeText, c.unicode) << c.what;
    }
}

TEST(StyleButtonSettings, AStoredMousePointerBeyondSixteenBitsLoadsAsItsDefault) {
    // Both values lie just outside a signed 16-bit number. 65538 is 65536 + 2 and would be cut
    // down to 2, a different valid pointer; -32769 is one below the minimum and would turn into
    // 32767.
    Fixture f({Button(L"Wide", 0, {{L"MousePointer", 65538}}), Button(L"Low", 1, {{L"MousePointer", -32769}})});
    EXPECT_EQ(f.Host(L"Wide").GetSurface().MousePointer(), 0) << "not 2";
    EXPECT_EQ(f.Host(L"Low").GetSurface().MousePointer(), 0);
}

TEST(StyleButtonMembers, PlainSettingsByNameStoreTheirValueAndMarkTheChange) {
    Fixture f({Button(L"B", 0)});
    rt::UserControlHost& host = f.Host(L"B");
    const controls::ButtonSettings& s = f.Get(L"B").Settings();
    host.ClearChangedProperties();
    ASSERT_TRUE(host.SetProperty(L"DropDownSymbol", 6));
    ASSERT_TRUE(host.SetProperty(L"PictureShadow", true));
    ASSERT_TRUE(host.SetProperty(L"ToolTip", L"Frees memory"));
    ASSERT_TRUE(host.SetProperty(L"ForeColorHover", static_cast<int32_t>(RGB(1, 2, 3))));
    ASSERT_TRUE(host.SetProperty(L"PictureOpacity", 44));
    ASSERT_TRUE(host.SetProperty(L"MousePointer", 2));
    // A byte or 16-bit setting refuses what does not fit it, and keeps its value (no wrapping).
    EXPECT_FALSE(host.SetProperty(L"PictureOpacity", 300));
    EXPECT_FALSE(host.SetProperty(L"PictureOpacityOnOver", -1));
    // The pointer already holds 2, the very number that 65538 has in its low 16 bits, so the
    // returned false is what tells a refusal from a wrapped store here.
    EXPECT_FALSE(host.SetProperty(L"MousePointer", 65538));
    EXPECT_EQ(s.dropDownSymbol, 6);
    EXPECT_TRUE(s.pictureShadow);
    EXPECT_EQ(rt::ToUtf8(s.toolTip), "Frees memory");
    EXPECT_EQ(s.foreColorHover, RGB(1, 2, 3));
    EXPECT_EQ(s.pictureOpacity, 44);
    EXPECT_EQ(s.pictureOpacityOnOver, 255);
    EXPECT_EQ(host.GetSurface().MousePointer(), 2);
    // Names are listed in the order of the accepted sets. PictureOpacityOnOver is absent because
    // its single set was refused: a refused value marks no change.
    EXPECT_EQ(host.ChangedProperties(),
              (std::vector<std::wstring>{L"DropDownSymbol", L"PictureShadow", L"ToolTip", L"ForeColorHover",
                                         L"PictureOpacity", L"MousePointer"}));
    EXPECT_EQ(host.GetProperty(L"PictureOpacity")->AsLong(), 44);
}

TEST(StyleButtonMembers, ValueIsOnlyKeptByCheckAndOptionButtons) {
    // Without a stored Mode the first button is a push button, and Mode 1 makes the second a check
    // button. Setting Value on the push button leaves it false.
    Fixture f({Button(L"Push", 0), Button(L"Check", 1, {{L"Mode", 1}})});
    f.Host(L"Push").SetProperty(L"Value", true);
    EXPECT_FALSE(f.Host(L"Push").GetProperty(L"Value")->AsBool());
    f.Host(L"Check").SetProperty(L"Value", true);
    EXPECT_TRUE(f.Host(L"Check").GetProperty(L"Value")->AsBool());
    EXPECT_EQ(f.Get(L"Check").Flags().face, Face::Down) << "a checked button shows its pressed face";
}

TEST(StyleButtonMembers, BackColorSwitchesToTheUsersSchemeUntilTheStyleChanges) {
    Fixture f({Button(L"B", 0, {{L"ButtonStyle", 2}})});
    StyleButton& b = f.Get(L"B");
    b.SetBackColor(RGB(10, 20, 30));
    EXPECT_EQ(b.Settings().colorScheme, 3);
    EXPECT_EQ(b.Settings().backColor, RGB(10, 20, 30));
    // The style set here is the one the button already has, and it still takes effect: the scheme
    // goes from 3 back to 0 and the user's colour gives way to the style's own (236, 235, 231). An
    // early return for an unchanged style would break this.
    b.SetButtonStyle(2);
    EXPECT_EQ(b.Settings().colorScheme, 0);
    EXPECT_EQ(b.Settings().backColor, RGB(236, 235, 231));
    b.SetButtonStyle(4);
    b.SetBackColor(RGB(10, 20, 30));
    EXPECT_EQ(b.Settings().colorScheme, 0) << "style 4 keeps its scheme";
}

TEST(StyleButtonMembers, PicturesWithoutANormalPicture) {
    Fixture f({Button(L"B", 0)});
    StyleButton& b = f.Get(L"B");
    auto hot = rt::Picture::SolidBitmap(4, 4, RGB(1, 1, 1));
    // With no normal picture present, the hot picture is taken as the normal one and the hot slot
    // stays empty. The down picture set next finds a normal picture in place and therefore goes
    // into its own slot.
    b.SetPictureHot(hot);
    EXPECT_EQ(b.Settings().pictureNormal, hot);
    EXPECT_EQ(b.Settings().pictureHot, nullptr);
    b.SetPictureDown(hot);
    EXPECT_EQ(b.Settings().pictureDown, hot);
    b.SetPictureNormal(nullptr);
    EXPECT_EQ(b.Settings().pictureDown, nullptr) << "clearing the normal picture clears the others";
}

TEST(StyleButtonMembers, SmallButtonGrowsTo220Twips) {
    // 150 by 90 twips is 10 by 6 pixels, below the minimum in both directions. Width and height
    // are raised separately, so the result is a square although the stored size was not.
    Fixture f({rt::ControlSpec(controls::kStyleButton, L"B", {120, 120, 150, 90})});
    rt::Surface& s = f.Host(L"B").GetSurface();
    EXPECT_EQ(s.Width(), 220);
    EXPECT_EQ(s.Height(), 220);
}

TEST(StyleButtonMembers, AccessKeysClickAndEnterDoesNotFlip) {
    Fixture f({Button(L"B", 0, {{L"Mode", 1}, {L"Caption", L"&Go"}})});
    EventRecorder e = ButtonEvents(f.Host(L"B"));
    f.Host(L"B").SendAccessKey('g');
    EXPECT_TRUE(f.Get(L"B").Settings().value);
    // 13 is the Enter key. On this check button it changes nothing: Value stays true from the
    // access key before it, and no second Click is recorded.
    f.Host(L"B").SendAccessKey(13);
    EXPECT_TRUE(f.Get(L"B").Settings().value);
    EXPECT_EQ(e.Joined(), "B.Click") << "Enter on a check button neither flips nor clicks";
    // The recorder is not cleared before the next access key, so the unchanged "B.Click" shows
    // that a disabled button ignores the key.
    f.Host(L"B").SetProperty(L"Enabled", false);
    f.Host(L"B").SendAccessKey('g');
    EXPECT_EQ(e.Joined(), "B.Click");
    EXPECT_FALSE(::IsWindowEnabled(f.Hwnd(L"B"))) << "Enabled set by name reaches the window";
}

TEST(StyleButtonMembers, FormDeactivationDropsPressAndFocus) {
    Fixture f({Button(L"A", 0), Button(L"B", 1), Button(L"C", 2)});
    HWND form = f.form.Hwnd();
    // The low word of wParam carries the activation state and the high word the minimised flag.
    // Testing the whole value against WA_INACTIVE (0) would misread the fourth row, where the low
    // word is 0 but the high word is 1.
    struct Row { const char* name; WPARAM wParam; bool active; };
    for (const Row& r : std::vector<Row>{
             {"activated", MAKEWPARAM(WA_ACTIVE, 0), true},
             {"deactivated", MAKEWPARAM(WA_INACTIVE, 0), false},
             {"clicked active", MAKEWPARAM(WA_CLICKACTIVE, 0), true},
             // The minimised flag sits in the high word: this is still a deactivation.
             {"deactivated while minimised", MAKEWPARAM(WA_INACTIVE, 1), false},
             {"activated while minimised", MAKEWPARAM(WA_ACTIVE, 1), true},
         }) {
        SCOPED_TRACE(r.name);
        // The press gives A a pressed face and held state, so the following message has something
        // to drop. Activation must bring the face back to normal too, not just deactivation.
        formtest::Press(f.Hwnd(L"A"), 5, 5);
        ::SendMessageW(form, WM_ACTIVATE, r.wParam, 0);
        for (const wchar_t* name : {L"A", L"B", L"C"}) {
            const controls::ButtonFlags& fl = f.Get(name).Flags();
            EXPECT_EQ(fl.ownerActive, r.active) << "every button on the form hears it";
            EXPECT_EQ(fl.face, Face::Normal);
        }
        if (!r.active) {
            const controls::ButtonFlags& a = f.Get(L"A").Flags();
            EXPECT_FALSE(a.mouseHeld || a.spaceHeld || a.focused);
        }
        // The release lies outside the 100 by 30 button and therefore ends the press without a
        // click, leaving A ready for the next row.
        formtest::Release(f.Hwnd(L"A"), 500, 500);
    }
}

TEST(StyleButtonMembers, ButtonsLeaveTheFormWindowInAnyOrder) {
    // Each button hooks the form's window; ending the first one must leave the later ones working.
    Fixture f({Button(L"A", 0), Button(L"B", 1)});
    HWND form = f.form.Hwnd();
    f.Host(L"A").DestroyWindows();
    ::SendMessageW(form, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    // Activation and deactivation are both sent, so ownerActive has to follow the messages: a B
    // cut off from the form's window would keep one value and fail one of the two checks.
    EXPECT_TRUE(f.Get(L"B").Flags().ownerActive);
    ::SendMessageW(form, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    EXPECT_FALSE(f.Get(L"B").Flags().ownerActive);
}

// --- on a shown form, with the pointer placed over the buttons ---

// Records the tooltip messages the thread sends (the test display's tooltips cannot read back a title).
class TooltipMessages {
public:
    // A hook procedure receives no user data, so it finds its recorder through the static
    // current_. That allows one live recorder at a time. The hook covers this thread alone and
    // sees sent messages before their window does; posted messages do not pass through it.
    TooltipMessages() { hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId()); current_ = this; }
    ~TooltipMessages() { ::UnhookWindowsHookEx(hook_); current_ = nullptr; }
    // The text is copied while the message is being handled, because a pointer in lParam is good
    // only for the duration of the call. Afterwards lParam may be used as a number, not followed.
    struct Sent { UINT message; WPARAM wParam; std::string text; LPARAM lParam; };
    std::vector<Sent> sent;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
        auto* m = reinterpret_cast<CWPSTRUCT*>(l);
        // The range from WM_USER to WM_USER + 99 holds the tooltip messages looked for here, for
        // example TTM_ADDTOOLW at WM_USER + 50. The pointer may be read only when code is
        // HC_ACTION, so that test has to come first.
        if (code == HC_ACTION && current_ && m->message >= WM_USER && m->message < WM_USER + 100) {
            wchar_t cls[32] = {};
            ::GetClassNameW(m->hwnd, cls, 32);
            // Numbers from WM_USER upwards mean something different for each window class, so the
            // class name decides whether the message belongs to a tooltip.
            if (rt::ToUtf8(cls) == "tooltips_class32") {
                Sent s{m->message, m->wParam, "", m->lParam};
                if (m->message == TTM_SETTITLEW) s.text = rt::ToUtf8(reinterpret_cast<const wchar_t*>(m->lParam));
                if (m->message == TTM_ADDTOOLW) {
                    auto* tool = reinterpret_cast<const TTTOOLINFOW*>(m->lParam);
                    // Flags and structure size are recorded with the text, because the size tells
                    // the control which layout of the structure it was given.
                    s.text = rt::ToUtf8(tool->lpszText) + " flags " + std::to_string(tool->uFlags) + " size " +
                             std::to_string(tool->cbSize);
                }
                current_->sent.push_back(s);
            }
        }
        // The message is passed on in all cases, so recording does not keep other hooks from
        // seeing it.
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    HHOOK hook_;
    static TooltipMessages* current_;
};
TooltipMessages* TooltipMessages::current_ = nullptr;

// The form outlives a single test, so the tests work on buttons of their own and state left by one
// does not disturb the next. Push is shared, but the menu test passes it just as a control that is
// not a menu.
class ShownForm : public harness::ShownFormTest<ShownForm> {
public:
    static harness::ShownFormDesign Design() {
        // The client area of 9000 by 5700 twips is 600 by 380 pixels. The rightmost button ends at
        // 120 + 3 * 1800 + 1500 = 7020 twips, pixel 468, so the resting pointer near the lower
        // right corner touches none of them.
        return {L"ShownButtonForm",
                {{L"ClientWidth", 9000}, {L"ClientHeight", 5700}},
                {
                    At(L"Flat4", 0, 0, {{L"ButtonStyle", 4}, {L"Caption", L""}}),
                    At(L"Six", 1, 0, {{L"ButtonStyle", 6}, {L"ForeColor", 0xFF}}),
                    At(L"Round", 2, 0, {{L"ButtonStyle", 2}}),
                    At(L"Push", 3, 0),
                    At(L"Args", 0, 1),
                    At(L"Release", 1, 1),
                    At(L"Check", 2, 1, {{L"Mode", 1}}),
                    At(L"Double", 3, 1),
                    At(L"Keys", 0, 2, {{L"Mode", 1}}),
                    At(L"Leave", 1, 2),
                    At(L"Tip", 2, 2,
                       {{L"ToolTip", L"Frees memory now"},
                        {L"TooltipTitle", L"Memory"},
                        {L"TooltipIcon", 1},
                        {L"TooltipType", 1},
                        {L"TooltipBackColor", 0x00C0FFFF}}),
                    At(L"TipPressed", 3, 2, {{L"ToolTip", L"x"}}),
                    At(L"TipDisabled", 0, 3, {{L"ToolTip", L"x"}, {L"Enabled", false}}),
                    At(L"Menu", 1, 3),
                    rt::ControlSpec(rt::kFrame, L"GroupFrame", {120, 2600, 7000, 1300}),
                    At(L"OptA", 0, 0, {{L"Mode", 2}}, L"GroupFrame"),
                    At(L"OptB", 1, 0, {{L"Mode", 2}, {L"Value", true}}, L"GroupFrame"),
                    At(L"OptCheck", 2, 0, {{L"Mode", 1}, {L"Value", true}}, L"GroupFrame"),
                    rt::ControlSpec(rt::kFrame, L"OtherFrame", {120, 4000, 7000, 1300}),
                    At(L"Framed", 0, 0, {{L"Mode", 2}, {L"Value", true}}, L"OtherFrame"),
                    rt::ControlSpec(rt::kMenu, L"mnuPop", {}, L"", {{L"Caption", L"Pop"}, {L"Visible", false}}),
                    rt::ControlSpec(rt::kMenu, L"mnuOne", {}, L"", {{L"Caption", L"One"}}, L"mnuPop"),
                },
                // The pointer rests over the form but away from every button.
                {590, 370}};
    }

protected:
    // Columns are 1800 twips (120 pixels) apart, which leaves 20 pixels between two buttons. Row
    // spacing is that of the Button helper, and the function is static because the static Design
    // calls it.
    static rt::ControlSpec At(const wchar_t* name, int col, int row, rt::StoredSettings settings = {},
                              std::wstring container = {}) {
        return rt::ControlSpec(controls::kStyleButton, name, {120 + col * 1800, 120 + row * 600, kW * 15, kH * 15},
                               L"", std::move(settings), std::move(container));
    }
    void SetUp() override {
        // The base class goes first, because the next line needs the form's window. Sending
        // WM_ACTIVATE then puts the buttons into the active state, whichever window the system has
        // in front.
        ShownFormTest::SetUp();
        ::SendMessageW(Form().Hwnd(), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    }
    StyleButton& Get(const wchar_t* name) { return Host(name).Object<StyleButton>(); }
};

TEST_F(ShownForm, HotAndPressedPixelsOnTheSurface) {
    // Style 4, scheme 0: hot F(+0.03) = (201, 218, 246) framed by (49, 106, 197); pressed F(-0.08) = (173, 190, 218).
    rt::Surface& surface = Host(L"Flat4").GetSurface();
    EXPECT_EQ(Rgb(surface.Pixel(50, 15)), Rgb(::GetSysColor(COLOR_BTNFACE))) << "normal face: plain BackColor";
    Hover(L"Flat4");
    EXPECT_EQ(Rgb(surface.Pixel(50, 15)), Rgb(RGB(201, 218, 246)));
    EXPECT_EQ(Rgb(surface.Pixel(0, 0)), Rgb(RGB(49, 106, 197)));
    formtest::Press(Hwnd(L"Flat4"), 50, 15);
    // Hot and pressed differ by 28 in each channel (201 - 173, 218 - 190, 246 - 218). That is the
    // distance of 0.11 between the two shifts on a scale of 255, about 28.05.
    EXPECT_EQ(Rgb(surface.Pixel(50, 15)), Rgb(RGB(173, 190, 218)));
    formtest::Release(Hwnd(L"Flat4"), 50, 15);
    EXPECT_EQ(Rgb(surface.Pixel(50, 15)), Rgb(::GetSysColor(COLOR_BTNFACE))) << "clicked: normal again";
}

TEST_F(ShownForm, StyleSixCaptionTurnsWhiteWhilePressed) {
    StyleButton& b = Get(L"Six");
    EXPECT_EQ(b.Settings().foreColor, ::GetSysColor(COLOR_BTNTEXT)) << "the user's colour is replaced at the first paint";
    formtest::PointerTo(Hwnd(L"Six"), 50, 15);
    formtest::Press(Hwnd(L"Six"), 50, 15);
    // Style 6 changes the ForeColor setting itself while pressed, not just the drawn colour. After
    // the release it holds the system's button text colour, and the stored red (0xFF) does not
    // come back.
    EXPECT_EQ(b.Settings().foreColor, RGB(255, 255, 255));
    formtest::Release(Hwnd(L"Six"), 50, 15);
    EXPECT_EQ(b.Settings().foreColor, ::GetSysColor(COLOR_BTNTEXT));
}

TEST_F(ShownForm, RegionIsSetOnlyWhenSizeOrOutlineChanges) {
    HWND h = Hwnd(L"Round");
    // GetWindowRgn copies into an existing region, hence the empty one made first. The right edge
    // of the bounding box is enough to tell the 7 pixel marker from a region across the whole
    // button.
    auto regionRight = [&] {
        rt::UniqueRegion r(::CreateRectRgn(0, 0, 0, 0));
        RECT box{};
        EXPECT_NE(::GetWindowRgn(h, r.get()), ERROR);
        ::GetRgnBox(r.get(), &box);
        return box.right;
    };
    {
        // Rounded 3 by 3 over (0, 0, W + 1, H + 1): the corner pixel is cut.
        rt::UniqueRegion probe(::CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(::GetWindowRgn(h, probe.get()), ERROR);
        EXPECT_FALSE(::PtInRegion(probe.get(), 0, 0));
        EXPECT_TRUE(::PtInRegion(probe.get(), 50, 15));
    }
    // A marker region survives repaints and face changes ...
    ::SetWindowRgn(h, ::CreateRectRgn(0, 0, 7, 7), FALSE);
    Get(L"Round").SetCaption(L"Again");
    // The point (3, 3) lies inside the 7 by 7 marker. Window regions also limit where the pointer
    // hits a window, so the middle of the button would not do here.
    Hover(L"Round", 3, 3);
    ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(regionRight(), 7);
    // ... and is replaced when the outline changes.
    Get(L"Round").SetButtonStyle(6);
    // The comparison is not exact because the outline is built one pixel larger than the button,
    // so the right edge may lie beyond 100.
    EXPECT_GE(regionRight(), kW);
}

TEST_F(ShownForm, PushButtonEventOrder) {
    HWND h = Hwnd(L"Push");
    EventRecorder log(Host(L"Push"), {L"MouseEnter", L"MouseMove", L"MouseDown", L"Click", L"MouseUp"});
    Hover(L"Push");
    EXPECT_EQ(Get(L"Push").Flags().face, Face::Hot);
    formtest::Press(h, 50, 15);
    EXPECT_EQ(Get(L"Push").Flags().face, Face::Down);
    formtest::Release(h, 50, 15);
    // A click ends in the normal face although the pointer has not left the button; the hot face
    // does not come back by itself on release.
    EXPECT_EQ(Get(L"Push").Flags().face, Face::Normal);
    EXPECT_EQ(log.Joined(), "Push.MouseEnter Push.MouseMove Push.MouseDown Push.Click Push.MouseUp");
}

TEST_F(ShownForm, MouseEventArgumentsInPixels) {
    std::vector<std::string> seen;
    // The first argument is the button, 1 for the left one, and the last two are the position.
    // Press and release are at different points, so "12 21" shows that MouseUp reports where the
    // button was released and not where it was pressed.
    ScopedListener listen(Host(L"Args"), L"MouseUp", [&](rt::Control&, rt::EventArgs& a) {
        ASSERT_EQ(a.size(), 4u);
        seen.push_back(std::to_string(a[0].AsLong()) + " " + std::to_string(a[1].AsLong()) + " " +
                       std::to_string(a[2].AsLong()) + " " + std::to_string(a[3].AsLong()));
    });
    formtest::Press(Hwnd(L"Args"), 7, 9);
    formtest::Release(Hwnd(L"Args"), 12, 21);
    EXPECT_EQ(seen, std::vector<std::string>{"1 0 12 21"});
}

TEST_F(ShownForm, ReleasePositionsAndOtherButtons) {
    HWND h = Hwnd(L"Release");
    EventRecorder e = ButtonEvents(Host(L"Release"));
    // A release clicks when it is strictly inside the edges: (1, 1) and (99, 29) do, while column
    // 0, row 0 and column 100 do not. MouseUp follows in every row, with or without a Click.
    struct Row { int x, y; const char* events; };
    for (const Row& r : std::vector<Row>{{1, 1, "Release.MouseDown Release.Click Release.MouseUp"},
                                         {0, 10, "Release.MouseDown Release.MouseUp"},  // column 0 is outside
                                         {10, 0, "Release.MouseDown Release.MouseUp"},
                                         {kW, 10, "Release.MouseDown Release.MouseUp"},
                                         {kW - 1, kH - 1, "Release.MouseDown Release.Click Release.MouseUp"}}) {
        e.clear();
        formtest::Press(h, 5, 5);
        formtest::Release(h, r.x, r.y);
        EXPECT_EQ(e.Joined(), r.events) << r.x << ", " << r.y;
    }
    e.clear();
    // The right button raises no MouseDown and no Click here, just the MouseUp of its release.
    formtest::Press(h, 5, 5, rt::kRightButton);
    EXPECT_EQ(Get(L"Release").Flags().face, Face::Normal) << "a right press does not press the button";
    formtest::Release(h, 5, 5, rt::kRightButton);
    EXPECT_EQ(e.Joined(), "Release.MouseUp");
}

TEST_F(ShownForm, CheckButtonFlipsBeforeClick) {
    // Value is read inside the Click handler, so the list shows the state that a program's own
    // handler would see: already flipped, true after the first click and false after the second.
    std::vector<bool> seen;
    ScopedListener listen(Host(L"Check"), L"Click",
                          [&](rt::Control& c, rt::EventArgs&) { seen.push_back(c.GetProperty(L"Value")->AsBool()); });
    formtest::Click(Hwnd(L"Check"), 5, 5);
    EXPECT_EQ(Get(L"Check").Flags().face, Face::Down) << "checked";
    formtest::Click(Hwnd(L"Check"), 5, 5);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ShownForm, OptionButtonClearsItsGroupOnly) {
    // OptB, OptCheck and Framed all start with Value true, so the checks below can tell a cleared
    // button from an untouched one. The group is the container and not the mode.
    formtest::Click(Hwnd(L"OptA"), 5, 5);
    EXPECT_TRUE(Get(L"OptA").Settings().value);
    EXPECT_FALSE(Get(L"OptB").Settings().value);
    EXPECT_FALSE(Get(L"OptCheck").Settings().value) << "a check button in the same container is cleared too";
    EXPECT_TRUE(Get(L"Framed").Settings().value) << "another container is not touched";
}

TEST_F(ShownForm, DoubleClickRepeatsThePress) {
    EventRecorder e = ButtonEvents(Host(L"Double"));
    // Windows sends a double-click message in place of the second button-down message. The button
    // treats it as a full press with DblClick added, so two quick clicks still give two Click
    // events.
    formtest::DoubleClick(Hwnd(L"Double"), 5, 5);
    EXPECT_EQ(e.Joined(), "Double.MouseDown Double.Click Double.MouseUp Double.MouseDown Double.DblClick Double.Click "
                          "Double.MouseUp");
}

TEST_F(ShownForm, SpaceEnterAndOtherKeys) {
    HWND h = Hwnd(L"Keys");
    StyleButton& b = Get(L"Keys");
    EventRecorder e = ButtonEvents(Host(L"Keys"));

    formtest::KeyDown(h, VK_SPACE);
    EXPECT_TRUE(b.Settings().value) << "a check button flips when Space goes down";
    EXPECT_EQ(b.Flags().face, Face::Down);
    // Capture is held for as long as Space is down and given back when the key goes up or, as for
    // a mouse press, when the press ends.
    EXPECT_EQ(::GetCapture(), h);
    formtest::KeyDown(h, VK_SPACE);  // the key's repeats: the same press
    formtest::KeyDown(h, VK_SPACE);
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_TRUE(b.Settings().value) << "a held key is one press";
    // The flip happened when the key went down, but Click is raised here, before KeyUp. The four
    // KeyDown entries come from the first press and its three repeats.
    formtest::KeyUp(h, VK_SPACE);
    EXPECT_EQ(e.Joined(), "Keys.KeyDown Keys.KeyDown Keys.KeyDown Keys.KeyDown Keys.Click Keys.KeyUp");
    EXPECT_EQ(b.Flags().face, Face::Down) << "checked, and the pointer is elsewhere";
    EXPECT_NE(::GetCapture(), h);
    formtest::Click(h, 5, 5);  // unchecked again
    ASSERT_FALSE(b.Settings().value);

    e.clear();
    // Enter acts at once when the key goes down, so Click comes before KeyDown; with Space the
    // Click waits for the key to be released.
    formtest::KeyDown(h, VK_RETURN);
    EXPECT_EQ(e.Joined(), "Keys.Click Keys.KeyDown");
    EXPECT_FALSE(b.Settings().value) << "Enter clicks without flipping";

    e.clear();
    formtest::KeyDown(h, VK_SPACE, true);  // Alt+Space
    formtest::KeyUp(h, 'A');
    EXPECT_EQ(e.Joined(), "") << "Alt+Space and key-ups other than Space raise nothing";

    e.clear();
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_TRUE(b.Flags().spaceHeld);
    // Cancelling drops the pending Click but does not undo the flip made when Space went down.
    // Value is still true afterwards, which is why one more click is needed at the end of this
    // test.
    formtest::KeyDown(h, 'A');  // another key cancels the Space press
    EXPECT_FALSE(b.Flags().spaceHeld);
    formtest::KeyUp(h, VK_SPACE);
    EXPECT_EQ(e.Joined(), "Keys.KeyDown Keys.KeyDown Keys.KeyUp") << "no click after a cancelled Space press";
    formtest::Click(h, 5, 5);  // back to unchecked for the next run
}

TEST_F(ShownForm, LeaveNotificationEndsTheHotFace) {
    HWND h = Hwnd(L"Leave");
    StyleButton& b = Get(L"Leave");
    EventRecorder e = ButtonEvents(Host(L"Leave"));
    Hover(L"Leave");
    ASSERT_EQ(b.Flags().face, Face::Hot);
    ASSERT_TRUE(b.Flags().leaveTrackingAvailable);
    // TME_QUERY fills the structure with the tracking now in force instead of starting a new one,
    // so the test can see which window the button asked to have watched. The structure size has to
    // be set beforehand.
    TRACKMOUSEEVENT query{sizeof(query), TME_QUERY, nullptr, 0};
    ASSERT_TRUE(::TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, h) << "the move asked for a leave notification";
    EXPECT_TRUE(query.dwFlags & TME_LEAVE);

    ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(b.Flags().face, Face::Normal);
    EXPECT_FALSE(b.Flags().pointerInside);
    EXPECT_EQ(e.Joined(), "Leave.MouseLeave");

    // While Space is held a leave changes nothing and raises nothing.
    e.clear();
    // The earlier leave ended the tracking and the hot face, so the pointer has to enter again
    // before Space is pressed.
    formtest::MoveMouse(h, 50, 15);
    formtest::KeyDown(h, VK_SPACE);
    ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(b.Flags().face, Face::Down);
    EXPECT_EQ(e.Joined(), "Leave.KeyDown");
    // Letting Space go ends the press and its capture, so the shared form is not left with a held
    // key.
    formtest::KeyUp(h, VK_SPACE);
}

TEST_F(ShownForm, TooltipCreatedWithItsStyleOnEveryEntry) {
    HWND h = Hwnd(L"Tip");
    StyleButton& b = Get(L"Tip");
    EXPECT_EQ(b.TooltipHwnd(), nullptr);
    // The recorder has to exist before the pointer enters, because the tooltip is built and set up
    // during that entry.
    TooltipMessages messages;
    Hover(L"Tip");
    HWND tip = b.TooltipHwnd();
    ASSERT_NE(tip, nullptr);
    wchar_t cls[64] = {};
    ::GetClassNameW(tip, cls, 64);
    EXPECT_EQ(rt::ToUtf8(cls), "tooltips_class32");
    const LONG_PTR style = ::GetWindowLongPtrW(tip, GWL_STYLE);
    // The mask limits the comparison to the three tooltip styles, since the window carries general
    // style bits as well. The balloon bit comes from TooltipType 1.
    EXPECT_EQ(style & (TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON), TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 240);
    EXPECT_EQ(static_cast<COLORREF>(::SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0)), 0x00C0FFFFu);
    std::vector<std::string> sent;
    // The four message kinds that matter are turned into text in the order they were sent and the
    // rest is passed over, so a single comparison checks both values and order.
    for (const auto& m : messages.sent) {
        if (m.message == TTM_ADDTOOLW) sent.push_back("add " + m.text);
        if (m.message == TTM_SETTITLEW) sent.push_back("title " + std::to_string(m.wParam) + " " + m.text);
        if (m.message == TTM_SETMAXTIPWIDTH) sent.push_back("width " + std::to_string(m.lParam));
        if (m.message == TTM_SETTIPBKCOLOR) sent.push_back("colour " + std::to_string(m.wParam));
    }
    // Flags 17 is 1 + 16, and the size is that of the older structure layout, which older versions
    // of the common controls accept too. The 1 in the title line is the stored TooltipIcon, and
    // 240 matches the maximum width read back above.
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "add Frees memory now flags 17 size " + std::to_string(TTTOOLINFOW_V2_SIZE),  // TTF_IDISHWND | TTF_SUBCLASS
                        "title 1 Memory", "width 240", "colour " + std::to_string(0x00C0FFFF)}));

    // Moving again while hot keeps the window; leaving and entering again builds a new one.
    formtest::MoveMouse(h, 51, 15);
    EXPECT_EQ(b.TooltipHwnd(), tip);
    ::SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    formtest::MoveMouse(h, 50, 15);
    EXPECT_NE(b.TooltipHwnd(), tip);
    EXPECT_FALSE(::IsWindow(tip));
}

TEST_F(ShownForm, NoTooltipWhilePressedOrDisabled) {
    HWND h = Hwnd(L"TipPressed");
    formtest::PointerTo(h, 50, 15);
    formtest::Press(h, 50, 15);
    // The move carries MK_LBUTTON, as a real move during a press would. It has to leave the
    // pressed face alone, and without a change to the hot face no tooltip is built.
    formtest::MoveMouse(h, 50, 15, MK_LBUTTON);
    EXPECT_EQ(Get(L"TipPressed").Flags().face, Face::Down);
    EXPECT_EQ(Get(L"TipPressed").TooltipHwnd(), nullptr) << "pressed";
    formtest::Release(h, 500, 500);
    // A disabled button hears no pointer at all: it never turns hot and builds no tooltip.
    Hover(L"TipDisabled");
    EXPECT_EQ(Get(L"TipDisabled").Flags().face, Face::Normal);
    EXPECT_EQ(Get(L"TipDisabled").TooltipHwnd(), nullptr) << "disabled";
}

TEST_F(ShownForm, PopupMenuOpensByAlignmentInsteadOfThePress) {
    HWND h = Hwnd(L"Menu");
    StyleButton& b = Get(L"Menu");
    // The recorder stands in for the real menu display and notes the request, so the press returns
    // at once and does not wait for a user to choose. It is declared before the scope object that
    // puts it to use, and so outlives it.
    rt::RecordingPopupMenus menus;
    rt::ScopedPopupMenus useMenus(menus);
    EventRecorder e = ButtonEvents(Host(L"Menu"));
    rt::Control* menu = Form().FindControl(L"mnuPop");

    b.SetPopupMenu(&Host(L"Push"), 0);  // not a menu: ignored
    EXPECT_FALSE(b.Flags().menuAttached);
    b.SetPopupMenu(menu, 5, 8);
    ASSERT_TRUE(b.Flags().menuAttached);
    formtest::PointerTo(h, 50, 15);
    // The press opens the menu and returns after it has closed. The pointer is still over the
    // button then, which sets menuClosedOver; the next press is swallowed because of that flag,
    // and its release clears it.
    formtest::Press(h, 50, 15);
    ASSERT_EQ(menus.shown().size(), 1u);
    const rt::PopupMenuRequest& req = menus.shown()[0].request;
    EXPECT_EQ(req.flags, 8u) << "right alignment or-ed into flags that already have it";
    // The menu opens at the button's lower left corner, client point (0, 30), which is turned into
    // screen coordinates because the request holds those.
    POINT corner{0, kH};
    ::ClientToScreen(h, &corner);
    EXPECT_EQ(req.screen.x, corner.x);
    EXPECT_EQ(req.screen.y, corner.y);
    EXPECT_TRUE(b.Flags().menuClosedOver) << "closed with the pointer still over the button";
    formtest::Press(h, 50, 15);  // the click that closed the menu reaches the button
    EXPECT_EQ(menus.shown().size(), 1u) << "the press that closes the menu does not reopen it";
    formtest::Release(h, 50, 15);
    EXPECT_FALSE(b.Flags().menuClosedOver);
    EXPECT_EQ(e.Joined(), "") << "no MouseDown, Click or MouseUp with a menu";
    formtest::Press(h, 50, 15);
    formtest::Release(h, 50, 15);
    EXPECT_EQ(menus.shown().size(), 2u) << "the next press opens it again";

    b.SetPopupMenu(menu, 8);
    // With a menu attached the press is taken over even when the alignment opens nothing, so no
    // button events are raised here either. They return once the menu is detached below.
    formtest::Press(h, 50, 15);
    formtest::Release(h, 50, 15);
    EXPECT_EQ(menus.shown().size(), 2u) << "alignment 8 opens nothing";
    EXPECT_EQ(e.Joined(), "");
    b.UnsetPopupMenu();
    formtest::Click(h, 50, 15);
    EXPECT_EQ(e.Joined(), "Menu.MouseDown Menu.Click Menu.MouseUp");
}

TEST(StyleButtonWebsite, OnlyWebAndMailAddressesAreOpened) {
    Fixture f({Button(L"B", 0)});
    // The recorder takes the place of the system's shell call, so no browser or mail program is
    // started by the test.
    controls::RecordingShellOpener opener;
    controls::ScopedShellOpener useOpener(opener);
    StyleButton& b = f.Get(L"B");
    b.OpenWebsite(L"https://example.org/help");
    b.OpenWebsite(L"C:\\Windows\\System32\\cmd.exe");
    b.OpenWebsite(L"file:///C:/boot.ini");
    b.OpenWebsite(L"mailto:help@example.org");
    // Two of the four calls get through, the https and the mailto address, in the order they were
    // made. The plain path and the file address are dropped without a request, and the assertion
    // guards the indexing below.
    ASSERT_EQ(opener.opened().size(), 2u);
    EXPECT_EQ(rt::ToUtf8(opener.opened()[0].file), "https://example.org/help");
    EXPECT_EQ(rt::ToUtf8(opener.opened()[0].verb), "open");
    // The button's own window is passed as the owner, not the window of the form.
    EXPECT_EQ(opener.opened()[0].owner, f.Hwnd(L"B"));
    EXPECT_EQ(opener.opened()[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(rt::ToUtf8(opener.opened()[1].file), "mailto:help@example.org");
}

}  // namespace
