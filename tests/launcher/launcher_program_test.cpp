// The launcher as a user meets it: started from an installation folder, found by its title,
// clicked, and ended. These runs share the instance mutex, the registry and the pointer.
#include <gtest/gtest.h>
#include "launcher/product.h"
#include "launcher_program.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/text.h"
#include <algorithm>

namespace {

using namespace launchertest;

const wchar_t kRegistryScanKey[] = L"Software\\Quillmoor\\Corvane 2009\\Scan Statics";

class LauncherProgram : public ::testing::Test {
protected:
    void SetUp() override { RemoveStatusSources(); }
    Installation install_;
};

TEST_F(LauncherProgram, ShowsOnePopupWindowOfItsSizeTitleAndOpacity) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    EXPECT_EQ(TextOf(w), L"Quillmoor Tidewell 6");
    const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    RECT client;
    ::GetClientRect(w, &client);
    EXPECT_EQ(client.right, 700);
    EXPECT_EQ(client.bottom, 543);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(w, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 243);
    EXPECT_TRUE(flags & LWA_ALPHA);
}

TEST_F(LauncherProgram, ASecondInstanceEndsWithoutABoxAndTheFirstStays) {
    RunningLauncher first(install_.folder());
    ASSERT_TRUE(first.window());
    RunningLauncher second(install_.folder());
    EXPECT_TRUE(second.WaitForExit(kProgramWaitMs)) << "a box or anything else kept the second instance alive";
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_FALSE(first.WaitForExit(0));
    EXPECT_TRUE(::IsWindowVisible(first.window()));
    EXPECT_EQ(first.TopLevel(kTitle), first.window());
}

TEST_F(LauncherProgram, EachTabShowsExactlyOnePageAndSetsThePageNumberAndTheHotSpot) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    HWND pageNumber = ChildAt(w, Px(4440, 480, 855, 375), L"Edit");
    ASSERT_TRUE(pageNumber);
    EXPECT_TRUE(VisibleChildrenAt(w, 209, 80).empty()) << "the start page shows until the first tab click";
    struct Case {
        int tab;
        int top, height;  // the tab button, twips
        const wchar_t* pageNumber;
        bool hotSpot;
    };
    const Case cases[] = {
        {1, 1930, 790, L"1", false}, {2, 2720, 790, L"2", true}, {3, 3510, 795, L"3", true},
        {4, 4310, 795, L"4", false}, {5, 5100, 795, L"1", false}, {4, 4310, 795, L"4", false},
        {3, 3510, 795, L"3", true}, {2, 2720, 790, L"2", true}, {1, 1930, 790, L"1", false},
    };
    std::vector<HWND> pagesSeen;
    HWND previous = nullptr;
    size_t starts = 0;
    for (const Case& c : cases) {
        launcher.Click(Centre(120, c.top, 3000, c.height));
        // The click is handled after it is sent: wait for the page number and a new page.
        std::vector<HWND> shown;
        const bool switched = WaitFor([&] {
            shown = VisibleChildrenAt(w, 209, 80);
            return TextOf(pageNumber) == c.pageNumber && !shown.empty() && shown[0] != previous;
        });
        ASSERT_TRUE(switched) << "tab " << c.tab;
        ASSERT_EQ(shown.size(), 1u) << "tab " << c.tab;
        if (c.hotSpot) {
            // The hot spot shows: a click on its strip starts the page's tool.
            launcher.Click(436, 530);
            ASSERT_TRUE(install_.WaitForToolStarts(++starts)) << "tab " << c.tab;
            const std::wstring line = install_.ToolStarts().back();
            EXPECT_EQ(line.substr(0, line.find(L'|')), c.tab == 2 ? L"Brackwater.exe" : L"Nimbrel.exe");
        }
        pagesSeen.push_back(shown[0]);
        previous = shown[0];
    }
    // Tabs 1 to 5 showed five different pages; going back showed the same ones again.
    std::vector<HWND> distinct(pagesSeen.begin(), pagesSeen.begin() + 5);
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 5);
    EXPECT_EQ(pagesSeen[5], pagesSeen[3]);
    EXPECT_EQ(pagesSeen[8], pagesSeen[0]);
}

TEST_F(LauncherProgram, ACatalogueRowStartsItsToolWithItsArgument) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    launcher.Click(Centre(120, 1930, 3000, 790));
    ASSERT_TRUE(WaitFor([&] { return VisibleChildrenAt(w, 209, 80).size() == 1; }));
    // The registry cleaner's row: the row link lies on top, so a click on the description text
    // starts the row link's tool; only the strip of the description below the row link starts
    // the other one. Both pass the cleaner's argument with "/NoSplash" right behind it.
    launcher.Click(209 + 3500 / 15, 80 + 2200 / 15);
    ASSERT_TRUE(install_.WaitForToolStarts(1));
    launcher.Click(209 + 3000 / 15, 80 + 2715 / 15);
    ASSERT_TRUE(install_.WaitForToolStarts(2));
    // The hot spot of page 2 starts the start-up manager.
    HWND pageNumber = ChildAt(w, Px(4440, 480, 855, 375), L"Edit");
    launcher.Click(Centre(120, 2720, 3000, 790));
    ASSERT_TRUE(WaitFor([&] { return TextOf(pageNumber) == L"2"; }));
    launcher.Click(436, 530);
    ASSERT_TRUE(install_.WaitForToolStarts(3));
    const std::vector<std::wstring> starts = install_.ToolStarts();
    ASSERT_EQ(starts.size(), 3u);
    const std::wstring expected[][2] = {
        {L"Cadrew.exe", L"Cadrew.exe\" /Tidewell6/NoSplash"},
        {L"Corvane 2009.exe", L"Corvane 2009.exe\" /Tidewell6/NoSplash"},
        {L"Brackwater.exe", L"Brackwater.exe\" /Tidewell6"},
    };
    for (size_t i = 0; i < 3; ++i) {
        const std::wstring& line = starts[i];
        EXPECT_EQ(line.substr(0, line.find(L'|')), expected[i][0]);
        const std::wstring path = L"\"" + install_.folder() + L"\\" + expected[i][1];
        EXPECT_NE(line.find(path), std::wstring::npos) << rt::ToUtf8(line);
        EXPECT_EQ(line.size() - line.rfind(expected[i][1]), expected[i][1].size()) << "nothing after the argument";
    }
}

TEST_F(LauncherProgram, MissingSourcesShowThePlaceholderAndADayOldScanIsUpToDate) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    FILETIME ft;
    ::SystemTimeToFileTime(&now, &ft);
    ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
    t.QuadPart -= 24ull * 3600 * 10000000;
    ft = FILETIME{t.LowPart, t.HighPart};
    SYSTEMTIME yesterday;
    ::FileTimeToSystemTime(&ft, &yesterday);
    wchar_t date[64] = L"";
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &yesterday, nullptr, date, 64);
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryScanKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    ::RegSetValueExW(key, L"Last Scan Operation", 0, REG_SZ, reinterpret_cast<const BYTE*>(date),
                     static_cast<DWORD>((::lstrlenW(date) + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);

    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    // Read as an accessibility tool reads them, whether or not a label has a window of its own.
    EXPECT_EQ(TextAt(w, Px(6795, 2400, 2175, 255)), date);
    EXPECT_EQ(TextAt(w, Px(4440, 2640, 4335, 855)), Shipped(1378)) << "row 1 up to date";
    const RECT values[] = {Px(6800, 3600, 2175, 255), Px(6795, 4800, 2295, 255), Px(6795, 5880, 2175, 255)};
    for (const RECT& r : values) EXPECT_EQ(TextAt(w, r), Shipped(1374));
    const RECT descriptions[] = {Px(4440, 3840, 4215, 855), Px(4440, 5040, 4215, 735), Px(4440, 6360, 4215, 735)};
    const int overdue[] = {1375, 1381, 1379};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextAt(w, descriptions[i]), Shipped(overdue[i]));
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRegistryScanKey, L"Last Scan Operation");
}

TEST_F(LauncherProgram, OnlyTheLeftButtonOnTheWindowsOwnSurfaceDragsIt) {
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    RECT before, after;
    ::GetWindowRect(w, &before);
    launcher.Drag(POINT{100, 480}, 40, 30, MOUSEEVENTF_RIGHTDOWN);
    launcher.Drag(Centre(4440, 2400, 2340, 255), 40, 30, MOUSEEVENTF_LEFTDOWN);  // a label of the start page
    ::GetWindowRect(w, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    // The window follows the pointer from the first move reported with the button held: in four
    // steps of (10, 8) it moves by three steps, fewer where the system merged the first moves into
    // one before the window's move loop took over, and four where a move at the press point itself,
    // reported only after the press, started the loop; never further than the pointer went.
    launcher.Drag(POINT{100, 480}, 40, 32, MOUSEEVENTF_LEFTDOWN);
    auto steps = [&] {
        ::GetWindowRect(w, &after);
        const int dx = after.left - before.left, dy = after.top - before.top;
        return dx % 10 == 0 && dx * 8 == dy * 10 ? dx / 10 : -1;
    };
    EXPECT_TRUE(WaitFor([&] { return steps() >= 1; }));
    Settle(w);
    const int moved = steps();
    EXPECT_GE(moved, 1) << "moved by " << after.left - before.left << ", " << after.top - before.top;
    EXPECT_LE(moved, 4);
}

TEST_F(LauncherProgram, TheCloseButtonEndsTheProgramAtOnce) {
    RunningLauncher launcher(install_.folder());
    ASSERT_TRUE(launcher.window());
    launcher.Click(Centre(9600, 0, 615, 255));
    EXPECT_TRUE(launcher.WaitForExit(kProgramWaitMs));
}

// The top buttons of the real main window, and the settings window's language button. The help
// page opens through "rundll32.exe": a stub of that name in the installation folder, where the
// system looks first, logs that start instead. A modal window gives the main window back as it goes.
TEST_F(LauncherProgram, TheTopButtonsStartTheUpdaterAndTheHelpAndOpenTheirWindows) {
    ASSERT_TRUE(::CopyFileW(harness::StubToolPath().c_str(), (install_.folder() + L"\\rundll32.exe").c_str(), FALSE));
    RunningLauncher launcher(install_.folder());
    HWND w = launcher.window();
    ASSERT_TRUE(w);
    launcher.Click(Centre(5040, 575, 1305, 615));
    ASSERT_TRUE(install_.WaitForToolStarts(1));
    launcher.Click(Centre(7680, 575, 1305, 615));
    ASSERT_TRUE(install_.WaitForToolStarts(2));
    const std::vector<std::wstring> starts = install_.ToolStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].substr(0, starts[0].find(L'|')), L"Gorsley.exe");
    EXPECT_EQ(starts[1],
              std::wstring(L"rundll32.exe|rundll32.exe url.dll,FileProtocolHandler ") + launcher::kProductWebPage);
    EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Tdwell", L"updatever"), L"603");
    rt::DeleteSetting(L"Quillmoor", L"Tdwell");

    auto gone = [](HWND modal) { return WaitFor([&] { return !::IsWindowVisible(modal); }); };

    // About, and its OK button.
    launcher.Click(Centre(9000, 575, 1305, 615));
    HWND about = launcher.Shown(L"About");
    ASSERT_TRUE(about);
    EXPECT_FALSE(::IsWindowEnabled(w)) << "the about box is modal";
    launcher.Click(about, Centre(4800, 120, 615, 375));
    ASSERT_TRUE(gone(about));
    EXPECT_TRUE(::IsWindowEnabled(w)) << "enabled when the about box is gone";

    // Settings, its language button, and both windows closed by their close boxes.
    launcher.Click(Centre(6360, 575, 1305, 615));
    HWND settings = launcher.Shown(Shipped(1337));
    ASSERT_TRUE(settings);
    EXPECT_FALSE(::IsWindowEnabled(w));
    launcher.Click(settings, Centre(4200, 1080, 1695, 495));
    HWND language = launcher.Shown(L"Please Select Your language.");
    ASSERT_TRUE(language);
    EXPECT_FALSE(::IsWindowEnabled(settings));
    ::PostMessageW(language, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(gone(language));
    EXPECT_TRUE(::IsWindowEnabled(settings)) << "enabled when the language dialog is gone";
    EXPECT_FALSE(::IsWindowEnabled(w));
    ::PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(gone(settings));
    EXPECT_TRUE(::IsWindowEnabled(w)) << "enabled when the settings window is gone";
    EXPECT_EQ(install_.ToolStarts().size(), 2u);
}

const wchar_t kPasswordSection[] = L"Software\\VB and VBA Program Settings\\Quillmoor\\Marrowfen2007";

// The password lock as a user meets it at start-up.
class LockedLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveStatusSources();
        ASSERT_TRUE(rt::SaveSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", L"Secret"));
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kPasswordSection); }

    // The prompt shows while the main window is there, hidden and disabled: the main window, or
    // nullptr (and a failure) when the prompt does not show.
    HWND Locked(RunningLauncher& launcher) {
        EXPECT_TRUE(launcher.first()) << "the prompt shows";
        if (!launcher.first()) return nullptr;
        HWND main = launcher.window();
        EXPECT_TRUE(main);
        EXPECT_FALSE(::IsWindowVisible(main));
        EXPECT_FALSE(::IsWindowEnabled(main));
        return main;
    }
    // Types into the prompt's entry box and presses its OK button.
    void Answer(RunningLauncher& launcher, const wchar_t* entry) {
        HWND prompt = launcher.first();
        ::SendMessageW(ChildAt(prompt, Px(1800, 1140, 2535, 315), L"Edit"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(entry));
        launcher.Click(prompt, Centre(1800, 1620, 1215, 375));
    }
    Installation install_;
};

TEST_F(LockedLauncher, OnlyTheRightPasswordShowsTheMainWindow) {
    RunningLauncher launcher(install_.folder(), Shipped(1357));
    HWND main = Locked(launcher);
    ASSERT_TRUE(main);
    Answer(launcher, L"");
    EXPECT_EQ(launcher.AnswerBox(), Shipped(1358));
    Answer(launcher, L"secret");
    EXPECT_EQ(launcher.AnswerBox(), Shipped(1359));
    EXPECT_FALSE(::IsWindowVisible(main));
    Answer(launcher, L"Secret");
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(main) && ::IsWindowEnabled(main); }));
    EXPECT_FALSE(::IsWindowVisible(launcher.first()));
}

TEST_F(LockedLauncher, AStoredValueThatIsNotTextKeepsTheLock) {
    HKEY raw = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kPasswordSection, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    rt::UniqueKey section(raw);
    const DWORD number = 4711;
    ASSERT_EQ(::RegSetValueExW(section.get(), L"KlmatAlSar", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                               sizeof number), ERROR_SUCCESS);
    RunningLauncher launcher(install_.folder(), Shipped(1357));
    HWND main = Locked(launcher);
    ASSERT_TRUE(main);
    Answer(launcher, L"4711");
    EXPECT_EQ(launcher.AnswerBox(), Shipped(1359));
    EXPECT_FALSE(::IsWindowVisible(main));
}

TEST_F(LockedLauncher, CancelOrTheCloseBoxEndsTheProgramAtOnceEvenUnderAMessageBox) {
    {
        RunningLauncher launcher(install_.folder(), Shipped(1357));
        ASSERT_TRUE(launcher.first());
        launcher.Click(launcher.first(), Centre(3120, 1620, 1215, 375));
        EXPECT_TRUE(launcher.WaitForExit(kProgramWaitMs));
        EXPECT_FALSE(::IsWindowVisible(launcher.window()));
    }
    {
        RunningLauncher launcher(install_.folder(), Shipped(1357));
        ASSERT_TRUE(launcher.first());
        ::PostMessageW(launcher.first(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(launcher.WaitForExit(kProgramWaitMs));
    }
    // Closed while its message box is up: the end comes from inside the box's own loop.
    RunningLauncher launcher(install_.folder(), Shipped(1357));
    ASSERT_TRUE(launcher.first());
    Answer(launcher, L"wrong");
    ASSERT_TRUE(launcher.WaitForMessageBox());
    ::PostMessageW(launcher.first(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(launcher.WaitForExit(kProgramWaitMs));
}

TEST_F(LockedLauncher, AfterRemovingThePasswordTheNextStartAsksNothing) {
    {
        RunningLauncher launcher(install_.folder(), Shipped(1357));
        ASSERT_TRUE(launcher.first());
        Answer(launcher, L"Secret");
        HWND main = launcher.window();
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(main) != FALSE; }));
        // Settings, then its password button, then Remove in the set-password window.
        launcher.Click(main, Centre(6360, 575, 1305, 615));
        ASSERT_TRUE(WaitFor([&] { return launcher.TopLevel(Shipped(1337)) != nullptr; }));
        HWND settings = launcher.TopLevel(Shipped(1337));
        launcher.Click(settings, Centre(4200, 240, 1695, 495));
        ASSERT_TRUE(WaitFor([&] { return launcher.TopLevel(Shipped(1336)) != nullptr; }));
        HWND setter = launcher.TopLevel(Shipped(1336));
        launcher.Click(setter, Centre(1800, 2400, 1215, 375));
        EXPECT_EQ(launcher.AnswerBox(), Shipped(1355));
    }
    EXPECT_EQ(rt::GetSetting(L"Quillmoor", L"Marrowfen2007", L"KlmatAlSar", L"(none)"), L"");
    RunningLauncher launcher(install_.folder());
    ASSERT_TRUE(launcher.first());
    EXPECT_TRUE(::IsWindowEnabled(launcher.window()));
    EXPECT_FALSE(launcher.TopLevel(Shipped(1357))) << "the prompt never loads";
}

}  // namespace
