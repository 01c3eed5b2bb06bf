// The peer of the launcher's start-up benchmark: a bare Win32 program that creates one borderless
// window of the launcher's size, paints it with a gradient and waits for messages. Its command line
// holds, separated by blanks:
//   library names              loaded first, before the window;
//   /windows:V,H,T             V visible and H hidden child windows of the window, and T hidden
//                              top-level windows, all made before it shows;
//   /layered:A                 the window made layered with the constant opacity A before it shows.
// Its start is timed in phases as the launcher's is (runtime/core/start_timeline.h).
#include <windows.h>

#include <cwchar>
#include <string>

#include "bench/common/bare_window.h"
#include "runtime/core/start_timeline.h"

namespace {

namespace timeline = rt::start_timeline;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            RECT r;
            ::GetClientRect(hwnd, &r);
            TRIVERTEX v[2] = {{0, 0, 0x4E00, 0x9E00, 0x4A00, 0}, {r.right, r.bottom, 0x7C00, 0xC000, 0x5F00, 0}};
            GRADIENT_RECT g{0, 1};
            ::GdiGradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
            ::EndPaint(hwnd, &ps);
            timeline::Mark("window painted");
            return 0;
        }
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

struct Windows {
    int visible = 0, hidden = 0, topLevel = 0;
};

// Child windows that paint a plain colour, laid in rows over the window, the visible ones first.
void MakeWindows(HWND parent, const Windows& n) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"BareChild";
    ::RegisterClassW(&wc);
    for (int i = 0; i < n.visible + n.hidden; ++i) {
        const DWORD shown = i < n.visible ? WS_VISIBLE : 0;
        ::CreateWindowExW(0, L"BareChild", L"", WS_CHILD | WS_CLIPSIBLINGS | shown, 10 + (i % 8) * 85,
                          10 + (i / 8) * 60, 80, 50, parent, nullptr, wc.hInstance, nullptr);
    }
    for (int i = 0; i < n.topLevel; ++i)
        ::CreateWindowExW(0, L"BareChild", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    timeline::Mark("WinMain");
    Windows windows;
    int alpha = -1;
    // Words separated by blanks (system library names have none).
    for (wchar_t* word = arguments; word && *word;) {
        wchar_t* end = word;
        while (*end && *end != L' ') ++end;
        const wchar_t kept = *end;
        *end = L'\0';
        if (std::swscanf(word, L"/windows:%d,%d,%d", &windows.visible, &windows.hidden, &windows.topLevel) == 3) {
        } else if (std::swscanf(word, L"/layered:%d", &alpha) == 1) {
        } else if (end != word) {
            ::LoadLibraryW(word);
        }
        *end = kept;
        word = kept ? end + 1 : end;
    }
    timeline::Mark("command line");
    bench::BareWindowSteps steps;
    steps.registered = [] { timeline::Mark("class registered (the first calls to the window system)"); };
    steps.beforeShowing = [&](HWND hwnd) {
        timeline::Mark("window made");
        MakeWindows(hwnd, windows);
        timeline::Mark("other windows made");
        if (alpha >= 0) {
            ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
            ::SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
            timeline::Mark("layered");
        }
    };
    steps.afterShowing = [](HWND) { timeline::Mark("ShowWindow"); };
    steps.beforeWaiting = [] { timeline::AtIdle(); };
    return bench::RunBareWindow(instance, Proc, L"BareWindow", L"Bare Window", nullptr, steps);
}
