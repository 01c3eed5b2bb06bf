// The benchmarks' bare peer programs: one borderless window of the launcher's size, centred on the
// screen, and nothing but the message loop.
#pragma once
#include <windows.h>

#include <functional>

namespace bench {

struct BareWindowSteps {
    // Runs once the window's class is registered (the program's first calls to the window system).
    std::function<void()> registered;
    // Runs once the window is made, before it is shown.
    std::function<void(HWND)> beforeShowing;
    // Runs once it is shown.
    std::function<void(HWND)> afterShowing;
    // Runs each time the loop is about to wait for a message.
    std::function<void()> beforeWaiting;
};

// Shows that window with `proc` and runs the message loop until the window is destroyed.
inline int RunBareWindow(HINSTANCE instance, WNDPROC proc, const wchar_t* className, const wchar_t* title,
                         HBRUSH background, const BareWindowSteps& steps = {}) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    if (steps.registered) steps.registered();
    const int w = 700, h = 543;
    HWND hwnd = ::CreateWindowExW(0, className, title, WS_POPUP, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                                  (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
    if (steps.beforeShowing) steps.beforeShowing(hwnd);
    ::ShowWindow(hwnd, SW_SHOW);
    if (steps.afterShowing) steps.afterShowing(hwnd);
    MSG msg;
    for (;;) {
        if (steps.beforeWaiting) steps.beforeWaiting();
        if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace bench
