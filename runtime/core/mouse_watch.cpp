#include "runtime/core/mouse_watch.h"

#include <algorithm>
#include "runtime/core/window_subclass.h"

namespace rt {
namespace {

constexpr UINT_PTR kSubclassId = 0x4D57;  // one link per watched window, whatever the number of watches

// Whether a window's new place can put another window under a pointer that stays where it is. A
// window that is not on screen puts nothing there, unless it has just been hidden: what lay beneath
// it shows now. Asking where the pointer is costs a round trip to the window system, and windows
// are made and placed before they are shown.
bool PlaceChanged(HWND hwnd, const WINDOWPOS& pos) {
    constexpr UINT kNothing = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if ((pos.flags & kNothing) == kNothing && (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) == 0) return false;
    return (pos.flags & SWP_HIDEWINDOW) || ::IsWindowVisible(hwnd);
}

}  // namespace

struct MouseWatch::Thread {
    HHOOK hook = nullptr;
    std::vector<MouseWatch*> watches;
};

// Never freed: watches may end after the thread's own objects at the process's end.
MouseWatch::Thread*& MouseWatch::ThisThread() {
    thread_local Thread* thread = nullptr;
    return thread;
}

MouseWatch::MouseWatch(std::function<void(POINT)> onPointer) : onPointer_(std::move(onPointer)) {
    Thread*& thread = ThisThread();
    if (!thread) thread = new Thread;
    if (!thread->hook) thread->hook = ::SetWindowsHookExW(WH_MOUSE, &MouseWatch::Hook, nullptr, ::GetCurrentThreadId());
    thread->watches.push_back(this);
}

MouseWatch::~MouseWatch() {
    Thread* thread = ThisThread();
    if (!thread) return;
    auto& w = thread->watches;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    // A window no other watch names leaves its chain.
    for (HWND hwnd : windows_) {
        const bool named = std::any_of(w.begin(), w.end(), [&](const MouseWatch* other) { return other->Watches(hwnd); });
        if (!named) RemoveSubclass(hwnd, &MouseWatch::WindowProcedure, kSubclassId);
    }
    if (w.empty() && thread->hook) {
        ::UnhookWindowsHookEx(thread->hook);
        thread->hook = nullptr;
    }
}

void MouseWatch::WatchWindow(HWND hwnd) {
    if (!hwnd || Watches(hwnd)) return;
    if (AddSubclass(hwnd, &MouseWatch::WindowProcedure, kSubclassId, 0)) windows_.push_back(hwnd);
}

bool MouseWatch::Watches(HWND hwnd) const { return std::find(windows_.begin(), windows_.end(), hwnd) != windows_.end(); }

void MouseWatch::Tell(HWND hwnd, POINT at) {
    // A listener may end watches (its own among them): each still registered is told once.
    const std::vector<MouseWatch*> watches = ThisThread()->watches;
    for (MouseWatch* w : watches) {
        const auto& live = ThisThread()->watches;
        if (std::find(live.begin(), live.end(), w) == live.end()) continue;
        if (!hwnd || w->Watches(hwnd)) w->onPointer_(at);
    }
}

LRESULT CALLBACK MouseWatch::Hook(int code, WPARAM message, LPARAM info) {
    if (code >= 0) Tell(nullptr, reinterpret_cast<const MOUSEHOOKSTRUCT*>(info)->pt);
    return ::CallNextHookEx(nullptr, code, message, info);
}

LRESULT CALLBACK MouseWatch::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR) {
    const bool changed = (message == WM_WINDOWPOSCHANGED && PlaceChanged(hwnd, *reinterpret_cast<const WINDOWPOS*>(lParam))) ||
                         (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE);
    const LRESULT result = NextSubclass(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window's chain goes with it.
        if (Thread* thread = ThisThread())
            for (MouseWatch* w : thread->watches) w->windows_.erase(std::remove(w->windows_.begin(), w->windows_.end(), hwnd), w->windows_.end());
        return result;
    }
    POINT at{};
    if (changed && ::GetCursorPos(&at)) Tell(hwnd, at);
    return result;
}

}  // namespace rt
