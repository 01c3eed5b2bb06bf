// The peer of the page-switch benchmark: a bare Win32 program with two borderless top-level windows
// of the monitor's two window sizes at one place, white with a line of text. The first is shown;
// a click on either shows the other and hides itself, as the monitor's page buttons do. It runs
// until the benchmark ends it. Options on the command line, each alone or together:
//   layered      opacity 245 through the layered-window call, set again before each showing
//   topmost      both windows topmost
//   paintfirst   the window shown is painted before the other is hidden
//   log=<path>   appends "<seconds> <step>" lines for each click, each return from the show and
//                the hide calls and each paint (the performance counter, which every process of
//                the session reads alike); must come last
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

struct Options {
    bool layered = false;
    bool topmost = false;
    bool paintFirst = false;
};
Options options;
HWND pages[2];
FILE* logFile = nullptr;

void Log(const char* step) {
    if (!logFile) return;
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    std::fprintf(logFile, "%.6f %s\n", static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart), step);
    std::fflush(logFile);
}

void MakeLayered(HWND hwnd) {
    ::SetWindowLongW(hwnd, GWL_EXSTYLE, ::GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(hwnd, 0, 245, LWA_ALPHA);
}

void Switch(HWND from) {
    Log("click");
    HWND to = from == pages[0] ? pages[1] : pages[0];
    if (options.layered) MakeLayered(to);
    ::ShowWindow(to, SW_SHOWNORMAL);
    if (options.paintFirst) ::RedrawWindow(to, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Log("shown");
    ::ShowWindow(from, SW_HIDE);
    Log("hidden");
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            Log("paint");
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            RECT r;
            ::GetClientRect(hwnd, &r);
            ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            const wchar_t* text = hwnd == pages[0] ? L"Memory" : L"Temperature";
            ::TextOutW(dc, 300, 44, text, static_cast<int>(std::wcslen(text)));
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONUP:
            Switch(hwnd);
            return 0;
        default:
            return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    options.layered = std::wcsstr(arguments, L"layered") != nullptr;
    options.topmost = std::wcsstr(arguments, L"topmost") != nullptr;
    options.paintFirst = std::wcsstr(arguments, L"paintfirst") != nullptr;
    if (const wchar_t* log = std::wcsstr(arguments, L"log=")) logFile = _wfopen(log + 4, L"a");
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"BarePage";
    ::RegisterClassW(&wc);
    const DWORD exStyle = options.topmost ? WS_EX_TOPMOST : 0;
    // The monitor's windows: 7200 x 7320 and 7200 x 5040 twips at (1200, 900) twips.
    pages[0] = ::CreateWindowExW(exStyle, L"BarePage", L"Bare Page A", WS_POPUP, 80, 60, 480, 488, nullptr, nullptr,
                                 instance, nullptr);
    pages[1] = ::CreateWindowExW(exStyle, L"BarePage", L"Bare Page B", WS_POPUP, 80, 60, 480, 336, nullptr, nullptr,
                                 instance, nullptr);
    if (options.layered) MakeLayered(pages[0]);
    ::ShowWindow(pages[0], SW_SHOW);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
