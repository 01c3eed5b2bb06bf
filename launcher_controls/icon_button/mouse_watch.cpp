#include "launcher_controls/icon_button/mouse_watch.h"

#include <algorithm>
#include <vector>

namespace launcher_controls::icon_button {

struct MouseWatch::Thread {
    HHOOK hook = nullptr;
    std::vector<MouseWatch*> watches;
};

// Never freed: watches may end after the thread's own objects at the process's end.
MouseWatch::Thread*& MouseWatch::ThisThread() {
    thread_local Thread* thread = nullptr;
    return thread;
}

MouseWatch::MouseWatch(std::function<void(POINT)> onMouse) : onMouse_(std::move(onMouse)) {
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
    if (w.empty() && thread->hook) {
        ::UnhookWindowsHookEx(thread->hook);
        thread->hook = nullptr;
    }
}

LRESULT CALLBACK MouseWatch::Hook(int code, WPARAM message, LPARAM info) {
    if (code >= 0) {
        const POINT at = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info)->pt;
        // A listener may end watches (its own among them): each still registered is told once.
        const std::vector<MouseWatch*> watches = ThisThread()->watches;
        for (MouseWatch* w : watches) {
            const auto& live = ThisThread()->watches;
            if (std::find(live.begin(), live.end(), w) != live.end()) w->onMouse_(at);
        }
    }
    return ::CallNextHookEx(nullptr, code, message, info);
}

}  // namespace launcher_controls::icon_button
