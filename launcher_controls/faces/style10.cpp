// Launcher style 10: a fill, a five-row top gradient from a whitened base and a lower gradient,
// framed, with dark corner pixels; row 5 keeps the fill colour.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

void PaintLauncherStyle10(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    struct Values { COLORREF fill, top; double g1, g2, g3, frame; };
    Values v{};
    switch (in.face) {
        case Face::Normal: v = {B, B, 0.1, -0.05, 0.1, -0.33}; break;
        case Face::Hot: v = {ShiftColor(B, 0.05), ShiftColor(B, 0.05), 0.15, 0, 0.15, -0.28}; break;
        case Face::Down: v = {ShiftColor(B, -0.03), B, 0.1, -0.08, 0.07, -0.36}; break;
    }
    if (in.face == Face::Normal) hooks.CreateRegion();
    const COLORREF white = RGB(255, 255, 255);
    FillBox(in.dc, v.fill, RECT{0, 0, W, H});
    DrawGradient(in.dc, 0, 0, W, 5, ShiftColor(MixColors(v.top, white), v.g1), v.top, kTopToBottom);
    DrawGradient(in.dc, 0, 6, W, H - 1, ShiftColor(B, v.g2), MixColors(white, ShiftColor(B, v.g3)), kTopToBottom);
    FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, v.frame));
    SetCornerPixels(in.dc, W, H, ShiftColor(B, -0.5));
}

}  // namespace launcher_controls
