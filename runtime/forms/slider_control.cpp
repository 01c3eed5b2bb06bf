#include "runtime/forms/slider_control.h"

#include <algorithm>
#include "runtime/core/values.h"

namespace rt {
namespace {

constexpr int kTrackInset = 6;  // half the thumb: the thumb's centre never leaves the track

}  // namespace

int32_t SliderValueAt(int x, int width, int32_t max) {
    const int track = width - 2 * kTrackInset;
    if (track <= 0 || max <= 0) return 0;
    const double share = static_cast<double>(std::clamp(x - kTrackInset, 0, track)) / track;
    return std::clamp(CLngPinned(share * max), 0, max);
}

int SliderThumbCentre(int width, const SliderSettings& s) {
    const int track = std::max(width - 2 * kTrackInset, 0);
    if (s.max <= 0) return kTrackInset;
    return kTrackInset + static_cast<int>(static_cast<int64_t>(track) * std::clamp(s.value, 0, s.max) / s.max);
}

void PaintSlider(HDC dc, SIZE size, const SliderSettings& s) {
    RECT all{0, 0, size.cx, size.cy};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    const int middle = size.cy / 2;
    RECT track{kTrackInset, middle - 2, std::max<LONG>(size.cx - kTrackInset, kTrackInset), middle + 2};
    ::DrawEdge(dc, &track, EDGE_SUNKEN, BF_RECT);
    const int centre = SliderThumbCentre(size.cx, s);
    RECT thumb{centre - kTrackInset + 1, 2, centre + kTrackInset - 1, std::max<LONG>(size.cy - 2, 3)};
    ::FillRect(dc, &thumb, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

SliderControl::SliderControl() {
    ExposeProperty(L"Max", [this] { return PropertyValue(settings_.max); },
                   [this](const PropertyValue& v) { SetMax(v.AsLong()); });
    ExposeProperty(L"Value", [this] { return PropertyValue(settings_.value); },
                   [this](const PropertyValue& v) { SetValue(v.AsLong()); });
}

void SliderControl::SetMax(int32_t max) {
    settings_.max = std::max(max, 0);
    PropertyChanged(L"Max");
    if (settings_.value > settings_.max) {
        SetValue(settings_.max);
        return;
    }
    Redraw();
}

void SliderControl::SetValue(int32_t value) {
    value = std::clamp(value, 0, settings_.max);
    if (value == settings_.value) return;
    settings_.value = value;
    PropertyChanged(L"Value");
    Redraw();
    RaiseEvent(L"Change");
}

void SliderControl::ReadProperties(const PropertyBag& bag) {
    settings_.max = std::max(bag.ReadProperty(L"Max", 10).AsLong(), 0);
    settings_.value = std::clamp(bag.ReadProperty(L"Value", 0).AsLong(), 0, settings_.max);
}

void SliderControl::WriteProperties(PropertyBag& bag) {
    bag.WriteProperty(L"Max", settings_.max, 10);
    bag.WriteProperty(L"Value", settings_.value, 0);
}

void SliderControl::MouseDown(int16_t button, int16_t, float x, float) {
    if (button == kLeftButton) FollowPointer(x);
}

void SliderControl::MouseMove(int16_t button, int16_t, float x, float) {
    if (button & kLeftButton) FollowPointer(x);
}

void SliderControl::FollowPointer(float x) {
    Surface& s = GetSurface();
    const int pixel = CLngPinned(Surface::ScaleX(x, s.ScaleMode(), ScaleUnit::Pixels));
    SetValue(SliderValueAt(pixel, s.PixelWidth(), settings_.max));
}

void SliderControl::Redraw() {
    if (!Sited()) return;
    Surface& s = GetSurface();
    if (!s.Dc()) return;
    PaintSlider(s.Dc(), SIZE{s.PixelWidth(), s.PixelHeight()}, settings_);
    s.Refresh();
}

}  // namespace rt
