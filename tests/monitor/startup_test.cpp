// The monitor's start-up order: shown with the launcher's argument, hidden otherwise, ended at once
// beside a running instance; windows that the hidden start put off screen come back when shown.
#include <gtest/gtest.h>
#include "common/start_argument.h"
#include "monitor/startup.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"
#include "monitor/window_placement.h"
#include "monitor_fixture.h"

namespace {

TEST(CommandTextTest, TheTextAfterTheProgramName) {
    struct Case {
        const wchar_t *line, *text;
    };
    // A quoted program name may hold blanks and ends at its closing quote; an unquoted one ends at
    // the first blank. Blanks and tabs before the text are dropped, but those after it stay, so
    // "/x " keeps its last blank.
    const Case cases[] = {
        {L"\"C:\\Program Files\\Tidewell 6\\Gaugeline.exe\" /FromTidewell", L"/FromTidewell"},
        {L"Gaugeline.exe   /FromTidewell", L"/FromTidewell"},
        {L"Gaugeline.exe", L""},
        {L"\"C:\\a b\\Gaugeline.exe\"", L""},
        {L"Gaugeline.exe /FromTidewell extra", L"/FromTidewell extra"},
        {L"\"C:\\a b\\Gaugeline.exe\"\t/x ", L"/x "},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(monitor::CommandText(c.line), c.text) << c.line;
}

bool Topmost(HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class StartupTest : public monitortest::MonitorFixture {
protected:
    // The instance check is passed in as a function, so a test chooses its answer without a second
    // process.
    void Start(const std::wstring& command, bool previousInstance = false) {
        monitor::StartMonitor(*app, command, [previousInstance] { return previousInstance; });
    }
};

TEST_F(StartupTest, TheLaunchersArgumentShowsTheMemoryWindowTopmost) {
    Start(common::kMonitorStartArgument);
    EXPECT_EQ(end.calls, 0);
    EXPECT_TRUE(Main().IsVisible());
    EXPECT_TRUE(Topmost(Main().Hwnd()));
    EXPECT_TRUE(monitor::OnSomeMonitor(Main()));
    EXPECT_TRUE(app->Temperature().IsLoaded());
    EXPECT_FALSE(app->Temperature().IsVisible());
    // Already topmost while hidden, so it needs no further step when its page is first shown.
    EXPECT_TRUE(Topmost(app->Temperature().Hwnd()));
    EXPECT_TRUE(app->Tray().IsLoaded());
    EXPECT_FALSE(app->Tray().IsVisible());
}

TEST_F(StartupTest, AnyOtherCommandStartsHiddenAndShowingBringsTheWindowsBack) {
    // One command differs from the launcher's only in case and one only by an added word: the
    // whole text has to match exactly.
    for (const wchar_t* command : {L"", L"/fromtidewell", L"/FromTidewell x"}) {
        // The old monitor goes first; assigning directly would build the new one while the old one
        // still lived.
        app.reset();
        app = std::make_unique<monitor::Monitor>();
        Start(command);
        EXPECT_TRUE(Main().IsLoaded()) << command;
        EXPECT_FALSE(Main().IsVisible()) << command;
        EXPECT_FALSE(app->Temperature().IsVisible()) << command;
        EXPECT_TRUE(app->Tray().IsLoaded()) << command;
        EXPECT_EQ(Main().Bounds().left, -60000) << command;
        EXPECT_EQ(app->Temperature().Bounds().left, -60000) << command;
    }
    // Works on the monitor left by the last pass, whose windows still lie at -60000. Showing the
    // memory window moves it to kHome, since visibility alone would leave it out of reach.
    Main().ShowNormal();
    EXPECT_TRUE(Main().IsVisible());
    EXPECT_TRUE(monitor::OnSomeMonitor(Main()));
    EXPECT_EQ(Main().Bounds().left, monitor::MainForm::kHome.x);
    EXPECT_EQ(Main().Bounds().top, monitor::MainForm::kHome.y);
    app->Temperature().ShowNormal();
    EXPECT_TRUE(monitor::OnSomeMonitor(app->Temperature()));
    EXPECT_EQ(end.calls, 0);
}

TEST_F(StartupTest, ASecondInstanceEndsBeforeLoadingTheOtherWindows) {
    Start(common::kMonitorStartArgument, true);
    // The end is only counted here, so StartMonitor itself must stop after asking for it;
    // otherwise the other two windows would load.
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(app->Temperature().IsLoaded());
    EXPECT_FALSE(app->Tray().IsLoaded());
}

}  // namespace
