// Theme 4: a cool grey face split at a third of the height; hover and pressed are warm glows of
// four four-corner blocks, focus lets the lower gradient end in pale yellow.
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/gradients.h"
#include "launcher_controls/icon_button/theme_faces.h"

namespace launcher_controls::icon_button {

namespace {

// Split row and height of the upper blocks. (H / 2 - H / 6, as some faces reach it, rounds to the
// same whole number for every whole H.)
int Third(int h) { return Nearest(h / 3.0); }

void Split(HDC dc, int w, int h, uint32_t upperFrom, uint32_t upperTo, uint32_t lowerFrom, uint32_t lowerTo) {
    const int t = Third(h);
    GradientV(dc, 1, 1, w - 2, t, upperFrom, upperTo);
    GradientV(dc, 1, t, w - 1, h - 2, lowerFrom, lowerTo);
}

struct Block {
    uint32_t tl, tr, bl, br;
};

struct Glow {
    Block upperLeft, upperRight, lowerLeft, lowerRight;
    uint32_t border;
};

constexpr Glow kHover{
    {RGB(255, 253, 228), RGB(254, 253, 232), RGB(255, 231, 145), RGB(255, 233, 169)},
    // Not quite the mirror of the left block: its top-left keeps the left block's top-left.
    {RGB(255, 253, 228), RGB(255, 253, 228), RGB(255, 233, 169), RGB(255, 231, 145)},
    {RGB(255, 213, 69), RGB(255, 213, 94), RGB(255, 230, 148), RGB(255, 241, 199)},
    {RGB(255, 213, 94), RGB(255, 213, 69), RGB(255, 241, 199), RGB(255, 230, 148)},
    RGB(216, 201, 149)};
constexpr Glow kPressed{
    {RGB(243, 175, 105), RGB(254, 192, 107), RGB(247, 161, 101), RGB(255, 181, 102)},
    {RGB(254, 192, 107), RGB(243, 175, 105), RGB(255, 181, 102), RGB(247, 161, 101)},
    {RGB(253, 151, 62), RGB(255, 169, 78), RGB(254, 196, 114), RGB(255, 209, 137)},
    {RGB(255, 169, 78), RGB(253, 151, 62), RGB(255, 209, 137), RGB(254, 196, 114)},
    RGB(197, 155, 96)};

void PaintGlow(HDC dc, int w, int h, int r, const Glow& g) {
    const int t = Third(h), b = Nearest(h - h / 3.0);
    const int c = Nearest(w / 2.0), c1 = Nearest(w / 2.0 - 1);
    auto block = [dc](int x, int y, int bw, int bh, const Block& k) {
        DrawGradientFourColour(dc, x, y, bw, bh, k.tl, k.tr, k.bl, k.br);
    };
    block(1, 1, c, t, g.upperLeft);
    block(c, 1, c1, t, g.upperRight);
    block(1, t, c, b, g.lowerLeft);
    block(c, t, c1, b, g.lowerRight);
    Border(dc, 0, 0, w - 1, h - 1, r, g.border);
}

}  // namespace

void PaintTheme4(HDC dc, int w, int h, int r, IconFace face) {
    switch (face) {
        case IconFace::Disabled:
            Split(dc, w, h, RGB(240, 240, 240), RGB(230, 230, 230), RGB(225, 225, 225), RGB(240, 240, 240));
            Border(dc, 0, 0, w - 1, h - 1, r, RGB(198, 197, 201));
            break;
        case IconFace::Normal:
            Split(dc, w, h, RGB(207, 211, 218), RGB(193, 198, 207), RGB(180, 187, 197), RGB(231, 240, 241));
            Border(dc, 0, 0, w - 1, h - 1, r, RGB(174, 176, 180));
            Border(dc, 1, 1, w - 2, h - 2, r, RGB(232, 234, 237));
            break;
        case IconFace::Focus:
            Split(dc, w, h, RGB(207, 211, 218), RGB(193, 198, 207), RGB(180, 187, 197), RGB(255, 241, 199));
            Border(dc, 0, 0, w - 1, h - 1, r, RGB(216, 201, 149));
            break;
        case IconFace::Hover: PaintGlow(dc, w, h, r, kHover); break;
        case IconFace::Pressed:
            PaintGlow(dc, w, h, r, kPressed);
            Border(dc, 1, 1, w - 2, h - 2, r, RGB(232, 183, 114));
            break;
    }
}

}  // namespace launcher_controls::icon_button
