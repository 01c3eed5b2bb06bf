// Running a command line: a real program starts and is not waited for; one that cannot be found
// reports false; an empty line starts nothing; a recording seam keeps the line and window state.
#include <gtest/gtest.h>
#include "harness/harness.h"
#include "runtime/core/command_line.h"

namespace {

TEST(RunCommandLine, StartsAProgramWithoutWaitingAndRefusesWhatCannotStart) {
    harness::ScratchFolder folder(L"command_line");
    const std::wstring marker = folder / L"ran.txt";
    ASSERT_TRUE(rt::RunCommandLine(L"cmd.exe /c echo x > \"" + marker + L"\"", SW_HIDE));
    EXPECT_FALSE(rt::RunCommandLine(L"no-such-program-here.exe /x", SW_SHOWMAXIMIZED));
    EXPECT_FALSE(rt::RunCommandLine(L"", SW_SHOWNORMAL));
    // The started program runs on its own; wait for its mark so the folder can be removed.
    for (int i = 0; i < 500 && ::GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) ::Sleep(10);
    EXPECT_NE(::GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(RunCommandLine, ARecordingSeamKeepsTheLineAndTheWindowState) {
    rt::RecordingCommandRunner runner;
    rt::ScopedCommandRunner scope(runner);
    EXPECT_TRUE(rt::RunCommandLine(L"rundll32.exe x,y z", SW_SHOWMAXIMIZED));
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0].commandLine, L"rundll32.exe x,y z");
    EXPECT_EQ(runner.commands[0].show, SW_SHOWMAXIMIZED);
}

}  // namespace
