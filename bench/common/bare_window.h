// The benchmarks' bare peer programs: one borderless window of the launcher's size, centred on the
// screen, and nothing but the message loop.
#pragma once
#include <windows.h>

namespace bench {

// Shows that window with `proc` and runs the message loop until the window is destroyed.
inline int RunBareWindow(HINSTANCE instance, WNDPROC proc, const wchar_t* className, const wchar_t* title,
                         HBRUSH background) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    const int w = 700, h = 543;
    HWND hwnd = ::CreateWindowExW(0, className, title, WS_POPUP, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                                  (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
    ::ShowWindow(hwnd, SW_SHOW);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace bench
