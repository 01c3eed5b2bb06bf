// Themes 7, 8 and 9: a vertical gradient, a rounded border and, for hover, focus and pressed, a
// ring two pixels wide of eight lines just inside the border.
#include <array>
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

using Ring = std::array<uint32_t, 8>;

struct Gradient {
    uint32_t top, bottom, border;
};

// There is no gradient for hover or focus, because those faces draw only a ring.
struct RingTheme {
    Gradient disabled, normal, pressed;
    // Each ring lists the outer top, left, bottom and right line, then the inner four in the same
    // order.
    Ring hover, focus, pressedRing;
    int pressedRingLines;  // theme 9 draws only the outer four when pressed
};

// Top and bottom are equal, so the disabled face is flat in all three themes.
constexpr Gradient kDisabled{RGB(245, 244, 234), RGB(245, 244, 234), RGB(201, 199, 186)};
// The hover ring of themes 7 and 9; theme 8 has its own.
constexpr Ring kOrangeRing{RGB(255, 240, 207), RGB(250, 195, 88), RGB(229, 151, 0),   RGB(252, 202, 105),
                           RGB(253, 216, 137), RGB(251, 200, 96), RGB(248, 179, 48), RGB(250, 199, 97)};

constexpr RingTheme kTheme7{
    kDisabled,
    {RGB(252, 252, 251), RGB(240, 240, 234), RGB(0, 60, 116)},
    {RGB(229, 228, 221), RGB(226, 226, 218), RGB(0, 60, 116)},
    kOrangeRing,
    {RGB(206, 231, 255), RGB(156, 187, 234), RGB(105, 130, 238), RGB(156, 187, 235), RGB(188, 212, 246),
     RGB(157, 188, 235), RGB(137, 173, 228), RGB(157, 187, 235)},
    {RGB(209, 204, 193), RGB(215, 212, 203), RGB(242, 241, 238), RGB(228, 227, 219), RGB(220, 216, 207),
     RGB(221, 219, 211), RGB(234, 233, 227), RGB(227, 226, 219)},
    8,
};

constexpr RingTheme kTheme8{
    kDisabled,
    {RGB(254, 255, 242), RGB(243, 238, 219), RGB(55, 98, 6)},
    {RGB(238, 230, 210), RGB(236, 228, 206), RGB(55, 98, 6)},
    {RGB(252, 197, 149), RGB(232, 170, 118), RGB(207, 114, 37), RGB(231, 166, 111), RGB(237, 190, 150),
     RGB(231, 166, 111), RGB(227, 145, 79), RGB(231, 171, 119)},
    {RGB(194, 209, 143), RGB(160, 199, 103), RGB(168, 167, 102), RGB(161, 198, 104), RGB(177, 203, 128),
     RGB(155, 196, 95), RGB(144, 193, 84), RGB(152, 195, 93)},
    {RGB(223, 205, 180), RGB(227, 212, 191), RGB(248, 244, 228), RGB(238, 229, 207), RGB(231, 217, 195),
     RGB(232, 220, 198), RGB(242, 236, 216), RGB(237, 228, 207)},
    8,
};

constexpr uint32_t kWhite = RGB(255, 255, 255);
// The focus ring has white inner left and right lines, at indexes 5 and 7. The zeros in the
// pressed ring are never drawn, because the line count of 4 stops DrawRing after index 3. The
// pressed gradient runs dark to light, against the normal one.
constexpr RingTheme kTheme9{
    kDisabled,
    {RGB(255, 255, 255), RGB(198, 197, 215), RGB(0, 60, 116)},
    {RGB(172, 171, 189), RGB(255, 255, 255), RGB(0, 60, 116)},
    kOrangeRing,
    {RGB(206, 231, 255), RGB(160, 190, 236), RGB(105, 130, 238), RGB(156, 187, 235), RGB(188, 212, 246), kWhite,
     RGB(137, 173, 228), kWhite},
    {kWhite, kWhite, kWhite, kWhite, 0, 0, 0, 0},
    4,
};

void GradientAndBorder(HDC dc, int w, int h, int r, const Gradient& g) {
    // The gradient fills the whole surface, so the border has to follow it.
    GradientV(dc, 0, 0, w, h, g.top, g.bottom);
    Border(dc, 0, 0, w - 1, h - 1, r, g.border);
}

// Outer ring (lines 1 to 4) on the first pixels inside the border, inner ring one further in.
void DrawRing(HDC dc, int w, int h, const Ring& c, int lines) {
    // With w = 100 and h = 30 the outer top line runs at y = 1 from x = 2 to 97, and the bottom
    // lines lie at y = 27 and 26. The outer lines start at 2 rather than 1, which leaves the pixel
    // at (1, 1) to the rounded border.
    const int ends[8][4] = {
        {2, 1, w - 3, 1},         {1, 2, 1, h - 3},         {2, h - 3, w - 3, h - 3}, {w - 3, 2, w - 3, h - 3},
        {2, 2, w - 3, 2},         {2, 2, 2, h - 3},         {2, h - 4, w - 3, h - 4}, {w - 4, 2, w - 4, h - 3},
    };
    // `lines` must not exceed 8, the length of both tables. A smaller count drops the inner lines
    // first, and where two lines share a corner the later one wins.
    for (int i = 0; i < lines; ++i) Line(dc, ends[i][0], ends[i][1], ends[i][2], ends[i][3], c[i]);
}

// Hover and focus add only their ring, so the DC must already hold the normal face; on a bare
// surface they would show no gradient and no border. The other three faces paint everything
// themselves.
void PaintRingTheme(const RingTheme& t, HDC dc, int w, int h, int r, IconFace face) {
    switch (face) {
        case IconFace::Disabled: GradientAndBorder(dc, w, h, r, t.disabled); break;
        case IconFace::Normal: GradientAndBorder(dc, w, h, r, t.normal); break;
        case IconFace::Hover: DrawRing(dc, w, h, t.hover, 8); break;
        case IconFace::Focus: DrawRing(dc, w, h, t.focus, 8); break;
        case IconFace::Pressed:
            // The ring comes second, since this gradient would cover it.
            GradientAndBorder(dc, w, h, r, t.pressed);
            DrawRing(dc, w, h, t.pressedRing, t.pressedRingLines);
            break;
    }
}

}  // namespace

// The three painters differ only in the colour table they pass on.
void PaintTheme7(HDC dc, int w, int h, int r, IconFace face) { PaintRingTheme(kTheme7, dc, w, h, r, face); }
void PaintTheme8(HDC dc, int w, int h, int r, IconFace face) { PaintRingTheme(kTheme8, dc, w, h, r, face); }
void PaintTheme9(HDC dc, int w, int h, int r, IconFace face) { PaintRingTheme(kTheme9, dc, w, h, r, face); }

}  // namespace launcher_controls::icon_button
