// Style 5: soft gradient face that turns orange under the pointer and when pressed or checked.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {
const COLORREF kNavy = RGB(0, 0, 128);
}

void PaintStyle5(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    // Checked outranks the face. With the pointer inside it takes the pressed face's two colours,
    // dark at the top; otherwise the gradient runs from light to dark.
    if (in.checked) {
        const bool over = in.pointerInside;
        DrawGradient(in.dc, 0, 0, W, H, over ? RGB(254, 145, 78) : RGB(255, 213, 140),
                     over ? RGB(255, 211, 142) : RGB(255, 173, 85), kTopToBottom);
        hooks.Layout();
        FrameBox(in.dc, 0, 0, W, H, kNavy);
        return;
    }
    switch (in.face) {
        case Face::Normal: {
            hooks.CreateRegion();
            const int half = RoundHalfEven(H / 2.0);
            DrawGradient(in.dc, 0, 0, W, half, MixColors(RGB(255, 255, 255), ShiftColor(B, 0.08)), B, kTopToBottom);
            // Both bands meet in B, so no step shows. The added 1 makes them reach the bottom
            // however the half is rounded: H = 24 gives 12 + 13 rows, one more than needed.
            DrawGradient(in.dc, 0, half, W, RoundHalfEven(H / 2.0 + 1), B, ShiftColor(B, -0.15), kTopToBottom);
            hooks.Layout();
            break;
        }
        case Face::Hot:
            DrawGradient(in.dc, 0, 0, W, H, RGB(255, 244, 204), RGB(255, 208, 145), kTopToBottom);
            hooks.Layout();
            FrameBox(in.dc, 0, 0, W, H, kNavy);
            break;
        case Face::Down:
            // Runs from dark to light, the reverse of the hot face, which makes the button look
            // pushed in.
            DrawGradient(in.dc, 0, 0, W, H, RGB(254, 145, 78), RGB(255, 211, 142), kTopToBottom);
            hooks.Layout();
            FrameBox(in.dc, 0, 0, W, H, kNavy);
            break;
    }
}

}  // namespace controls
