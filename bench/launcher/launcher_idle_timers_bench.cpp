// Timer wake-ups of the launcher's main window: the real window as the start routine shows it,
// with the pointer away from it, then during a hover over a catalogue row, then during a hover over
// one of the top row's icon buttons, then away again. Reported: WM_TIMER messages and message-loop
// wake-ups per second in each phase.
#include <windows.h>

#include <cstdio>

#include "bench/common/loop_meter.h"
#include "launcher/main_window.h"
#include "launcher/start_up.h"

int main() {
    launcher::StartUp(false);
    launcher::LauncherForm& form = launcher::MainWindow();
    bench::LoopMeter meter;

    bench::PointerTo(form.Hwnd(), -300, -300);
    meter.Run(0.5);
    const bench::LoopRates idle = meter.Run(3.0);

    // The cleaning page shown by its tab, then the pointer on the disk cleaner's row.
    HWND tab = form.FindControl(L"StyleButton1")->Hwnd();
    ::SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    ::SendMessageW(tab, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    // The row's link has no window: its page takes the move at the link's place.
    HWND page = form.FindControl(L"cleanb")->Hwnd();
    const RECT row = form.FindControl(L"LinkLabel3")->PixelBounds();
    bench::PointerTo(page, row.left + 200, row.top + 20);
    ::SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 200, row.top + 20));
    const bench::LoopRates hover = meter.Run(3.0);

    // The about button of the top row: its hover poll runs while the pointer is on it.
    bench::PointerTo(form.FindControl(L"AboutLCB")->Hwnd(), 40, 20);
    meter.Run(0.5);
    const bench::LoopRates button = meter.Run(3.0);

    bench::PointerTo(form.Hwnd(), -300, -300);
    meter.Run(0.5);
    const bench::LoopRates after = meter.Run(3.0);

    std::printf("the launcher's main window, pointer away, over a catalogue row and over an icon button\n");
    std::printf("%-24s %14s %18s\n", "phase", "WM_TIMER/s", "loop wake-ups/s");
    std::printf("%-24s %14.1f %18.1f\n", "idle (goal 0)", idle.timersPerSecond, idle.wakeupsPerSecond);
    std::printf("%-24s %14.1f %18.1f\n", "hover over a row", hover.timersPerSecond, hover.wakeupsPerSecond);
    std::printf("%-24s %14.1f %18.1f\n", "hover over an icon button", button.timersPerSecond, button.wakeupsPerSecond);
    std::printf("%-24s %14.1f %18.1f\n", "idle after the hovers", after.timersPerSecond, after.wakeupsPerSecond);
    return 0;
}
