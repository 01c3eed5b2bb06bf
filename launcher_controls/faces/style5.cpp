// Launcher style 5: a dark face with a three-step grey drop shadow; pressing moves the face onto
// its shadow. The cleared ground outside the face takes the container's colour.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

void PaintLauncherStyle5(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    if (in.face == Face::Down) {
        hooks.SetSurfaceBackColor(in.containerBack);
        FillBox(in.dc, B, RECT{3, 3, W, H});
        FrameBox(in.dc, 3, 3, W - 3, H - 3, ShiftColor(B, 0.3));
    } else {
        if (in.face == Face::Normal) hooks.CreateRegion();
        hooks.SetSurfaceBackColor(in.containerBack);
        FrameBox(in.dc, 6, 6, W - 9, H - 9, RGB(128, 128, 128));
        FrameBox(in.dc, 5, 5, W - 7, H - 7, RGB(160, 160, 160));
        FrameBox(in.dc, 4, 4, W - 5, H - 5, RGB(192, 192, 192));
        FillBox(in.dc, B, RECT{0, 0, W - 5, H - 5});
        FrameBox(in.dc, 0, 0, W - 4, H - 4, ShiftColor(B, 0.3));
    }
    if (in.ownerActive && in.showFocusRect && in.FocusedLook()) {
        const RECT mark = in.face == Face::Down ? RECT{6, 6, W - 3, H - 3} : RECT{3, 3, W - 6, H - 6};
        FocusMark(in.dc, hooks.FocusRect(mark));
    }
}

}  // namespace launcher_controls
