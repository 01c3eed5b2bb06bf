// The monitor's page switch (memory window <-> temperature window) as the screen shows it: Gaugeline
// started as the launcher starts it, its page buttons clicked with the real pointer, and the time
// from the click to the new window's showing, the old one's hiding, the new one's complete paint
// (nothing of it waiting to be painted) and its content on the screen, read back from the display;
// and whether the screen showed black in its place meanwhile. Against a bare program that shows one
// top-level window and hides another on a click (bare_page_switch), measured the same way in the
// same run: plain, with each thing the monitor's windows have (opacity through the layered-window
// call, topmost), and painting the new window before hiding the old. The peer also logs when its
// show and hide calls return and when it paints: where the time of a switch goes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/program_windows.h"
#include "common/start_argument.h"

namespace {

constexpr int kRounds = 9;
constexpr double kGiveUpSeconds = 8;

// A region of a window's client area, in pixels, where the two pages differ and that nothing the
// programs show changes while they run: the memory window's tab strip and the temperature window's
// frame heading; the peer's line of text.
constexpr RECT kRegion{16, 40, 396, 76};

// The region's pixels as the screen shows them now, 0x00RRGGBB each.
std::vector<DWORD> Grab(HWND hwnd) {
    POINT origin{kRegion.left, kRegion.top};
    ::ClientToScreen(hwnd, &origin);
    const int w = kRegion.right - kRegion.left, h = kRegion.bottom - kRegion.top;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP dib = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (dib) {
        HGDIOBJ old = ::SelectObject(memory, dib);
        ::BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
        ::GdiFlush();
        pixels.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + w * h);
        ::SelectObject(memory, old);
        ::DeleteObject(dib);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

bool MostlyBlack(const std::vector<DWORD>& pixels) {
    return std::count(pixels.begin(), pixels.end(), 0u) * 2 > static_cast<long>(pixels.size());
}

void ClickAt(HWND hwnd, POINT client) {
    ::ClientToScreen(hwnd, &client);
    ::SetCursorPos(client.x, client.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

BOOL CALLBACK FindWaiting(HWND hwnd, LPARAM found) {
    if (!::IsWindowVisible(hwnd) || !::GetUpdateRect(hwnd, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// Nothing of the window or its children waits to be painted. Asks the window server only, never
// the program's thread, which may be held inside a call.
bool NothingToPaint(HWND hwnd) {
    if (!::IsWindowVisible(hwnd) || ::GetUpdateRect(hwnd, nullptr, FALSE)) return false;
    bool found = false;
    ::EnumChildWindows(hwnd, &FindWaiting, reinterpret_cast<LPARAM>(&found));
    return !found;
}

// After a click on `from`: waits until `to` is shown instead and the program's thread answers
// again, then a little more.
void Settle(HWND from, HWND to) {
    for (int i = 0; i < 10000 && !(::IsWindowVisible(to) && !::IsWindowVisible(from)); ++i) ::Sleep(1);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(to, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
    ::Sleep(300);
}

// Seconds from the click to each step; -1 for a step not reached.
struct Steps {
    double shown = -1;     // the new window is visible
    double hidden = -1;    // the old one is not
    double painted = -1;   // nothing of the new window waits to be painted
    double black = -1;     // the screen shows black in the region (first seen)
    double onScreen = -1;  // the screen shows the new window's region as it settles
};

Steps Switch(HWND from, HWND to, POINT button, const std::vector<DWORD>& settled) {
    Steps s;
    const double start = bench::Seconds();
    ClickAt(from, button);
    while (bench::Seconds() - start < kGiveUpSeconds) {
        const double t = bench::Seconds() - start;
        if (s.shown < 0 && ::IsWindowVisible(to)) s.shown = t;
        if (s.hidden < 0 && !::IsWindowVisible(from)) s.hidden = t;
        if (s.shown >= 0 && s.painted < 0 && NothingToPaint(to)) s.painted = t;
        if (s.shown >= 0) {
            const std::vector<DWORD> now = Grab(to);
            if (s.black < 0 && MostlyBlack(now)) s.black = t;
            if (now == settled) {
                s.onScreen = t;
                if (s.painted >= 0 && s.hidden >= 0) break;
            }
        }
        ::Sleep(1);
    }
    return s;
}

double Median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

std::string Ms(double seconds) {
    char text[32];
    if (seconds < 0) return "       -";
    std::snprintf(text, sizeof text, "%8.1f", seconds * 1000);
    return text;
}

struct Series {
    std::vector<double> shown, hidden, painted, black, onScreen;
    void Add(const Steps& s) {
        shown.push_back(s.shown);
        hidden.push_back(s.hidden);
        painted.push_back(s.painted);
        black.push_back(s.black);
        onScreen.push_back(s.onScreen);
    }
    void Print(const char* name) const {
        const long blackRounds = std::count_if(black.begin(), black.end(), [](double x) { return x >= 0; });
        std::printf("%-40s %s %s %s %s %s  %ld of %zu\n", name, Ms(Median(shown)).c_str(), Ms(Median(hidden)).c_str(),
                    Ms(Median(painted)).c_str(), Ms(Median(onScreen)).c_str(), Ms(Median(black)).c_str(), blackRounds,
                    black.size());
    }
};

struct Program {
    const char* name;
    std::wstring path, folder, arguments;
    const wchar_t* firstTitle;   // the window shown at start
    const wchar_t* secondTitle;  // the window a click shows
    POINT toSecond, toFirst;     // where to click, in the shown window's client area
    bool logs;                   // the peer, which logs its steps
};

// Runs `p`, switches back and forth, and adds each switch to `there` (first to second) and `back`.
bool Measure(const Program& p, const std::wstring& log, Series& there, Series& back) {
    std::wstring command = L"\"" + p.path + L"\" " + p.arguments + (p.logs ? L" log=" + log : L"");
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, p.folder.c_str(), &si, &pi))
        return false;
    bool ok = false;
    HWND first = nullptr;
    for (int i = 0; i < 30000 && !(first && NothingToPaint(first)); ++i) {
        first = bench::FindWindowOf(pi.dwProcessId, p.firstTitle, true);
        ::Sleep(1);
    }
    HWND second = bench::FindWindowOf(pi.dwProcessId, p.secondTitle, false);
    if (first && second) {
        // The settled look of each window's region, once its thread is free again.
        Settle(second, first);
        const std::vector<DWORD> firstLook = Grab(first);
        ClickAt(first, p.toSecond);
        Settle(first, second);
        const std::vector<DWORD> secondLook = Grab(second);
        ClickAt(second, p.toFirst);
        Settle(second, first);
        ok = ::IsWindowVisible(first) && !MostlyBlack(firstLook) && !MostlyBlack(secondLook) && firstLook != secondLook;
        for (int round = 0; ok && round < kRounds; ++round) {
            there.Add(Switch(first, second, p.toSecond, secondLook));
            Settle(first, second);
            back.Add(Switch(second, first, p.toFirst, firstLook));
            Settle(second, first);
        }
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return ok;
}

// From the peer's log: per switch, the seconds from the click to the return of its show call, to
// the return of its hide call, and to the new window's first paint.
struct PeerSteps {
    std::vector<double> showCall, hideCall, paint;
};

PeerSteps ReadPeerLog(const std::wstring& log) {
    PeerSteps steps;
    FILE* f = _wfopen(log.c_str(), L"r");
    if (!f) return steps;
    double t = 0, click = -1, paint = -1;
    char step[16];
    while (std::fscanf(f, "%lf %15s", &t, step) == 2) {
        const std::string s = step;
        if (s == "click") {
            if (click >= 0) steps.paint.push_back(paint >= 0 ? paint - click : -1);
            click = t;
            paint = -1;
        } else if (click >= 0 && s == "shown") {
            steps.showCall.push_back(t - click);
        } else if (click >= 0 && s == "hidden") {
            steps.hideCall.push_back(t - click);
        } else if (click >= 0 && s == "paint" && paint < 0) {
            paint = t;
        }
    }
    if (click >= 0) steps.paint.push_back(paint >= 0 ? paint - click : -1);
    std::fclose(f);
    return steps;
}

}  // namespace

int main(int argc, char** argv) {
    // An index runs that program alone (0 the monitor, 1 and on the peer's variants).
    const int only = argc > 1 ? std::atoi(argv[1]) : -1;
    const std::wstring bin = bench::ThisFolder();
    const std::wstring suite = bin + L"\\..\\..\\suite";
    const std::wstring peer = bin + L"\\bare_page_switch.exe", log = bin + L"\\bare_page_switch.log";
    // The page buttons: the memory window's temperature button at (1800, 120) and the temperature
    // window's memory button at (120, 120), each 1560 x 375 twips; the peer takes a click anywhere.
    const POINT toTemperature{(1800 + 780) / 15, (120 + 187) / 15}, toMemory{(120 + 780) / 15, (120 + 187) / 15};
    const Program programs[] = {
        {"Gaugeline.exe", suite + L"\\Gaugeline.exe", suite, common::kMonitorStartArgument, L"Gaugeline",
         L"Temperature Monitor", toTemperature, toMemory, false},
        {"bare peer", peer, bin, L"", L"Bare Page A", L"Bare Page B", toTemperature, toMemory, true},
        {"bare peer, layered", peer, bin, L"layered", L"Bare Page A", L"Bare Page B", toTemperature, toMemory, true},
        {"bare peer, topmost", peer, bin, L"topmost", L"Bare Page A", L"Bare Page B", toTemperature, toMemory, true},
        {"bare peer, painting before it hides", peer, bin, L"paintfirst", L"Bare Page A", L"Bare Page B",
         toTemperature, toMemory, true},
    };
    std::printf("page switch, median of %d switches each way, ms from the click\n", kRounds);
    std::printf("%-40s %8s %8s %8s %8s %8s  %s\n", "", "shown", "hidden", "painted", "screen", "black", "black seen");
    std::vector<std::pair<const char*, PeerSteps>> peerSteps;
    for (const Program& p : programs) {
        if (only >= 0 && &p - programs != only) continue;
        ::DeleteFileW(log.c_str());
        Series there, back;
        if (!Measure(p, log, there, back)) {
            std::printf("%-40s did not switch its windows\n", p.name);
            continue;
        }
        there.Print(p.name);
        back.Print("  and back");
        if (p.logs) peerSteps.emplace_back(p.name, ReadPeerLog(log));
    }
    ::DeleteFileW(log.c_str());
    if (peerSteps.empty()) return 0;
    std::printf("\ninside the peer, median ms from the click (both ways)\n");
    std::printf("%-40s %10s %10s %12s\n", "", "show call", "hide call", "first paint");
    for (const auto& [name, s] : peerSteps)
        std::printf("%-40s %s   %s     %s\n", name, Ms(Median(s.showCall)).c_str(), Ms(Median(s.hideCall)).c_str(),
                    Ms(Median(s.paint)).c_str());
    return 0;
}
