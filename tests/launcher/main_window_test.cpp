// The main window in-process: tab clicks switch pages, set the page number and the hot spot, and
// play the click sound before the page changes; the hot spot starts the page's tool.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include "common/language.h"
#include "controls/shell_open.h"
#include "harness/harness.h"
#include "sound_folder.h"
#include "launcher/main_window.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tray_menu_form.h"
#include "imaging/image32.h"
#include "runtime/core/sound.h"
#include "runtime/core/text.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"

namespace {

using launcher::LauncherForm;

// Records each click sound together with the page visible while it plays.
class WatchingSounds : public rt::RecordingSounds {
public:
    // Keeps a reference to the form, so the form must outlive this recorder.
    explicit WatchingSounds(LauncherForm& form) : form_(form) {}
    // Looks at the pages before it hands the sound to the base class, and adds one entry per call,
    // empty when no page is visible. Two pages visible at once would give their names joined,
    // which matches no single page name.
    bool PlayWave(const std::wstring& name, DWORD flags) override {
        std::wstring shown;
        for (const auto& tab : LauncherForm::kTabs)
            if (form_.FindControl(tab.page)->Visible()) shown += tab.page;
        pagesWhilePlaying.push_back(shown);
        return RecordingSounds::PlayWave(name, flags);
    }
    std::vector<std::wstring> pagesWhilePlaying;

private:
    LauncherForm& form_;
};

// Runs the main window inside the test process, with program ends going to a recorder so that a
// close button cannot end the test run.
class MainWindowTest : public ::testing::Test {
protected:
    // The pump lets the work the form leaves for its first message turn finish, the loading of the
    // tray menu form included, so each test starts from a settled window.
    void SetUp() override {
        form_.Show();
        formtest::PumpMessages();
    }

    // A click on the tab button as the user makes it.
    void ClickTab(int tab) {
        // Tabs count from 1 and kTabs from 0, so tab 3 is kTabs[2]. The number is not checked:
        // pass 1 to 5 only.
        HWND h = form_.FindControl(LauncherForm::kTabs[tab - 1].button)->Hwnd();
        formtest::Click(h, 20, 10);
        formtest::PumpMessages();
    }
    // Names come in kTabs order. Comparing the result with a list of one name therefore proves
    // that this page shows and that the other tabs' pages are hidden.
    std::vector<std::wstring> VisiblePages() {
        std::vector<std::wstring> shown;
        for (const auto& tab : LauncherForm::kTabs)
            if (form_.FindControl(tab.page)->Visible()) shown.push_back(tab.page);
        return shown;
    }
    bool Pressed(int tab) { return form_.FindControl(LauncherForm::kTabs[tab - 1].button)->GetProperty(L"Value")->AsBool(); }
    std::wstring PageNumber() { return form_.Find<rt::TextBox>(L"Text1")->Text(); }

    // Members are built from top to bottom and destroyed in reverse: the end recorder is in place
    // before the form exists and stays until the form is gone.
    launchertest::SoundFolder sounds_folder_{L"main_window"};
    rt::RecordingProgramEnd end_;
    rt::ScopedProgramEnd endScope_{end_};
    LauncherForm form_;
    launcher::SysTrayForm tray_;
};

TEST_F(MainWindowTest, EachTabShowsItsPageAloneAtItsPlaceAndPressesOnlyItself) {
    WatchingSounds sounds(form_);
    rt::ScopedSounds scope(sounds);
    EXPECT_TRUE(VisiblePages().empty());
    struct Step {
        int tab;
        const wchar_t* page;
        const wchar_t* number;
        bool hotSpot;
    };
    // Up through the tabs and back down, so pages are also reached from a higher tab. Tab 5 gives
    // the number "1" just as tab 1 does; only the page name tells the two apart.
    const Step steps[] = {
        {1, L"cleanb", L"1", false}, {2, L"spdd", L"2", true}, {3, L"Twk", L"3", true}, {4, L"Picture1", L"4", false},
        {5, L"Picture2", L"1", false}, {4, L"Picture1", L"4", false}, {3, L"Twk", L"3", true}, {2, L"spdd", L"2", true},
        {1, L"cleanb", L"1", false},
    };
    // Empty for the first step, which matches the recorder's entry when no page is visible yet.
    std::wstring previous;
    for (const Step& s : steps) {
        ClickTab(s.tab);
        ASSERT_EQ(VisiblePages(), std::vector<std::wstring>{s.page}) << "tab " << s.tab;
        const rt::TwipsRect at = form_.FindControl(s.page)->Bounds();
        EXPECT_EQ(at.left, 3140);
        EXPECT_EQ(at.top, 1200);
        EXPECT_EQ(PageNumber(), s.number);
        EXPECT_EQ(form_.FindControl(L"Image6")->Visible(), s.hotSpot) << "tab " << s.tab;
        for (int t = 1; t <= 5; ++t) EXPECT_EQ(Pressed(t), t == s.tab) << "after tab " << s.tab << ", tab " << t;
        // One click sound per click, while the previous page still showed.
        ASSERT_FALSE(sounds.waves.empty());
        EXPECT_EQ(sounds.waves.back().name, sounds_folder_.Click());
        EXPECT_EQ(sounds.waves.back().flags, static_cast<DWORD>(SND_NOWAIT));
        EXPECT_EQ(sounds.pagesWhilePlaying.back(), previous);
        previous = s.page;
    }
    // Nine steps, nine sounds: a click that played twice would pass the checks on the last sound
    // but fail here.
    EXPECT_EQ(sounds.waves.size(), std::size(steps));
}

// The second click changes only the button: tab 1 comes up while its page stays, tab 3 stays down.
// Both clicks still sound, hence four waves.
TEST_F(MainWindowTest, ASecondClickReleasesATabExceptTheTweakingOne) {
    rt::RecordingSounds sounds;
    rt::ScopedSounds scope(sounds);
    ClickTab(1);
    ClickTab(1);
    EXPECT_FALSE(Pressed(1));
    EXPECT_EQ(VisiblePages(), std::vector<std::wstring>{L"cleanb"});
    ClickTab(3);
    ClickTab(3);
    EXPECT_TRUE(Pressed(3));
    EXPECT_EQ(VisiblePages(), std::vector<std::wstring>{L"Twk"});
    EXPECT_EQ(sounds.waves.size(), 4u);
}

TEST_F(MainWindowTest, TheHotSpotStartsThePagesToolWithTheLaunchSound) {
    rt::RecordingSounds sounds;
    rt::ScopedSounds soundScope(sounds);
    controls::RecordingShellOpener shell;
    controls::ScopedShellOpener shellScope(shell);
    // One control serves both pages; the tool it starts depends on the tab clicked before.
    const rt::Control& hotSpot = *form_.FindControl(L"Image6");
    ClickTab(2);
    formtest::Click(hotSpot, 100, 10);
    ClickTab(3);
    formtest::Click(hotSpot, 100, 10);
    ASSERT_EQ(shell.opened().size(), 2u);
    EXPECT_EQ(shell.opened()[0].file, launcher::InstallFolder() + L"\\Brackwater.exe");
    EXPECT_EQ(shell.opened()[1].file, launcher::InstallFolder() + L"\\Nimbrel.exe");
    for (const auto& start : shell.opened()) {
        EXPECT_EQ(start.parameters, L"/Tidewell6");
        EXPECT_EQ(start.show, SW_SHOWNORMAL);
        EXPECT_TRUE(start.verb.empty());
    }
    // Click sound, launch sound, click sound, launch sound.
    ASSERT_EQ(sounds.waves.size(), 4u);
    EXPECT_EQ(sounds.waves[1].name, sounds_folder_.Launch());
    EXPECT_EQ(sounds.waves[3].name, sounds_folder_.Launch());
}

// Does without the fixture, whose SetUp already pumps messages: the tray form would be loaded
// before the first check could see it unloaded.
TEST(MainWindowStart, TheTrayMenuFormLoadsCaptionedOnceTheShownWindowsMessagesRun) {
    rt::RecordingProgramEnd end;
    rt::ScopedProgramEnd endScope(end);
    LauncherForm form;
    launcher::SysTrayForm tray;
    form.Show();
    // The window's first paint does not need it: it comes at the window's next turn.
    EXPECT_FALSE(tray.IsLoaded());
    formtest::PumpMessages();
    ASSERT_TRUE(tray.IsLoaded());
    EXPECT_FALSE(tray.IsVisible());
    EXPECT_EQ(tray.FindControl(L"OpenMarrowfeMC")->GetProperty(L"Caption")->AsString(), common::LangText(611));
}

TEST_F(MainWindowTest, TheMinimiseAndCloseButtonsAndUnloadingEndAsTheyShould) {
    HWND minimise = form_.FindControl(L"StyleButton6")->Hwnd();
    formtest::Click(minimise, 5, 5);
    formtest::PumpMessages();
    EXPECT_EQ(form_.WindowState(), 1);
    EXPECT_EQ(end_.calls, 0);
    formtest::Click(form_.FindControl(L"StyleButton7")->Hwnd(), 5, 5);
    // The recorder only counts and returns, so the form is still there to be unloaded below, which
    // adds the second call.
    EXPECT_EQ(end_.calls, 1);
    form_.Unload();
    EXPECT_EQ(end_.calls, 2) << "unloading by any means ends the program";
}

TEST_F(MainWindowTest, TheIconFilesItGivesItsButtonsAreInTheInstallationFolder) {
    // The window names the files below its own folder; the build's installation folder must hold
    // each of them as a picture the buttons can draw.
    const std::wstring folder = launcher::InstallFolder() + L"\\";
    int given = 0;
    for (rt::Control* c : form_.Controls()) {
        // Controls without this property, or with an empty one, have no icon file to check.
        const auto source = c->GetProperty(L"IconSource");
        if (!source || source->AsString().empty()) continue;
        ++given;
        const std::wstring path = source->AsString();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the substr below relies on it.
        ASSERT_EQ(path.rfind(folder, 0), 0u) << rt::ToUtf8(path);
        // Swaps the leading folder and keeps the rest: with a folder of 10 characters, closing
        // backslash included, everything from index 10 on is looked up below the suite folder.
        const std::wstring installed = harness::SuiteFolder() + L"\\" + path.substr(folder.size());
        cImage32 icon;
        EXPECT_TRUE(icon.LoadPicture_File(installed)) << rt::ToUtf8(installed);
        EXPECT_GT(icon.Width(), 0) << rt::ToUtf8(installed);
    }
    // Without this count the test would also pass if no button had been given an icon.
    EXPECT_EQ(given, 8);
}

}  // namespace
