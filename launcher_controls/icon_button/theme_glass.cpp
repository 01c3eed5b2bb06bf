// Theme 3: light-blue glass. Every face is the same ten steps on a white surface; only the four
// colours of the two stacked gradients change.
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

// Two stacked gradients, each from top to bottom. The colour jumps from upperBottom to lowerTop
// where they meet, which gives the glass its hard edge.
struct Glass {
    uint32_t upperTop, upperBottom, lowerTop, lowerBottom;
};

Glass GlassOf(IconFace face) {
    switch (face) {
        // Differs from the normal face only in lowerTop.
        case IconFace::Disabled: return {RGB(246, 249, 251), RGB(168, 208, 229), RGB(163, 203, 223), RGB(213, 236, 247)};
        case IconFace::Normal: return {RGB(246, 249, 251), RGB(168, 208, 229), RGB(146, 193, 217), RGB(213, 236, 247)};
        case IconFace::Hover: return {RGB(245, 249, 252), RGB(122, 183, 222), RGB(78, 153, 200), RGB(162, 217, 252)};
        case IconFace::Focus: return {RGB(245, 249, 252), RGB(148, 197, 222), RGB(123, 179, 209), RGB(162, 217, 252)};
        case IconFace::Pressed: break;
    }
    // The pressed colours stand after the switch so that every path returns a value.
    return {RGB(239, 245, 251), RGB(97, 162, 214), RGB(78, 149, 205), RGB(162, 202, 235)};
}

}  // namespace

void PaintTheme3(HDC dc, int w, int h, int r, IconFace face) {
    const Glass g = GlassOf(face);
    const uint32_t white = kTheme3Background;
    // With h = 40 the split is at 19: the upper gradient runs from 3 to 19 and the lower from 19
    // to 36.
    const int split = Nearest(h / 2.0 - 1);
    Background(dc, w, h, white);
    GradientV(dc, 3, 3, w - 4, split, g.upperTop, g.upperBottom);
    GradientV(dc, 3, split, w - 4, h - 4, g.lowerTop, g.lowerBottom);
    // Three nested borders fill the three-pixel margin the gradients leave free.
    Border(dc, 0, 0, w - 1, h - 1, r, RGB(161, 189, 207));
    Border(dc, 1, 1, w - 2, h - 2, r, white);
    Border(dc, 2, 2, w - 3, h - 3, r, white);
    // The gradients end before w - 4 and h - 4, so these are their four corner pixels; whitening
    // them rounds the glass.
    PSet(dc, 3, h - 5, white);
    PSet(dc, 3, 3, white);
    PSet(dc, w - 5, h - 5, white);
    PSet(dc, w - 5, 3, white);
}

}  // namespace launcher_controls::icon_button
