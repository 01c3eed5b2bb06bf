// Looks 9, 10, 11 and 13: a flat face that shows a frame only while hovered (9), the face alone
// (10), the parent's pixels under the control (11), and an ellipse (13).
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

namespace {

// --- look 9 ---
void Look9Up(LookCanvas& c) {
    const Palette& p = c.palette;
    if (c.s.hover) DrawRect(c.dc, 1, 1, c.s.w, c.s.h, p.hotFill, kFill);
    PaintCaption(c, c.UpMode());
    if (c.s.hover) DrawRect(c.dc, 0, 0, c.s.w, c.s.h, p.hotFrame, kFrame);
    DrawFocus(c);
}
void Look9Down(LookCanvas& c) {
    const Palette& p = c.palette;
    if (c.s.hover) {
        const COLORREF fill =
            c.s.colorScheme == kCustomColors ? c.Shade(p.hotFill, -32) : LightenColor(p.hotFrame, 128);
        DrawRect(c.dc, 0, 0, c.s.w, c.s.h, fill, kFill);
    }
    PaintCaption(c, kCaptionDown);
    DrawRect(c.dc, 0, 0, c.s.w, c.s.h, p.hotFrame, kFrame);
    DrawFocus(c);
}
void FlatCaptionOnly(LookCanvas& c) { PaintCaption(c, kCaptionFlat); }

// --- look 10: no caption at all ---
void Nothing(LookCanvas&) {}

// --- look 11 ---
void CopyBackground(const LookCanvas& c) {
    if (c.background) ::BitBlt(c.dc, 0, 0, c.s.w, c.s.h, c.background, 0, 0, SRCCOPY);
}
void Look11Up(LookCanvas& c) {
    CopyBackground(c);
    PaintCaption(c, c.UpMode());
    DrawFocus(c);
}
void Look11Down(LookCanvas& c) {
    CopyBackground(c);
    PaintCaption(c, kCaptionDown);
    DrawFocus(c);
}
void Look11Disabled(LookCanvas& c) {
    CopyBackground(c);
    PaintCaption(c, kCaptionEmbossed);
}

// --- look 13: no focus mark; disabled, a flat face cut to the ellipse ---
void Look13Up(LookCanvas& c) {
    const Palette& p = c.palette;
    DrawEllipse(c.dc, 0, 0, c.s.w, c.s.h, c.s.hover ? p.shadow : p.face, p.face);
    PaintCaption(c, c.UpMode());
}
void Look13Down(LookCanvas& c) {
    const Palette& p = c.palette;
    DrawEllipse(c.dc, 0, 0, c.s.w, c.s.h, p.darkShadow, c.Shade(p.face, -32));
    PaintCaption(c, kCaptionDown);
}
void EmbossedCaptionOnly(LookCanvas& c) { PaintCaption(c, kCaptionEmbossed); }

}  // namespace

LookFaces PlainLookFaces(int32_t look) {
    switch (look) {
        case 9: return {Look9Up, Look9Down, FlatCaptionOnly};
        case 10: return {Nothing, Nothing, Nothing};
        case 11: return {Look11Up, Look11Down, Look11Disabled};
        case 13: return {Look13Up, Look13Down, EmbossedCaptionOnly};
        default: return {};
    }
}

}  // namespace controls::multilook
