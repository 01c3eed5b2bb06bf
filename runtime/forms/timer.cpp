#include "runtime/forms/timer.h"

#include "runtime/forms/window_class.h"

#include <unordered_map>

namespace rt {

// The ticks of a thread's timers all come to one message-only window; a tick's id names its timer.
// The table outlives every timer of its thread (it is never freed: forms and their timers may be
// destroyed after the thread's own objects at the process's end).
struct Timer::ThreadTimers {
    UniqueWindow window;
    std::unordered_map<UINT_PTR, Timer*> live;
    UINT_PTR nextId = 1;
};

namespace {

const wchar_t kTimerClass[] = L"RtTimerWindow";

int g_manualScopes = 0;

}  // namespace

Timer::ThreadTimers& Timer::ThisThreadsTimers() {
    thread_local ThreadTimers* timers = new ThreadTimers;
    return *timers;
}

Timer::Timer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

HWND Timer::Hwnd() const { return table_ ? table_->window.get() : nullptr; }

bool Timer::MakeWindow() {
    if (table_) return true;
    ThreadTimers& timers = ThisThreadsTimers();
    if (!timers.window) {
        static const bool registered = RegisterRuntimeClass(kTimerClass, &Timer::WindowProc);
        (void)registered;
        timers.window.reset(::CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                              ::GetModuleHandleW(nullptr), nullptr));
        if (!timers.window) return false;
    }
    table_ = &timers;
    id_ = timers.nextId++;
    timers.live[id_] = this;
    return true;
}

Timer::~Timer() {
    if (table_) {
        ::KillTimer(Hwnd(), id_);
        table_->live.erase(id_);
    }
}

void Timer::SetInterval(uint32_t milliseconds) {
    interval_ = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void Timer::Restart() {
    if (table_) ::KillTimer(Hwnd(), id_);
    if (Running() && g_manualScopes == 0 && MakeWindow()) ::SetTimer(Hwnd(), id_, interval_, nullptr);
}

bool Timer::Fire() {
    if (!Running() || !MakeWindow()) return false;
    ::SendMessageW(Hwnd(), WM_TIMER, id_, 0);
    return true;
}

void Timer::Tick() {
    // A tick already queued when the timer was stopped does not count; a handler that pumps
    // messages does not get a nested tick of its own timer.
    if (!Running() || inTick_) return;
    ++ticks_;
    inTick_ = true;
    if (onTick_) {
        // The handler may destroy the timer (unloading the form that holds it): it runs from a
        // copy, and the timer is left alone afterwards unless it still lives.
        const std::weak_ptr<const bool> alive = life_;
        const std::shared_ptr<const void> owner = owner_.lock();
        auto handler = onTick_;
        handler();
        if (alive.expired()) return;
    }
    inTick_ = false;
}

ScopedManualTimers::ScopedManualTimers() { ++g_manualScopes; }
ScopedManualTimers::~ScopedManualTimers() { --g_manualScopes; }

LRESULT CALLBACK Timer::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        // A tick of a timer that is gone finds nothing.
        const auto& live = ThisThreadsTimers().live;
        if (const auto found = live.find(wParam); found != live.end()) found->second->Tick();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace rt
