// Look 4: a light face in a dark frame with a rounded inner edge; pressed, a darker face sunk
// under three frames.
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

namespace {

void Edge(const LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const Palette& p = c.palette;
    DrawRect(c.dc, 0, 0, w, h, p.darkShadow, kFrame);
    DrawInnerCorners(c, p.darkShadow);
    PenLine(c.dc, 1, 2, 2, 0, p.face);
    PenLine(c.dc, 3, 2, w - 3, 2, p.highlight);
    PenLine(c.dc, 2, 2, 2, h - 3, p.highlight);
    // This pixel fills the inside of the light corner, as the one at w - 4, h - 4 does in the
    // opposite corner, which rounds the inner edge.
    DrawPixel(c.dc, 3, 3, p.highlight);
    PenLine(c.dc, w - 3, 1, w - 3, h - 3, p.face);
    PenLine(c.dc, 1, h - 3, w - 3, h - 3, p.face);
    DrawPixel(c.dc, w - 4, h - 4, p.face);
    PenLine(c.dc, w - 2, 2, w - 2, h - 2, p.shadow);
    PenLine(c.dc, 2, h - 2, w - 2, h - 2, p.shadow);
    DrawPixel(c.dc, w - 3, h - 3, p.shadow);
}

void UpWithCaption(LookCanvas& c, uint8_t mode) {
    // The fill leaves the outermost ring to Edge, which comes last so that neither fill nor
    // caption covers it.
    DrawRect(c.dc, 1, 1, c.s.w - 2, c.s.h - 2, c.palette.light, kFill);
    PaintCaption(c, mode);
    Edge(c);
}

void Up(LookCanvas& c) { UpWithCaption(c, c.UpMode()); }
void Disabled(LookCanvas& c) { UpWithCaption(c, kCaptionEmbossed); }

void Down(LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    Palette& p = c.palette;
    const COLORREF sunk = c.Shade(p.shadow, -16);
    DrawRect(c.dc, 1, 1, w - 2, h - 2, sunk, kFill);
    // The caption's effect copies take the sunken face as their base for this caption only.
    p.tint = sunk;
    PaintCaption(c, kCaptionDown);
    // The tint is computed from the face, not put back from a saved value, so this is what the
    // canvas holds after a pressed paint.
    p.tint = c.Shade(p.face, 48);
    const COLORREF deep = c.Shade(p.shadow, -64), mid = c.Shade(p.shadow, -32);
    DrawRect(c.dc, 0, 0, w, h, p.darkShadow, kFrame);
    DrawRect(c.dc, 1, 1, w - 2, h - 2, deep, kFrame);
    DrawRect(c.dc, 2, 2, w - 4, h - 4, mid, kFrame);
    DrawPixel(c.dc, 2, 2, deep);
    DrawPixel(c.dc, 3, 3, mid);
    DrawInnerCorners(c, p.darkShadow);
    // The right and bottom sides of the mid frame, at w - 3 and h - 3, are drawn over in plain
    // shadow, and those of the deep frame mostly in the fill colour. The dark steps thus stay at
    // the top and left, which makes the face look sunk, so these lines must follow the frames.
    PenLine(c.dc, w - 3, 1, w - 3, h - 3, p.shadow);
    PenLine(c.dc, 1, h - 3, w - 2, h - 3, p.shadow);
    DrawPixel(c.dc, w - 4, h - 4, p.shadow);
    PenLine(c.dc, w - 2, 3, w - 2, h - 2, sunk);
    PenLine(c.dc, 3, h - 2, w - 2, h - 2, sunk);
    PenLine(c.dc, w - 2, h - 3, w - 4, h - 1, mid);
    DrawPixel(c.dc, 2, h - 2, mid);
    DrawPixel(c.dc, w - 2, 2, mid);
}

}  // namespace

LookFaces Look4Faces() { return {Up, Down, Disabled}; }

}  // namespace controls::multilook
