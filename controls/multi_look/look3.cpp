// Look 3: a tinted gradient face in a dark blue frame, with an orange ring while hovered, a blue
// ring on the focused or default button and a tinted ring otherwise.
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

namespace {

constexpr COLORREF kFrame3 = RGB(0, 60, 115);
constexpr COLORREF kFrameCorner3 = RGB(16, 77, 123);

void Frame(const LookCanvas& c) {
    DrawRect(c.dc, 0, 0, c.s.w, c.s.h, kFrame3, kFrame);
    DrawInnerCorners(c, kFrameCorner3);
}

// The six steps of the hot and the default ring, in their own colours.
struct RingColours {
    // The rings below fill these fields by position, so their order must match.
    COLORREF frame, bottom, top, second, left, right;
};
constexpr RingColours kHotRing{RGB(255, 178, 49), RGB(231, 150, 0), RGB(255, 243, 206),
                               RGB(255, 219, 140), RGB(255, 203, 107), RGB(255, 203, 107)};
constexpr RingColours kDefaultRing{RGB(140, 174, 231), RGB(107, 130, 239), RGB(206, 231, 255),
                                   RGB(189, 215, 247), RGB(181, 209, 240), RGB(181, 209, 240)};

// The frame starts at row 2 and ends at row h - 3; the bottom and top lines lie one row outside
// it. The second line runs over the frame's upper edge and so must come after it.
void ColouredRing(const LookCanvas& c, const RingColours& r) {
    const int w = c.s.w, h = c.s.h;
    DrawRect(c.dc, 1, 2, w - 2, h - 4, r.frame, kFrame);
    PenLine(c.dc, 2, h - 2, w - 2, h - 2, r.bottom);
    PenLine(c.dc, 2, 1, w - 2, 1, r.top);
    PenLine(c.dc, 1, 2, w - 1, 2, r.second);
    PenLine(c.dc, 2, 3, 2, h - 3, r.left);
    PenLine(c.dc, w - 3, 3, w - 3, h - 3, r.right);
}

// The bottom and right lines are darker than the top and left ones, so the face looks raised; all
// of them follow the tint.
void PlainRing(const LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const COLORREF t = c.palette.tint;
    PenLine(c.dc, 2, h - 2, w - 2, h - 2, c.ShadeB(t, -48));
    PenLine(c.dc, 1, h - 3, w - 2, h - 3, c.ShadeB(t, -32));
    PenLine(c.dc, w - 2, 2, w - 2, h - 2, c.ShadeB(t, -36));
    PenLine(c.dc, w - 3, 3, w - 3, h - 3, c.ShadeB(t, -24));
    PenLine(c.dc, 2, 1, w - 2, 1, c.ShadeB(t, 16));
    PenLine(c.dc, 1, 2, w - 2, 2, c.ShadeB(t, 10));
    PenLine(c.dc, 1, 2, 1, h - 2, c.ShadeB(t, -5));
    PenLine(c.dc, 2, 3, 2, h - 3, c.ShadeB(t, -10));
}

void PressedRing(const LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const COLORREF t = c.palette.tint;
    // The same shade the pressed gradient is based on. The top and left lines go darker than it
    // and the bottom and right ones lighter, the reverse of the plain ring.
    const COLORREF p = c.ShadeB(t, -32);
    PenLine(c.dc, 2, h - 2, w - 2, h - 2, c.ShadeB(p, 16));
    PenLine(c.dc, 1, h - 3, w - 2, h - 3, c.ShadeB(p, 10));
    PenLine(c.dc, w - 2, 2, w - 2, h - 2, c.ShadeB(p, 5));
    PenLine(c.dc, w - 3, 3, w - 3, h - 3, t);
    PenLine(c.dc, 2, 1, w - 2, 1, c.ShadeB(p, -32));
    PenLine(c.dc, 1, 2, w - 2, 2, c.ShadeB(p, -24));
    PenLine(c.dc, 1, 2, 1, h - 2, c.ShadeB(p, -32));
    PenLine(c.dc, 2, 2, 2, h - 2, c.ShadeB(p, -22));
}

void Up(LookCanvas& c) {
    PaintGradient(c, 25.0f, c.palette.tint, true, false);
    PaintCaption(c, c.UpMode());
    // The gradient begins at row 1 and spans the full width, so the frame covers the edges, row 0
    // included, afterwards.
    Frame(c);
    // Hovering wins over focus, and with showFocusRect off a focused or default button gets the
    // plain ring.
    if (c.s.hover) ColouredRing(c, kHotRing);
    else if (c.s.showFocusRect && (c.s.focus || c.s.isDefault)) ColouredRing(c, kDefaultRing);
    else PlainRing(c);
}

void Down(LookCanvas& c) {
    // Upward the shading grows towards the top: with h 25, row 24 is shaded by -1 and row 0 by
    // -25, so the face is darkest at the top.
    PaintGradient(c, 25.0f, c.ShadeB(c.palette.tint, -32), true, true);
    PaintCaption(c, kCaptionDown);
    Frame(c);
    PressedRing(c);
}

void Disabled(LookCanvas& c) {
    const COLORREF t = c.palette.tint;
    DrawRect(c.dc, 0, 0, c.s.w, c.s.h, c.ShadeB(t, -24), kFill);
    PaintCaption(c, kCaptionLook3Disabled);
    DrawRect(c.dc, 0, 0, c.s.w, c.s.h, c.ShadeB(t, -84), kFrame);
    DrawInnerCorners(c, c.ShadeB(t, -72));
}

}  // namespace

LookFaces Look3Faces() { return {Up, Down, Disabled}; }

}  // namespace controls::multilook
