// Idle cost of the launcher's controls: a window with twelve link labels and nine launcher buttons
// is shown, and the thread's message loop runs for a while with the pointer away from it, then
// during a hover over one link, then away again. Reported: timer messages and loop wake-ups per
// second in each phase; the hover phase is the peer the idle phases are compared with.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "launcher_controls/launcher_style_button.h"
#include "launcher_controls/link_label.h"
#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

namespace {

long g_timerMessages = 0;

LRESULT CALLBACK CountTimers(int code, WPARAM removed, LPARAM message) {
    if (code == HC_ACTION && removed == PM_REMOVE && reinterpret_cast<const MSG*>(message)->message == WM_TIMER)
        ++g_timerMessages;
    return ::CallNextHookEx(nullptr, code, removed, message);
}

struct Phase {
    double timersPerSecond = 0;
    double wakeupsPerSecond = 0;
};

// Runs the thread's message loop for `seconds`; `during` is called once after the first wake-up.
Phase RunLoop(double seconds) {
    const long timersBefore = g_timerMessages;
    long wakeups = 0;
    const double start = bench::Seconds(), end = start + seconds;
    for (double now = start; now < end; now = bench::Seconds()) {
        const DWORD wait = static_cast<DWORD>((end - now) * 1000) + 1;
        if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0) ++wakeups;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    const double elapsed = bench::Seconds() - start;
    return Phase{(g_timerMessages - timersBefore) / elapsed, wakeups / elapsed};
}

void PointerTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
}

}  // namespace

int main() {
    std::vector<rt::ControlSpec> table;
    for (int i = 0; i < 12; ++i) {
        table.emplace_back(launcher_controls::kLinkLabel, L"lnkTool" + std::to_wstring(i),
                           rt::TwipsRect{4200, 300 + i * 360, 2400, 255}, L"",
                           rt::StoredSettings{{L"Caption", L"Tool " + std::to_wstring(i)}, {L"BackStyle", 0}});
    }
    for (int i = 0; i < 9; ++i) {
        table.emplace_back(launcher_controls::kLauncherStyleButton, L"StyleButton" + std::to_wstring(i + 1),
                           rt::TwipsRect{120, 300 + i * 500, 3000, 450}, L"",
                           rt::StoredSettings{{L"ButtonStyle", i < 5 ? 9 : 7}, {L"CheckBoxMode", i < 5}});
    }
    rt::Form form(L"IdleBench", {{L"ClientWidth", 7500}, {L"ClientHeight", 5100}}, std::move(table));
    form.Show();
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &CountTimers, nullptr, ::GetCurrentThreadId());

    // Pointer away from the window.
    PointerTo(form.Hwnd(), -200, -200);
    RunLoop(0.3);
    const Phase idle = RunLoop(2.0);

    // A hover over one link: its move starts the poll, which runs until the pointer leaves.
    HWND link = form.Find<rt::UserControlHost>(L"lnkTool3")->Hwnd();
    PointerTo(link, 20, 8);
    ::SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(20, 8));
    const Phase hover = RunLoop(2.0);

    PointerTo(form.Hwnd(), -200, -200);
    RunLoop(0.3);
    const Phase after = RunLoop(2.0);

    ::UnhookWindowsHookEx(hook);
    form.Unload();

    std::printf("window with 12 link labels and 9 launcher buttons, pointer away and over one link\n");
    std::printf("%-22s %14s %18s\n", "phase", "WM_TIMER/s", "loop wake-ups/s");
    std::printf("%-22s %14.1f %18.1f\n", "idle", idle.timersPerSecond, idle.wakeupsPerSecond);
    std::printf("%-22s %14.1f %18.1f\n", "hover (peer)", hover.timersPerSecond, hover.wakeupsPerSecond);
    std::printf("%-22s %14.1f %18.1f\n", "idle after the hover", after.timersPerSecond, after.wakeupsPerSecond);
    const double ratio = hover.timersPerSecond > 0 ? idle.timersPerSecond / hover.timersPerSecond : 0;
    std::printf("idle timer messages / hover timer messages = %.3f\n", ratio);
    return 0;
}
