// Style 6: flat face that rises under the pointer and sinks with white text when pressed.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {

// Shading for a checked button under the pointer. The unchecked hot face has its own, darker set
// of lines in PaintStyle6.
void HotBottomLines(const FaceInput& in) {
    const int W = in.w, H = in.h;
    PaintLine(in.dc, W - 2, 2, W - 2, H - 2, RGB(242, 240, 237));
    PaintLine(in.dc, 2, H - 2, W - 2, H - 2, RGB(228, 222, 216));
    PaintLine(in.dc, 1, H - 3, W - 1, H - 3, RGB(239, 236, 232));
    PaintLine(in.dc, 1, H - 4, W - 1, H - 4, RGB(250, 249, 248));
}

// Serves checked and unchecked buttons alike. It calls the layout hook itself but sets no text
// colour, so the caller must do that first and must not call the hook again.
void DownFace(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    FillBox(in.dc, RGB(229, 228, 221), in.ButtonRect());
    hooks.Layout();
    // Darker rows at the top and lighter ones at the bottom give the sunken look; the frame then
    // closes the edge, and the corners go on top of it.
    PaintLine(in.dc, 1, 1, W - 2, 1, ShiftColor(RGB(220, 218, 209), -0.02));
    PaintLine(in.dc, 1, 2, W - 2, 2, ShiftColor(RGB(227, 225, 218), -0.02));
    PaintLine(in.dc, 1, H - 3, W - 2, H - 3, ShiftColor(RGB(230, 229, 222), 0.02));
    PaintLine(in.dc, 1, H - 2, W - 2, H - 2, ShiftColor(RGB(235, 234, 229), 0.02));
    FrameBox(in.dc, 0, 0, W, H, RGB(157, 157, 146));
    SetCornerPixels(in.dc, W, H, ShiftColor(RGB(181, 180, 171), -0.2));
}

}  // namespace

void PaintStyle6(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF text = SystemColor(COLOR_BTNTEXT);
    // Set before any branch because the layout hook runs inside them and needs the colour in place
    // by then.
    hooks.SetForeColor(in.face == Face::Down ? RGB(255, 255, 255) : text);
    if (in.checked) {
        // A checked button that is being pressed shows the pressed face, not the checked one.
        if (in.mouseHeld || in.face == Face::Down) {
            DownFace(in, hooks);
            return;
        }
        FillBox(in.dc, RGB(254, 254, 254), RECT{0, 0, W, H});
        hooks.SetForeColor(text);
        hooks.Layout();
        FrameBox(in.dc, 0, 0, W, H, RGB(122, 152, 175));
        SetCornerPixels(in.dc, W, H, ShiftColor(RGB(160, 179, 193), -0.2));
        // The lines go on after the layout hook, so they cover its drawing where the two meet.
        if (in.face == Face::Hot) HotBottomLines(in);
        return;
    }
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            // At rest there is no frame and no corner pixel, just the back colour, which keeps the
            // button flat.
            FillBox(in.dc, in.back, in.ButtonRect());
            hooks.Layout();
            break;
        case Face::Hot: {
            // The two halves meet in the same colour, so the gradient changes its slope without a
            // visible step. For H = 24 both are 12 rows high.
            const int half = RoundHalfEven(H / 2.0);
            DrawGradient(in.dc, 0, 0, W, half, RGB(254, 254, 253), RGB(244, 244, 238), kTopToBottom);
            DrawGradient(in.dc, 0, half, W, half, RGB(244, 244, 238), RGB(241, 241, 234), kTopToBottom);
            hooks.Layout();
            PaintLine(in.dc, W - 2, 2, W - 2, H - 2, RGB(234, 231, 224));
            PaintLine(in.dc, W - 3, 2, W - 3, H - 2, RGB(240, 240, 234));
            // These three rows darken downwards and run the full width from column 0, so the frame
            // has to follow to cover their ends.
            PaintLine(in.dc, 0, H - 4, W, H - 4, RGB(238, 237, 229));
            PaintLine(in.dc, 0, H - 3, W, H - 3, RGB(228, 225, 214));
            PaintLine(in.dc, 0, H - 2, W, H - 2, RGB(215, 210, 198));
            FrameBox(in.dc, 0, 0, W, H, RGB(206, 206, 195));
            SetCornerPixels(in.dc, W, H, ShiftColor(RGB(212, 212, 201), -0.05));
            break;
        }
        case Face::Down:
            DownFace(in, hooks);
            break;
    }
}

}  // namespace controls
