// DoEvents: lets the thread's waiting window messages run, then returns to the caller.
#pragma once
#ifdef _WIN32
#include <windows.h>

namespace rt {

// Dispatches the messages waiting for this thread. At most a bounded number run per call, so a window
// that keeps posting to itself cannot hold the caller; a quit request stays queued for the message loop.
// Each message first goes to the thread's key handling (SetKeyHandling), as in the program's own loop.
void DoEvents();

// The handling of keys that comes before the focused window (the forms' Tab and access keys): true
// when it took the message. The forms set it; without it DoEvents dispatches every message as it is.
using KeyHandling = bool (*)(const MSG&);
void SetKeyHandling(KeyHandling handling);

}  // namespace rt
#endif
