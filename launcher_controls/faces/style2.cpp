// Launcher style 2: the common style-2 face of scheme 0 with a brighter top band, its own disabled
// look and a lighter bottom line when pressed.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/style2_parts.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

namespace {

void Gradients(const FaceInput& in) {
    const COLORREF B = in.back;
    DrawGradient(in.dc, 0, 0, in.w, in.h, ShiftColor(B, 0.07), B, kTopToBottom);
    DrawGradient(in.dc, 0, 0, in.w, 5, ShiftColor(B, 0.2), ShiftColor(B, 0.08), kTopToBottom);
}

}  // namespace

void PaintLauncherStyle2(const FaceInput& face, FaceHooks& hooks) {
    FaceInput in = face;
    in.colorScheme = controls::kScheme0;  // this build has no colour schemes: rims and frame are those of scheme 0
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    if (!in.enabled) {
        hooks.CreateRegion();
        FillBox(in.dc, ShiftColor(B, 0.03), in.ButtonRect());
        FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, -0.1));
        SetCornerPixels(in.dc, W, H, ShiftColor(B, 0.2));
        return;
    }
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            Gradients(in);
            RestingLines(in);
            break;
        case Face::Hot:
            Gradients(in);
            HoverRim(in);
            break;
        case Face::Down:
            FillBox(in.dc, ShiftColor(B, -0.05), in.ButtonRect());
            PressedLines(in, 0.07);
            break;
    }
    FocusLooksAndFrame(in, hooks);
}

}  // namespace launcher_controls
