// Theme 5: a cushion of four four-corner blocks mirrored left to right, bevel strips, a bottom
// band and a top line fading to white in the middle, and a border. Hover, focus and pressed
// repaint the whole layout in their own colours.
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/gradients.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

// Colours of one face. Outer means towards the left or right edge and inner towards the middle, so
// one set serves both halves once the right-hand blocks swap the two.
struct Cushion {
    uint32_t upperOuterTop, upperInnerTop, upperOuterBottom, upperInnerBottom;
    uint32_t lowerOuterTop, lowerInnerTop, lowerOuterBottom, lowerInnerBottom;
    uint32_t upperStripTop, upperStripBottom, lowerStripTop, lowerStripBottom;
    // The band colours also paint the line along the top.
    uint32_t bandEnd, bandMiddle, border;
};

// The values are matched to the members by position alone, so a change in the member order must be
// made in all four tables as well.
constexpr Cushion kNormal{
    RGB(213, 213, 214), RGB(239, 239, 239), RGB(193, 194, 195), RGB(234, 234, 234),
    RGB(178, 177, 180), RGB(228, 229, 228), RGB(195, 195, 198), RGB(236, 236, 236),
    RGB(251, 251, 251), RGB(226, 226, 226), RGB(219, 220, 220), RGB(221, 242, 248),
    RGB(200, 200, 202), RGB(255, 255, 255), RGB(99, 99, 99)};
constexpr Cushion kHover{
    RGB(183, 226, 249), RGB(220, 244, 248), RGB(153, 216, 250), RGB(228, 253, 254),
    RGB(128, 207, 250), RGB(220, 253, 254), RGB(161, 221, 254), RGB(224, 255, 252),
    RGB(254, 254, 254), RGB(196, 231, 250), RGB(170, 217, 246), RGB(170, 228, 252),
    RGB(181, 232, 253), RGB(231, 255, 251), RGB(32, 87, 170)};
constexpr Cushion kFocus{
    RGB(168, 198, 223), RGB(227, 244, 248), RGB(152, 189, 217), RGB(236, 253, 254),
    RGB(126, 173, 207), RGB(234, 254, 254), RGB(161, 195, 222), RGB(237, 255, 255),
    RGB(254, 254, 254), RGB(195, 217, 234), RGB(169, 201, 227), RGB(168, 206, 227),
    RGB(180, 213, 230), RGB(249, 252, 253), RGB(32, 87, 170)};
constexpr Cushion kPressed{
    RGB(142, 179, 209), RGB(218, 239, 248), RGB(120, 165, 200), RGB(224, 245, 253),
    RGB(85, 142, 186), RGB(217, 244, 253), RGB(129, 170, 205), RGB(225, 246, 254),
    RGB(245, 248, 251), RGB(179, 205, 226), RGB(138, 181, 212), RGB(143, 188, 213),
    RGB(158, 197, 219), RGB(249, 252, 253), RGB(32, 87, 170)};

// The disabled face returns from PaintTheme5 before this lookup, so the default stands for the
// normal face.
const Cushion& CushionOf(IconFace face) {
    switch (face) {
        case IconFace::Hover: return kHover;
        case IconFace::Focus: return kFocus;
        case IconFace::Pressed: return kPressed;
        default: return kNormal;
    }
}

}  // namespace

void PaintTheme5(HDC dc, int w, int h, int r, IconFace face) {
    if (face == IconFace::Disabled) {
        // Equal end colours make this a flat fill.
        GradientV(dc, 0, 0, w, h, RGB(238, 238, 238), RGB(238, 238, 238));
        Border(dc, 0, 0, w - 1, h - 1, r, RGB(178, 178, 178));
        Border(dc, 1, 1, w - 2, h - 2, r, RGB(255, 255, 255));
        return;
    }
    const Cushion& k = CushionOf(face);
    // With w = 100 and h = 40, m is 19 and c is 50. The upper blocks start at y = 1 and the lower
    // ones at y = 19, ending near y = 38; the band from y = 37 covers the rest.
    const int m = Nearest(h / 2.0 - 1), c = Nearest(w / 2.0);
    // The four-colour calls take a corner and a size, while GradientV and GradientH take left,
    // top, right and bottom edges. The colours go top left, top right, bottom left, bottom right.
    DrawGradientFourColour(dc, 1, 1, c, m, k.upperOuterTop, k.upperInnerTop, k.upperOuterBottom, k.upperInnerBottom);
    DrawGradientFourColour(dc, 1, m, c, m, k.lowerOuterTop, k.lowerInnerTop, k.lowerOuterBottom, k.lowerInnerBottom);
    // Each pair of colours is swapped here, so both halves meet at x = c in the inner colours.
    DrawGradientFourColour(dc, c, 1, c, m, k.upperInnerTop, k.upperOuterTop, k.upperInnerBottom, k.upperOuterBottom);
    DrawGradientFourColour(dc, c, m, c, m, k.lowerInnerTop, k.lowerOuterTop, k.lowerInnerBottom, k.lowerOuterBottom);
    // The blocks start at x = 1, so the strips also fill column 0. They change colour at the same
    // m as the blocks, which keeps the horizontal break in one line.
    GradientV(dc, 0, 0, 2, m, k.upperStripTop, k.upperStripBottom);
    GradientV(dc, 0, m, 2, h, k.lowerStripTop, k.lowerStripBottom);
    GradientV(dc, w - 3, 0, w, m, k.upperStripTop, k.upperStripBottom);
    GradientV(dc, w - 3, m, w, h, k.lowerStripTop, k.lowerStripBottom);
    // Painted after the strips so that the band and the top line run the full width over them.
    GradientH(dc, 0, h - 3, c, h, k.bandEnd, k.bandMiddle);
    GradientH(dc, c, h - 3, w, h, k.bandMiddle, k.bandEnd);
    GradientH(dc, 0, 1, c, 2, k.bandEnd, k.bandMiddle);
    GradientH(dc, c, 1, w, 2, k.bandMiddle, k.bandEnd);
    // Comes last because the strips and the band reach the outermost pixels and would cover it.
    Border(dc, 0, 0, w - 1, h - 1, r, k.border);
}

}  // namespace launcher_controls::icon_button
