// Look 5: a flat, slightly lightened face in a grey frame; the focused button boxes its caption.
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

namespace {

constexpr COLORREF kCaptionBox = RGB(153, 153, 204);

void CaptionBox(const LookCanvas& c) {
    if (!c.s.focus || !c.s.showFocusRect) return;
    const LookGeometry& g = c.geometry;
    DrawRect(c.dc, g.caption.left - 2, g.caption.top - 1, g.captionWidth + 4, g.captionHeight + 2, kCaptionBox, kFrame);
}

void Up(LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const Palette& p = c.palette;
    DrawRect(c.dc, 1, 1, w - 1, h - 1, c.Shade(p.face, 12), kFill);
    PaintCaption(c, c.UpMode());
    DrawRect(c.dc, 1, 1, w - 1, h - 1, p.highlight, kFrame);
    DrawRect(c.dc, 0, 0, w - 1, h - 1, c.Shade(p.shadow, -26), kFrame);
    DrawPixel(c.dc, 1, h - 2, c.Shade(p.shadow, 26));
    DrawPixel(c.dc, w - 2, 1, c.Shade(p.shadow, 26));
    CaptionBox(c);
}

void Down(LookCanvas& c) {
    const int w = c.s.w, h = c.s.h;
    const Palette& p = c.palette;
    DrawRect(c.dc, 1, 1, w - 2, h - 2, c.Shade(p.shadow, 16), kFill);
    DrawRect(c.dc, 0, 0, w - 1, h - 1, c.Shade(p.shadow, -26), kFrame);
    PenLine(c.dc, w - 1, 1, w - 1, h, p.highlight);
    PenLine(c.dc, 1, h - 1, w - 1, h - 1, p.highlight);
    // Not moved and without effect copies; the last text mode stays as it was.
    DrawCaptionText(c, c.geometry.caption, p.hotText);
    CaptionBox(c);
}

void Disabled(LookCanvas& c) {
    PaintCaption(c, kCaptionFlat);
    DrawRect(c.dc, 0, 0, c.s.w, c.s.h, c.palette.shadow, kFrame);
}

}  // namespace

LookFaces Look5Faces() { return {Up, Down, Disabled}; }

}  // namespace controls::multilook
