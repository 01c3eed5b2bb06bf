// Look 14: a face shaded from white downwards in a double frame; the default button's caption is
// bold, and pressed the caption shows a dark copy under a white one.
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

namespace {

void Frame(const LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const Palette& p = c.palette;
    DrawRect(c.dc, 0, 0, w, h, c.Shade(p.shadow, -50), kFrame);
    DrawRect(c.dc, 1, 1, w - 2, h - 2, c.Shade(p.face, -9), kFrame);
    DrawRect(c.dc, 2, 2, w - 4, 2, p.highlight, kFill);
    DrawRect(c.dc, 2, 4, 2, h - 6, p.highlight, kFill);
}

void Up(LookCanvas& c) {
    if (c.s.hover) DrawRect(c.dc, 0, 0, c.s.w, c.s.h, c.palette.light, kFill);
    else PaintGradient(c, 58.0f, c.palette.highlight, false, false);
    if (c.s.isDefault && c.boldCaption) c.boldCaption(c, c.UpMode());
    else PaintCaption(c, c.UpMode());
    Frame(c);
    DrawFocus(c);
}

void Down(LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const Palette& p = c.palette;
    DrawRect(c.dc, 1, 1, w, h, c.Shade(p.face, -9), kFill);
    DrawRect(c.dc, 0, 0, w, h, c.Shade(p.shadow, -48), kFrame);
    PenLine(c.dc, 2, h - 2, w - 2, h - 2, p.highlight);
    PenLine(c.dc, w - 2, 2, w - 2, h - 1, p.highlight);
    PaintCaption(c, kCaptionLook14Down);
    DrawFocus(c);
}

void Disabled(LookCanvas& c) {
    PaintGradient(c, 58.0f, c.palette.highlight, false, false);
    Frame(c);
    PaintCaption(c, kCaptionLook14Disabled);
}

}  // namespace

LookFaces Look14Faces() { return {Up, Down, Disabled}; }

}  // namespace controls::multilook
