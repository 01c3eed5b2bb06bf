/*
 * Runs a horizontal slider whose value lies between 0 and Max. Pointer positions are converted to
 * pixels, turned into a value by SliderValueAt and passed to SetValue, which limits the value,
 * repaints and raises Change. SliderThumbCentre goes the other way, from value to pixel, when
 * painting. Both use the same inset track, so the thumb lands near the pointer.
 */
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
    // A pointer beyond either end counts as that end. Example: width 112 gives a track of 100, so
    // x 56 is a share of 0.5, which with max 10 is value 5.
    const double share = static_cast<double>(std::clamp(x - kTrackInset, 0, track)) / track;
    return std::clamp(CLngPinned(share * max), 0, max);
}

int SliderThumbCentre(int width, const SliderSettings& s) {
    const int track = std::max(width - 2 * kTrackInset, 0);
    if (s.max <= 0) return kTrackInset;
    // Multiplied in 64 bits to avoid overflow. Width 112 with value 3 of 10 gives 6 + 30 = 36.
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

SliderControl::SliderControl() { ExposeStoredProperties(Table()); }

const StoredProperties<SliderControl>& SliderControl::Table() {
    using P = StoredProperties<SliderControl>;
    using S = SliderControl;
    // The lambdas that take a value write the fields directly, without repainting or raising
    // Change. Value is not limited there, as Max may still be about to change; ReadProperties
    // limits it once both are in.
    static const P table({
        {L"Max", P::Constant(10), P::Constant(10), [](const S& s) { return PropertyValue(s.max_); },
         [](S& s, const PropertyValue& v) { s.max_ = std::max(v.AsLong(), 0); }, P::Through(&S::SetMax)},
        {L"Value", P::Constant(0), P::Constant(0), [](const S& s) { return PropertyValue(s.value_); },
         [](S& s, const PropertyValue& v) { s.value_ = v.AsLong(); }, P::Through(&S::SetValue)},
    });
    return table;
}

void SliderControl::SetMax(int32_t max) {
    // max_ must not go below 0, because std::clamp(value, 0, max_) is undefined when its upper
    // bound is under the lower.
    max_ = std::max(max, 0);
    PropertyChanged(L"Max");
    if (value_ > max_) {
        // SetValue repaints and raises Change itself, so the return avoids painting twice.
        SetValue(max_);
        return;
    }
    Redraw();
}

void SliderControl::SetValue(int32_t value) {
    value = std::clamp(value, 0, max_);
    // Dragging within the pixels of one value stops here, so Change is raised only for a real
    // change.
    if (value == value_) return;
    value_ = value;
    PropertyChanged(L"Value");
    Redraw();
    RaiseEvent(L"Change");
}

void SliderControl::ReadProperties(const PropertyBag& bag) {
    Table().Read(*this, bag);
    value_ = std::clamp(value_, 0, max_);
    Redraw();
}

void SliderControl::MouseDown(int16_t button, int16_t, float x, float) {
    if (button == kLeftButton) FollowPointer(x);
}

void SliderControl::MouseMove(int16_t button, int16_t, float x, float) {
    // Tested as a bit, unlike in MouseDown, so a drag goes on while other buttons are held too.
    if (button & kLeftButton) FollowPointer(x);
}

void SliderControl::FollowPointer(float x) {
    Surface& s = GetSurface();
    // The pointer arrives in the surface's scale units, but the track is measured in pixels.
    const int pixel = CLngPinned(Surface::ScaleX(x, s.ScaleMode(), ScaleUnit::Pixels));
    SetValue(SliderValueAt(pixel, s.PixelWidth(), max_));
}

void SliderControl::Redraw() {
    if (!Sited()) return;
    Surface& s = GetSurface();
    if (!s.Dc()) return;
    PaintSlider(s.Dc(), SIZE{s.PixelWidth(), s.PixelHeight()}, Settings());
    s.Refresh();
}

}  // namespace rt
