// The process behind a Windows desktop. Under the emulator a desktop's own window, and with it the
// display driver of every window on it, comes from a desktop process. The system starts one when a
// program first needs the desktop but gives up after ten seconds, which a machine running many
// tests can exceed, and every window of that program then fails; and the process ends a second
// after the desktop's last user has gone, so the next program starts it again, on its own display.
#pragma once
#include <string>

namespace harness {

// Starts the process of `desktop` (made if need be) and waits for it as long as it takes. The
// calling thread should be a user of that desktop already, so that it is not closed meanwhile.
bool StartDesktopProcess(std::wstring desktop);

}  // namespace harness
