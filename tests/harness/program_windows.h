// What whole-program tests share: waiting for a program with a generous bound, finding its
// top-level windows and message boxes by process and title, pressing a box's OK, and the stub tool
// that stands in for a suite program and logs how it was started.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace harness {

// How long a wait for a program gives it: long, since a loaded machine can hold a starting or
// ending program for many seconds, and a wait that holds ends as soon as it does.
inline constexpr DWORD kProgramWaitMs = 60000;

// Waits until `condition` holds, at most kProgramWaitMs; the last answer.
bool WaitFor(const std::function<bool()>& condition);
// Waits until the window's thread has handled everything sent to it so far.
void Settle(HWND hwnd);
std::wstring TextOf(HWND hwnd);

// The top-level window of process `pid` with exactly that title (shown or hidden), or nullptr;
// of that window class only when `className` is given (a program's message box may carry its
// window's title).
HWND TopLevelOf(DWORD pid, const std::wstring& title, const std::wstring& className = {});
// A shown message box of process `pid` once one shows; nullptr after kProgramWaitMs.
HWND WaitForMessageBoxOf(DWORD pid);
// The text of a message box, and its OK button's press.
std::wstring MessageBoxText(HWND box);
void PressOk(HWND box);

// Real pointer input on a program's window. A left click at client point `at` of `window`, once
// that point on the screen lies on the window itself (not covered, loaded and in place).
void ClickAt(HWND window, POINT at);
// A press of `button` (MOUSEEVENTF_LEFTDOWN or MOUSEEVENTF_RIGHTDOWN) at client point `from` of
// `window`, the pointer moved by (dx, dy) in four steps while it is held, and the release. The
// window's thread has handled each step before the next.
void DragBy(HWND window, POINT from, int dx, int dy, DWORD button = MOUSEEVENTF_LEFTDOWN);

// Copies the named files of this build's installation folder (a path below it, such as
// "Lang\\English.lng", makes its folder) into `folder`: a scratch installation. Names the first
// file that could not be copied, or nothing.
std::wstring CopySuiteFiles(const std::wstring& folder, std::initializer_list<const wchar_t*> files);

// The stub tool beside the test program: copied under a suite program's file name, each start
// appends "<its file name>|<its full command line>" to tool_starts.log in its folder and ends.
std::wstring StubToolPath();
// The lines the stub tools in `folder` wrote so far.
std::vector<std::wstring> ToolStarts(const std::wstring& folder);

}  // namespace harness
