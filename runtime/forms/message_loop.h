// The message loop of a program built on forms, DoEvents (the same loop, once through what waits),
// and the keys that forms handle before the focused window sees them: Alt+access key for user controls; Tab and Shift+Tab, which move the focus
// through the form's controls (focus_order.h) unless the focused window takes Tab itself; Enter,
// which clicks a focused command button, or else the form's default control unless the focused
// window takes Enter itself. Escape is left to the focused window.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <functional>

namespace rt {

// True when the message was consumed by the forms' keyboard handling.
bool PreTranslateFormMessage(const MSG& msg);

// Runs the thread's message loop until WM_QUIT (returning its exit code) or until `keepRunning`
// answers false before the next message. A WM_QUIT met while `keepRunning` is given is posted
// again for the outer loop.
int RunMessageLoop(const std::function<bool()>& keepRunning = nullptr);

// Lets the thread's waiting window messages run, then returns to the caller: each goes first to
// the forms' keys (PreTranslateFormMessage), as in the loop. At most a bounded number run per call,
// so a window that keeps posting to itself cannot hold the caller; a quit request stays queued for
// the message loop.
void DoEvents();

}  // namespace rt
#endif
