// Theme 1: a light steel-blue face of two gradients with lines along the top, bevel strips down
// both sides and a navy border; hover and focus swap the bevel and lines for amber or blue ones,
// the pressed face turns the gradients upside down.
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

// A vertical gradient's top and bottom colour.
struct Pair {
    uint32_t from, to;
};

// Leaves three rows free at the top and three at the bottom for the callers' lines and border.
// With h = 40 the gradients run from 3 to 20 and from 20 to 37, with a jump to a darker blue at
// 20.
void SplitGradients(HDC dc, int w, int h) {
    const int k = Nearest(h / 2.0);
    GradientV(dc, 0, 3, w, k, RGB(253, 254, 254), RGB(227, 235, 243));
    GradientV(dc, 0, k, w, h - 3, RGB(208, 220, 235), RGB(166, 184, 207));
}

void PaintNormal(HDC dc, int w, int h, int r) {
    SplitGradients(dc, w, h);
    Line(dc, 1, 1, w, 1, RGB(213, 222, 236));
    Line(dc, 1, 2, w, 2, RGB(249, 253, 255));
    // This line lies on the first row of the upper gradient, so the gradients must be painted
    // before it.
    Line(dc, 1, 3, w, 3, RGB(243, 248, 255));
    // Each side has two strips one pixel wide: the outer at x = 1 and w - 3, the inner at x = 2
    // and w - 4. They are painted over the ends of the top lines.
    GradientV(dc, 1, 1, 2, h - 2, RGB(223, 232, 245), RGB(152, 173, 209));
    GradientV(dc, w - 3, 1, w - 2, h - 2, RGB(223, 232, 245), RGB(152, 173, 209));
    GradientV(dc, 2, 2, 3, h - 2, RGB(249, 252, 255), RGB(205, 215, 228));
    GradientV(dc, w - 4, 2, w - 3, h - 2, RGB(249, 252, 255), RGB(205, 215, 228));
    // The strips end on this row, and the line covers their last pixels.
    Line(dc, 1, h - 3, w, h - 3, RGB(144, 168, 205));
    Border(dc, 0, 0, w - 1, h - 1, r, RGB(45, 80, 130));
}

// The colours of the layout hover and focus share.
struct Highlight {
    Pair outerStrip, innerStrip;
    // From the top these lie at y = 1 and 2, then at h - 4 and h - 3.
    uint32_t topLine, secondLine, innerBottomLine, bottomLine, border;
};

constexpr Highlight kHover{{RGB(245, 232, 161), RGB(218, 121, 38)}, {RGB(245, 232, 161), RGB(230, 170, 69)},
                           RGB(245, 232, 161), RGB(239, 207, 134), RGB(241, 184, 96), RGB(218, 121, 38),
                           RGB(45, 80, 130)};
constexpr Highlight kFocus{{RGB(113, 161, 217), RGB(85, 138, 202)}, {RGB(163, 185, 224), RGB(128, 161, 210)},
                           RGB(139, 192, 234), RGB(163, 185, 224), RGB(94, 129, 188), RGB(63, 109, 177),
                           RGB(45, 86, 176)};

// Repaints the gradients too, so the normal face's lines at y = 3 and its bevel do not show
// through.
void PaintHighlight(HDC dc, int w, int h, int r, const Highlight& c) {
    SplitGradients(dc, w, h);
    GradientV(dc, 1, 2, 2, h - 2, c.outerStrip.from, c.outerStrip.to);
    GradientV(dc, w - 3, 2, w - 2, h - 2, c.outerStrip.from, c.outerStrip.to);
    GradientV(dc, 2, 1, 3, h - 1, c.innerStrip.from, c.innerStrip.to);
    GradientV(dc, w - 4, 1, w - 3, h - 1, c.innerStrip.from, c.innerStrip.to);
    // The lines follow the strips here. The top and bottom lines cross both strips, the second
    // line stays between them, and the inner bottom line crosses only the inner ones.
    Line(dc, 1, 1, w, 1, c.topLine);
    Line(dc, 3, 2, w - 4, 2, c.secondLine);
    Line(dc, 2, h - 4, w - 3, h - 4, c.innerBottomLine);
    Line(dc, 1, h - 3, w, h - 3, c.bottomLine);
    Border(dc, 0, 0, w - 1, h - 1, r, c.border);
}

void PaintPressed(HDC dc, int w, int h, int r) {
    // The halves meet one pixel higher than in the other faces, at 19 instead of 20 for h = 40.
    const int m = Nearest(h / 2.0 - 1);
    // These are the colours of SplitGradients in reverse order, so the dark end is now at the top.
    GradientV(dc, 0, 3, w, m, RGB(166, 184, 207), RGB(208, 220, 235));
    GradientV(dc, 0, m, w, h - 2, RGB(227, 235, 243), RGB(253, 254, 254));
    Line(dc, 1, 1, w, 1, RGB(213, 222, 236));
    Line(dc, 1, 2, w, 2, RGB(119, 146, 186));
    // Single dark lines take the place of the bevel strips and, with the dark line at y = 2, make
    // the face look sunken.
    Line(dc, 1, 1, 1, h, RGB(119, 146, 186));
    Line(dc, w - 3, 1, w - 3, h, RGB(119, 146, 186));
    // Drawn after the side lines, which run on down to h, so that it crosses them.
    Line(dc, 1, h - 3, w, h - 3, RGB(217, 233, 255));
    Border(dc, 0, 0, w - 1, h - 1, r, RGB(45, 80, 130));
}

}  // namespace

// Each case paints a full face; hover and focus differ only in the table handed to PaintHighlight.
void PaintTheme1(HDC dc, int w, int h, int r, IconFace face) {
    switch (face) {
        case IconFace::Disabled:
            GradientV(dc, 0, 0, w, h, RGB(240, 240, 240), RGB(240, 240, 240));
            Border(dc, 0, 0, w - 1, h - 1, r, RGB(198, 197, 201));
            Border(dc, 1, 1, w - 3, h - 3, r, RGB(255, 255, 255));
            break;
        case IconFace::Normal: PaintNormal(dc, w, h, r); break;
        case IconFace::Hover: PaintHighlight(dc, w, h, r, kHover); break;
        case IconFace::Focus: PaintHighlight(dc, w, h, r, kFocus); break;
        case IconFace::Pressed: PaintPressed(dc, w, h, r); break;
    }
}

}  // namespace launcher_controls::icon_button
