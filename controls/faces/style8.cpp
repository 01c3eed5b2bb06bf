// Style 8: two-band face split at a bit over a third of the height; warm tones under the pointer,
// pressed and checked.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {

// The upper band gets H / 2.7 rows and the lower one the rest: H = 27 gives 10 and 17. The four
// colours are start and end of the upper band, then of the lower.
void TwoBands(const FaceInput& in, COLORREF top1, COLORREF top2, COLORREF low1, COLORREF low2) {
    const int split = RoundHalfEven(in.h / 2.7);
    DrawGradient(in.dc, 0, 0, in.w, split, top1, top2, kTopToBottom);
    DrawGradient(in.dc, 0, split, in.w, RoundHalfEven(in.h - in.h / 2.7), low1, low2, kTopToBottom);
}

// Shared by the pressed face and a checked button with the pointer inside, so both look the same.
void DownBands(const FaceInput& in) {
    TwoBands(in, RGB(255, 193, 88), RGB(255, 175, 81), RGB(255, 143, 70), RGB(255, 211, 95));
}

}  // namespace

void PaintStyle8(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    const COLORREF frame = ShiftColor(B, -0.34);
    // Checked outranks the face. The pointer case repaints the whole area, frame included, which
    // is why the frame is drawn a second time.
    if (in.checked) {
        TwoBands(in, RGB(255, 217, 169), RGB(255, 192, 111), RGB(255, 171, 63), RGB(255, 225, 117));
        FrameBox(in.dc, 0, 0, W, H, frame);
        if (in.pointerInside) {
            DownBands(in);
            FrameBox(in.dc, 0, 0, W, H, frame);
        }
        hooks.Layout();
        return;
    }
    switch (in.face) {
        case Face::Normal:
            FillBox(in.dc, B, in.ButtonRect());
            TwoBands(in, MixColors(ShiftColor(B, 0.09), RGB(255, 255, 255)), MixColors(ShiftColor(B, 0.07), B), B,
                     ShiftColor(B, 0.03));
            break;
        case Face::Hot:
            TwoBands(in, RGB(255, 255, 225), RGB(255, 234, 172), RGB(255, 215, 103), RGB(255, 228, 153));
            break;
        case Face::Down:
            DownBands(in);
            break;
    }
    // Shared end of the three faces: the layout hook follows the bands, which would otherwise
    // cover its drawing, and the frame closes the edge.
    hooks.Layout();
    FrameBox(in.dc, 0, 0, W, H, frame);
}

}  // namespace controls
