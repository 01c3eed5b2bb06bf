// Style 3: glassy blue faces with light side bands and a blue focus rim.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// The four side bands of the hot and pressed faces: five columns at each edge, upper and lower half.
void SideBands(const FaceInput& in, COLORREF upperEdge, COLORREF upperInner, COLORREF lowerEdge,
               COLORREF lowerInner) {
    const int W = in.w, H = in.h;
    // For H = 24 the upper bands take 10 rows from row 3 to 12 and the lower ones 11 rows from 12
    // to 22. Row 12 belongs to both and shows the lower colours, which are painted second. Row 23
    // stays free for the frame.
    const int half = RoundHalfEven(H / 2.0);
    const int upperRows = RoundHalfEven(H / 2.0 - 2);
    const int lowerRows = RoundHalfEven(H - H / 2.0 - 1);
    DrawGradient(in.dc, 1, 3, 5, upperRows, upperEdge, upperInner, kLeftToRight);
    DrawGradient(in.dc, 1, half, 5, lowerRows, lowerEdge, lowerInner, kLeftToRight);
    // The colours are swapped against the left side, so both edges mirror each other. Starting at
    // W - 6, five columns end at W - 2, one short of the frame.
    DrawGradient(in.dc, W - 6, 3, 5, upperRows, upperInner, upperEdge, kLeftToRight);
    DrawGradient(in.dc, W - 6, half, 5, lowerRows, lowerInner, lowerEdge, kLeftToRight);
}

}  // namespace

// The enabled faces share the tail after the switch, which adds the focus look and the corners;
// the disabled face returns earlier with its own.
void PaintStyle3(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    const int half = RoundHalfEven(H / 2.0);
    if (!in.enabled) {
        hooks.CreateRegion();
        FillBox(in.dc, ShiftColor(B, 0.03), RECT{0, 0, W, H});
        hooks.Layout();
        FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, -0.25));
        FrameBox(in.dc, 1, 1, W - 2, H - 2, ShiftColor(B, 0.25));
        SetCornerPixels(in.dc, W, H, ShiftColor(B, -0.03));
        return;
    }
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            DrawGradient(in.dc, 1, 1, W - 1, H, ShiftColor(B, 0.05), B, kTopToBottom);
            // Painted over the lower half of the gradient above, which gives the glassy step at
            // mid-height; swapping the two calls would lose it.
            DrawGradient(in.dc, 1, half, W - 2, H - 2, ShiftColor(B, -0.02), ShiftColor(B, -0.15), kTopToBottom);
            hooks.Layout();
            FrameBox(in.dc, 0, 0, W, H, RGB(112, 112, 112));
            FrameBox(in.dc, 1, 1, W - 2, H - 2, kWhite);
            break;
        case Face::Hot:
            DrawGradient(in.dc, 1, 1, W - 2, half, RGB(228, 247, 255), RGB(218, 243, 255), kTopToBottom);
            DrawGradient(in.dc, 1, half, W - 2, H - 2, RGB(193, 233, 255), RGB(174, 225, 253), kTopToBottom);
            // The bands begin in column 1, so they have to precede the white inner frame, which
            // covers that column. The upper inner colour equals the start of the upper gradient,
            // so the band blends into the face.
            SideBands(in, RGB(205, 238, 255), RGB(228, 247, 255), RGB(143, 214, 250),
                      ShiftColor(RGB(172, 225, 253), 0.01));
            hooks.Layout();
            FrameBox(in.dc, 0, 0, W, H, RGB(50, 117, 167));
            FrameBox(in.dc, 1, 1, W - 2, H - 2, kWhite);
            break;
        case Face::Down:
            // Equal start and end colours make this a flat fill, as does the next call.
            DrawGradient(in.dc, 1, 1, W - 1, H, RGB(194, 228, 246), RGB(194, 228, 246), kTopToBottom);
            DrawGradient(in.dc, 1, half, W - 2, H - 2, RGB(154, 210, 240), RGB(154, 210, 240), kTopToBottom);
            // Unlike on the hot face, frame and lines come before the layout hook, so its drawing
            // ends up on top of them. The bands start at row 3 and overlay the ends of the third
            // line, but leave rows 1 and 2 alone.
            FrameBox(in.dc, 0, 0, W, H, RGB(29, 65, 92));
            PaintLine(in.dc, 1, 1, W - 1, 1, RGB(113, 156, 179));
            PaintLine(in.dc, 1, 2, W - 1, 2, RGB(169, 198, 214));
            PaintLine(in.dc, 1, 3, W - 1, 3, RGB(185, 217, 236));
            PaintLine(in.dc, 1, 1, 1, RoundHalfEven(H / 2.0 - 1), RGB(115, 176, 207));
            PaintLine(in.dc, 1, half, 1, RoundHalfEven(H - H / 2.0 - 1), RGB(43, 145, 197));
            SideBands(in, ShiftColor(RGB(145, 200, 230), 0.02), ShiftColor(RGB(194, 228, 246), -0.01),
                      ShiftColor(RGB(78, 171, 220), 0.02), ShiftColor(RGB(154, 210, 240), -0.01));
            hooks.Layout();
            break;
    }
    // Repaints the grey frame and the white inner frame of the resting face in blue, so it must
    // stay behind the switch.
    if (in.ownerActive) {
        if (in.face == Face::Normal && in.FocusedLook()) {
            FrameBox(in.dc, 0, 0, W, H, RGB(50, 117, 167));
            FrameBox(in.dc, 1, 1, W - 2, H - 2, RGB(72, 216, 251));
        }
        // The default-button flag alone draws no dotted rectangle here.
        if (in.showFocusRect && in.focused) FocusMark(in.dc, hooks.FocusRect(RECT{2, 2, W - 2, H - 2}));
    }
    // Comes last because both the face's frame and the focus frame cover the corner pixels.
    SetCornerPixels(in.dc, W, H, RGB(95, 150, 190));
}

}  // namespace controls
