// Start-up of the launcher: the time from starting Tidewell6.exe to the first complete paint of
// its main window (shown, every visible window of it painted, its thread answering), against a
// bare Win32 program that creates and paints one window of the same size, measured the same way
// in the same run. Reported: the median of each and their ratio, the ratio of the fastest runs,
// and the windows each has at its first paint. A third program shows what the system libraries
// alone cost: the bare window loading, before its window, every system library the launcher has
// loaded at its first paint.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/program_windows.h"
#include "bench/common/window_census.h"

namespace {

struct Times {
    double shown = -1;    // the window is visible
    double painted = -1;  // and completely painted
    int windows = 0;      // the program's windows then
};

// The file names of the system libraries process `process` has loaded.
std::wstring SystemLibrariesOf(HANDLE process) {
    wchar_t system[MAX_PATH] = L"";
    const std::wstring folder(system, ::GetSystemDirectoryW(system, MAX_PATH));
    HMODULE modules[512];
    DWORD bytes = 0;
    if (!::EnumProcessModulesEx(process, modules, sizeof(modules), &bytes, LIST_MODULES_ALL)) return {};
    std::wstring names;
    for (DWORD i = 0; i < std::min<DWORD>(bytes / sizeof(HMODULE), 512); ++i) {
        wchar_t path[MAX_PATH] = L"";
        const std::wstring file(path, ::GetModuleFileNameExW(process, modules[i], path, MAX_PATH));
        const size_t slash = file.find_last_of(L'\\');
        if (slash != folder.size() || ::CompareStringOrdinal(file.c_str(), static_cast<int>(slash), folder.c_str(),
                                                             static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
            continue;
        names += L" " + file.substr(slash + 1);
    }
    return names;
}

// Seconds from the start of `program` (with `arguments`) to its window's showing and first complete
// paint; -1 when it fails. With `libraries`, the system libraries it has loaded then.
Times TimeToFirstPaint(const std::wstring& program, const std::wstring& folder, const wchar_t* title,
                       const std::wstring& arguments = {}, std::wstring* libraries = nullptr) {
    std::wstring command = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const double start = bench::Seconds();
    Times times;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return times;
    // Polled every millisecond, asking the window server as little as can tell: the window is
    // searched for until it exists, then only it is asked about.
    HWND found = nullptr, unpainted = nullptr;
    for (int i = 0; i < 30000; ++i) {
        if (!found || !::IsWindow(found)) found = bench::FindWindowOf(pi.dwProcessId, title, false);
        if (found && times.shown < 0 && ::IsWindowVisible(found)) times.shown = bench::Seconds() - start;
        if (found && bench::CompletelyPainted(found, &unpainted)) {
            times.painted = bench::Seconds() - start;
            times.windows = bench::CountWindowsOf(pi.dwProcessId);
            if (libraries) *libraries = SystemLibrariesOf(pi.hProcess);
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
    const std::wstring bin = bench::ThisFolder();
    const std::wstring suite = bin + L"\\..\\..\\suite";
    const std::wstring bare = bin + L"\\bare_window.exe", tidewell = suite + L"\\Tidewell6.exe";
    const wchar_t* const kBare = L"Bare Window";
    const wchar_t* const kLauncher = L"Quillmoor Tidewell 6";
    // A first run, not counted, learns which system libraries the launcher loads.
    std::wstring libraries;
    if (TimeToFirstPaint(tidewell, suite, kLauncher, {}, &libraries).painted < 0 || libraries.empty()) {
        std::printf("the launcher did not show a painted window\n");
        return 1;
    }
    struct Series {
        std::vector<double> shown, painted;
        int windows = 0;
        void Add(const Times& t) {
            shown.push_back(t.shown);
            painted.push_back(t.painted);
            windows = t.windows;
        }
        double Fastest() const { return *std::min_element(painted.begin(), painted.end()); }
    } launcher, plain, loading;
    for (int run = 0; run < 7; ++run) {
        const Times b = TimeToFirstPaint(bare, bin, kBare);
        const Times w = TimeToFirstPaint(bare, bin, kBare, libraries);
        const Times l = TimeToFirstPaint(tidewell, suite, kLauncher);
        if (b.painted < 0 || w.painted < 0 || l.painted < 0) {
            std::printf("a program did not show a painted window\n");
            return 1;
        }
        plain.Add(b);
        loading.Add(w);
        launcher.Add(l);
    }
    const double l = Median(launcher.painted), b = Median(plain.painted), w = Median(loading.painted);
    std::printf("start to first complete paint (and to the window's showing), median of 7 runs\n");
    std::printf("%-46s %8.1f ms (%.1f ms)  %3d windows\n", "Tidewell6.exe", l * 1000, Median(launcher.shown) * 1000,
                launcher.windows);
    std::printf("%-46s %8.1f ms (%.1f ms)  %3d windows\n", "bare window of the same size (peer)", b * 1000,
                Median(plain.shown) * 1000, plain.windows);
    std::printf("%-46s %8.1f ms (%.1f ms)\n", "bare window with the launcher's system libraries", w * 1000,
                Median(loading.shown) * 1000);
    std::printf("launcher / bare window = %.2f (goal: at most 2)\n", l / b);
    std::printf("bare window with the libraries / bare window = %.2f (what the system libraries alone cost)\n", w / b);
    std::printf("launcher / bare window with the libraries = %.2f (what the launcher's own work costs)\n", l / w);
    // Each window the launcher makes is a few round trips to the window server, so a busy machine
    // stretches its time more than the peer's: the fastest runs show the cost with the least of that.
    std::printf("fastest runs: %.1f ms / %.1f ms = %.2f (with the libraries %.1f ms)\n", launcher.Fastest() * 1000,
                plain.Fastest() * 1000, launcher.Fastest() / plain.Fastest(), loading.Fastest() * 1000);
    std::printf("system libraries the launcher loads:%s\n", std::string(libraries.begin(), libraries.end()).c_str());
    return 0;
}
