#include "runtime/forms/lightweight_layer.h"

#include <windowsx.h>
#include <utility>
#include <vector>
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/forms/picture_object.h"

namespace rt {
namespace {

LPCWSTR SystemCursorFor(PointerShape pointer) {
    switch (pointer) {
        case kPointerArrow: return IDC_ARROW;
        case kPointerCross: return IDC_CROSS;
        case kPointerIBeam: return IDC_IBEAM;
        case kPointerSize:
        case kPointerSizeAll: return IDC_SIZEALL;
        case kPointerSizeNeSw: return IDC_SIZENESW;
        case kPointerSizeNS: return IDC_SIZENS;
        case kPointerSizeNwSe: return IDC_SIZENWSE;
        case kPointerSizeWE: return IDC_SIZEWE;
        case kPointerUpArrow: return IDC_UPARROW;
        case kPointerHourglass: return IDC_WAIT;
        case kPointerNoDrop: return IDC_NO;
        case kPointerArrowHourglass: return IDC_APPSTARTING;
        case kPointerArrowQuestion: return IDC_HELP;
        default: return nullptr;
    }
}

constexpr WPARAM kButtonKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

bool IsPress(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: return true;
        default: return false;
    }
}

bool IsRelease(UINT message) { return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP; }

POINT Relative(POINT p, const RECT& r) { return POINT{p.x - r.left, p.y - r.top}; }

// A lightweight control that the mouse reaches: shown, enabled and taking the point.
Lightweight* TakingMouse(Control& c, POINT p) {
    Lightweight* l = c.AsLightweight();
    if (!l || !c.Visible() || !c.Enabled()) return nullptr;
    const RECT r = c.PixelBounds();
    return ::PtInRect(&r, p) && l->TakesMouseAt(Relative(p, r)) ? l : nullptr;
}

// Whether `c` is a lightweight control that shows what lies beneath it.
bool ShowsBeneath(const Control& c) {
    const Lightweight* l = c.AsLightweight();
    return l && l->WhatLiesBeneath() == Lightweight::Beneath::Shown;
}

// The part of controls[j] that hides what lies beneath it (a window's shape, or an image's rectangle),
// less what the controls above it that show what lies beneath them cover; null when it hides nothing.
UniqueRegion Hiding(const std::vector<Control*>& controls, size_t j) {
    const Control& above = *controls[j];
    if (!above.Visible()) return {};
    const RECT r = above.PixelBounds();
    UniqueRegion hiding;
    if (HWND h = above.Hwnd()) {
        // A window hides its own shape (its window region where it has one).
        hiding.reset(::CreateRectRgn(0, 0, 0, 0));
        if (::GetWindowRgn(h, hiding.get()) != ERROR) ::OffsetRgn(hiding.get(), r.left, r.top);
        else ::SetRectRgn(hiding.get(), r.left, r.top, r.right, r.bottom);
    } else if (const Lightweight* l = above.AsLightweight();
               l && l->WhatLiesBeneath() == Lightweight::Beneath::Hidden) {
        hiding.reset(::CreateRectRgn(r.left, r.top, r.right, r.bottom));
    } else {
        return {};
    }
    RECT overlap;
    for (size_t k = j + 1; k < controls.size(); ++k) {
        const Control& glass = *controls[k];
        if (!glass.Visible() || !ShowsBeneath(glass)) continue;
        const RECT g = glass.PixelBounds();
        if (!::IntersectRect(&overlap, &g, &r)) continue;
        UniqueRegion shown(::CreateRectRgn(g.left, g.top, g.right, g.bottom));
        ::CombineRgn(hiding.get(), hiding.get(), shown.get(), RGN_DIFF);
    }
    return hiding;
}

// For each place i in the table, what the controls from i on hide, in device points (`device` is
// where logical (0, 0) lies on the device). Gathered once for a whole paint: asking a window for its
// shape is a round trip to the system, and every control below it would ask again.
std::vector<UniqueRegion> HiddenFrom(const std::vector<Control*>& controls, POINT device) {
    std::vector<UniqueRegion> from(controls.size() + 1);
    from[controls.size()].reset(::CreateRectRgn(0, 0, 0, 0));
    for (size_t j = controls.size(); j-- > 0;) {
        from[j].reset(::CreateRectRgn(0, 0, 0, 0));
        UniqueRegion hiding = Hiding(controls, j);
        if (hiding) {
            ::OffsetRgn(hiding.get(), device.x, device.y);
            ::CombineRgn(from[j].get(), from[j + 1].get(), hiding.get(), RGN_OR);
        } else {
            ::CombineRgn(from[j].get(), from[j + 1].get(), nullptr, RGN_COPY);
        }
    }
    return from;
}

// Paints `l` (placed at `r`) within `part` of `dc`, whose logical coordinates are its container's;
// `clip` may take more out of the clip first.
template <typename Clip>
void PaintAt(HDC dc, Lightweight& l, const RECT& r, const RECT& part, Clip clip) {
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
    clip(dc);
    ::OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
    l.PaintOn(dc);
    ::RestoreDC(dc, saved);
}

}  // namespace

bool ApplyPointerShape(PointerShape shape, const std::shared_ptr<Picture>& icon) {
    if (shape == kPointerCustom) {
        if (!icon || !icon->Icon()) return false;
        ::SetCursor(icon->Icon());
        return true;
    }
    LPCWSTR id = SystemCursorFor(shape);
    if (!id) return false;
    ::SetCursor(::LoadCursorW(nullptr, id));
    return true;
}

LightweightLayer::LightweightLayer(Form& form, const Control* container, std::function<void(HDC, const RECT&)> paintOwn)
    : form_(form), container_(container), paintOwn_(std::move(paintOwn)) {}

template <typename F>
void LightweightLayer::ForEachControl(F f) const {
    for (Control* c : form_.Controls())
        if (c->Container() == container_) f(*c);
}

void LightweightLayer::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    pressed_ = lastDown_ = nullptr;
    ownPress_ = false;
    if (hwnd)
        ForEachControl([](Control& c) {
            if (Lightweight* l = c.AsLightweight()) l->OnContainerWindow();
        });
}

void LightweightLayer::Paint(HDC dc, const RECT& area) const {
    if (!hwnd_) return;
    RECT client;
    ::GetClientRect(hwnd_, &client);
    if (paintOwn_) paintOwn_(dc, client);
    std::vector<Control*> mine;
    ForEachControl([&](Control& c) { mine.push_back(&c); });
    POINT device{0, 0};
    ::LPtoDP(dc, &device, 1);
    std::vector<UniqueRegion> hidden;
    for (size_t i = 0; i < mine.size(); ++i) {
        Control& c = *mine[i];
        Lightweight* l = c.AsLightweight();
        if (!l || !c.Visible()) continue;
        const RECT r = c.PixelBounds();
        RECT part;
        if (!::IntersectRect(&part, &r, &area)) continue;
        if (hidden.empty()) hidden = HiddenFrom(mine, device);
        // What the controls above it hide is not painted over.
        PaintAt(dc, *l, r, part, [&](HDC clipped) { ::ExtSelectClipRgn(clipped, hidden[i + 1].get(), RGN_DIFF); });
    }
}

Control* LightweightLayer::ControlAt(POINT p) const {
    Control* found = nullptr;
    ForEachControl([&](Control& c) {
        if (TakingMouse(c, p)) found = &c;
    });
    return found;
}

bool LightweightLayer::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd_) return false;
    if (message == WM_CAPTURECHANGED) {
        // Capture taken away (a menu, another window): a press under way ends without a click.
        if (reinterpret_cast<HWND>(lParam) != hwnd_) {
            ownPress_ = false;
            if (Control* c = std::exchange(pressed_, nullptr))
                if (Lightweight* l = c->AsLightweight()) l->OnCaptureLost();
        }
        return false;
    }
    const bool press = IsPress(message), release = IsRelease(message);
    if (!press && !release && message != WM_MOUSEMOVE) return false;
    // The last release of a press ends it; the buttons still held come with the message.
    const bool last = release && !(wParam & kButtonKeys);
    if (ownPress_) {
        if (last) ownPress_ = false;
        return false;
    }
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    Control* target = pressed_ ? pressed_ : ControlAt(p);
    UINT routed = message;
    if (press && !pressed_) {
        const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
        // A double click whose first click went to another control is a plain press here, as it
        // would be in a window of its own.
        if (message == WM_LBUTTONDBLCLK && target != lastDown_) routed = WM_LBUTTONDOWN;
        if (left) lastDown_ = target;
        if (!target) {
            ownPress_ = true;
            if (routed == message) return false;
            // The container hears the press as the plain press it is.
            ::SendMessageW(hwnd_, routed, wParam, lParam);
            return true;
        }
        pressed_ = target;
    }
    if (!target) return false;
    if (last) pressed_ = nullptr;
    Deliver(*target, routed, wParam, p);
    return true;
}

void LightweightLayer::Deliver(Control& control, UINT message, WPARAM wParam, POINT p) {
    if (Lightweight* l = control.AsLightweight())
        l->OnMouse(hwnd_, message, wParam, Relative(p, control.PixelBounds()));
}

bool LightweightLayer::SetCursor(WPARAM wParam, LPARAM lParam) const {
    if (!hwnd_ || reinterpret_cast<HWND>(wParam) != hwnd_ || LOWORD(lParam) != HTCLIENT) return false;
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(hwnd_, &p);
    Control* c = ControlAt(p);
    return c && c->AsLightweight()->ApplyCursor();
}

LightweightLayer* LightweightLayer::Of(const Control& control) {
    if (const Control* container = control.Container()) return container->ChildLayer();
    return &control.ParentForm().Layer();
}

void LightweightLayer::Invalidate(const Control& control) {
    LightweightLayer* layer = Of(control);
    // A container not shown is painted whole when it shows.
    if (!layer || !layer->hwnd_ || !::IsWindowVisible(layer->hwnd_)) return;
    const RECT r = control.PixelBounds();
    // The windows over the rectangle are painted again on top of it.
    ::RedrawWindow(layer->hwnd_, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool LightweightLayer::CoveredAt(const Control& control, POINT screen) {
    LightweightLayer* layer = Of(control);
    if (!layer || !layer->hwnd_) return false;
    POINT p = screen;
    ::ScreenToClient(layer->hwnd_, &p);
    bool above = false, covered = false;
    layer->ForEachControl([&](Control& c) {
        if (&c == &control) above = true;
        else if (above && !covered && TakingMouse(c, p)) covered = true;
    });
    return covered;
}

void LightweightLayer::PaintGround(const Control& control, HDC dc) {
    LightweightLayer* layer = Of(control);
    if (!layer || !layer->hwnd_) return;
    const RECT self = control.PixelBounds();
    // The container paints in its own coordinates.
    POINT old{};
    ::OffsetViewportOrgEx(dc, -self.left, -self.top, &old);
    RECT client;
    ::GetClientRect(layer->hwnd_, &client);
    if (layer->paintOwn_) layer->paintOwn_(dc, client);
    bool below = true;
    layer->ForEachControl([&](Control& c) {
        if (&c == &control) below = false;
        if (!below || !c.Visible()) return;
        const RECT r = c.PixelBounds();
        RECT overlap;
        if (!::IntersectRect(&overlap, &r, &self)) return;
        if (Lightweight* l = c.AsLightweight()) {
            PaintAt(dc, *l, r, overlap, [](HDC) {});
            return;
        }
        HWND h = c.Hwnd();
        if (!h) return;
        // Each window paints at its own origin on a scratch surface holding the ground gathered so
        // far, and the part this control covers goes back: the system's controls clip their painting
        // to their client rectangle taken as device points, so a shifted origin would cut their text.
        DibSurface scratch = DibSurface::Create(r.right - r.left, r.bottom - r.top);
        if (!scratch) return;
        const int w = overlap.right - overlap.left, hgt = overlap.bottom - overlap.top;
        const POINT inScratch = Relative(POINT{overlap.left, overlap.top}, r);
        ::BitBlt(scratch.Dc(), inScratch.x, inScratch.y, w, hgt, dc, overlap.left, overlap.top, SRCCOPY);
        ::SendMessageW(h, WM_PRINT, reinterpret_cast<WPARAM>(scratch.Dc()), PRF_CLIENT | PRF_NONCLIENT);
        ::BitBlt(dc, overlap.left, overlap.top, w, hgt, scratch.Dc(), inScratch.x, inScratch.y, SRCCOPY);
    });
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

}  // namespace rt
