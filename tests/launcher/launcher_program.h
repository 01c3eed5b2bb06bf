// Whole-program tests of the launcher: a scratch installation folder holding the launcher, its
// language file and stub programs under every tool name; the launcher started as a process, found
// by its exact title, driven by real pointer input and messages, and ended.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "harness/accessible_texts.h"
#include "harness/harness.h"
#include "harness/program_run.h"
#include "harness/program_windows.h"

namespace launchertest {

inline constexpr wchar_t kTitle[] = L"Quillmoor Tidewell 6";

// The text `id` of the shipped language file, as the launcher shows it.
std::wstring Shipped(int id);

// Every program the launcher may start (tools, the monitor, the updater).
const std::vector<std::wstring>& ToolNames();

class Installation {
public:
    // A folder whose name holds a blank, with the launcher, zlib, the Lang folder and the stubs;
    // no Sounds folder, so clicks are silent and quick.
    Installation();
    const std::wstring& folder() const { return folder_.path(); }
    // The lines the stub tools wrote: "<file name>|<command line>".
    std::vector<std::wstring> ToolStarts() const;
    // Waits until `count` starts were logged (a started tool runs on its own); false on timeout.
    bool WaitForToolStarts(size_t count) const;

private:
    harness::ScratchFolder folder_;
};

class RunningLauncher {
public:
    // The program ends with the object when it still runs.
    // Starts Tidewell6.exe from `folder` and waits until its window titled `firstWindow` shows
    // (its main window unless told otherwise).
    explicit RunningLauncher(const std::wstring& folder, const std::wstring& firstWindow = kTitle);
    RunningLauncher(const RunningLauncher&) = delete;
    RunningLauncher& operator=(const RunningLauncher&) = delete;

    // The main window once it is found (it may be hidden), or nullptr.
    HWND window() const { return window_; }
    // The window first shown, as the constructor found it.
    HWND first() const { return first_; }
    DWORD pid() const { return program_.id(); }
    // True when the process ended within `ms`; its exit code then.
    bool WaitForExit(DWORD ms) { return program_.WaitFor(ms); }
    DWORD ExitCode() const { return program_.exitCode(); }
    // The process's visible or hidden top-level window of that exact title, or nullptr.
    HWND TopLevel(const std::wstring& title) const;
    // A real left click at client point (x, y) of the main window: the pointer moves there,
    // presses and releases. The program handles the input after this returns: wait for its effect.
    void Click(int x, int y) const { Click(window_, x, y); }
    void Click(POINT p) const { Click(window_, p.x, p.y); }
    void Click(HWND target, int x, int y) const;
    void Click(HWND target, POINT p) const { Click(target, p.x, p.y); }
    // A press of `button` (MOUSEEVENTF_LEFTDOWN or RIGHTDOWN) at client point `from` of the main
    // window, the pointer moved by (dx, dy) in steps while it is held, and the release.
    void Drag(POINT from, int dx, int dy, DWORD button) const;
    // The program's shown message box, once one shows (nullptr after kProgramWaitMs).
    HWND WaitForMessageBox() const;
    // The text of the message box the program shows next, once its OK button is pressed and it has
    // gone ("(no box)" when none shows).
    std::wstring AnswerBox() const;
    // The process's top-level window of that exact title once it shows (nullptr after
    // kProgramWaitMs).
    HWND Shown(const std::wstring& title) const;

private:
    // Started on the test's desktop, and ended when the test is done with it.
    harness::RunningProgram program_;
    HWND window_ = nullptr;
    HWND first_ = nullptr;
};

// Waiting, window texts and message boxes as every whole-program test has them.
using harness::kProgramWaitMs;
using harness::MessageBoxText;
using harness::PressOk;
using harness::Settle;
using harness::TextOf;
using harness::TextAt;
using harness::WaitFor;

// No maintenance date stored anywhere: every status source is missing.
void RemoveStatusSources();

// Puts the pointer at client point (x, y) of `hwnd` without clicking.
void PointTo(HWND hwnd, int x, int y);

// The direct child of `parent` whose rectangle (client pixels of the parent) is `r` and whose
// class is `className` (any class when empty); nullptr when there is none.
HWND ChildAt(HWND parent, const RECT& r, const std::wstring& className = {});
// Twips of the Parts to pixels (15 twips a pixel).
RECT Px(int left, int top, int width, int height);
// The pixel centre of a twips rectangle of the Parts.
POINT Centre(int left, int top, int width, int height);
// Visible direct children of `parent` whose top-left corner is at (x, y).
std::vector<HWND> VisibleChildrenAt(HWND parent, int x, int y);

}  // namespace launchertest
