// Launcher style 8: flat until the pointer comes, then a yellow gradient inside a light and a grey
// frame.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

// The disabled test comes first, so a disabled button stays flat whatever its face and asks for no
// region.
void PaintLauncherStyle8(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    if (!in.enabled) {
        FillBox(in.dc, B, in.ButtonRect());
        SetCornerPixels(in.dc, W, H, B);
        return;
    }
    if (in.face == Face::Normal) {
        hooks.CreateRegion();
        FillBox(in.dc, B, RECT{0, 0, W, H});
        return;
    }
    DrawGradient(in.dc, 1, 1, W - 2, H - 2, RGB(255, 255, 225), RGB(255, 234, 172), kTopToBottom);
    // Hot adds a deeper yellow from about three fifths down, at H = 24 from row 14; the pressed
    // face keeps the first gradient alone.
    if (in.face == Face::Hot)
        DrawGradient(in.dc, 1, RoundHalfEven(H / 1.7), W - 2, H - 2, RGB(255, 215, 103), RGB(255, 228, 153),
                     kTopToBottom);
    // The frames follow the gradients so that their lines stay on top, the grey one a pixel inside
    // the light one.
    FrameBox(in.dc, 0, 0, W, H, RGB(255, 255, 225));
    FrameBox(in.dc, 1, 1, W - 2, H - 2, RGB(128, 128, 128));
    // Last, because the outer frame runs through the corners.
    SetCornerPixels(in.dc, W, H, ShiftColor(RGB(97, 158, 202), 0.3));
}

}  // namespace launcher_controls
