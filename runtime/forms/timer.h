// A window timer with the runtime's semantics: it ticks every Interval milliseconds while Enabled
// and Interval > 0; setting either starts the count again. Each timer has its own message-only
// window, made when it first runs (many timers never do), so a tick is a real WM_TIMER and Fire()
// lets a test deliver one without waiting.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <functional>
#include "runtime/core/handles.h"

namespace rt {

class Timer {
public:
    explicit Timer(std::function<void()> onTick = nullptr);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }

    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Ticks arrive when both hold.
    bool Running() const { return enabled_ && interval_ > 0; }

    // Delivers one WM_TIMER to the timer's window now; false (no tick) when the timer is not running.
    bool Fire();
    // Number of ticks handled so far.
    uint64_t TickCount() const { return ticks_; }

    // The timer's window; nullptr until the timer first runs.
    HWND Hwnd() const { return window_.get(); }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    bool MakeWindow();
    void Restart();
    void Tick();

    std::function<void()> onTick_;
    uint32_t interval_ = 0;
    bool enabled_ = true;
    bool inTick_ = false;
    uint64_t ticks_ = 0;
    UniqueWindow window_;
};

// While one lives, timers started or changed do not ask the system for ticks: a test delivers each
// one with Fire(), so no tick arrives at a time that depends on how busy the machine is.
class ScopedManualTimers {
public:
    ScopedManualTimers();
    ~ScopedManualTimers();
    ScopedManualTimers(const ScopedManualTimers&) = delete;
    ScopedManualTimers& operator=(const ScopedManualTimers&) = delete;
};

}  // namespace rt
#endif
