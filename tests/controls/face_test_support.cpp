/*
 * Paints faces into memory and compares the result with a table of expectations. RunCases gives
 * each case a fresh surface and recorder, points a copy of the input at that surface, calls the
 * painter, then checks requests and pixels. FocusDotsOnRow instead sorts the pixels of one row
 * into background, inverse and other.
 */
#include "face_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace facetest {

void RecordingHooks::Layout() {
    ++layouts;
    if (dc_ && layoutMark != CLR_INVALID) ::SetPixel(dc_, 0, h_ / 2, layoutMark);
}

std::string Rgb(COLORREF c) {
    // Without this, CLR_INVALID would print as RGB(255, 255, 255), the same text as white.
    if (c == CLR_INVALID) return "invalid";
    char buf[32];
    std::snprintf(buf, sizeof buf, "RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

Dots FocusDotsOnRow(const Surface& s, int y, int x0, int x1, COLORREF under) {
    Dots d;
    // Black gives white and 192 gives 63; a channel never equals its inverse, because 255 is odd.
    const COLORREF inverse = RGB(255 - GetRValue(under), 255 - GetGValue(under), 255 - GetBValue(under));
    for (int x = x0; x < x1; ++x) {
        COLORREF c = s.At(x, y);
        if (c == inverse) ++d.inverted;
        else if (c != under) ++d.others;
    }
    return d;
}

controls::FaceInput With(controls::FaceInput in, const std::function<void(controls::FaceInput&)>& change) {
    change(in);
    return in;
}
void Disabled(controls::FaceInput& in) { in.enabled = false; }
void Checked(controls::FaceInput& in) { in.checked = true; }
void Inside(controls::FaceInput& in) { in.pointerInside = true; }
void FullFocus(controls::FaceInput& in) { in.focused = in.showFocusRect = in.ownerActive = true; }

void RunCases(controls::FacePainter paint, const std::vector<FaceCase>& cases, bool countLayouts) {
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(c.in.w, c.in.h);
        controls::FaceInput in = c.in;
        in.dc = s.dc();
        RecordingHooks hooks;
        paint(in, hooks);
        if (countLayouts) {
            EXPECT_EQ(hooks.layouts, c.layouts);
        }
        EXPECT_EQ(hooks.regions, c.regions);
        for (const Px& p : c.pixels)
            EXPECT_EQ(Rgb(s.At(p.x, p.y)), Rgb(p.colour)) << "at (" << p.x << ", " << p.y << ")";
    }
}

}  // namespace facetest
