// Theme 2: a dark glossy face made only of gradients: an upper half, a band, and a bottom third of
// four four-corner tiles in which a glow rises from the middle of the bottom edge.
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/gradients.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

// A to B: the upper half; C to D: the band; E: the tiles' outer bottom corners; F: the glow.
struct Gloss {
    uint32_t a, b, c, d, e, f;
};

Gloss GlossOf(IconFace face) {
    switch (face) {
        case IconFace::Hover:
            return {RGB(196, 204, 204), RGB(85, 100, 119), RGB(10, 39, 52), RGB(16, 64, 84), RGB(10, 39, 52), RGB(84, 172, 188)};
        case IconFace::Focus:
            return {RGB(196, 204, 204), RGB(85, 100, 119), RGB(10, 39, 52), RGB(16, 64, 84), RGB(10, 39, 52), RGB(52, 128, 160)};
        case IconFace::Pressed:
            return {RGB(182, 193, 195), RGB(85, 100, 119), RGB(0, 0, 0), RGB(17, 39, 70), RGB(9, 20, 35), RGB(44, 141, 196)};
        default: break;
    }
    return {RGB(196, 204, 204), RGB(85, 100, 119), RGB(0, 0, 0), RGB(13, 29, 51), RGB(9, 20, 35), RGB(25, 79, 111)};
}

}  // namespace

void PaintTheme2(HDC dc, int w, int h, int /*r: the window region alone rounds this theme*/, IconFace face) {
    const int middle = Nearest(h / 2.0);
    if (face == IconFace::Disabled) {
        GradientV(dc, 0, 0, w, middle, RGB(182, 193, 195), RGB(85, 100, 119));
        GradientV(dc, 0, middle, w, h, RGB(0, 0, 0), RGB(50, 50, 54));
        return;
    }
    const Gloss g = GlossOf(face);
    const int glow = Nearest(h - h / 3.0);
    const int tileW = Nearest(w / 4.0), tileH = Nearest(h / 3.0);
    GradientV(dc, 0, 0, w, middle, g.a, g.b);
    GradientV(dc, 0, middle, w, glow, g.c, g.d);
    DrawGradientFourColour(dc, 0, glow, tileW, tileH, g.d, g.d, g.e, g.f);
    DrawGradientFourColour(dc, tileW, glow, tileW, tileH, g.d, g.d, g.f, g.f);
    DrawGradientFourColour(dc, Nearest(w - w / 2.0 - 1), glow, tileW, tileH, g.d, g.d, g.f, g.f);
    DrawGradientFourColour(dc, Nearest(w - w / 4.0 - 1), glow, tileW, tileH, g.d, g.d, g.f, g.e);
}

}  // namespace launcher_controls::icon_button
