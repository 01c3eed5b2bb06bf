// The launcher's windows from the keyboard, as a user meets them: real key presses on the program's
// window in front, and the control with the focus read from the program's thread. Tab and Shift+Tab
// walk each window's controls in table order, every window opens with its first control focused,
// the arrow keys of the tab buttons move the focus, and a press on a catalogue link takes the focus.
#include <gtest/gtest.h>

#include <cwctype>
#include <vector>

#include "launcher_program.h"
#include "runtime/core/handles.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/text.h"

namespace {

using namespace launchertest;

INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// A key pressed and released (with Shift held when asked) on the window in front.
void Key(WORD vk, bool shift = false) {
    std::vector<INPUT> in;
    if (shift) in.push_back(KeyInput(VK_SHIFT, false));
    in.push_back(KeyInput(vk, false));
    in.push_back(KeyInput(vk, true));
    if (shift) in.push_back(KeyInput(VK_SHIFT, true));
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Letters typed; capitals with Shift.
void Type(const std::wstring& letters) {
    for (wchar_t c : letters) Key(static_cast<WORD>(std::towupper(c)), std::iswupper(c) != 0);
}

// The window that has the keyboard focus in the thread of `window`.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// Waits until `window` is in front, where typed keys go.
bool InFront(HWND window) { return WaitFor([&] { return ::GetForegroundWindow() == window; }); }

// Presses `vk` (Shift+`vk`) and waits until the focus is on `expected`.
::testing::AssertionResult FocusMoves(HWND top, WORD vk, bool shift, HWND expected) {
    Key(vk, shift);
    if (WaitFor([&] { return FocusOf(top) == expected; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the focus is on " << FocusOf(top) << ", not " << expected;
}

// Tab (Shift+Tab when `backwards`) through `stops` in turn, starting on the first.
void Walk(HWND top, const std::vector<HWND>& stops, bool backwards) {
    for (size_t i = 1; i <= stops.size(); ++i)
        EXPECT_TRUE(FocusMoves(top, VK_TAB, backwards, stops[i % stops.size()])) << (backwards ? "Shift+Tab " : "Tab ") << i;
}

// The colour the screen shows at client point `at` of `hwnd`.
COLORREF ScreenPixel(HWND hwnd, POINT at) {
    Settle(hwnd);
    ::ClientToScreen(hwnd, &at);
    rt::WindowDC screen(nullptr);
    return ::GetPixel(screen.get(), at.x, at.y);
}

// The window of the main window's control around client point `at`.
HWND ControlAt(HWND w, POINT at) { return ::ChildWindowFromPointEx(w, at, CWP_SKIPINVISIBLE); }

// The centres of the five tab buttons.
const POINT kTabs[] = {Centre(120, 1930, 3000, 790), Centre(120, 2720, 3000, 790), Centre(120, 3510, 3000, 795),
                       Centre(120, 4310, 3000, 795), Centre(120, 5100, 3000, 795)};

class LauncherKeyboard : public ::testing::Test {
protected:
    void SetUp() override { RemoveStatusSources(); }
    // The settings window, opened by a click on its button of the main window.
    static HWND OpenSettings(const RunningLauncher& launcher) {
        launcher.Click(Centre(6360, 575, 1305, 615));
        return launcher.Shown(Shipped(1337));
    }
    Installation install_;
};

TEST_F(LauncherKeyboard, TheArrowKeysOfAFocusedTabButtonMoveTheFocusToTheNextAndPreviousControl) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    ASSERT_TRUE(InFront(w));
    HWND tab[5];
    for (int i = 0; i < 5; ++i) ASSERT_NE(tab[i] = ControlAt(w, kTabs[i]), w) << "tab " << i + 1;
    EXPECT_TRUE(WaitFor([&] { return FocusOf(w) == tab[0]; })) << "the first tab button has the focus at start";
    EXPECT_TRUE(FocusMoves(w, VK_RIGHT, false, tab[1]));
    EXPECT_TRUE(FocusMoves(w, VK_DOWN, false, tab[2]));
    EXPECT_TRUE(FocusMoves(w, VK_LEFT, false, tab[1]));
    EXPECT_TRUE(FocusMoves(w, VK_UP, false, tab[0]));
    // Back from the first control to the last, the close button, and on again.
    EXPECT_TRUE(FocusMoves(w, VK_UP, false, ControlAt(w, Centre(9600, 0, 615, 255))));
    EXPECT_TRUE(FocusMoves(w, VK_TAB, false, tab[0]));
    EXPECT_EQ(TextOf(ChildAt(w, Px(4440, 480, 855, 375), L"Edit")), L"0") << "no tab was clicked";
}

TEST_F(LauncherKeyboard, SpaceAndEnterAfterACatalogueLinkPressStartNothingAndClickNothing) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    HWND tab1 = ControlAt(w, kTabs[0]);
    launcher.Click(kTabs[0]);
    std::vector<HWND> page;
    ASSERT_TRUE(WaitFor([&] { return (page = VisibleChildrenAt(w, 209, 80)).size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return FocusOf(w) == tab1; }));
    // The registry cleaner's row link: its press takes the focus from the tab button.
    launcher.Click(209 + 3500 / 15, 80 + 2200 / 15);
    ASSERT_TRUE(install_.WaitForToolStarts(1));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(w) == page[0]; })) << "the page holds the focus for its link";
    const COLORREF pressed = ScreenPixel(tab1, POINT{2, 2});
    Key(VK_SPACE);
    Key(VK_RETURN);
    // Keys are taken in order: once Tab has moved the focus on, Space and Enter were handled.
    EXPECT_TRUE(FocusMoves(w, VK_TAB, false, tab1)) << "from the link, Tab goes on past the pages to the first tab";
    EXPECT_EQ(ScreenPixel(tab1, POINT{2, 2}), pressed) << "the tab button was not clicked";
    EXPECT_EQ(TextOf(ChildAt(w, Px(4440, 480, 855, 375), L"Edit")), L"1");
    // The next start comes from a click: nothing started in between.
    launcher.Click(209 + 3000 / 15, 80 + 2715 / 15);
    ASSERT_TRUE(install_.WaitForToolStarts(2));
    const std::vector<std::wstring> starts = install_.ToolStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].substr(0, starts[0].find(L'|')), L"Cadrew.exe");
    EXPECT_EQ(starts[1].substr(0, starts[1].find(L'|')), L"Corvane 2009.exe");
}

TEST_F(LauncherKeyboard, TabAndShiftTabWalkTheSettingsAndSetPasswordWindowsInTableOrder) {
    RunningLauncher launcher(install_.folder());
    ASSERT_TRUE(launcher.window());
    HWND settings = OpenSettings(launcher);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(InFront(settings));
    const std::vector<HWND> settingsStops = {
        ChildAt(settings, Px(4200, 240, 1695, 495)), ChildAt(settings, Px(4200, 1080, 1695, 495)),
        ChildAt(settings, Px(240, 2280, 255, 255), L"Button"), ChildAt(settings, Px(4200, 2040, 1695, 495))};
    for (HWND h : settingsStops) ASSERT_TRUE(h);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(settings) == settingsStops[0]; })) << "opened with its first control focused";
    Walk(settings, settingsStops, false);
    Walk(settings, {settingsStops[0], settingsStops[3], settingsStops[2], settingsStops[1]}, true);

    // Enter on the password button opens the set-password window; typing goes at once into its
    // first box, and Tab takes the next letters to the second.
    Key(VK_RETURN);
    HWND setter = launcher.Shown(Shipped(1336));
    ASSERT_TRUE(setter);
    ASSERT_TRUE(InFront(setter));
    const std::vector<HWND> setterStops = {
        ChildAt(setter, Px(1800, 1200, 2535, 315), L"Edit"), ChildAt(setter, Px(1800, 1860, 2535, 315), L"Edit"),
        ChildAt(setter, Px(480, 2400, 1215, 375)), ChildAt(setter, Px(1800, 2400, 1215, 375)),
        ChildAt(setter, Px(3120, 2400, 1215, 375))};
    for (HWND h : setterStops) ASSERT_TRUE(h);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(setter) == setterStops[0]; })) << "opened with its first box focused";
    Type(L"abc");
    EXPECT_TRUE(FocusMoves(setter, VK_TAB, false, setterStops[1]));
    Type(L"abd");
    EXPECT_TRUE(FocusMoves(setter, VK_TAB, false, setterStops[2]));
    // Enter on Save: two different passwords, each in its box.
    Key(VK_RETURN);
    EXPECT_EQ(launcher.AnswerBox(), Shipped(1354));
    EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", L"(none)"), L"(none)");
    ASSERT_TRUE(InFront(setter));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(setter) == setterStops[2]; })) << "back on Save after the box";
    Walk(setter, {setterStops[2], setterStops[3], setterStops[4], setterStops[0], setterStops[1]}, false);
    Walk(setter, {setterStops[2], setterStops[1], setterStops[0], setterStops[4], setterStops[3]}, true);
    ::PostMessageW(setter, WM_CLOSE, 0, 0);
    // The settings window, active again, gives the focus back to its password button.
    EXPECT_TRUE(WaitFor([&] { return FocusOf(settings) == settingsStops[0]; }));
    ::PostMessageW(settings, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(settings); }));
}

TEST_F(LauncherKeyboard, TheLanguageDialogAndTheAboutBoxOpenWithTheirFirstControlFocused) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    HWND settings = OpenSettings(launcher);
    ASSERT_TRUE(settings);
    launcher.Click(settings, Centre(4200, 1080, 1695, 495));
    HWND language = launcher.Shown(L"Please Select Your language.");
    ASSERT_TRUE(language);
    HWND files = ChildAt(language, Px(120, 900, 3855, 1815), L"ListBox");
    ASSERT_TRUE(files);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(language) == files; })) << "the file list";
    ASSERT_TRUE(InFront(language));
    EXPECT_TRUE(FocusMoves(language, VK_TAB, false, ChildAt(language, Px(2640, 2850, 1335, 375), L"Button")));
    EXPECT_TRUE(FocusMoves(language, VK_TAB, false, files));
    ::PostMessageW(language, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(language); }));
    ::PostMessageW(settings, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(settings); }));

    HWND aboutButton = ControlAt(w, Centre(9000, 575, 1305, 615));
    launcher.Click(Centre(9000, 575, 1305, 615));
    HWND about = launcher.Shown(L"About");
    ASSERT_TRUE(about);
    HWND ok = ChildAt(about, Px(4800, 120, 615, 375));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(about) == ok; })) << "its OK button";
    ASSERT_TRUE(InFront(about));
    // Enter presses it; the main window, active again, gives the focus back to the about button.
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(about); }));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(w) == aboutButton; }));
}

const wchar_t kPasswordSection[] = L"Software\\VB and VBA Program Settings\\Quillmoor\\Marrowfen2007";

TEST_F(LauncherKeyboard, ThePasswordPromptTakesThePasswordFromTheKeyboardAlone) {
    ASSERT_TRUE(rt::SaveSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", L"Secret"));
    RunningLauncher launcher(install_.folder(), Shipped(1357));
    HWND prompt = launcher.first();
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(InFront(prompt));
    HWND box = ChildAt(prompt, Px(1800, 1140, 2535, 315), L"Edit"), ok = ChildAt(prompt, Px(1800, 1620, 1215, 375)),
         cancel = ChildAt(prompt, Px(3120, 1620, 1215, 375));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(prompt) == box; })) << "opened with its box focused";
    Walk(prompt, {box, ok, cancel}, false);
    Walk(prompt, {box, cancel, ok}, true);
    Type(L"Secret");
    EXPECT_TRUE(FocusMoves(prompt, VK_TAB, false, ok));
    Key(VK_RETURN);
    HWND w = launcher.window();
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(w) && ::IsWindowEnabled(w); }));
    EXPECT_TRUE(WaitFor([&] { return FocusOf(w) == ControlAt(w, kTabs[0]); })) << "the main window's first control";
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kPasswordSection);
}

}  // namespace
