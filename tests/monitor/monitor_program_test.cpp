// The monitor as a user meets it under Wine: Gaugeline.exe started from an installation folder,
// its windows and message box found by title, the box answered, and the program's end awaited.
// Wine's performance counters know no per-processor path, so every real start ends in the tray
// form's "CPU usage query failed!" box, and answering it ends the program: the memory window, its
// live figures and the box are what a user sees. These runs share the instance mutex, the
// machine-wide language choice and the per-user settings; the program takes the foreground for its
// box and shows a topmost window, so it runs on a display of its own; the drags move the real pointer.
#include <gtest/gtest.h>
#include <cmath>
#include <cwctype>
#include "common/start_argument.h"
#include "harness/accessible_texts.h"
#include "harness/harness.h"
#include "harness/program_run.h"
#include "harness/program_windows.h"
#include "runtime/core/text.h"

namespace {

using harness::kProgramWaitMs;
using harness::TextOf;
using harness::WaitFor;

const wchar_t kTitle[] = L"Gaugeline";
const wchar_t kFormClass[] = L"RtForm";
const wchar_t kCounterFailure[] = L"CPU usage query failed!";

// A folder whose name holds a blank, with the program and its language file.
class Installation {
public:
    Installation() : folder_(L"Gaugeline install") {
        EXPECT_EQ(harness::CopySuiteFiles(folder_.path(), {L"Gaugeline.exe", L"Lang\\English.lng"}), L"");
    }
    const std::wstring& folder() const { return folder_.path(); }

private:
    harness::ScratchFolder folder_;
};

// Gaugeline.exe started with `argument` after its quoted path; ended with the object if it still runs.
class RunningMonitor {
public:
    RunningMonitor(const Installation& install, const std::wstring& argument)
        : program_(L"\"" + install.folder() + L"\\Gaugeline.exe\"" + (argument.empty() ? L"" : L" " + argument),
                   install.folder()) {
        EXPECT_TRUE(program_.started()) << "error " << program_.startError();
    }
    DWORD pid() const { return program_.id(); }
    HWND MemoryWindow() const { return harness::TopLevelOf(pid(), kTitle, kFormClass); }
    HWND WaitForMessageBox() const { return harness::WaitForMessageBoxOf(pid()); }
    bool WaitForExit(DWORD ms) { return program_.WaitFor(ms); }
    DWORD ExitCode() const { return program_.exitCode(); }

private:
    harness::RunningProgram program_;
};

// The machine's physical memory in MB (millions of bytes, halves to even), as the window shows it.
std::wstring TotalMB() {
    MEMORYSTATUSEX status{sizeof status};
    EXPECT_TRUE(::GlobalMemoryStatusEx(&status));
    return std::to_wstring(static_cast<long long>(std::nearbyint(status.ullTotalPhys / 1e6)));
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether a refresh showed `totalMB` in the memory window: the total's label ("<MB> Ram") and the
// free-memory text, which ends with "<MB> MB". The figures lie a few levels down (tab page, frame):
// every text a reader meets there is looked at.
bool ShowsTotal(HWND memory, const std::wstring& totalMB) {
    bool totalLabel = false, freeText = false;
    for (const harness::ReadableText& t : harness::ReadableTexts(memory)) {
        if (!t.shown) continue;
        if (t.text == totalMB + L" Ram") totalLabel = true;
        if (t.text.size() > totalMB.size() + 3 && EndsWith(t.text, L" " + totalMB + L" MB")) freeText = true;
    }
    return totalLabel && freeText;
}

// The box the tray form shows when its counters fail, checked and answered; the program then ends.
void AnswerCounterFailureAndExpectTheEnd(RunningMonitor& monitor) {
    HWND box = monitor.WaitForMessageBox();
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(harness::MessageBoxText(box), kCounterFailure);
    EXPECT_EQ(TextOf(box), kTitle);
    harness::PressOk(box);
    ASSERT_TRUE(monitor.WaitForExit(kProgramWaitMs)) << "the program outlived its failed tray start";
    EXPECT_EQ(monitor.ExitCode(), 0u);
}

// The counter box and the memory window of a monitor started with the launcher's argument, once
// both are there; false when either never comes.
bool BoxAndMemoryWindow(const RunningMonitor& monitor, HWND& box, HWND& memory) {
    box = monitor.WaitForMessageBox();
    memory = box ? monitor.MemoryWindow() : nullptr;
    return box && memory;
}

bool LiesOnAMonitor(HWND hwnd) {
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

TEST(MonitorProgram, TheLaunchersArgumentShowsTheTopmostMemoryWindowWithLiveFiguresUntilTheCounterBoxEndsIt) {
    Installation install;
    RunningMonitor monitor(install, common::kMonitorStartArgument);
    HWND box = nullptr, memory = nullptr;
    ASSERT_TRUE(BoxAndMemoryWindow(monitor, box, memory));
    EXPECT_TRUE(::IsWindowVisible(memory));
    EXPECT_TRUE(LiesOnAMonitor(memory));
    EXPECT_TRUE(::GetWindowLongPtrW(memory, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The heartbeat goes on behind the box: the first refresh fills in the real figures.
    const std::wstring totalMB = TotalMB();
    EXPECT_TRUE(WaitFor([&] { return ShowsTotal(memory, totalMB); })) << "no " << rt::ToUtf8(totalMB) << " MB shown";
    AnswerCounterFailureAndExpectTheEnd(monitor);
    EXPECT_FALSE(::IsWindow(memory));
}

// How far a window moved in steps of (10, 8), or -1 when it moved otherwise.
int StepsMoved(HWND window, const RECT& before) {
    RECT now{};
    ::GetWindowRect(window, &now);
    const int dx = now.left - before.left, dy = now.top - before.top;
    return dx % 10 == 0 && dx * 8 == dy * 10 ? dx / 10 : -1;
}

// A left-button drag from a free spot of a borderless window moves it with the pointer: in four
// steps of (10, 8) by three steps, fewer where the system merged the first moves into one before
// the window's move loop took over, and four where the system reported a move at the press point
// itself, but never further than the pointer went. The right button moves nothing.
void ExpectDraggedByAFreeSpot(HWND window, POINT freeSpot) {
    RECT before{};
    ::GetWindowRect(window, &before);
    harness::DragBy(window, freeSpot, 40, 32, MOUSEEVENTF_RIGHTDOWN);
    EXPECT_EQ(StepsMoved(window, before), 0) << "the right button drags nothing";
    harness::DragBy(window, freeSpot, 40, 32);
    EXPECT_TRUE(WaitFor([&] { return StepsMoved(window, before) >= 1; }));
    harness::Settle(window);
    const int moved = StepsMoved(window, before);
    EXPECT_GE(moved, 1);
    EXPECT_LE(moved, 4);
}

TEST(MonitorProgram, TheMemoryAndTemperatureWindowsAreDraggedByAnyFreeSpot) {
    Installation install;
    RunningMonitor monitor(install, common::kMonitorStartArgument);
    HWND box = nullptr, memory = nullptr;
    ASSERT_TRUE(BoxAndMemoryWindow(monitor, box, memory));
    // The strip above the pages between the page buttons and the links: the window's own surface.
    const POINT freeSpot{240, 12};
    {
        SCOPED_TRACE("memory window");
        ExpectDraggedByAFreeSpot(memory, freeSpot);
    }
    // Its temperature page button (1800, 120, 1560 x 375 twips) shows the temperature window.
    harness::ClickAt(memory, POINT{(1800 + 780) / 15, (120 + 187) / 15});
    HWND temperature = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        temperature = harness::TopLevelOf(monitor.pid(), L"Temperature Monitor", kFormClass);
        return temperature && ::IsWindowVisible(temperature);
    }));
    {
        SCOPED_TRACE("temperature window");
        ExpectDraggedByAFreeSpot(temperature, freeSpot);
    }
    AnswerCounterFailureAndExpectTheEnd(monitor);
}

TEST(MonitorProgram, AnyOtherCommandStartsHiddenAndTheCounterBoxIsAllAUserSees) {
    const std::wstring exact = common::kMonitorStartArgument;
    std::wstring otherCase = exact;
    for (wchar_t& c : otherCase) c = static_cast<wchar_t>(std::towlower(c));
    const std::wstring commands[] = {L"", otherCase, exact + L" x"};
    for (const std::wstring& command : commands) {
        SCOPED_TRACE(rt::ToUtf8(L"command \"" + command + L"\""));
        Installation install;
        RunningMonitor monitor(install, command);
        HWND box = monitor.WaitForMessageBox();
        ASSERT_TRUE(box);
        HWND memory = monitor.MemoryWindow();
        ASSERT_TRUE(memory);
        EXPECT_FALSE(::IsWindowVisible(memory) && LiesOnAMonitor(memory)) << "the memory window can be seen";
        AnswerCounterFailureAndExpectTheEnd(monitor);
    }
}

TEST(MonitorProgram, ASecondInstanceEndsSilentlyInEitherModeAndTheFirstGoesOn) {
    Installation install;
    RunningMonitor first(install, common::kMonitorStartArgument);
    HWND firstBox = first.WaitForMessageBox();
    ASSERT_TRUE(firstBox);
    for (const std::wstring& command : {std::wstring(common::kMonitorStartArgument), std::wstring()}) {
        SCOPED_TRACE(rt::ToUtf8(L"command \"" + command + L"\""));
        RunningMonitor second(install, command);
        // A box of its own would hold it until answered.
        EXPECT_TRUE(second.WaitForExit(kProgramWaitMs)) << "the second instance did not end";
        EXPECT_EQ(second.ExitCode(), 0u);
    }
    EXPECT_FALSE(first.WaitForExit(0));
    EXPECT_TRUE(::IsWindowVisible(firstBox));
    EXPECT_TRUE(::IsWindowVisible(first.MemoryWindow()));
    AnswerCounterFailureAndExpectTheEnd(first);
}

}  // namespace
