// Theme 6: a silver face of two gradients with bevel strips down both sides and a slate border;
// hover and focus repaint the layout in blues, the pressed face is six four-corner blocks.
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/gradients.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

// A vertical gradient's top and bottom colour.
struct Pair {
    uint32_t from, to;
};

// The layout the normal face, the hover overlay and the focus overlay share.
struct Silver {
    Pair upper, lower, upperStrip, lowerStrip;
    uint32_t bottomLine;  // drawn by the overlays only
    uint32_t border;
};

// The bottom line is 0 because the normal face is painted with `overlay` false and never reads it.
constexpr Silver kNormal{{RGB(250, 250, 250), RGB(224, 225, 225)}, {RGB(184, 191, 200), RGB(231, 234, 236)},
                         {RGB(247, 249, 250), RGB(236, 238, 240)}, {RGB(220, 226, 232), RGB(237, 240, 242)},
                         0, RGB(75, 86, 93)};
constexpr Silver kHover{{RGB(252, 255, 255), RGB(207, 247, 255)}, {RGB(138, 215, 255), RGB(220, 255, 255)},
                        {RGB(255, 255, 255), RGB(239, 255, 255)}, {RGB(216, 251, 255), RGB(235, 255, 255)},
                        RGB(191, 255, 255), RGB(31, 87, 168)};
constexpr Silver kFocus{{RGB(254, 255, 255), RGB(207, 231, 245)}, {RGB(144, 197, 241), RGB(206, 244, 246)},
                        {RGB(239, 247, 252), RGB(226, 240, 248)}, {RGB(206, 230, 246), RGB(221, 242, 248)},
                        RGB(185, 253, 247), RGB(31, 87, 168)};

// Paints the strips on both sides, from x = 0 to 2 and from w - 3 to w. `m` must be the height at
// which the caller's face changes from its upper to its lower half, or the break in the strips
// would not line up with it.
void EdgeStrips(HDC dc, int w, int h, int m, Pair upper, Pair lower) {
    GradientV(dc, 0, 0, 2, m, upper.from, upper.to);
    GradientV(dc, 0, m, 2, h, lower.from, lower.to);
    GradientV(dc, w - 3, 0, w, m, upper.from, upper.to);
    GradientV(dc, w - 3, m, w, h, lower.from, lower.to);
}

void PaintLayout(HDC dc, int w, int h, int r, const Silver& s, bool overlay) {
    // For h = 40 the halves meet at y = 19.
    const int m = Nearest(h / 2.0 - 1);
    GradientV(dc, 0, 0, w, m, s.upper.from, s.upper.to);
    // The overlays stop one column short; the right strips cover that column afterwards.
    GradientV(dc, 0, m, overlay ? w - 1 : w, h, s.lower.from, s.lower.to);
    EdgeStrips(dc, w, h, m, s.upperStrip, s.lowerStrip);
    // Drawn after the strips so that it crosses them from edge to edge.
    if (overlay) Line(dc, 0, h - 3, w, h - 3, s.bottomLine);
    // The gradients and strips start at x = 0, so a border painted earlier would be lost under
    // them.
    Border(dc, 0, 0, w - 1, h - 1, r, s.border);
}

// With w = 100 and h = 40, m is 19, n is 18, q is 25, c is 50 and x3 is 74. The columns of blocks
// start at x = 1, 25 and 74 with widths 25, 50 and 25, so neighbours overlap by a pixel and leave
// no gap. The lower row starts at y = 19 and ends at 37, where the bottom line is drawn.
void PaintPressed(HDC dc, int w, int h, int r) {
    const int m = Nearest(h / 2.0 - 1), n = Nearest(h / 2.0 - 2);
    const int q = Nearest(w / 4.0), c = Nearest(w / 2.0), x3 = Nearest(w - w / 4.0 - 1);
    // Out colours belong to the left and right ends and In colours to the middle. The middle block
    // has In at all its corners, so it changes only from top to bottom and joins its neighbours
    // without a seam.
    const uint32_t paleOut = RGB(222, 245, 255), paleIn = RGB(243, 255, 255);
    const uint32_t skyOut = RGB(138, 204, 237), skyIn = RGB(155, 226, 255);
    DrawGradientFourColour(dc, 1, 1, q, m, paleOut, paleIn, skyOut, skyIn);
    DrawGradientFourColour(dc, q, 1, c, m, paleIn, paleIn, skyIn, skyIn);
    DrawGradientFourColour(dc, x3, 1, q, m, paleIn, paleOut, skyIn, skyOut);
    // The lower row starts darker than the upper row ends, which draws the break at m.
    const uint32_t deepOut = RGB(79, 161, 210), deepIn = RGB(93, 181, 226);
    const uint32_t lightOut = RGB(160, 214, 245), lightIn = RGB(177, 233, 255);
    DrawGradientFourColour(dc, 1, m, q, n, deepOut, deepIn, lightOut, lightIn);
    DrawGradientFourColour(dc, q, m, c, n, deepIn, deepIn, lightIn, lightIn);
    DrawGradientFourColour(dc, x3, m, q, n, deepIn, deepOut, lightIn, lightOut);
    // The blocks start at x = 1, so the strips also fill column 0.
    EdgeStrips(dc, w, h, m, {RGB(199, 223, 242), RGB(127, 190, 226)}, {RGB(67, 148, 200), RGB(138, 193, 227)});
    // Covers the first row of the upper blocks and the strips, so it must follow both.
    Line(dc, 0, 1, w, 1, RGB(145, 192, 223));
    Line(dc, 0, h - 3, w, h - 3, RGB(145, 192, 223));
    Border(dc, 0, 0, w - 1, h - 1, r, RGB(31, 87, 168));
}

}  // namespace

void PaintTheme6(HDC dc, int w, int h, int r, IconFace face) {
    switch (face) {
        case IconFace::Disabled:
            // Equal end colours make this a flat fill.
            GradientV(dc, 0, 0, w, h, RGB(238, 238, 238), RGB(238, 238, 238));
            Border(dc, 0, 0, w - 1, h - 1, r, RGB(178, 178, 178));
            Border(dc, 1, 1, w - 2, h - 2, r, RGB(250, 250, 250));
            break;
        case IconFace::Normal: PaintLayout(dc, w, h, r, kNormal, false); break;
        // True also draws the bottom line and narrows the lower gradient by a column.
        case IconFace::Hover: PaintLayout(dc, w, h, r, kHover, true); break;
        case IconFace::Focus: PaintLayout(dc, w, h, r, kFocus, true); break;
        case IconFace::Pressed: PaintPressed(dc, w, h, r); break;
    }
}

}  // namespace launcher_controls::icon_button
