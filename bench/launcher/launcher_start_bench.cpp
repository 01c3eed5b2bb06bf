// Start-up of the launcher: the time from starting Tidewell6.exe to the first complete paint of
// its main window (shown, every visible window of it painted, its thread answering), against bare
// Win32 programs measured the same way in the same run:
//   - a bare window: one window of the same size, painted with a gradient;
//   - the same with the launcher's windows: as many visible and hidden child windows, and hidden
//     top-level windows, as the launcher has at its first paint, each painting a plain colour;
//   - the same again made layered with the launcher's opacity, when the launcher's window is
//     layered: what the platform charges for a program of this design, its floor;
//   - a bare window loading, before its window, every system library the launcher has loaded at
//     its first paint: what the libraries alone cost.
// Reported: the median of each and their ratios, the ratio of the fastest runs, and the start of
// the launcher and of the peers in phases, as each program notes them (runtime/core/start_timeline.h):
// the median moment of each, from the process's start, and the median time of each phase.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/program_windows.h"
#include "bench/common/start_timeline_file.h"
#include "bench/common/window_census.h"

namespace {

constexpr int kRuns = 7;

struct Times {
    double shown = -1;    // the window is visible
    double painted = -1;  // and completely painted
    int windows = 0;      // the program's windows once its start is over
    int visibleChildren = 0, hiddenChildren = 0;  // of its window
    int alpha = -1;       // the window's constant opacity when it is layered
    bench::StartTimeline timeline;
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

BOOL CALLBACK CountChild(HWND hwnd, LPARAM lp) {
    auto* t = reinterpret_cast<Times*>(lp);
    ++(::IsWindowVisible(hwnd) ? t->visibleChildren : t->hiddenChildren);
    return TRUE;
}

// Seconds from the start of `program` (with `arguments`) to its window's showing and first complete
// paint; -1 when it fails. With `libraries`, the system libraries it has loaded then.
Times TimeToFirstPaint(const std::wstring& program, const std::wstring& folder, const wchar_t* title,
                       const std::wstring& arguments = {}, std::wstring* libraries = nullptr) {
    std::wstring command = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const std::wstring timeline = bench::TimelineFile(L"start_timeline.txt");
    ::DeleteFileW(timeline.c_str());
    bench::TimeNextStarts(timeline);
    const double start = bench::Seconds();
    Times times;
    const BOOL started =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi);
    bench::TimeNextStarts({});
    if (!started) return times;
    // Polled every millisecond, asking the window server as little as can tell: the window is
    // searched for until it exists, then only it is asked about.
    HWND found = nullptr, unpainted = nullptr;
    for (int i = 0; i < 30000; ++i) {
        if (!found || !::IsWindow(found)) found = bench::FindWindowOf(pi.dwProcessId, title, false);
        if (found && times.shown < 0 && ::IsWindowVisible(found)) times.shown = bench::Seconds() - start;
        if (found && bench::CompletelyPainted(found, &unpainted)) {
            times.painted = bench::Seconds() - start;
            ::EnumChildWindows(found, &CountChild, reinterpret_cast<LPARAM>(&times));
            BYTE alpha = 0;
            DWORD flags = 0;
            if ((::GetWindowLongPtrW(found, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                ::GetLayeredWindowAttributes(found, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
                times.alpha = alpha;
            if (libraries) *libraries = SystemLibrariesOf(pi.hProcess);
            break;
        }
        if (::WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    // The timeline is written when the program first finds nothing to do: at its first complete paint.
    if (times.painted >= 0) {
        times.timeline = bench::ReadStartTimeline(timeline, start);
        // Counted once the start is over: windows its start leaves until after the first paint are
        // its windows all the same, and the count does not depend on when the poll saw the paint.
        times.windows = bench::CountWindowsOf(pi.dwProcessId);
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::DeleteFileW(timeline.c_str());
    return times;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Series {
    std::vector<Times> runs;
    void Add(Times t) { runs.push_back(std::move(t)); }
    double Painted() const { return Median(Take(&Times::painted)); }
    double Shown() const { return Median(Take(&Times::shown)); }
    double Fastest() const {
        const std::vector<double> p = Take(&Times::painted);
        return *std::min_element(p.begin(), p.end());
    }
    int Windows() const { return runs.empty() ? 0 : runs.back().windows; }

private:
    std::vector<double> Take(double Times::*field) const {
        std::vector<double> v;
        for (const Times& t : runs) v.push_back(t.*field);
        return v;
    }
};

// The moments of a series' timelines: the median of each from the process's start and the median of
// the phase it ends (from the moment before it in the same run), in the order of their medians.
struct Phase {
    std::string what;
    double at, length;
    int runs;
};

std::vector<Phase> Phases(const Series& s) {
    std::map<std::string, std::vector<double>> at, length;
    for (const Times& t : s.runs) {
        double before = 0;  // the process's start
        std::map<std::string, int> seen;
        for (const auto& m : t.timeline.moments) {
            // A moment noted again in the same run (a paint) counts once, the first time.
            if (seen[m.what]++) continue;
            at[m.what].push_back(m.at);
            length[m.what].push_back(m.at - before);
            before = m.at;
        }
    }
    std::vector<Phase> phases;
    for (const auto& [what, times] : at)
        phases.push_back({what, Median(times), Median(length[what]), static_cast<int>(times.size())});
    std::sort(phases.begin(), phases.end(), [](const Phase& a, const Phase& b) { return a.at < b.at; });
    return phases;
}

void PrintPhases(const char* heading, const Series& s) {
    std::printf("\n%s\n%-48s %9s %9s\n", heading, "moment (median of the runs)", "at (ms)", "phase");
    for (const Phase& p : Phases(s)) {
        std::printf("%-48s %9.1f %9.1f", p.what.c_str(), p.at * 1000, p.length * 1000);
        if (p.runs != static_cast<int>(s.runs.size())) std::printf("  (in %d runs)", p.runs);
        std::printf("\n");
    }
    std::map<std::string, std::vector<double>> seconds, times;
    for (const Times& t : s.runs)
        for (const auto& total : t.timeline.totals) {
            seconds[total.what].push_back(total.seconds);
            times[total.what].push_back(total.times);
        }
    if (seconds.empty()) return;
    std::printf("%-48s %9s %9s\n", "time spent in (median of the runs)", "ms", "times");
    for (const auto& [what, v] : seconds)
        std::printf("%-48s %9.1f %9.0f\n", what.c_str(), Median(v) * 1000, Median(times[what]));
}

}  // namespace

int main() {
    const std::wstring bin = bench::ThisFolder();
    const std::wstring suite = bin + L"\\..\\..\\suite";
    const std::wstring bare = bin + L"\\bare_window.exe", tidewell = suite + L"\\Tidewell6.exe";
    const wchar_t* const kBare = L"Bare Window";
    const wchar_t* const kLauncher = L"Quillmoor Tidewell 6";
    // A first run of each, not counted, learns which system libraries the launcher loads and what
    // windows it has at its first paint, and how many the bare window has anyway.
    std::wstring libraries;
    const Times first = TimeToFirstPaint(tidewell, suite, kLauncher, {}, &libraries);
    const Times bareFirst = TimeToFirstPaint(bare, bin, kBare);
    if (first.painted < 0 || libraries.empty() || bareFirst.painted < 0) {
        std::printf("the launcher or the bare window did not show a painted window\n");
        return 1;
    }
    // Beyond its window and what every window program has (the bare window's other windows).
    const int topLevel = std::max(0, first.windows - 1 - first.visibleChildren - first.hiddenChildren -
                                         (bareFirst.windows - 1 - bareFirst.visibleChildren - bareFirst.hiddenChildren));
    const std::wstring windows = L" /windows:" + std::to_wstring(first.visibleChildren) + L"," +
                                 std::to_wstring(first.hiddenChildren) + L"," + std::to_wstring(topLevel);
    const bool layered = first.alpha >= 0;
    const std::wstring layering = layered ? L" /layered:" + std::to_wstring(first.alpha) : L"";

    Series launcher, plain, withWindows, withLayering, loading;
    for (int run = 0; run < kRuns; ++run) {
        const Times b = TimeToFirstPaint(bare, bin, kBare);
        const Times w = TimeToFirstPaint(bare, bin, kBare, windows);
        const Times lw = layered ? TimeToFirstPaint(bare, bin, kBare, windows + layering) : w;
        const Times lib = TimeToFirstPaint(bare, bin, kBare, libraries);
        const Times l = TimeToFirstPaint(tidewell, suite, kLauncher);
        if (b.painted < 0 || w.painted < 0 || lw.painted < 0 || lib.painted < 0 || l.painted < 0) {
            std::printf("a program did not show a painted window\n");
            return 1;
        }
        plain.Add(b);
        withWindows.Add(w);
        withLayering.Add(lw);
        loading.Add(lib);
        launcher.Add(l);
    }
    const Series& floor = layered ? withLayering : withWindows;
    const double l = launcher.Painted(), b = plain.Painted(), f = floor.Painted(), lib = loading.Painted();
    char windowsPeer[96], layeredPeer[96];
    std::snprintf(windowsPeer, sizeof windowsPeer, "bare window with %d+%d child and %d other windows",
                  first.visibleChildren, first.hiddenChildren, topLevel);
    std::snprintf(layeredPeer, sizeof layeredPeer, "  the same, layered at opacity %d", first.alpha);
    std::printf("start to first complete paint (and to the window's showing), median of %d runs\n", kRuns);
    auto row = [](const char* name, const Series& s) {
        std::printf("%-52s %8.1f ms (%.1f ms)  %3d windows\n", name, s.Painted() * 1000, s.Shown() * 1000, s.Windows());
    };
    row("Tidewell6.exe", launcher);
    row("bare window of the same size (peer)", plain);
    row(windowsPeer, withWindows);
    if (layered) row(layeredPeer, withLayering);
    row("bare window with the launcher's system libraries", loading);
    std::printf("launcher / bare window = %.2f (goal: at most 1.5)\n", l / b);
    std::printf("launcher / bare window with the launcher's windows%s = %.2f (goal: at most 1.3)\n",
                layered ? ", layered" : "", l / f);
    std::printf("bare window with the launcher's windows%s / bare window = %.2f (what the platform charges for them)\n",
                layered ? ", layered" : "", f / b);
    std::printf("bare window with the libraries / bare window = %.2f (what the system libraries alone cost)\n", lib / b);
    // Each window the launcher makes is a few round trips to the window server, so a busy machine
    // stretches its time more than the peer's: the fastest runs show the cost with the least of that.
    std::printf("fastest runs: %.1f ms / %.1f ms = %.2f (with the launcher's windows %.1f ms, with the libraries %.1f ms)\n",
                launcher.Fastest() * 1000, plain.Fastest() * 1000, launcher.Fastest() / plain.Fastest(),
                floor.Fastest() * 1000, loading.Fastest() * 1000);
    std::printf("system libraries the launcher loads:%s\n", std::string(libraries.begin(), libraries.end()).c_str());

    PrintPhases("the launcher's start in phases", launcher);
    PrintPhases("the bare window's", plain);
    PrintPhases("the bare window's with the launcher's windows", withWindows);
    if (layered) PrintPhases("the same, layered", withLayering);
    return 0;
}
