// DoEvents: lets the thread's waiting window messages run, then returns to the caller.
#pragma once
#ifdef _WIN32

namespace rt {

// Dispatches the messages waiting for this thread. At most a bounded number run per call, so a window
// that keeps posting to itself cannot hold the caller; a quit request stays queued for the message loop.
void DoEvents();

}  // namespace rt
#endif
