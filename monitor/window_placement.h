// Placing and showing the monitor's windows: topmost without moving, back onto a screen, and shown
// as the monitor shows them.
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

// Shows the window as the monitor brings its windows up: loaded, at opacity 245, back on a screen
// (at `home`), in its normal state, and painted before this returns. A page switch hides the other
// window next, and hiding a window can hold the thread a while (the system waits on the window
// manager): painted only after that, the window would show empty all that time.
void ShowNormalAt(rt::Form& form, POINT home);

}  // namespace monitor
