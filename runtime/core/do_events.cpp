/*
 * Runs a bounded batch of the thread's waiting messages, offering them, WM_QUIT apart, to the
 * optional key handler before normal dispatch.
 */
#include "runtime/core/do_events.h"

namespace rt {
namespace {
KeyHandling g_keyHandling = nullptr;
}

void SetKeyHandling(KeyHandling handling) { g_keyHandling = handling; }

void DoEvents() {
    constexpr int kMaxMessages = 4096;
    MSG msg;
    for (int i = 0; i < kMaxMessages && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        // PM_REMOVE took the quit message off the queue, so it is posted again with its exit code.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (g_keyHandling && g_keyHandling(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

}  // namespace rt
