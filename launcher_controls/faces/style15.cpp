// Launcher style 15: a flat left-to-right gradient in a grey frame.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

// The hot face repeats the resting gradient, so hovering changes no colour; only the resting face
// asks for the region. The enabled flag is not read directly.
void PaintLauncherStyle15(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            DrawGradient(in.dc, 0, 0, W, H, B, ShiftColor(B, 0.08), kLeftToRight);
            break;
        case Face::Hot:
            DrawGradient(in.dc, 0, 0, W, H, B, ShiftColor(B, 0.08), kLeftToRight);
            break;
        case Face::Down:
            // Both ends are 0.05 darker than at rest: 0 becomes -0.05 and 0.08 becomes 0.03.
            DrawGradient(in.dc, 0, 0, W, H, ShiftColor(B, -0.05), ShiftColor(B, 0.03), kLeftToRight);
            break;
    }
    // Drawn after the gradient, which fills the whole face and would cover it.
    FrameBox(in.dc, 0, 0, W, H, RGB(126, 128, 125));
    if (in.FocusedLook() && in.runMode && in.showFocusRect && in.ownerActive)
        FocusMark(in.dc, hooks.FocusRect(RECT{3, 3, W - 3, H - 3}));
}

}  // namespace launcher_controls
