// The end of a modal window: how soon after the OK click of the launcher's about box its main
// window is enabled and answering again, against the system's own modal dialog box closed the
// same way over a bare owner window (bare_modal.exe), in the same run. Real clicks (SendInput)
// on the session's display. Reported: the median times after the click at which the modal window
// is hidden, the owner enabled and the owner's thread answering, and their ratios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"
#include "bench/common/program_windows.h"

namespace {

bool Answers(HWND hwnd, UINT ms) {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, ms, &result) != 0;
}

// The shown window of `pid` titled `title`, once it shows and answers (nullptr after 30 s).
HWND WaitForWindow(DWORD pid, const wchar_t* title) {
    const double end = bench::Seconds() + 30;
    while (bench::Seconds() < end) {
        const HWND found = bench::FindWindowOf(pid, title, true);
        if (found && Answers(found, 5000)) return found;
        ::Sleep(1);
    }
    return nullptr;
}

INPUT MouseAt(POINT p, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx =
        static_cast<LONG>((p.x * 65535 + ::GetSystemMetrics(SM_CXSCREEN) / 2) / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy =
        static_cast<LONG>((p.y * 65535 + ::GetSystemMetrics(SM_CYSCREEN) / 2) / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

void Click(HWND hwnd, POINT p) {
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
    INPUT click[] = {MouseAt(p, MOUSEEVENTF_LEFTDOWN), MouseAt(p, MOUSEEVENTF_LEFTUP)};
    ::SendInput(2, click, sizeof(INPUT));
}

struct Program {
    std::wstring path, folder;
    const wchar_t* ownerTitle;
    POINT opener;  // client point of the owner that opens the modal window
    const wchar_t* modalTitle;
    POINT ok;  // client point of the modal window's OK button
};

// Seconds after the OK click.
struct Close {
    double hidden = -1, enabled = -1, answering = -1;
};

// `rounds` openings and closings of the modal window; empty when the program failed.
std::vector<Close> Measure(const Program& program, int rounds) {
    std::wstring command = L"\"" + program.path + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::vector<Close> closes;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, program.folder.c_str(), &si,
                          &pi))
        return closes;
    HWND owner = WaitForWindow(pi.dwProcessId, program.ownerTitle);
    for (int round = 0; owner && round < rounds; ++round) {
        Click(owner, program.opener);
        HWND modal = WaitForWindow(pi.dwProcessId, program.modalTitle);
        if (!modal || ::IsWindowEnabled(owner)) break;
        Close c;
        const double start = bench::Seconds();
        Click(modal, program.ok);
        while (c.answering < 0 && bench::Seconds() - start < 20) {
            const double now = bench::Seconds() - start;
            if (c.hidden < 0 && !::IsWindowVisible(modal)) c.hidden = now;
            if (c.enabled < 0 && ::IsWindowEnabled(owner)) c.enabled = now;
            // Asked only once the window is hidden: an earlier question would be answered before
            // the click is handled.
            if (c.hidden >= 0 && c.enabled >= 0 && Answers(owner, 20000)) c.answering = bench::Seconds() - start;
        }
        if (c.answering < 0) break;
        closes.push_back(c);
    }
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    if (static_cast<int>(closes.size()) < rounds) closes.clear();
    return closes;
}

double Median(const std::vector<Close>& closes, double Close::*field) {
    std::vector<double> v;
    for (const Close& c : closes) v.push_back(c.*field);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    const std::wstring bin = bench::ThisFolder();
    const std::wstring suite = bin + L"\\..\\..\\suite";
    // The about button's and the OK button's centres (the launcher's twips divided by 15).
    const Program launcher{suite + L"\\Tidewell6.exe", suite, L"Quillmoor Tidewell 6", {643, 58}, L"About", {340, 20}};
    const Program bare{bin + L"\\bare_modal.exe", bin, L"Bare Modal Owner", {350, 270}, L"Bare Modal", {340, 20}};
    const int rounds = 7;
    const std::vector<Close> l = Measure(launcher, rounds), b = Measure(bare, rounds);
    if (l.empty() || b.empty()) {
        std::printf("a program did not open or close its modal window\n");
        return 1;
    }
    std::printf("after the OK click of a modal window, median of %d closings (ms)\n", rounds);
    std::printf("%-40s %9s %9s %9s\n", "", "hidden", "enabled", "answering");
    const struct {
        const char* name;
        const std::vector<Close>& closes;
    } rows[] = {{"Tidewell6.exe, about box", l}, {"system dialog box, bare owner (peer)", b}};
    for (const auto& r : rows)
        std::printf("%-40s %9.1f %9.1f %9.1f\n", r.name, Median(r.closes, &Close::hidden) * 1000,
                    Median(r.closes, &Close::enabled) * 1000, Median(r.closes, &Close::answering) * 1000);
    // Enabled before (or as) the window hides is the goal: the owner takes clicks from then on.
    std::printf("owner enabled after hiding: launcher %+.1f ms, peer %+.1f ms\n",
                (Median(l, &Close::enabled) - Median(l, &Close::hidden)) * 1000,
                (Median(b, &Close::enabled) - Median(b, &Close::hidden)) * 1000);
    std::printf("launcher / peer, owner enabled = %.2f, owner answering = %.2f\n",
                Median(l, &Close::enabled) / Median(b, &Close::enabled),
                Median(l, &Close::answering) / Median(b, &Close::answering));
    return 0;
}
