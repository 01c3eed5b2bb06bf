// Style 10: a fill, a five-row top gradient and a lower gradient that fades to white, with a
// darker frame; one row is left in the fill colour between the two gradients.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {

struct Style10Shades {
    double fill;  // F = B shifted by this (0: B itself)
    double g1, g2, g3, frame, corner;
};

// Rows: disabled, Normal, Hot, Down.
constexpr Style10Shades kDisabled{0.0, 0.05, -0.02, 0.08, -0.2, -0.23};
constexpr Style10Shades kByFace[3] = {
    {-0.03, 0.1, -0.05, 0.1, -0.33, -0.36},
    {-0.03, 0.15, -0.05, 0.2, -0.28, -0.36},
    {-0.03, 0.1, -0.08, 0.05, -0.36, -0.36},
};

}  // namespace

void PaintStyle10(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    const COLORREF white = RGB(255, 255, 255);
    const Style10Shades& s = in.enabled ? kByFace[static_cast<int>(in.face)] : kDisabled;
    if (in.enabled && in.face == Face::Normal) hooks.CreateRegion();
    FillBox(in.dc, s.fill == 0.0 ? B : ShiftColor(B, s.fill), RECT{0, 0, W, H});
    DrawGradient(in.dc, 0, 0, W, 5, ShiftColor(MixColors(B, white), s.g1), B, kTopToBottom);
    DrawGradient(in.dc, 0, 6, W, H - 1, ShiftColor(B, s.g2), MixColors(white, ShiftColor(B, s.g3)), kTopToBottom);
    hooks.Layout();
    FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, s.frame));
    SetCornerPixels(in.dc, W, H, ShiftColor(B, s.corner));
}

}  // namespace controls
