#include "wipe/message_pump.h"

#include <windows.h>

#include "wipe/stop_flag.h"

namespace wipe {
namespace {

// Tick of the last dispatch on each thread, kept in a thread-local slot as the slot's value
// (0: never). Ticks are 32-bit and compared by difference, so the wrap after 49 days is harmless.
class LastPumpSlot {
public:
    LastPumpSlot() : index_(::TlsAlloc()) {}
    ~LastPumpSlot() { if (index_ != TLS_OUT_OF_INDEXES) ::TlsFree(index_); }
    LastPumpSlot(const LastPumpSlot&) = delete;
    LastPumpSlot& operator=(const LastPumpSlot&) = delete;
    // True when a dispatch is due at `now`.
    bool due(DWORD now) const {
        if (index_ == TLS_OUT_OF_INDEXES) return true;
        auto last = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(::TlsGetValue(index_)));
        return last == 0 || now - last >= kPumpIntervalMs;
    }
    void mark(DWORD now) {
        if (index_ != TLS_OUT_OF_INDEXES)
            ::TlsSetValue(index_, reinterpret_cast<void*>(static_cast<ULONG_PTR>(now == 0 ? 1 : now)));
    }
private:
    DWORD index_;
};

LastPumpSlot& LastPump() {
    static LastPumpSlot slot;
    return slot;
}

}  // namespace

void PumpMessagesNow() {
    LastPump().mark(::GetTickCount());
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

void YieldToCaller() {
    if (LastPump().due(::GetTickCount())) PumpMessagesNow();
}

bool YieldAndCheckStop() {
    YieldToCaller();
    return StopRequested();
}

}  // namespace wipe
