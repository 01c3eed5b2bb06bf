// Placing the monitor's windows: topmost without moving, and back onto a screen before showing.
#pragma once
#include <windows.h>
#include "runtime/forms/form.h"

namespace monitor {

// Puts the window on top as a topmost window, keeping its position and size.
void MakeTopmost(HWND hwnd);

// True when some part of the window lies on a monitor.
bool OnSomeMonitor(const rt::Form& form);

// Before a window is shown: when it lies on no monitor (the hidden start put it far off screen),
// it goes back to `home` (left and top in twips).
void BringOntoScreen(rt::Form& form, POINT home);

}  // namespace monitor
