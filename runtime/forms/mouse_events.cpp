/*
 * Turns mouse messages into calls on a MouseSink, remembering between messages which buttons are
 * down and whether a left release may still count as a click. Both forms of Handle end in Route,
 * one with the point unpacked from lParam, the other with a caller's rectangle and point. Route
 * takes the mouse capture with the first press and gives it up with the last release, so a release
 * outside the window still arrives. Losing the capture to another window clears the state.
 */
#include "runtime/forms/mouse_events.h"

#include <windowsx.h>
#include "runtime/forms/control_values.h"

namespace rt {
namespace {

int16_t ButtonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return kLeftButton;
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return kRightButton;
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return kMiddleButton;
        default: return 0;
    }
}

int16_t HeldButtons(WPARAM keys) {
    return static_cast<int16_t>(((keys & MK_LBUTTON) ? kLeftButton : 0) | ((keys & MK_RBUTTON) ? kRightButton : 0) |
                                ((keys & MK_MBUTTON) ? kMiddleButton : 0));
}

int16_t ShiftOf(WPARAM keys) {
    // Mouse messages carry no flag for Alt, so it is read from the key state, where a negative
    // value means the key is down.
    return static_cast<int16_t>(((keys & MK_SHIFT) ? kShiftMask : 0) | ((keys & MK_CONTROL) ? kCtrlMask : 0) |
                                ((::GetKeyState(VK_MENU) < 0) ? kAltMask : 0));
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

int16_t CurrentShiftState() {
    return static_cast<int16_t>(((::GetKeyState(VK_SHIFT) < 0) ? kShiftMask : 0) |
                                ((::GetKeyState(VK_CONTROL) < 0) ? kCtrlMask : 0) |
                                ((::GetKeyState(VK_MENU) < 0) ? kAltMask : 0));
}

bool MouseTracker::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CAPTURECHANGED) {
        // Capture taken away (a menu, another window): the press is over without a click.
        if (reinterpret_cast<HWND>(lParam) != hwnd) Reset();
        return false;
    }
    return Route(hwnd, nullptr, message, wParam, PointOf(lParam));
}

bool MouseTracker::Route(HWND hwnd, const RECT* area, UINT message, WPARAM wParam, POINT at) {
    switch (message) {
        case WM_MOUSEMOVE: sink_.OnMouseMove(HeldButtons(wParam), ShiftOf(wParam), at); return true;
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        // A second right or middle press counts as an ordinary press; only the left button gives
        // DblClick.
        case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: {
            int16_t b = ButtonOf(message);
            if (held_ == 0) ::SetCapture(hwnd);
            held_ |= b;
            if (b == kLeftButton) clickArmed_ = true;
            sink_.OnMouseDown(b, ShiftOf(wParam), at);
            return true;
        }
        case WM_LBUTTONDBLCLK:
            if (held_ == 0) ::SetCapture(hwnd);
            held_ |= kLeftButton;
            clickArmed_ = false;
            sink_.OnDblClick();
            return true;
        case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
            int16_t b = ButtonOf(message);
            // Decided before the capture goes: releasing it reports a capture change.
            bool click = b == kLeftButton && clickArmed_;
            if (b == kLeftButton) clickArmed_ = false;
            held_ &= static_cast<int16_t>(~b);
            if (held_ == 0 && ::GetCapture() == hwnd) ::ReleaseCapture();
            sink_.OnMouseUp(b, ShiftOf(wParam), at);
            // The MouseUp handler may have destroyed the window, so it is checked again before
            // Click.
            if (click && ::IsWindow(hwnd)) {
                RECT inside{};
                if (area) inside = *area;
                else ::GetClientRect(hwnd, &inside);
                // PtInRect leaves out the right and bottom edges: a width of 100 accepts x from 0
                // to 99.
                if (::PtInRect(&inside, at)) sink_.OnClick();
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace rt
