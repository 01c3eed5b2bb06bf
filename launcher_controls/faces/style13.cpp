// Launcher style 13: the common style-5 face with its own, unwhitened resting gradient.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

// Only the unchecked resting face is painted here, whether or not the button is enabled;
// PaintStyle5 draws the others whole, region included.
void PaintLauncherStyle13(const FaceInput& in, FaceHooks& hooks) {
    if (in.checked || in.face != Face::Normal) {
        PaintStyle5(in, hooks);
        return;
    }
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    hooks.CreateRegion();
    const int half = RoundHalfEven(H / 2.0);
    DrawGradient(in.dc, 0, 0, W, half, ShiftColor(B, 0.05), B, kTopToBottom);
    // The extra pixel covers rounding: H = 21 gives half = 10 and a lower height of 12, which
    // reaches the bottom row.
    DrawGradient(in.dc, 0, half, W, RoundHalfEven(H / 2.0 + 1), ShiftColor(B, -0.01), ShiftColor(B, -0.13),
                 kTopToBottom);
}

}  // namespace launcher_controls
