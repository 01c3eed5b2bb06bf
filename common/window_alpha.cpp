#ifdef _WIN32
#include "common/window_alpha.h"

#include "runtime/core/start_timeline.h"

namespace common {

int32_t SetWindowAlpha(HWND hwnd, int16_t alpha) {
    if (alpha < 0 || alpha > 255) return kAlphaOutOfRange;
    rt::start_timeline::Span span("layered-window alpha");
    bool failed = false;
    // SetWindowLongPtr returns 0 both for failure and for a previous style of 0: tell them apart.
    ::SetLastError(0);
    LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (style == 0 && ::GetLastError() != 0) failed = true;
    ::SetLastError(0);
    if (::SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED) == 0 && ::GetLastError() != 0) failed = true;
    if (!::SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA)) failed = true;
    return failed ? kAlphaFailed : kAlphaApplied;
}

}  // namespace common
#endif
