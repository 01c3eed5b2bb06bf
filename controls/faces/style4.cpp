// Style 4: flat face that shows a tinted fill and a frame only under the pointer or pressed.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

// The enabled flag is not consulted: a disabled button is drawn by its checked state and face like
// the others.
void PaintStyle4(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    COLORREF fill = 0, frame = 0;  // unknown schemes draw black
    switch (in.colorScheme) {
        case kScheme0: fill = RGB(193, 210, 238); frame = RGB(49, 106, 197); break;
        case kScheme1: fill = RGB(212, 214, 186); frame = RGB(147, 160, 112); break;
        case kScheme2: fill = RGB(224, 223, 227); frame = RGB(178, 180, 191); break;
        // The user scheme takes its tint from the back colour, whereas the three above are fixed.
        case kUserScheme: fill = B; frame = ShiftColor(B, -0.12); break;
        default: break;
    }
    const RECT whole{0, 0, W, H};
    // Checked outranks the face, so hot and pressed make no difference here; the pointer being
    // inside merely lightens the fill.
    if (in.checked) {
        FillBox(in.dc, ShiftColor(fill, -0.05), whole);
        FrameBox(in.dc, 0, 0, W, H, frame);
        if (in.pointerInside) {
            FillBox(in.dc, ShiftColor(fill, -0.01), whole);
            // The second fill covered the frame, so it is drawn again.
            FrameBox(in.dc, 0, 0, W, H, frame);
        }
        hooks.Layout();
        return;
    }
    // At rest the plain back colour is used, without frame or tint. Hot lightens the tint by 0.03,
    // pressed darkens it by 0.08.
    switch (in.face) {
        case Face::Normal:
            FillBox(in.dc, B, whole);
            hooks.Layout();
            break;
        case Face::Hot:
            FillBox(in.dc, ShiftColor(fill, 0.03), whole);
            hooks.Layout();
            FrameBox(in.dc, 0, 0, W, H, frame);
            break;
        case Face::Down:
            FillBox(in.dc, ShiftColor(fill, -0.08), whole);
            hooks.Layout();
            FrameBox(in.dc, 0, 0, W, H, frame);
            break;
    }
}

}  // namespace controls
