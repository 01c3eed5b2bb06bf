// The peer of the launcher's start-up benchmark: a bare Win32 program that creates one borderless
// window of the launcher's size, paints it with a gradient and waits for messages. Given library
// names on its command line, it loads them first; given "picture:<file>", it has the system's picture
// decoder read that file once before its window, as the launcher's first icon does.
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
            ::GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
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

// Starts the system's picture decoder, reads `file` with it and shuts it down again.
void DecodeOnce(const wchar_t* file) {
    HMODULE gdiplus = ::LoadLibraryW(L"gdiplus.dll");
    if (!gdiplus) return;
    struct StartupInput {
        UINT32 version;
        void* debugCallback;
        BOOL suppressBackgroundThread;
        BOOL suppressExternalCodecs;
    };
    using Startup = int(WINAPI*)(ULONG_PTR*, const StartupInput*, void*);
    using Shutdown = void(WINAPI*)(ULONG_PTR);
    using LoadFromFile = int(WINAPI*)(const wchar_t*, void**);
    using Dispose = int(WINAPI*)(void*);
    auto startup = reinterpret_cast<Startup>(::GetProcAddress(gdiplus, "GdiplusStartup"));
    auto shutdown = reinterpret_cast<Shutdown>(::GetProcAddress(gdiplus, "GdiplusShutdown"));
    auto load = reinterpret_cast<LoadFromFile>(::GetProcAddress(gdiplus, "GdipLoadImageFromFile"));
    auto dispose = reinterpret_cast<Dispose>(::GetProcAddress(gdiplus, "GdipDisposeImage"));
    const StartupInput input{1, nullptr, FALSE, FALSE};
    ULONG_PTR token = 0;
    if (!startup || !shutdown || !load || !dispose || startup(&token, &input, nullptr) != 0) return;
    void* image = nullptr;
    if (load(file, &image) == 0 && image) dispose(image);
    shutdown(token);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    // Names separated by blanks (system library names have none).
    for (wchar_t* name = arguments; name && *name;) {
        wchar_t* end = name;
        while (*end && *end != L' ') ++end;
        const wchar_t kept = *end;
        *end = L'\0';
        if (::wcsncmp(name, L"picture:", 8) == 0) DecodeOnce(name + 8);
        else if (end != name) ::LoadLibraryW(name);
        *end = kept;
        name = kept ? end + 1 : end;
    }
    return bench::RunBareWindow(instance, Proc, L"BareWindow", L"Bare Window", nullptr);
}
