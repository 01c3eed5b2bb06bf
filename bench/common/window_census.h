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

inline BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM lp) {
    if (::IsWindowVisible(hwnd) && ::GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lp) = true;
        return FALSE;
    }
    return TRUE;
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
inline bool CompletelyPainted(HWND hwnd) {
    if (!::IsWindowVisible(hwnd) || ::GetUpdateRect(hwnd, nullptr, FALSE)) return false;
    bool unpainted = false;
    ::EnumChildWindows(hwnd, &detail::FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    if (unpainted) return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
}

}  // namespace bench
