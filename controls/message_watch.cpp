/*
 * Hooks windows and reports chosen messages to one listener, before the rest of the window's chain
 * runs, after it, or both. Watch installs the procedure and adds an entry, AddMessage fills its
 * lists, and Dispatch consults them per message. The watcher's own address is the hook's id and
 * data, so it must stay in place while windows are watched.
 */
#include "controls/message_watch.h"

#include "runtime/core/window_subclass.h"

#include <algorithm>

namespace controls {

namespace {

// An entry of kEveryMessage in the list matches whatever arrives.
bool Listed(const std::vector<UINT>& list, UINT message) {
    return std::find(list.begin(), list.end(), message) != list.end() ||
           std::find(list.begin(), list.end(), MessageWatcher::kEveryMessage) != list.end();
}

void AddOnce(std::vector<UINT>& list, UINT message) {
    if (std::find(list.begin(), list.end(), message) == list.end()) list.push_back(message);
}

}  // namespace

bool MessageWatcher::Watch(HWND hwnd) {
    // Watching a window twice succeeds without a second hook; a null handle fails.
    if (!hwnd || Find(hwnd)) return hwnd != nullptr;
    if (!rt::AddSubclass(hwnd, &Procedure, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this)))
        return false;
    entries_.push_back(Entry{hwnd, {}, {}});
    return true;
}

void MessageWatcher::AddMessage(HWND hwnd, UINT message, int when) {
    Entry* e = Find(hwnd);
    // Watch must have succeeded first, otherwise the request is dropped silently.
    if (!e) return;
    if (when & kBefore) AddOnce(e->before, message);
    if (when & kAfter) AddOnce(e->after, message);
}

void MessageWatcher::Unwatch(HWND hwnd) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.hwnd == hwnd; });
    if (it == entries_.end()) return;
    // The window may already be gone; the entry is removed either way.
    if (::IsWindow(hwnd)) rt::RemoveSubclass(hwnd, &Procedure, reinterpret_cast<UINT_PTR>(this));
    entries_.erase(it);
}

void MessageWatcher::UnwatchAll() {
    while (!entries_.empty()) Unwatch(entries_.back().hwnd);
}

const MessageWatcher::Entry* MessageWatcher::Find(HWND hwnd) const {
    for (const Entry& e : entries_)
        if (e.hwnd == hwnd) return &e;
    return nullptr;
}

MessageWatcher::Entry* MessageWatcher::Find(HWND hwnd) {
    return const_cast<Entry*>(static_cast<const MessageWatcher*>(this)->Find(hwnd));
}

LRESULT CALLBACK MessageWatcher::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
    return reinterpret_cast<MessageWatcher*>(self)->Dispatch(hwnd, message, wParam, lParam);
}

LRESULT MessageWatcher::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        // The window goes: leave its chain before the system tears it down.
        Unwatch(hwnd);
        return rt::NextSubclass(hwnd, message, wParam, lParam);
    }
    const Entry* e = Find(hwnd);
    // Decided before the listener runs, which may add messages or watch further windows.
    const bool before = e && Listed(e->before, message);
    // Kept as a flag because entries added by the listener can move the vector's storage and leave
    // e dangling.
    const bool after = e && Listed(e->after, message);
    bool handled = false;
    LRESULT result = 0;
    if (before) listener_(true, handled, result, hwnd, message, wParam, lParam);
    // A listener that sets handled keeps the message from the rest of the chain, and its result is
    // returned.
    if (!handled) result = rt::NextSubclass(hwnd, message, wParam, lParam);
    // Looked up again, since the window may have been unwatched or destroyed meanwhile. This call
    // also happens when the first one handled the message.
    if (after && Find(hwnd)) listener_(false, handled, result, hwnd, message, wParam, lParam);
    return result;
}

}  // namespace controls
