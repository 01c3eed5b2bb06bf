// Style 7: flat face with a light-blue gradient and double frame under the pointer.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {

// Both hot and pressed faces end with this. The corners come last because the outer frame covers
// them, and their tint is derived from that frame's colour.
void Frames(const FaceInput& in) {
    FrameBox(in.dc, 0, 0, in.w, in.h, RGB(97, 158, 202));
    FrameBox(in.dc, 1, 1, in.w - 2, in.h - 2, RGB(255, 255, 255));
    SetCornerPixels(in.dc, in.w, in.h, ShiftColor(RGB(97, 158, 202), 0.3));
}

}  // namespace

void PaintStyle7(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    // Disabled comes first, so the face value has no effect on such a button; its corners take the
    // fill colour.
    if (!in.enabled) {
        FillBox(in.dc, B, in.ButtonRect());
        hooks.Layout();
        SetCornerPixels(in.dc, W, H, B);
        return;
    }
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            FillBox(in.dc, B, RECT{0, 0, W, H});
            hooks.Layout();
            break;
        case Face::Hot:
            // Starts one pixel in, as Frames paints the border afterwards.
            DrawGradient(in.dc, 1, 1, W - 2, H - 2, RGB(241, 249, 253), RGB(208, 236, 248), kTopToBottom);
            // Flattens the lower part to the gradient's end colour. For H = 34 it begins at row
            // 20, where the fade is cut short and steps to that colour. It must come second.
            DrawGradient(in.dc, 1, RoundHalfEven(H / 1.7), W - 2, H - 2, RGB(208, 236, 248), RGB(208, 236, 248),
                         kTopToBottom);
            hooks.Layout();
            Frames(in);
            break;
        case Face::Down:
            DrawGradient(in.dc, 1, 1, W - 2, H - 2, RGB(176, 222, 241), RGB(219, 241, 249), kTopToBottom);
            hooks.Layout();
            Frames(in);
            break;
    }
}

}  // namespace controls
