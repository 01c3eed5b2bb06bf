/*
 * Tests for an exported function and requests leave notifications through the source the tracker
 * was built with. The tracker keeps no window, so a caller passes one for each request.
 */
#include "controls/leave_tracking.h"

#include <commctrl.h>
#include "runtime/core/handles.h"
#include "runtime/core/system_library.h"

namespace controls {

bool IsFunctionExported(const char* function, const char* module) {
    HMODULE loaded = ::GetModuleHandleA(module);
    rt::UniqueModule probe;  // freed again when this test loaded it
    if (!loaded) {
        probe.reset(::LoadLibraryA(module));
        loaded = probe.get();
    }
    // The answer is a bool, not the address, because a module loaded just for the test is released
    // on return.
    return loaded && ::GetProcAddress(loaded, function) != nullptr;
}

void LeaveTracker::Track(HWND hwnd) const {
    if (source_ == Source::None) return;
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof(request);
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = hwnd;
    request.dwHoverTime = 0;
    if (source_ == Source::User32) {
        ::TrackMouseEvent(&request);
    } else if (const auto track = rt::SystemFunction<decltype(&::_TrackMouseEvent)>(L"comctl32.dll", "_TrackMouseEvent")) {
        track(&request);
    }
}

}  // namespace controls
