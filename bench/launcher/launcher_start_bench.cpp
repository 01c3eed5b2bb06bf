// Start-up of the launcher: the time from starting Tidewell6.exe to the first complete paint of
// its main window (shown, every visible window of it painted, its thread answering), against a
// bare Win32 program that creates and paints one window of the same size, measured the same way
// in the same run. Reported: the median of each and their ratio, and the ratio of the fastest runs.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/window_census.h"

namespace {

std::wstring ThisFolder() {
    wchar_t path[MAX_PATH] = L"";
    std::wstring self(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of(L'\\'));
}

struct Search {
    DWORD pid;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    wchar_t text[128] = L"";
    ::GetWindowTextW(hwnd, text, 128);
    if (pid == s->pid && ::lstrcmpW(text, s->title) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct Times {
    double shown = -1;    // the window is visible
    double painted = -1;  // and completely painted
    int windows = 0;      // the program's windows then
};

// Seconds from the start of `program` to its window's showing and first complete paint; -1 when
// it fails.
Times TimeToFirstPaint(const std::wstring& program, const std::wstring& folder, const wchar_t* title) {
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const double start = bench::Seconds();
    Times times;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return times;
    for (int i = 0; i < 30000; ++i) {
        Search s{pi.dwProcessId, title, nullptr};
        ::EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&s));
        if (s.found && times.shown < 0 && ::IsWindowVisible(s.found)) times.shown = bench::Seconds() - start;
        if (s.found && bench::CompletelyPainted(s.found)) {
            times.painted = bench::Seconds() - start;
            times.windows = bench::CountWindowsOf(pi.dwProcessId);
            break;
        }
        if (::WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return times;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main() {
    const std::wstring bin = ThisFolder();
    const std::wstring suite = bin + L"\\..\\..\\suite";
    std::vector<double> launcherShown, launcher, bareShown, bare;
    int launcherWindows = 0, bareWindows = 0;
    for (int run = 0; run < 7; ++run) {
        const Times b = TimeToFirstPaint(bin + L"\\bare_window.exe", bin, L"Bare Window");
        const Times l = TimeToFirstPaint(suite + L"\\Tidewell6.exe", suite, L"Quillmoor Tidewell 6");
        if (b.painted < 0 || l.painted < 0) {
            std::printf("a program did not show a painted window\n");
            return 1;
        }
        launcherWindows = l.windows;
        bareWindows = b.windows;
        bareShown.push_back(b.shown);
        bare.push_back(b.painted);
        launcherShown.push_back(l.shown);
        launcher.push_back(l.painted);
    }
    const double l = Median(launcher), b = Median(bare);
    std::printf("start to first complete paint (and to the window's showing), median of 7 runs\n");
    std::printf("%-36s %8.1f ms (%.1f ms)\n", "Tidewell6.exe", l * 1000, Median(launcherShown) * 1000);
    std::printf("%-36s %8.1f ms (%.1f ms)\n", "bare window of the same size (peer)", b * 1000, Median(bareShown) * 1000);
    std::printf("launcher / bare window = %.2f (goal: at most 2)\n", l / b);
    std::printf("windows at first paint (the last run): launcher %d, bare window %d\n", launcherWindows, bareWindows);
    // Each window the launcher makes is a few round trips to the window server, so a busy machine
    // stretches its time more than the peer's: the fastest runs show the cost with the least of that.
    const double lf = *std::min_element(launcher.begin(), launcher.end()), bf = *std::min_element(bare.begin(), bare.end());
    std::printf("fastest runs: %.1f ms / %.1f ms = %.2f\n", lf * 1000, bf * 1000, lf / bf);
    return 0;
}
