// Launcher style 9, the look of the main window's tab buttons: a light gradient face, a grey face
// with a blue frame under the pointer, and a grey-blue face with a dark frame while checked.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"

namespace launcher_controls {

using namespace controls;

namespace {

const COLORREF kBlueFrame = RGB(49, 106, 197);
const COLORREF kDarkFrame = RGB(75, 75, 111);

void GradientFace(const FaceInput& in) {
    DrawGradient(in.dc, 0, 0, in.w, in.h, MixColors(ShiftColor(in.back, 0.26), RGB(255, 255, 255)), in.back,
                 kTopToBottom);
}

}  // namespace

void PaintLegacyStyle9(const FaceInput& in, FaceHooks&) {
    const RECT all = in.ButtonRect();
    // A disabled button gets the gradient first; the face of its state is drawn over it.
    if (!in.enabled) GradientFace(in);
    if (in.checked) {
        FillBox(in.dc, RGB(225, 230, 232), all);
        FrameBox(in.dc, 0, 0, in.w, in.h, ShiftColor(kDarkFrame, 0.05));
        if (in.face == Face::Hot) {
            FillBox(in.dc, RGB(192, 192, 192), all);
            FrameBox(in.dc, 0, 0, in.w, in.h, kBlueFrame);
        }
        return;
    }
    switch (in.face) {
        case Face::Normal:
            GradientFace(in);
            break;
        case Face::Hot:
            FillBox(in.dc, RGB(224, 224, 224), all);
            FrameBox(in.dc, 0, 0, in.w, in.h, kBlueFrame);
            break;
        case Face::Down:
            FillBox(in.dc, RGB(192, 192, 192), all);
            FrameBox(in.dc, 0, 0, in.w, in.h, kDarkFrame);
            break;
    }
}

}  // namespace launcher_controls
