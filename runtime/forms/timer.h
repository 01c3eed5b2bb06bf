// A window timer with the runtime's semantics: it ticks every Interval milliseconds while Enabled
// and Interval > 0; setting either starts the count again. A thread's timers share one message-only
// window, made when the first of them runs (many timers never do); each timer's ticks carry its own
// id. A tick is a real WM_TIMER, and Fire() lets a test deliver one without waiting.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <functional>
#include <memory>
#include "runtime/core/handles.h"

namespace rt {

class Timer {
public:
    explicit Timer(std::function<void()> onTick = nullptr);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void SetHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }
    // The object whose code the ticks run (a control's): kept while a tick runs, so that a handler
    // that lets it go (unloading and loading its form again) does not take it away under the tick.
    void KeepDuringTicks(std::weak_ptr<const void> owner) { owner_ = std::move(owner); }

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

    // The window its ticks come to, and the id they carry; nullptr and 0 until the timer first runs.
    HWND Hwnd() const;
    UINT_PTR TickId() const { return id_; }

private:
    struct ThreadTimers;
    static ThreadTimers& ThisThreadsTimers();
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    bool MakeWindow();
    void Restart();
    void Tick();

    std::function<void()> onTick_;
    std::weak_ptr<const void> owner_;
    uint32_t interval_ = 0;
    bool enabled_ = true;
    bool inTick_ = false;
    uint64_t ticks_ = 0;
    // Goes with the timer: a tick whose handler destroyed the timer sees it expire and touches
    // nothing more.
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
    ThreadTimers* table_ = nullptr;  // its thread's timers, once it has first run
    UINT_PTR id_ = 0;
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
