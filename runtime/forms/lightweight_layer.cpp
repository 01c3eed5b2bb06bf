#include "runtime/forms/lightweight_layer.h"

#include <windowsx.h>
#include <algorithm>
#include <utility>
#include <vector>
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/window_class.h"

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

// Paints window `h` of a control placed at `r` within `part` of `dc` (its container's coordinates)
// over what `dc` holds there. The window paints at its own origin on a scratch surface holding that
// ground, and the part goes back: the system's controls clip their painting to their client
// rectangle taken as device points, so a shifted origin would cut their text.
void PrintWindowOver(HDC dc, HWND h, const RECT& r, const RECT& part) {
    DibSurface scratch = DibSurface::Create(r.right - r.left, r.bottom - r.top);
    if (!scratch) return;
    const int w = part.right - part.left, hgt = part.bottom - part.top;
    const POINT inScratch = Relative(POINT{part.left, part.top}, r);
    ::BitBlt(scratch.Dc(), inScratch.x, inScratch.y, w, hgt, dc, part.left, part.top, SRCCOPY);
    ::SendMessageW(h, WM_PRINT, reinterpret_cast<WPARAM>(scratch.Dc()), PRF_CLIENT | PRF_NONCLIENT);
    ::BitBlt(dc, part.left, part.top, w, hgt, scratch.Dc(), inScratch.x, inScratch.y, SRCCOPY);
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT both;
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

// The window a lightweight control keeps above the windows below it: it paints nothing (its
// container's paint, which is not clipped by its children, shows the control there) and lets the
// mouse through to what lies beneath, but the windows below cannot paint over it.
const wchar_t kKeptClass[] = L"RtLightweightPlace";

LRESULT CALLBACK KeptWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            ::BeginPaint(hwnd, &ps);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        default: return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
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
    // The windows kept for controls go with the container's window they lay in.
    kept_.clear();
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
    // The windowless user controls that keep a window above windows: the windows below them cannot
    // paint there, so this paint shows those windows beneath them, as their ground.
    std::vector<std::pair<size_t, RECT>> grounds;
    for (const KeptWindow& k : kept_) {
        if (!k.shown || !ShowsBeneath(*k.control)) continue;
        const auto at = std::find(mine.begin(), mine.end(), k.control);
        if (at != mine.end()) grounds.emplace_back(static_cast<size_t>(at - mine.begin()), k.place);
    }
    std::vector<UniqueRegion> hidden;
    for (size_t i = 0; i < mine.size(); ++i) {
        Control& c = *mine[i];
        if (!c.Visible()) continue;
        const RECT r = c.PixelBounds();
        RECT part;
        if (!::IntersectRect(&part, &r, &area)) continue;
        if (Lightweight* l = c.AsLightweight()) {
            if (hidden.empty()) hidden = HiddenFrom(mine, device);
            // What the controls above it hide is not painted over.
            PaintAt(dc, *l, r, part, [&](HDC clipped) { ::ExtSelectClipRgn(clipped, hidden[i + 1].get(), RGN_DIFF); });
            continue;
        }
        HWND h = c.Hwnd();
        if (!h || grounds.empty()) continue;
        UniqueRegion under(::CreateRectRgn(0, 0, 0, 0));
        for (const auto& [above, place] : grounds) {
            RECT shown;
            if (above <= i || !::IntersectRect(&shown, &place, &part)) continue;
            UniqueRegion piece(::CreateRectRgnIndirect(&shown));
            ::CombineRgn(under.get(), under.get(), piece.get(), RGN_OR);
        }
        RECT box;
        if (::GetRgnBox(under.get(), &box) == NULLREGION) continue;
        if (hidden.empty()) hidden = HiddenFrom(mine, device);
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        ::OffsetRgn(under.get(), device.x, device.y);
        ::ExtSelectClipRgn(dc, under.get(), RGN_AND);
        ::ExtSelectClipRgn(dc, hidden[i + 1].get(), RGN_DIFF);
        PrintWindowOver(dc, h, r, box);
        ::RestoreDC(dc, saved);
    }
}

Control* LightweightLayer::ControlAt(POINT p) const {
    Control* found = nullptr;
    ForEachControl([&](Control& c) {
        if (TakingMouse(c, p)) found = &c;
    });
    return found;
}

std::vector<LightweightLayer::OfferedText> LightweightLayer::OfferedTexts() const {
    std::vector<OfferedText> texts;
    if (!hwnd_) return texts;
    const bool containerShown = ::IsWindowVisible(hwnd_) != FALSE;
    ForEachControl([&](Control& c) {
        const Lightweight* l = c.AsLightweight();
        if (const std::wstring* text = l ? l->AccessibleText() : nullptr)
            texts.push_back(OfferedText{*text, c.PixelBounds(), containerShown && c.Visible()});
    });
    return texts;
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
    const std::shared_ptr<Control> hold = control.KeepAlive();  // a handler may reload the form meanwhile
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
    if (!layer || !layer->hwnd_) return;
    // Shown, hidden or moved: its window above the windows below it follows.
    layer->Follow(control, nullptr);
    // A container not shown is painted whole when it shows.
    if (!::IsWindowVisible(layer->hwnd_)) return;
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
        if (HWND h = c.Hwnd()) PrintWindowOver(dc, h, r, overlap);
    });
    ::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

// --- the windows kept above windows ---

const LightweightLayer::KeptWindow* LightweightLayer::KeptWindowOf(const Control& control) const {
    for (const KeptWindow& k : kept_)
        if (k.control == &control) return &k;
    return nullptr;
}

HWND LightweightLayer::WindowOf(const Control& control) {
    if (HWND h = control.Hwnd()) return h;
    const LightweightLayer* layer = control.AsLightweight() ? Of(control) : nullptr;
    const KeptWindow* kept = layer ? layer->KeptWindowOf(control) : nullptr;
    return kept ? kept->window.get() : nullptr;
}

bool LightweightLayer::LiesAboveAWindow(const Control& control) const {
    // A control still taking its stored settings is not in the table yet: it lies above nothing.
    const RECT r = control.PixelBounds();
    bool over = false, placed = false;
    ForEachControl([&](Control& c) {
        if (&c == &control) placed = true;
        else if (!placed && !over && !c.AsLightweight() && c.Hwnd() && c.Visible()) over = Overlap(c.PixelBounds(), r);
    });
    return placed && over;
}

HWND LightweightLayer::NextWindowAbove(const Control& control) const {
    HWND next = nullptr;
    bool above = false;
    ForEachControl([&](Control& c) {
        if (&c == &control) above = true;
        else if (above && !next) next = WindowOf(c);
    });
    return next ? next : HWND_TOP;
}

bool LightweightLayer::Follow(const Control& control, const Control* window) {
    const Lightweight* l = control.AsLightweight();
    if (!l || !hwnd_) return false;
    const bool shown = control.Visible();
    auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const KeptWindow& k) { return k.control == &control; });
    if (kept == kept_.end()) {
        // Made the first time it is shown above a window; kept from then on, where it does no harm.
        if (!shown || !(window || LiesAboveAWindow(control))) return false;
        static const bool registered = RegisterRuntimeClass(kKeptClass, &KeptWindowProc);
        (void)registered;
        HWND h = ::CreateWindowExW(0, kKeptClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, hwnd_, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        if (!h) return false;
        ::SetWindowPos(h, NextWindowAbove(control), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        kept_.push_back(KeptWindow{&control, UniqueWindow(h), RECT{}, false, {}});
        kept = kept_.end() - 1;
    }
    bool changed = false;
    const RECT place = control.PixelBounds();
    if (!::EqualRect(&place, &kept->place) || shown != kept->shown) {
        ::SetWindowPos(kept->window.get(), nullptr, place.left, place.top, place.right - place.left,
                       place.bottom - place.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        kept->place = place;
        kept->shown = shown;
        changed = true;
    }
    if (l->WhatLiesBeneath() == Lightweight::Beneath::Covered) {
        // Only its shape keeps the windows below from painting.
        UniqueRegion part = l->CoveredPart();
        if (part && !(kept->part && ::EqualRgn(part.get(), kept->part.get()))) {
            UniqueRegion given(::CreateRectRgn(0, 0, 0, 0));
            ::CombineRgn(given.get(), part.get(), nullptr, RGN_COPY);
            // The window owns the region it is given.
            if (::SetWindowRgn(kept->window.get(), given.get(), FALSE)) given.release();
            kept->part = std::move(part);
            changed = true;
        }
    }
    return changed;
}

void LightweightLayer::WindowsMade(const std::vector<Control*>& made) {
    for (const Control* c : made) {
        if (c->AsLightweight()) {
            if (LightweightLayer* layer = Of(*c); layer && layer->Follow(*c, nullptr)) Invalidate(*c);
        } else {
            WindowPlaced(*c);
        }
    }
}

void LightweightLayer::WindowPlaced(const Control& control) {
    LightweightLayer* layer = Of(control);
    if (!layer || !layer->hwnd_ || !control.Hwnd() || !control.Visible()) return;
    const RECT r = control.PixelBounds();
    std::vector<const Control*> over;
    bool above = false;
    layer->ForEachControl([&](Control& c) {
        if (&c == &control) above = true;
        else if (above && c.AsLightweight() && c.Visible() && Overlap(c.PixelBounds(), r)) over.push_back(&c);
    });
    for (const Control* c : over)
        if (layer->Follow(*c, &control)) Invalidate(*c);
}

std::vector<std::pair<const Control*, RECT>> LightweightLayer::WindowsShowingThrough(const Control& control,
                                                                                     const RECT& drawn) const {
    std::vector<std::pair<const Control*, RECT>> through;
    if (kept_.empty()) return through;
    bool above = false;
    ForEachControl([&](Control& c) {
        if (&c == &control) above = true;
        else if (above && ShowsBeneath(c))
            if (const KeptWindow* kept = KeptWindowOf(c); kept && kept->shown) {
                RECT shown;
                if (::IntersectRect(&shown, &kept->place, &drawn)) through.emplace_back(&c, shown);
            }
    });
    return through;
}

bool LightweightLayer::DrawingMayBeHidden(const Control& control) {
    const LightweightLayer* layer = Of(control);
    return layer && layer->hwnd_ && control.Visible() &&
           !layer->WindowsShowingThrough(control, control.PixelBounds()).empty();
}

void LightweightLayer::WindowDrew(const Control& control, const RECT* area) {
    // Asked at every paint of every window: most containers keep no window for a control.
    LightweightLayer* layer = Of(control);
    if (!layer || !layer->hwnd_ || layer->kept_.empty() || !control.Visible()) return;
    RECT drawn = control.PixelBounds();
    if (area) {
        RECT part = *area;
        ::OffsetRect(&part, drawn.left, drawn.top);
        if (!::IntersectRect(&drawn, &drawn, &part)) return;
    }
    for (const auto& [glass, shown] : layer->WindowsShowingThrough(control, drawn)) layer->PaintAgainBeneath(*glass, shown);
}

void LightweightLayer::PaintAgainBeneath(const Control& control, const RECT& area) const {
    // The container's paint shows the windows beneath the control as they are now, and the control
    // over them. It is not clipped by its windows: those above the control paint themselves again
    // after it. The windows beneath are left alone, or their paint would start this once more.
    ::RedrawWindow(hwnd_, &area, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    bool above = false;
    ForEachControl([&](Control& c) {
        if (&c == &control) {
            above = true;
            return;
        }
        HWND h = above && c.Visible() ? c.Hwnd() : nullptr;
        RECT overlap;
        const RECT r = c.PixelBounds();
        if (!h || !::IntersectRect(&overlap, &r, &area)) return;
        ::MapWindowPoints(hwnd_, h, reinterpret_cast<POINT*>(&overlap), 2);
        ::RedrawWindow(h, &overlap, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    });
}

}  // namespace rt
