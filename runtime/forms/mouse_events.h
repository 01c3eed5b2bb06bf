// Turns a window's mouse messages into the runtime's mouse events in the original order: MouseDown,
// MouseUp, then Click for a left press released inside the window; the second press of a double
// click gives DblClick in place of MouseDown and its release MouseUp without Click. The window
// holds the mouse capture from the first press until the last button is released.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>

namespace rt {

class MouseSink {
public:
    virtual ~MouseSink() = default;
    // Positions are client pixels; `buttons` of a move is the set of held buttons (1, 2, 4).
    virtual void OnMouseDown(int16_t button, int16_t shift, POINT at) = 0;
    virtual void OnMouseMove(int16_t buttons, int16_t shift, POINT at) = 0;
    virtual void OnMouseUp(int16_t button, int16_t shift, POINT at) = 0;
    virtual void OnClick() = 0;
    virtual void OnDblClick() = 0;
};

// A sink that hands each event on by its event name: MouseDown, MouseMove and MouseUp with their
// button, shift and position, Click and DblClick without arguments.
class NamedMouseSink : public MouseSink {
public:
    void OnMouseDown(int16_t b, int16_t s, POINT p) override { OnPointerEvent(L"MouseDown", b, s, p); }
    void OnMouseMove(int16_t b, int16_t s, POINT p) override { OnPointerEvent(L"MouseMove", b, s, p); }
    void OnMouseUp(int16_t b, int16_t s, POINT p) override { OnPointerEvent(L"MouseUp", b, s, p); }
    void OnClick() override { OnPlainEvent(L"Click"); }
    void OnDblClick() override { OnPlainEvent(L"DblClick"); }

protected:
    virtual void OnPointerEvent(const wchar_t* event, int16_t button, int16_t shift, POINT at) = 0;
    virtual void OnPlainEvent(const wchar_t* event) = 0;
};

class MouseTracker {
public:
    explicit MouseTracker(MouseSink& sink) : sink_(sink) {}
    // Handles one message of `hwnd`; true when it was a mouse message turned into events.
    bool Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The same for a control without a window of its own: `capture` is the window that holds the
    // mouse during a press (its container's), `area` the control's own rectangle and `at` the
    // message's point, both relative to the control.
    bool Handle(HWND capture, const RECT& area, UINT message, WPARAM wParam, POINT at) {
        return Route(capture, &area, message, wParam, at);
    }
    // Forgets held buttons (the window went away).
    void Reset() { held_ = 0; clickArmed_ = false; }

private:
    // `area` nullptr: the window's client area when the release came.
    bool Route(HWND hwnd, const RECT* area, UINT message, WPARAM wParam, POINT at);
    MouseSink& sink_;
    int16_t held_ = 0;
    bool clickArmed_ = false;
};

// Shift state now: 1 Shift, 2 Ctrl, 4 Alt.
int16_t CurrentShiftState();

}  // namespace rt
#endif
