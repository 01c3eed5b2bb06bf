// Style 2 (and style 13 without visual styles): gradient faces whose palette follows the colour
// scheme, with an orange hover rim and a blue or green focus rim.
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"
#include "controls/faces/style2_parts.h"

namespace controls {

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Relies on the scheme constants being consecutive from kScheme0 to kUserScheme; a new scheme has
// to lie between them or the helpers below draw nothing for it.
bool KnownScheme(ColorScheme scheme) { return scheme >= kScheme0 && scheme <= kUserScheme; }

// Scheme 2 gets two bands, so a face 24 high changes at row 12 from B to the darkening lower band.
// The other known schemes get one faint gradient over the whole height.
void NormalGradients(const FaceInput& in) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    if (in.colorScheme == kScheme2) {
        const int half = RoundHalfEven(H / 2.0);
        DrawGradient(in.dc, 0, 0, W, half, ShiftColor(B, 0.22), B, kTopToBottom);
        DrawGradient(in.dc, 0, half, W, half, ShiftColor(B, -0.01), ShiftColor(B, -0.15), kTopToBottom);
    } else if (KnownScheme(in.colorScheme)) {
        DrawGradient(in.dc, 0, 0, W, H, ShiftColor(B, 0.07), B, kTopToBottom);
        // Must follow the full-height gradient, since it paints a highlight over that gradient's
        // top four rows.
        DrawGradient(in.dc, 0, 0, W, 4, ShiftColor(B, 0.1), ShiftColor(B, 0.08), kTopToBottom);
    }
}

// PaintStyle2 calls this after the layout hook, so the lines lie on top of whatever that hook
// draws. Scheme 2 has white sides and no shaded bottom rows.
void NormalLines(const FaceInput& in) {
    const int W = in.w, H = in.h;
    if (in.colorScheme == kScheme2) {
        PaintLine(in.dc, W - 2, 2, W - 2, H - 2, kWhite);
        PaintLine(in.dc, 1, 1, 1, H - 2, kWhite);
    } else if (KnownScheme(in.colorScheme)) {
        RestingLines(in);
    }
}

// Calls the layout hook itself, between the fill and the lines, so the caller must not call it
// again for a pressed face. With an unknown scheme nothing is drawn and the hook is not called.
void DownFace(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    if (in.colorScheme == kScheme2) {
        DrawGradient(in.dc, 0, 0, W, H - 6, ShiftColor(B, -0.2), ShiftColor(B, 0.05), kTopToBottom);
        DrawGradient(in.dc, 0, H - 6, W, H - 1, ShiftColor(B, 0.08), kWhite, kTopToBottom);
        hooks.Layout();
        FrameBox(in.dc, 1, 1, W - 2, H - 2, kWhite);
    } else if (KnownScheme(in.colorScheme)) {
        FillBox(in.dc, ShiftColor(B, -0.05), in.ButtonRect());
        hooks.Layout();
        PressedLines(in, 0.01);
    }
}

}  // namespace

// The bottom rows darken towards the edge: -0.01 at H - 4, -0.05 at H - 3 and -0.09 at H - 2. Row
// H - 1 is left for the outer frame.
void RestingLines(const FaceInput& in) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    PaintLine(in.dc, 1, H - 2, W - 2, H - 2, ShiftColor(B, -0.09));
    PaintLine(in.dc, 1, H - 3, W - 2, H - 3, ShiftColor(B, -0.05));
    PaintLine(in.dc, 1, H - 4, W - 2, H - 4, ShiftColor(B, -0.01));
    PaintLine(in.dc, W - 2, 2, W - 2, H - 2, ShiftColor(B, -0.08));
    PaintLine(in.dc, 1, 1, 1, H - 2, MixColors(kWhite, B));
}

void PressedLines(const FaceInput& in, double bottomShift) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    PaintLine(in.dc, 1, 1, W - 2, 1, ShiftColor(B, -0.16));
    PaintLine(in.dc, 1, 2, W - 2, 2, ShiftColor(B, -0.1));
    PaintLine(in.dc, 1, H - 2, W - 2, H - 2, ShiftColor(B, bottomShift));
    PaintLine(in.dc, 1, 1, 1, H - 2, ShiftColor(B, -0.16));
    PaintLine(in.dc, 2, 2, 2, H - 2, ShiftColor(B, -0.1));
    PaintLine(in.dc, W - 2, 2, W - 2, H - 2, ShiftColor(B, 0.04));
}

// The rim is two pixels thick and starts one pixel in, leaving the border to OuterFrame. Its
// colours are fixed and do not follow the button's back colour. The bottom pair is painted last
// and therefore covers the lower ends of the inner side lines.
void HoverRim(const FaceInput& in) {
    const int W = in.w, H = in.h;
    PaintLine(in.dc, 1, 2, W - 2, 2, RGB(253, 216, 137));
    PaintLine(in.dc, 1, 1, W - 2, 1, RGB(255, 240, 207));
    PaintLine(in.dc, 1, 1, 1, H - 2, RGB(249, 189, 73));
    PaintLine(in.dc, W - 2, 2, W - 2, H - 2, RGB(249, 189, 73));
    PaintLine(in.dc, 2, 2, 2, H - 3, RGB(252, 210, 122));
    PaintLine(in.dc, W - 3, 3, W - 3, H - 3, RGB(252, 210, 122));
    PaintLine(in.dc, 2, H - 3, W - 2, H - 3, RGB(248, 179, 48));
    PaintLine(in.dc, 2, H - 2, W - 2, H - 2, RGB(229, 151, 0));
}

// Uses the same eight line positions as HoverRim, so a change to the rim's shape has to be made in
// both.
void FocusRim(const FaceInput& in) {
    const int W = in.w, H = in.h;
    if (in.colorScheme == kScheme1) {
        const COLORREF side = RGB(160, 200, 104);
        PaintLine(in.dc, 1, 2, W - 2, 2, RGB(194, 209, 143));
        PaintLine(in.dc, 1, 1, W - 2, 1, RGB(177, 203, 128));
        PaintLine(in.dc, 1, 1, 1, H - 2, side);
        PaintLine(in.dc, W - 2, 2, W - 2, H - 2, side);
        PaintLine(in.dc, 2, 2, 2, H - 3, side);
        PaintLine(in.dc, W - 3, 3, W - 3, H - 3, side);
        PaintLine(in.dc, 2, H - 3, W - 2, H - 3, side);
        PaintLine(in.dc, 2, H - 2, W - 2, H - 2, RGB(168, 167, 102));
    } else if (KnownScheme(in.colorScheme)) {
        // The inner side lines are the one part of the blue rim that differs for scheme 2; the
        // remaining lines are shared with the other blue schemes.
        const COLORREF inner = in.colorScheme == kScheme2 ? kWhite : RGB(184, 209, 244);
        PaintLine(in.dc, 1, 2, W - 2, 2, RGB(188, 212, 246));
        PaintLine(in.dc, 1, 1, W - 2, 1, RGB(206, 231, 255));
        PaintLine(in.dc, 1, 1, 1, H - 2, RGB(142, 175, 230));
        PaintLine(in.dc, W - 2, 2, W - 2, H - 2, RGB(142, 175, 230));
        PaintLine(in.dc, 2, 2, 2, H - 3, inner);
        PaintLine(in.dc, W - 3, 3, W - 3, H - 3, inner);
        PaintLine(in.dc, 2, H - 3, W - 2, H - 3, RGB(137, 173, 228));
        PaintLine(in.dc, 2, H - 2, W - 2, H - 2, RGB(105, 130, 238));
    }
}

// The corner pixels come after the frame because the frame covers them too. They are derived from
// the frame colour, so they stay in its tone, green or blue.
void OuterFrame(const FaceInput& in) {
    if (!KnownScheme(in.colorScheme)) return;
    const COLORREF frame = in.colorScheme == kScheme1 ? RGB(55, 98, 6) : RGB(0, 60, 116);
    FrameBox(in.dc, 0, 0, in.w, in.h, frame);
    SetCornerPixels(in.dc, in.w, in.h, ShiftColor(frame, 0.3));
}


// Has to run after the face is painted, since the rim replaces lines already drawn there. The
// dotted rectangle is not tied to the resting face: hot and pressed faces get it too. For 80 by 24
// the rectangle offered to the hook is {2, 2, 78, 22}.
void FocusLooksAndFrame(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    // Restricted to the resting face so that a focused button under the pointer keeps its orange
    // rim.
    if (in.face == Face::Normal && in.FocusedLook() && in.ownerActive) FocusRim(in);
    if (in.ownerActive && in.showFocusRect && in.FocusedLook())
        FocusMark(in.dc, hooks.FocusRect(RECT{2, 2, W - 2, H - 2}));
    OuterFrame(in);
}

void PaintStyle2(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    const COLORREF B = in.back;
    // The disabled face is finished here, so it gets no rim, no focus mark and no scheme-dependent
    // frame; its shades come from the back colour and the system's button colour.
    if (!in.enabled) {
        hooks.CreateRegion();
        FillBox(in.dc, MixColors(SystemColor(COLOR_BTNFACE), ShiftColor(B, 0.1)), in.ButtonRect());
        hooks.Layout();
        FrameBox(in.dc, 0, 0, W, H, ShiftColor(B, -0.1));
        SetCornerPixels(in.dc, W, H, ShiftColor(B, -0.1));
        return;
    }
    // An unknown scheme gets neither fill nor caption: only the hover rim and the focus mark.
    const bool fills = KnownScheme(in.colorScheme);
    // The region is requested for the resting face and, above, for the disabled one; hot and
    // pressed faces do not request it. Fill, layout hook, then lines is the order to keep, as a
    // later fill would cover what the hook drew.
    switch (in.face) {
        case Face::Normal:
            hooks.CreateRegion();
            NormalGradients(in);
            if (fills) hooks.Layout();
            NormalLines(in);
            break;
        case Face::Hot:
            NormalGradients(in);
            if (fills) hooks.Layout();
            HoverRim(in);
            break;
        case Face::Down:
            DownFace(in, hooks);
            break;
    }
    FocusLooksAndFrame(in, hooks);
}

}  // namespace controls
