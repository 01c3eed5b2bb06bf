// The launcher build of the multistyle button on a real form: its stored keys and defaults, the
// check-box mode, its own pointer and key rules with the mended Space handling, its faces on the
// surface, and a window class of its own.
#include <gtest/gtest.h>

#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "controls/style_button.h"
#include "harness/shown_form.h"
#include "runtime/core/keystrokes.h"
#include "launcher_controls/launcher_style_button.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/form.h"
#include "runtime/core/text.h"
#include "runtime/forms/user_control_host.h"

namespace {

using controls::Face;
using launcher_controls::StyleButton;
using rt::PropertyValue;

// Gives the channels in decimal, so a failed comparison reads "49,106,197" instead of one packed
// number.
std::string Rgb(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// Buttons are 100 by 30 pixels (1500 by 450 twips).
constexpr int kW = 100, kH = 30;

// Columns step by 1800 twips and rows by 600, which leaves 300 twips (20 pixels) between
// neighbours across and 150 (10 pixels) down.
rt::ControlSpec Button(const wchar_t* name, int col, int row, rt::StoredSettings settings = {}) {
    return rt::ControlSpec(launcher_controls::kLauncherStyleButton, name,
                           {120 + col * 1800, 120 + row * 600, kW * 15, kH * 15}, L"", std::move(settings));
}

using Events = formtest::EventNames;

// --- stored settings (a loaded form that is not shown) ---

struct LoadedForm {
    // Load reads the stored settings without showing the form. The destructor unloads it, so
    // references from Host and Get must not outlive this object.
    explicit LoadedForm(std::vector<rt::ControlSpec> controls)
        : form(L"LauncherButtonForm", {{L"ClientWidth", 6000}, {L"ClientHeight", 3000}}, std::move(controls)) {
        form.Load();
    }
    ~LoadedForm() { form.Unload(); }
    // The name must be one passed to the constructor, since the result of Find is dereferenced
    // unchecked.
    rt::UserControlHost& Host(const wchar_t* name) { return *form.Find<rt::UserControlHost>(name); }
    StyleButton& Get(const wchar_t* name) { return Host(name).Object<StyleButton>(); }
    rt::Form form;
};

TEST(LauncherStyleButtonSettings, KeysDefaultsAndWriteOrder) {
    // These eleven keys stand in a different order from the expected list below, so the saved
    // order has to come from the control and not from the input.
    const rt::StoredSettings stored = {
        {L"ButtonStyle", 9}, {L"CheckBoxMode", true}, {L"Value", true}, {L"pictureSize", 2},
        {L"UseMaskCOlor", true}, {L"Caption", L"StyleButton1"}, {L"MaskColor", 0xFF00FF}, {L"CaptionAlign", 0},
        {L"PictureAlign", 3}, {L"ShowFocusRect", true}, {L"ForeColor", 0x0000FF},
    };
    LoadedForm f({Button(L"Tab", 0, 0, stored), Button(L"Plain", 0, 1)});
    const controls::ButtonSettings& s = f.Get(L"Tab").Settings();
    EXPECT_EQ(s.pictureSize, 2) << "a value stored under \"pictureSize\" is read by \"PictureSize\"";
    EXPECT_TRUE(s.useMaskColor);
    EXPECT_TRUE(f.Get(L"Tab").CheckBoxMode());
    EXPECT_TRUE(s.value);
    EXPECT_EQ(rt::ToUtf8(s.caption), "StyleButton1");

    std::vector<std::string> keys;
    rt::PropertyBag saved = f.Host(L"Tab").SaveProperties();
    for (const auto& e : saved.Entries()) keys.push_back(rt::ToUtf8(e.key));
    EXPECT_EQ(keys, (std::vector<std::string>{"ButtonStyle", "ShowFocusRect", "Caption", "ForeColor", "CheckBoxMode",
                                              "Value", "PictureAlign", "pictureSize", "UseMaskCOlor", "MaskColor",
                                              "CaptionAlign"}))
        << "written in this build's order with its exact spellings; the caption that reads back "
           "differently is written";

    // Nothing was stored for this button, so these are the defaults used when reading. Style 1 and
    // the caption "StyleButton" differ from what a new instance gets in the next test.
    const controls::ButtonSettings& p = f.Get(L"Plain").Settings();
    EXPECT_EQ(p.buttonStyle, 1);
    EXPECT_FALSE(p.useMaskColor);
    EXPECT_EQ(rt::ToUtf8(p.caption), "StyleButton");
    EXPECT_EQ(p.backColor, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(f.Host(L"Plain").SaveProperties().empty()) << "every value equals its written default";
}

TEST(LauncherStyleButtonSettings, NewButtonAndStyleColours) {
    rt::ControlSpec spec = Button(L"Fresh", 0, 0);
    // A new instance starts differently from a loaded one: style 0 instead of 1, and the control's
    // own name as its caption instead of "StyleButton".
    spec.newInstance = true;
    LoadedForm f({spec});
    StyleButton& b = f.Get(L"Fresh");
    EXPECT_EQ(b.Settings().buttonStyle, 0);
    EXPECT_TRUE(b.Settings().showFocusRect);
    EXPECT_FALSE(b.Settings().useMaskColor);
    EXPECT_EQ(rt::ToUtf8(b.Settings().caption), "Fresh");
    struct Row { int style; COLORREF back; COLORREF fore; bool focus; };
    // The rows run on one button, so each also checks that SetButtonStyle replaces what the row
    // before left: style 9 must bring the system colours back after the blue and white of style 5,
    // and style 15 must turn the focus rectangle on again after three styles without it.
    for (const Row& r : std::vector<Row>{{5, RGB(0, 109, 170), RGB(255, 255, 255), true},
                                         {9, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNTEXT), false},
                                         {4, RGB(227, 227, 227), ::GetSysColor(COLOR_BTNTEXT), false},  // 212 + 15.3
                                         {14, RGB(208, 208, 208), ::GetSysColor(COLOR_BTNTEXT), false},
                                         {15, RGB(167, 202, 230), ::GetSysColor(COLOR_BTNTEXT), true}}) {
        SCOPED_TRACE(r.style);
        b.SetButtonStyle(r.style);
        EXPECT_EQ(Rgb(b.Settings().backColor), Rgb(r.back));
        EXPECT_EQ(Rgb(b.Settings().foreColor), Rgb(r.fore));
        EXPECT_EQ(b.Settings().showFocusRect, r.focus);
    }
    b.SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(b.Settings().colorScheme, 0) << "this build has no colour schemes";
}

TEST(LauncherStyleButtonSettings, PictureHoverFillsAnEmptyPicture) {
    LoadedForm f({Button(L"B", 0, 0)});
    StyleButton& b = f.Get(L"B");
    auto hover = rt::Picture::SolidBitmap(4, 4, RGB(1, 1, 1));
    // Drops the names recorded so far, so the list below holds just what SetPictureHover reports,
    // with Picture ahead of PictureHover.
    f.Host(L"B").ClearChangedProperties();
    b.SetPictureHover(hover);
    EXPECT_EQ(b.Settings().pictureNormal, hover);
    EXPECT_EQ(b.Settings().pictureHot, hover);
    EXPECT_EQ(f.Host(L"B").ChangedProperties(), (std::vector<std::wstring>{L"Picture", L"PictureHover"}));
}

TEST(LauncherStyleButtonSettings, BuildsHaveTheirOwnWindowClasses) {
    LoadedForm f({Button(L"Launcher", 0, 0),
                  rt::ControlSpec(controls::kStyleButton, L"Monitor", {120, 1000, 1500, 450})});
    // Both buffers start zeroed: if neither class name could be read, they would compare equal and
    // the test would fail instead of passing by accident.
    wchar_t a[64] = {}, b[64] = {};
    ::GetClassNameW(f.Host(L"Launcher").Hwnd(), a, 64);
    ::GetClassNameW(f.Host(L"Monitor").Hwnd(), b, 64);
    EXPECT_NE(std::wstring(a), std::wstring(b));
    EXPECT_EQ(rt::ToUtf8(f.Host(L"Launcher").TypeName()), "StyleButton");
}

// --- input, on a shown form with the pointer placed over the buttons ---

class ShownLauncherForm : public harness::ShownFormTest<ShownLauncherForm> {
public:
    // Tab, Push and Keys share style 9, but only Tab and Keys are in check-box mode; Close has
    // style 7 for the shaded faces. The last button ends at 120 + 3 * 1800 + 1500 = 7020 twips,
    // inside the client width of 7500.
    static harness::ShownFormDesign Design() {
        return {L"ShownLauncherButtons",
                {{L"ClientWidth", 7500}, {L"ClientHeight", 3000}},
                {Button(L"Tab", 0, 0, {{L"ButtonStyle", 9}, {L"CheckBoxMode", true}, {L"Caption", L""}}),
                 Button(L"Push", 1, 0, {{L"ButtonStyle", 9}}),
                 Button(L"Keys", 2, 0, {{L"ButtonStyle", 9}, {L"CheckBoxMode", true}}),
                 Button(L"Close", 3, 0, {{L"ButtonStyle", 7}, {L"Caption", L"X"}})},
                {490, 170}};
    }

protected:
    void SetUp() override {
        ShownFormTest::SetUp();
        // Runs after the base set-up because it needs the windows. The leave message makes each
        // button start with the pointer counted as outside; otherwise a test could miss the
        // MouseEnter it expects. SendMessage returns once the message is handled, so nothing is
        // left pending.
        for (const wchar_t* n : {L"Tab", L"Push", L"Keys", L"Close"}) ::SendMessageW(Hwnd(n), WM_MOUSELEAVE, 0, 0);
    }
    StyleButton& Get(const wchar_t* name) { return Host(name).Object<StyleButton>(); }
};

TEST_F(ShownLauncherForm, EnterOncePerStayAndLeave) {
    Events log(Host(L"Push"), {L"MouseEnter", L"MouseMove", L"MouseLeave"});
    rt::Surface& surface = Host(L"Push").GetSurface();
    Hover(L"Push");
    // A second move within the same stay: it adds a MouseMove to the log but no second MouseEnter.
    formtest::MoveMouse(Hwnd(L"Push"), 51, 15);
    EXPECT_EQ(log.log(), "MouseMove MouseEnter MouseMove") << "the entry comes after the first move, once";
    EXPECT_EQ(Rgb(surface.Pixel(3, 3)), Rgb(RGB(224, 224, 224)));
    EXPECT_EQ(Rgb(surface.Pixel(0, 0)), Rgb(RGB(49, 106, 197)));
    ::SendMessageW(Hwnd(L"Push"), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Get(L"Push").Flags().face, Face::Normal);
    EXPECT_EQ(log.log(), "MouseMove MouseEnter MouseMove MouseLeave");
}

TEST_F(ShownLauncherForm, CheckBoxModeFlipsValueBeforeClick) {
    StyleButton& tab = Get(L"Tab");
    // The tests compare with the value found here instead of assuming that the button starts
    // unchecked.
    const bool before = tab.Settings().value;
    // The callback's text is added to each event name as the event is raised, so the log shows on
    // which side of the flip each handler ran.
    Events log(Host(L"Tab"), {L"MouseDown", L"Click", L"MouseUp"},
               [&](rt::EventArgs&) { return std::string(tab.Settings().value ? "(on)" : "(off)"); });
    Hover(L"Tab");
    formtest::Click(Hwnd(L"Tab"), 50, 15);
    EXPECT_NE(tab.Settings().value, before);
    const std::string on = tab.Settings().value ? "(on)" : "(off)", off = before ? "(on)" : "(off)";
    // Starting unchecked this expects "MouseDown(off) Click(on) MouseUp(on)". Starting checked,
    // the two strings swap and it expects "MouseDown(on) Click(off) MouseUp(off)". Either way a
    // Click handler already sees the new value.
    EXPECT_EQ(log.log(), "MouseDown" + off + " Click" + on + " MouseUp" + on);
    // A checked tab under the pointer: the grey face with the blue frame; away: the grey-blue face.
    if (!tab.Settings().value) formtest::Click(Hwnd(L"Tab"), 50, 15);
    ASSERT_TRUE(tab.Settings().value);
    // The move is needed before the pixels are read: a release leaves the pressed face in place
    // until the next move.
    formtest::MoveMouse(Hwnd(L"Tab"), 50, 15);
    rt::Surface& surface = Host(L"Tab").GetSurface();
    EXPECT_EQ(Rgb(surface.Pixel(50, 15)), Rgb(RGB(192, 192, 192)));
    ::SendMessageW(Hwnd(L"Tab"), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Rgb(surface.Pixel(50, 15)), Rgb(RGB(225, 230, 232)));
    EXPECT_EQ(Rgb(surface.Pixel(0, 0)), Rgb(RGB(88, 88, 124)));
}

TEST_F(ShownLauncherForm, SpaceFlipsAtPressClicksAtReleaseAndFreesTheMouse) {
    HWND h = Hwnd(L"Keys");
    StyleButton& b = Get(L"Keys");
    const bool before = b.Settings().value;
    Events log(Host(L"Keys"), {L"KeyDown", L"Click", L"KeyUp"});
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_NE(b.Settings().value, before) << "flipped at key-down";
    // The button takes the mouse for as long as Space is down, so the release has to give it up
    // again; a capture kept here would go on drawing mouse input to this button.
    EXPECT_EQ(::GetCapture(), h);
    formtest::KeyUp(h, VK_SPACE);
    EXPECT_NE(::GetCapture(), h) << "Space released gives the mouse back";
    EXPECT_EQ(log.log(), "KeyDown Click KeyUp");
    // A Space release whose press did not begin on this button clicks nothing.
    log.clear();
    formtest::KeyUp(h, VK_SPACE);
    EXPECT_EQ(log.log(), "KeyUp");
    // Alt+Space raises nothing.
    formtest::KeyDown(h, VK_SPACE, true);
    // The log was not cleared after the step before, so the one KeyUp is still that of the lone
    // release; Alt+Space added neither a KeyDown nor a Click.
    EXPECT_EQ(log.log(), "KeyUp");
}

// Space held down repeats its key-down: one press all the same, which flips a tab once. With the
// pointer elsewhere the button, which holds the mouse while Space is down, hears the pointer's moves
// from outside it: they do not put the pointer inside it, so the face at the release is the plain one.
TEST_F(ShownLauncherForm, HeldSpaceIsOnePressAndTheFaceFollowsThePointer) {
    HWND h = Hwnd(L"Keys");
    StyleButton& b = Get(L"Keys");
    const bool before = b.Settings().value;
    Events log(Host(L"Keys"), {L"KeyDown", L"Click", L"KeyUp", L"MouseEnter"});
    // Four key-downs are an even number: if each one flipped the value, it would end where it
    // began and the check below would fail.
    for (int i = 0; i < 4; ++i) formtest::KeyDown(h, VK_SPACE);  // the press and three repeats
    EXPECT_NE(b.Settings().value, before) << "flipped once";
    ASSERT_EQ(::GetCapture(), h);
    // Negative client coordinates lie above and to the left of the button. Such moves reach it
    // only because it holds the mouse, and they must not be taken for an entry.
    formtest::MoveMouse(h, -40, -20);  // the pointer rests away from the button
    EXPECT_FALSE(b.Flags().pointerInside);
    formtest::KeyUp(h, VK_SPACE);
    EXPECT_NE(b.Settings().value, before);
    EXPECT_EQ(b.Flags().face, Face::Normal) << "the pointer is elsewhere";
    // Each repeat still raises KeyDown, but there is one Click for the whole press. MouseEnter is
    // listened for too, and its absence shows that the outside move was not an entry.
    EXPECT_EQ(log.log(), "KeyDown KeyDown KeyDown KeyDown Click KeyUp");
}

TEST_F(ShownLauncherForm, ArrowKeysMoveTheFocusAndStillRaiseKeyDown) {
    rt::RecordingKeystrokeSender keys;
    // Keystrokes go to the recorder while this object lives, instead of to whatever window is
    // active. The recorder is declared first so that it is destroyed last.
    rt::ScopedKeystrokeSender use(keys);
    Events log(Host(L"Close"), {L"KeyDown", L"KeyPress"});
    for (WPARAM k : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) formtest::KeyDown(Hwnd(L"Close"), k);
    formtest::Char(Hwnd(L"Close"), L'a');
    // In this notation "+" means Shift: Left and Up go back with Shift+Tab, Right and Down go
    // forward with Tab.
    EXPECT_EQ(keys.sent(), (std::vector<std::wstring>{L"+{TAB}", L"+{TAB}", L"{TAB}", L"{TAB}"}));
    EXPECT_EQ(log.log(), "KeyDown KeyDown KeyDown KeyDown") << "KeyPress is never raised";
}

TEST_F(ShownLauncherForm, CloseButtonFacesAndCaptionOnTop) {
    // Style 7 at 100 by 30; the caption "X" is drawn over the face.
    rt::Surface& surface = Host(L"Close").GetSurface();
    Hover(L"Close");
    EXPECT_EQ(Get(L"Close").Flags().face, Face::Hot);
    // Split row Round(30 / 2.7) = 11. Hot: (255, 255, 225) to (255, 234, 172) over 10 steps, row 1 =
    // (255, 253, 220).
    EXPECT_EQ(Rgb(surface.Pixel(5, 1)), Rgb(RGB(255, 253, 220)));
    // The face's rows are uniform, so text pixels are those that differ from their row's edge.
    int text = 0;
    // Compares each pixel of the 20 by 20 middle block with column 5 of the same row, which the
    // caption does not reach. Any difference counts as text; the exact number depends on font
    // rendering, so the test asks only for more than none.
    for (int x = 40; x < 60; ++x)
        for (int y = 5; y < 25; ++y) text += surface.Pixel(x, y) != surface.Pixel(5, y);
    EXPECT_GT(text, 0) << "caption pixels in the middle";
    // Pressed without a release, so that the pressed face can be read from the surface before
    // Release follows.
    formtest::Press(Hwnd(L"Close"), 50, 15);
    // Pressed: (255, 193, 88) to (255, 175, 81), row 1 = (255, 192, 88).
    EXPECT_EQ(Rgb(surface.Pixel(5, 1)), Rgb(RGB(255, 192, 88)));
    formtest::Release(Hwnd(L"Close"), 50, 15);
    EXPECT_EQ(Get(L"Close").Flags().face, Face::Down) << "the release leaves the face to the next move";
}

}  // namespace
