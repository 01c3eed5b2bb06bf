// The peer of the launcher's start-up benchmark: a bare Win32 program that creates one borderless
// window of the launcher's size, paints it with a gradient and waits for messages. Given library
// names on its command line, it loads them first.
#include <windows.h>

#include "bench/common/bare_window.h"

namespace {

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
            return 0;
        }
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    // Names separated by blanks (system library names have none).
    for (wchar_t* name = arguments; name && *name;) {
        wchar_t* end = name;
        while (*end && *end != L' ') ++end;
        const wchar_t kept = *end;
        *end = L'\0';
        if (end != name) ::LoadLibraryW(name);
        *end = kept;
        name = kept ? end + 1 : end;
    }
    return bench::RunBareWindow(instance, Proc, L"BareWindow", L"Bare Window", nullptr);
}
