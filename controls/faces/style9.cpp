// Style 9: white-to-colour gradient with a white inner frame; disabled buttons look normal.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

void PaintStyle9(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    const COLORREF white = RGB(255, 255, 255);
    const int half = RoundHalfEven(H / 2.0);
    // Maps a disabled button to the resting face, so it also requests the region below.
    const Face face = in.enabled ? in.face : Face::Normal;
    if (face == Face::Down) {
        // The halves meet at -0.1, the darkest tone of the fill, so the pressed face is shaded
        // most at mid-height.
        DrawGradient(in.dc, 0, 0, W, half, white, ShiftColor(B, -0.1), kTopToBottom);
        DrawGradient(in.dc, 0, half, W, H, ShiftColor(B, -0.1), ShiftColor(B, -0.05), kTopToBottom);
        hooks.Layout();
        // Starting at row 1 with height H, the bottom edge falls below the face, so white shows at
        // the top and sides.
        FrameBox(in.dc, 1, 1, W - 2, H, white);
        FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, -0.23));
        PaintLine(in.dc, 2, H - 1, W - 2, H - 1, ShiftColor(B, -0.4));
    } else {
        if (face == Face::Normal) hooks.CreateRegion();
        DrawGradient(in.dc, 0, 0, W, half, white, B, kTopToBottom);
        DrawGradient(in.dc, 0, half, W, H, B, B, kTopToBottom);
        hooks.Layout();
        FrameBox(in.dc, 1, 1, W - 2, H, white);
        FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, -0.2));
        // Darkens the frame's bottom row between the corners, so it must follow the frame.
        PaintLine(in.dc, 2, H - 1, W - 2, H - 1, ShiftColor(B, -0.25));
    }
    SetCornerPixels(in.dc, W, H, ShiftColor(B, 0.05));
    if (in.ownerActive && in.showFocusRect && in.FocusedLook())
        FocusMark(in.dc, hooks.FocusRect(RECT{3, 3, W - 3, H - 3}));
}

}  // namespace controls
