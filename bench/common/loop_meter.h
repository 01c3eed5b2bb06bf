// Counting what wakes a program's message loop: WM_TIMER messages (through a message hook on this
// thread) and loop wake-ups per second while the loop runs for a given time.
#pragma once
#include <windows.h>

#include "bench/common/bench_timer.h"

namespace bench {

struct LoopRates {
    double timersPerSecond = 0;
    double wakeupsPerSecond = 0;
};

class LoopMeter {
public:
    LoopMeter() { hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, &Count, nullptr, ::GetCurrentThreadId()); }
    ~LoopMeter() { ::UnhookWindowsHookEx(hook_); }
    LoopMeter(const LoopMeter&) = delete;
    LoopMeter& operator=(const LoopMeter&) = delete;

    // Runs the thread's message loop for `seconds` and reports its rates.
    LoopRates Run(double seconds) {
        const long timersBefore = Timers();
        long wakeups = 0;
        const double start = Seconds(), end = start + seconds;
        for (double now = start; now < end; now = Seconds()) {
            const DWORD wait = static_cast<DWORD>((end - now) * 1000) + 1;
            if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0) ++wakeups;
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        const double elapsed = Seconds() - start;
        return LoopRates{(Timers() - timersBefore) / elapsed, wakeups / elapsed};
    }

private:
    static long& Timers() {
        static long timers = 0;
        return timers;
    }
    static LRESULT CALLBACK Count(int code, WPARAM removed, LPARAM message) {
        if (code == HC_ACTION && removed == PM_REMOVE && reinterpret_cast<const MSG*>(message)->message == WM_TIMER)
            ++Timers();
        return ::CallNextHookEx(nullptr, code, removed, message);
    }
    HHOOK hook_ = nullptr;
};

// Puts the pointer at client point (x, y) of `hwnd`.
inline void PointerTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
}

}  // namespace bench
