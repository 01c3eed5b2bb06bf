// Finding the programs a benchmark starts: the folder the benchmarks lie in, and a program's
// window by its title.
#pragma once
#include <windows.h>

#include <string>

namespace bench {

// The folder of this program, where the benchmark's peers lie.
inline std::wstring ThisFolder() {
    wchar_t path[MAX_PATH] = L"";
    std::wstring self(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of(L'\\'));
}

namespace detail {

struct TitleSearch {
    DWORD pid;
    const wchar_t* title;
    bool visibleOnly;
    HWND found;
};

inline BOOL CALLBACK FindTitled(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<TitleSearch*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    // Only the program's own windows are asked for their titles: each question is a round trip to
    // the window server, which the watched program shares.
    if (pid != s->pid) return TRUE;
    wchar_t text[128] = L"";
    ::GetWindowTextW(hwnd, text, 128);
    if (::lstrcmpW(text, s->title) == 0 && (!s->visibleOnly || ::IsWindowVisible(hwnd))) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace detail

// The top-level window of process `pid` titled `title` (only a shown one when `visibleOnly`); null
// when there is none yet.
inline HWND FindWindowOf(DWORD pid, const wchar_t* title, bool visibleOnly) {
    detail::TitleSearch s{pid, title, visibleOnly, nullptr};
    ::EnumWindows(&detail::FindTitled, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace bench
