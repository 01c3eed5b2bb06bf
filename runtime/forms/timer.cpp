#include "runtime/forms/timer.h"

#include "runtime/forms/window_class.h"

namespace rt {
namespace {

constexpr UINT_PTR kTimerId = 1;
const wchar_t kTimerClass[] = L"RtTimerWindow";

int g_manualScopes = 0;

}  // namespace

Timer::Timer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

bool Timer::MakeWindow() {
    if (window_) return true;
    static const bool registered = RegisterRuntimeClass(kTimerClass, &Timer::WindowProc);
    (void)registered;
    window_.reset(::CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    if (window_) ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return static_cast<bool>(window_);
}

Timer::~Timer() {
    if (window_) {
        ::KillTimer(window_.get(), kTimerId);
        ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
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
    if (window_) ::KillTimer(window_.get(), kTimerId);
    if (Running() && g_manualScopes == 0 && MakeWindow()) ::SetTimer(window_.get(), kTimerId, interval_, nullptr);
}

bool Timer::Fire() {
    if (!Running() || !MakeWindow()) return false;
    ::SendMessageW(window_.get(), WM_TIMER, kTimerId, 0);
    return true;
}

void Timer::Tick() {
    // A tick already queued when the timer was stopped does not count; a handler that pumps
    // messages does not get a nested tick of its own timer.
    if (!Running() || inTick_) return;
    ++ticks_;
    inTick_ = true;
    if (onTick_) {
        auto handler = onTick_;
        handler();
    }
    inTick_ = false;
}

ScopedManualTimers::ScopedManualTimers() { ++g_manualScopes; }
ScopedManualTimers::~ScopedManualTimers() { --g_manualScopes; }

LRESULT CALLBACK Timer::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        if (auto* self = reinterpret_cast<Timer*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) self->Tick();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace rt
