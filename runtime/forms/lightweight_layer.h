// Lightweight controls: controls without a window of their own (images, shapes and windowless user
// controls). The window of their container (a form, a picture box or a frame) paints them as part
// of its own paint, in table order, and hands the mouse to the topmost one under the pointer. This
// module is all of that: the painting of a container's lightweight controls, their hit-testing and
// mouse routing, their pointer shapes, their share in the ground a transparent windowed control
// paints, and the repainting a change of one of them asks for.
//
// Stacking follows the control table, for the mouse and on screen: a lightweight control takes the
// mouse from the windowed controls below it (their windows let it through to the container), and
// where it lies above a window it keeps a window of its own, stacked in table order, which paints
// nothing and lets the mouse through but keeps the windows below from painting there, so the
// container's paint shows it on top. Images and windows hide the lightweight controls beneath them,
// showing only the container through their transparent parts, except where a windowless user
// control lies above them, which shows all that lies beneath it, windows included: as each looked
// when every control had a window.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "runtime/core/handles.h"
#include "runtime/forms/control_values.h"

namespace rt {

class Control;
class Form;
class Picture;

// What a lightweight control gives the container that holds it.
class Lightweight {
public:
    virtual ~Lightweight() = default;
    // Paints the control onto `dc`, whose origin is the control's top-left corner and whose clip
    // holds the part of it to paint; what lies beneath it is already there.
    virtual void PaintOn(HDC dc) = 0;
    // Whether the point `at` (pixels from the control's top-left corner) takes the mouse.
    virtual bool TakesMouseAt(POINT at) const = 0;
    // How the control stands over the controls below it in its container.
    enum class Beneath {
        Hidden,   // hidden within its rectangle: only the container shows through its transparent parts
        Covered,  // covered only where the control paints
        Shown,    // shown through it, whatever lies between: the control's ground
    };
    virtual Beneath WhatLiesBeneath() const = 0;
    // For Beneath::Covered: the part it covers, in pixels from its top-left corner.
    virtual UniqueRegion CoveredPart() const { return {}; }
    // A mouse message of the container's window for this control, `at` in pixels from its top-left
    // corner; `container` holds the mouse capture while a button is down.
    virtual void OnMouse(HWND container, UINT message, WPARAM wParam, POINT at) = 0;
    // The container lost the mouse capture while a button pressed on this control was down.
    virtual void OnCaptureLost() = 0;
    // Sets the pointer shape over the control; false leaves it to the container.
    virtual bool ApplyCursor() const = 0;
    // The container got its window (it had none when the control was made).
    virtual void OnContainerWindow() {}
    // The text that accessibility tools read for the control (a label's caption, its access-key
    // marks removed), or nullptr for a control that offers none.
    virtual const std::wstring* AccessibleText() const { return nullptr; }
};

// Sets the pointer to `shape` (kPointerCustom: the icon); false for the default shape, or a custom
// one without an icon, which the window's class cursor then shows.
bool ApplyPointerShape(PointerShape shape, const std::shared_ptr<Picture>& icon);

// The lightweight controls of one container window.
class LightweightLayer {
public:
    // `container` is the control holding the layer (nullptr for the form itself); `paintOwn` paints
    // the container's own content (background, picture, frame) in client pixels.
    LightweightLayer(Form& form, const Control* container, std::function<void(HDC dc, const RECT& client)> paintOwn);
    LightweightLayer(const LightweightLayer&) = delete;
    LightweightLayer& operator=(const LightweightLayer&) = delete;

    // The container's window, once it has one.
    void Attach(HWND hwnd);
    HWND Hwnd() const { return hwnd_; }

    // The container's paint: its own content, then its lightweight controls in table order, within
    // `area` (client pixels) of `dc`.
    void Paint(HDC dc, const RECT& area) const;
    // The container's mouse messages (and WM_CAPTURECHANGED): true when one went to a lightweight
    // control, false when the container handles it as its own.
    bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_SETCURSOR of the container's window: true when a lightweight control set the pointer.
    bool SetCursor(WPARAM wParam, LPARAM lParam) const;
    // The lightweight control that takes the mouse at client point `p`, or nullptr.
    Control* ControlAt(POINT p) const;

    // A text one of its lightweight controls offers accessibility tools.
    struct OfferedText {
        std::wstring text;
        RECT place;  // client pixels
        bool shown;  // the control and the container's window are both shown
    };
    // Those texts, in table order (none before the container has its window).
    std::vector<OfferedText> OfferedTexts() const;

    // --- for controls ---
    // The layer that holds `control` (that of its container, or of its form).
    static LightweightLayer* Of(const Control& control);
    // Asks the container to paint the control's rectangle again, after a change of its look, its
    // visibility or its place (which the window it keeps above windows follows).
    static void Invalidate(const Control& control);
    // True when a lightweight control above the windowed `control` takes the mouse at the screen
    // point `screen`: the window then lets the mouse through to its container.
    static bool CoveredAt(const Control& control, POINT screen);
    // Paints what lies beneath `control` into `dc` (origin at the control's top-left corner): its
    // container's own content and the visible controls below it in its container, lowest first.
    static void PaintGround(const Control& control, HDC dc);
    // The window that holds `control`'s place among the windows of its container: its own, the one
    // a lightweight control keeps while it lies above a window, or nullptr.
    static HWND WindowOf(const Control& control);
    // `made` got their windows (their containers' windows among them): the lightweight controls
    // that now lie above a window keep one of their own.
    static void WindowsMade(const std::vector<Control*>& made);
    // The windowed `control` was shown or moved: the same for those it now lies beneath.
    static void WindowPlaced(const Control& control);
    // The windowed `control` drew `area` (its client pixels; all of it when nullptr). Where a
    // windowless control above it keeps a window and shows what lies beneath, that window keeps it
    // from drawing: the container paints that part again, what the window drew included.
    static void WindowDrew(const Control& control, const RECT* area);
    // Whether a window kept for a lightweight control above the windowed `control`, one that shows
    // what lies beneath it, overlaps `control`: only then can what it draws be kept from the screen,
    // and WindowDrew do anything.
    static bool DrawingMayBeHidden(const Control& control);

private:
    // The window a lightweight control keeps from the first time it is shown above a window of its
    // container.
    struct KeptWindow {
        const Control* control;
        UniqueWindow window;
        RECT place;
        bool shown;
        UniqueRegion part;  // its shape, for a control that covers only where it paints
    };

    // The controls of this container, in table order.
    template <typename F>
    void ForEachControl(F f) const;
    void Deliver(Control& control, UINT message, WPARAM wParam, POINT p);
    const KeptWindow* KeptWindowOf(const Control& control) const;
    // Makes, places, shows or hides the window of the lightweight `control` as it stands now;
    // `window`, when known, is a window below it that it overlaps. True when the window changed.
    bool Follow(const Control& control, const Control* window);
    // Whether the lightweight `control` overlaps a shown window below it in this container.
    bool LiesAboveAWindow(const Control& control) const;
    // The shown windows kept for the controls above `control` that show what lies beneath them, each
    // with the part of `drawn` (client pixels) it overlaps.
    std::vector<std::pair<const Control*, RECT>> WindowsShowingThrough(const Control& control, const RECT& drawn) const;
    // The window nearest above `control` among this container's windows, or HWND_TOP.
    HWND NextWindowAbove(const Control& control) const;
    // Paints `area` (client pixels) of the container again under the lightweight `control` and the
    // windows above it, without the windows beneath it.
    void PaintAgainBeneath(const Control& control, const RECT& area) const;

    Form& form_;
    const Control* container_;
    std::function<void(HDC, const RECT&)> paintOwn_;
    HWND hwnd_ = nullptr;
    Control* pressed_ = nullptr;   // the lightweight control that holds the mouse while buttons are down
    bool ownPress_ = false;        // the container's own press is under way
    Control* lastDown_ = nullptr;  // where the last left button press went (nullptr: the container)
    std::vector<KeptWindow> kept_;
};

}  // namespace rt
#endif
