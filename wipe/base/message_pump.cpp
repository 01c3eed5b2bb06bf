#include "wipe/base/message_pump.h"

#include <windows.h>

#include "wipe/base/stop_flag.h"
#include "wipe/base/thread_slot.h"

namespace wipe {
namespace {

// Tick of the last dispatch on each thread (0: never). Ticks are 32-bit and compared by
// difference, so the wrap after 49 days is harmless.
ThreadSlot& LastPump() {
    static ThreadSlot slot;
    return slot;
}

// True when a dispatch is due at `now`.
bool PumpDue(DWORD now) {
    auto last = static_cast<DWORD>(LastPump().get());
    return last == 0 || now - last >= kPumpIntervalMs;
}

void MarkPump(DWORD now) { LastPump().set(now == 0 ? 1 : now); }

}  // namespace

void PumpMessagesNow() {
    MarkPump(::GetTickCount());
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The caller's own message loop must still see it.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void PumpOnNextYield() { LastPump().set(0); }

void YieldToCaller() {
    if (PumpDue(::GetTickCount())) PumpMessagesNow();
}

bool YieldAndCheckStop() {
    YieldToCaller();
    return StopRequested();
}

}  // namespace wipe
