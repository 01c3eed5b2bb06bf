// Classic faces of styles 0, 1, 11 and 12: system edges over a flat fill.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"

namespace controls {

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// Styles 11 and 12 get no edge here, so their normal and disabled faces stay flat.
void RaisedEdgeOfStyle(const FaceInput& in) {
    if (in.style == 0) Edge(in.dc, in.ButtonRect(), EDGE_RAISED);
    if (in.style == 1) Edge(in.dc, in.ButtonRect(), BDR_RAISEDINNER);
}

}  // namespace

// Disabled wins over checked, and checked over the hot or pressed face; both return before the
// focus drawing at the end. Enabled faces are filled first, then Layout adds picture and caption,
// and the edges go on top.
void PaintStyle0(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    const RECT whole = in.ButtonRect();
    if (!in.enabled) {
        RaisedEdgeOfStyle(in);
        hooks.Layout();
        return;
    }
    if (in.checked) {
        FillBox(in.dc, ShiftColor(B, 0.02), whole);
        hooks.Layout();
        if (in.style != 12) {
            Edge(in.dc, whole, EDGE_SUNKEN);
            if (in.style == 0 && in.showFocusRect && in.focused)
                FrameBox(in.dc, 4, 4, W - 7, H - 7, SystemColor(COLOR_APPWORKSPACE));
        }
        return;
    }
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            FillBox(in.dc, B, whole);
            hooks.Layout();
            RaisedEdgeOfStyle(in);
            break;
        case Face::Hot:
            FillBox(in.dc, B, whole);
            hooks.Layout();
            Edge(in.dc, whole, in.style == 1 || in.style == 12 ? BDR_RAISEDINNER : EDGE_RAISED);
            break;
        case Face::Down:
            FillBox(in.dc, B, whole);
            hooks.Layout();
            if (in.style == 0) {
                FrameBox(in.dc, 1, 1, W - 2, H - 2, RGB(172, 168, 153));
                FrameBox(in.dc, 0, 0, W, H, kBlack);
            } else if (in.style == 1 || in.style == 12) {
                FrameBox(in.dc, 0, 0, W, H, kWhite);
                // The right and bottom sides of this frame fall outside the face, so it covers the
                // white one only along the top and left, which gives a sunken look.
                FrameBox(in.dc, 0, 0, W + 1, H + 1, SystemColor(COLOR_GRAYTEXT));
            } else if (in.style == 11) {
                Edge(in.dc, whole, EDGE_SUNKEN);
            }
            break;
    }
    if (!in.FocusedLook()) return;
    if (in.runMode && in.showFocusRect && in.ownerActive) {
        // One pixel further in for styles 0 and 11, whose hot edge is two pixels thick.
        const RECT mark = in.style == 0 || in.style == 11 ? RECT{4, 4, W - 4, H - 4} : RECT{3, 3, W - 3, H - 3};
        FocusMark(in.dc, hooks.FocusRect(mark));
    }
    // The pressed face is left out because it has drawn its own black frame.
    if (in.style == 0 && in.face != Face::Down) {
        // The default-button look: an extra dark outline.
        Edge(in.dc, RECT{0, 0, W - 1, H - 1}, EDGE_RAISED);
        FrameBox(in.dc, 0, 0, W - 1, H - 1, SystemColor(COLOR_APPWORKSPACE));
        // Black goes last over the full face, so the frame before it stays visible only along the
        // right and bottom, one pixel further in.
        FrameBox(in.dc, 0, 0, W, H, kBlack);
    }
}

}  // namespace controls
