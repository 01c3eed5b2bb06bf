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
    return static_cast<int>(static_cast<int64_t>(inner) * s.value / s.max);
}

void PaintGauge(HDC dc, SIZE size, const GaugeSettings& s) {
    RECT all{0, 0, size.cx, size.cy};
    UniqueBrush frame(::CreateSolidBrush(RGB(128, 128, 128)));
    ::FillRect(dc, &all, frame.get());
    RECT inner{1, 1, std::max<LONG>(size.cx - 1, 1), std::max<LONG>(size.cy - 1, 1)};
    UniqueBrush ground(::CreateSolidBrush(RGB(255, 255, 255)));
    ::FillRect(dc, &inner, ground.get());
    RECT filled = inner;
    filled.right = inner.left + GaugeFillWidth(size.cx, s);
    UniqueBrush bar(::CreateSolidBrush(GaugeLookColor(s.look)));
    ::FillRect(dc, &filled, bar.get());
}

ProgressGauge::ProgressGauge() {
    ExposeProperty(L"Max", [this] { return PropertyValue(settings_.max); },
                   [this](const PropertyValue& v) { SetMax(v.AsLong()); });
    ExposeProperty(L"Value", [this] { return PropertyValue(settings_.value); },
                   [this](const PropertyValue& v) { SetValue(v.AsLong()); });
    ExposeProperty(L"Look", [this] { return PropertyValue(settings_.look); },
                   [this](const PropertyValue& v) { SetLook(v.AsInteger()); });
}

void ProgressGauge::SetMax(int32_t max) {
    settings_.max = max;
    PropertyChanged(L"Max");
    Redraw();
}

void ProgressGauge::SetValue(int32_t value) {
    settings_.value = value;
    PropertyChanged(L"Value");
    Redraw();
}

void ProgressGauge::SetLook(int16_t look) {
    settings_.look = look;
    PropertyChanged(L"Look");
    Redraw();
}

void ProgressGauge::InitProperties() { settings_ = GaugeSettings{}; }

void ProgressGauge::ReadProperties(const PropertyBag& bag) {
    settings_.max = bag.ReadProperty(L"Max", 100).AsLong();
    settings_.value = bag.ReadProperty(L"Value", 0).AsLong();
    settings_.look = bag.ReadProperty(L"Look", 1).AsInteger();
}

void ProgressGauge::WriteProperties(PropertyBag& bag) {
    bag.WriteProperty(L"Max", settings_.max, 100);
    bag.WriteProperty(L"Value", settings_.value, 0);
    bag.WriteProperty(L"Look", settings_.look, 1);
}

bool ProgressGauge::WindowMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_SHOWWINDOW && wParam && Sited())
        ::SetWindowPos(GetSurface().Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return false;
}

void ProgressGauge::Redraw() {
    if (!Sited()) return;
    Surface& s = GetSurface();
    if (!s.Dc()) return;
    PaintGauge(s.Dc(), SIZE{s.PixelWidth(), s.PixelHeight()}, settings_);
    s.Refresh();
}

}  // namespace rt
