// What the launcher holds once its main window is first completely painted: its windows (top-level,
// child and message-only), its GDI and USER objects and its committed private memory. The start
// routine runs in this process, so the same figures taken before it are the peer: what the program
// holds without the launcher's windows.
#include <windows.h>

#include <cstdio>

#include "bench/common/bench_timer.h"
#include "bench/common/gui_resources.h"
#include "bench/common/window_census.h"
#include "launcher/main_window.h"
#include "launcher/start_up.h"

namespace {

// Handles waiting messages until the main window is completely painted (at most 60 s).
bool PaintCompletely(HWND hwnd) {
    const double end = bench::Seconds() + 60;
    while (bench::Seconds() < end) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (bench::CompletelyPainted(hwnd)) return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

}  // namespace

int main() {
    const DWORD self = ::GetCurrentProcessId();
    const int windowsBefore = bench::CountWindowsOf(self);
    const bench::Resources before = bench::TakeResources();
    launcher::StartUp(false);
    if (!PaintCompletely(launcher::MainWindow().Hwnd())) {
        std::printf("the main window was not painted\n");
        return 1;
    }
    const int windows = bench::CountWindowsOf(self);
    const bench::Resources after = bench::TakeResources();
    std::printf("the launcher at its first complete paint, against this program before the start%s\n",
                after.probed ? " (no counts kept by the system: handle tables walked)" : "");
    std::printf("%-26s %10s %10s %10s\n", "", "before", "at paint", "launcher");
    std::printf("%-26s %10d %10d %10d\n", "windows", windowsBefore, windows, windows - windowsBefore);
    std::printf("%-26s %10lu %10lu %10ld\n", "GDI objects", before.gdi, after.gdi,
                static_cast<long>(after.gdi - before.gdi));
    std::printf("%-26s %10lu %10lu %10ld\n", "USER objects", before.user, after.user,
                static_cast<long>(after.user - before.user));
    std::printf("%-26s %10.1f %10.1f %10.1f\n", "private bytes (KiB)", before.privateBytes / 1024.0,
                after.privateBytes / 1024.0, (static_cast<double>(after.privateBytes) - before.privateBytes) / 1024.0);
    return 0;
}
