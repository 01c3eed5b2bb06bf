/*
 * Draws a horizontal progress bar and keeps its three stored settings. Each setter stores the
 * value, announces the property and repaints through Redraw, which hands a snapshot of the
 * settings to PaintGauge. Max and Value are kept as given and limited only when the fill is
 * computed, so they can be set in either order.
 */
#include "runtime/forms/progress_gauge.h"

#include <algorithm>

namespace rt {

COLORREF GaugeLookColor(int16_t look) {
    switch (look) {
        case 0: return RGB(208, 32, 32);
        case 2: return RGB(232, 152, 0);
        default: return RGB(0, 168, 48);
    }
}

int GaugeFillWidth(int width, const GaugeSettings& s) {
    const int inner = std::max(width - 2, 0);
    if (s.max <= 0 || s.value <= 0) return 0;
    if (s.value >= s.max) return inner;
    // The product is taken in 64 bits because width times value can exceed 32. The division drops
    // the fraction: width 102 leaves 100 inside the frame, and value 1 of 3 fills 33 pixels.
    return static_cast<int>(static_cast<int64_t>(inner) * s.value / s.max);
}

void PaintGauge(HDC dc, SIZE size, const GaugeSettings& s) {
    RECT all{0, 0, size.cx, size.cy};
    UniqueBrush frame(::CreateSolidBrush(RGB(128, 128, 128)));
    ::FillRect(dc, &all, frame.get());
    // The lower limit of 1 keeps the rectangle from turning inside out when the control is less
    // than two pixels wide or high.
    RECT inner{1, 1, std::max<LONG>(size.cx - 1, 1), std::max<LONG>(size.cy - 1, 1)};
    UniqueBrush ground(::CreateSolidBrush(RGB(255, 255, 255)));
    ::FillRect(dc, &inner, ground.get());
    RECT filled = inner;
    filled.right = inner.left + GaugeFillWidth(size.cx, s);
    UniqueBrush bar(::CreateSolidBrush(GaugeLookColor(s.look)));
    ::FillRect(dc, &filled, bar.get());
}

ProgressGauge::ProgressGauge() { ExposeStoredProperties(Table()); }

const StoredProperties<ProgressGauge>& ProgressGauge::Table() {
    using P = StoredProperties<ProgressGauge>;
    using G = ProgressGauge;
    // One table serves every gauge; it holds member pointers, not values of an instance.
    static const P table({
        P::Field(L"Max", 100, &G::max_, P::Through(&G::SetMax)),
        P::Field(L"Value", 0, &G::value_, P::Through(&G::SetValue)),
        P::Field(L"Look", int16_t{1}, &G::look_, P::Through(&G::SetLook)),
    });
    return table;
}

void ProgressGauge::SetMax(int32_t max) {
    max_ = max;
    PropertyChanged(L"Max");
    Redraw();
}

void ProgressGauge::SetValue(int32_t value) {
    // A run that moves the bar once per step often moves it by less than a pixel: every other
    // change redraws, so a value whose filled part is as wide as before leaves the picture as it is.
    const int width = Sited() ? GetSurface().PixelWidth() : 0;
    // Must be measured before value_ changes. With 100 inner pixels and Max 1000, going from 500
    // to 505 gives 50 both times and skips the redraw; 510 gives 51 and repaints.
    const int before = GaugeFillWidth(width, Settings());
    value_ = value;
    PropertyChanged(L"Value");
    if (Sited() && GaugeFillWidth(width, Settings()) == before) return;
    Redraw();
}

void ProgressGauge::SetLook(int16_t look) {
    look_ = look;
    PropertyChanged(L"Look");
    Redraw();
}

void ProgressGauge::ReadProperties(const PropertyBag& bag) {
    Table().Read(*this, bag);
    Redraw();
}

bool ProgressGauge::WindowMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_SHOWWINDOW && wParam && Sited())
        ::SetWindowPos(GetSurface().Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return false;
}

void ProgressGauge::Redraw() {
    // Properties may be set before the control is sited, when there is nothing to draw on yet.
    if (!Sited()) return;
    Surface& s = GetSurface();
    if (!s.Dc()) return;
    PaintGauge(s.Dc(), SIZE{s.PixelWidth(), s.PixelHeight()}, Settings());
    s.Refresh();
}

}  // namespace rt
