#include "monitor/window_placement.h"

#include "runtime/forms/twips.h"

namespace monitor {

void MakeTopmost(HWND hwnd) { ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

bool OnSomeMonitor(const rt::Form& form) {
    RECT r = rt::TwipsRectToPixels(form.Bounds());
    return ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

void BringOntoScreen(rt::Form& form, POINT home) {
    if (OnSomeMonitor(form)) return;
    rt::TwipsRect b = form.Bounds();
    b.left = home.x;
    b.top = home.y;
    form.Move(b);
}

}  // namespace monitor
