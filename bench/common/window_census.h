// The windows of a program (this one or another): how many it has, and whether its window has been
// completely painted.
#pragma once
#include <windows.h>

namespace bench {

namespace detail {

struct Census {
    DWORD pid;
    int count;
};

inline BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++reinterpret_cast<Census*>(lp)->count;
    return TRUE;
}

inline BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM lp) {
    auto* c = reinterpret_cast<Census*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != c->pid) return TRUE;
    ++c->count;
    ::EnumChildWindows(hwnd, &CountChild, lp);
    return TRUE;
}

inline bool Waiting(HWND hwnd) { return ::IsWindowVisible(hwnd) && ::GetUpdateRect(hwnd, nullptr, FALSE); }

inline BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM lp) {
    if (!Waiting(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
}

}  // namespace detail

// The windows of process `pid`: its top-level windows with all their descendants, and its
// message-only windows (timers and the like).
inline int CountWindowsOf(DWORD pid) {
    detail::Census c{pid, 0};
    ::EnumWindows(&detail::CountTopLevel, reinterpret_cast<LPARAM>(&c));
    for (HWND h = ::FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); h;
         h = ::FindWindowExW(HWND_MESSAGE, h, nullptr, nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(h, &owner);
        if (owner == pid) ++c.count;
    }
    return c.count;
}

// Shown, nothing of it or its children waiting to be painted, and its thread idle enough to answer.
// `unpainted`, when given, keeps the child found waiting last time and is asked about first: a
// poll then costs the window server one question while that child still waits, instead of one for
// every child, and slows the program it watches as little for a window of many children as for one
// of none.
inline bool CompletelyPainted(HWND hwnd, HWND* unpainted = nullptr) {
    if (!::IsWindowVisible(hwnd) || ::GetUpdateRect(hwnd, nullptr, FALSE)) return false;
    if (unpainted && *unpainted && ::IsChild(hwnd, *unpainted) && detail::Waiting(*unpainted)) return false;
    HWND found = nullptr;
    ::EnumChildWindows(hwnd, &detail::FindUnpainted, reinterpret_cast<LPARAM>(&found));
    if (unpainted) *unpainted = found;
    if (found) return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
}

}  // namespace bench
