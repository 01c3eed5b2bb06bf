/*
 * Puts windows on top, on a screen and in view, working on a form's bounds in twips and converting
 * them to pixels only to ask whether they touch a monitor.
 */
#include "monitor/window_placement.h"

#include "common/window_alpha.h"
#include "runtime/forms/twips.h"

namespace monitor {

void MakeTopmost(HWND hwnd) { ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

bool OnSomeMonitor(const rt::Form& form) {
    RECT r = rt::TwipsRectToPixels(form.Bounds());
    return ::MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
}

void BringOntoScreen(rt::Form& form, POINT home) {
    // A form that is even partly on a monitor stays where it is.
    if (OnSomeMonitor(form)) return;
    rt::TwipsRect b = form.Bounds();
    b.left = home.x;
    b.top = home.y;
    form.Move(b);
}

void ShowNormalAt(rt::Form& form, POINT home) {
    form.Load();
    common::SetWindowAlpha(form.Hwnd(), 245);
    BringOntoScreen(form, home);
    form.SetWindowState(rt::kWindowNormal);
    form.Show();
    ::RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace monitor
