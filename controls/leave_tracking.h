// Asking the system to report when the pointer leaves a window, where the system offers it.
#pragma once
#include <windows.h>

namespace controls {

// Whether `module` (loaded for the test when it is not loaded yet) exports `function`.
bool IsFunctionExported(const char* function, const char* module);

// A leave-notification request through user32's TrackMouseEvent or comctl32's _TrackMouseEvent.
class LeaveTracker {
public:
    enum class Source { None, User32, Comctl32 };
    LeaveTracker() = default;
    explicit LeaveTracker(Source source) : source_(source) {}
    bool Available() const { return source_ != Source::None; }
    Source source() const { return source_; }
    // Requests one WM_MOUSELEAVE for `hwnd`; does nothing without a source.
    void Track(HWND hwnd) const;

private:
    Source source_ = Source::None;
};

}  // namespace controls
