// Hears chosen messages of windows the button does not own (its form) or whose procedure the host
// runs (its own window), before or after the window's procedure, through the runtime's subclass
// chains: every watcher is its own link in the window's chain, so watchers of several buttons on one
// form can be removed in any order.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>

namespace controls {

class MessageWatcher {
public:
    enum When { kAfter = 1, kBefore = 2 };
    static constexpr UINT kEveryMessage = 0xFFFFFFFFu;

    // Called for a watched message. Before: setting `handled` keeps the window's procedure from
    // running and `result` is returned. After: `result` holds the procedure's result and is returned.
    using Listener = std::function<void(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message,
                                        WPARAM wParam, LPARAM lParam)>;

    explicit MessageWatcher(Listener listener) : listener_(std::move(listener)) {}
    ~MessageWatcher() { UnwatchAll(); }
    MessageWatcher(const MessageWatcher&) = delete;
    MessageWatcher& operator=(const MessageWatcher&) = delete;

    // Starts watching `hwnd` (no messages yet); false when the window cannot be subclassed.
    bool Watch(HWND hwnd);
    // Adds `message` (or kEveryMessage) to the before and/or after lists of a watched window; a
    // message already listed is not added twice.
    void AddMessage(HWND hwnd, UINT message, int when);
    // Stops watching `hwnd`; the other links of its chain keep working.
    void Unwatch(HWND hwnd);
    // Stops watching every window, the last watched first.
    void UnwatchAll();
    bool Watching(HWND hwnd) const { return Find(hwnd) != nullptr; }

private:
    struct Entry {
        HWND hwnd = nullptr;
        std::vector<UINT> before, after;
    };
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);
    LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    const Entry* Find(HWND hwnd) const;
    Entry* Find(HWND hwnd);

    Listener listener_;
    std::vector<Entry> entries_;
};

}  // namespace controls
