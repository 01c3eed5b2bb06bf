#include "runtime/core/do_events.h"

#include <windows.h>

namespace rt {

void DoEvents() {
    constexpr int kMaxMessages = 4096;
    MSG msg;
    for (int i = 0; i < kMaxMessages && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace rt
