// Looks 1, 2, 6, 7, 8 and 12: a flat face with bevelled edges.
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

namespace {

void FrameAll(const LookCanvas& c, COLORREF colour) { DrawRect(c.dc, 0, 0, c.s.w, c.s.h, colour, kFrame); }

// --- look 1: a raised two-ring edge inside a dark frame ---
void Look1Up(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, c.UpMode());
    DrawBevel(c, p.highlight, p.shadow, p.highlight, p.shadow, kIn);
    // The frame comes after the bevel, so the outermost ring ends up dark on all four sides.
    FrameAll(c, p.darkShadow);
    DrawFocus(c);
}
void Look1Down(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, kCaptionDown);
    // Each light and dark pair of the raised edge is swapped, which makes the button look pushed
    // in.
    DrawBevel(c, p.shadow, p.highlight, p.shadow, p.highlight, kIn);
    FrameAll(c, p.darkShadow);
    DrawFocus(c);
}
void Look1Disabled(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, kCaptionEmbossed);
    DrawBevel(c, p.highlight, p.shadow, p.highlight, p.shadow, kIn);
    FrameAll(c, p.darkShadow);
}

// --- look 2: the classic push button; the default button has a dark frame ---
bool ShowsDefault(const LookCanvas& c) { return c.s.showFocusRect && c.s.isDefault; }
void Look2Up(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, c.UpMode());
    // This look draws its focus mark only on the default button, and only while showFocusRect is
    // on. A focused button that is not the default takes the other branch and gets no mark.
    if (ShowsDefault(c)) {
        DrawBevel(c, p.highlight, p.darkShadow, p.light, p.shadow, kIn);
        DrawFocus(c);
        FrameAll(c, p.darkShadow);
    } else {
        DrawBevel(c, p.highlight, p.darkShadow, p.light, p.shadow, kOut);
    }
}
void Look2Down(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, kCaptionDown);
    if (ShowsDefault(c)) {
        // Pressed, the default button has no bevel: the dark frame is followed by a plain shadow
        // frame one pixel inside it.
        FrameAll(c, p.darkShadow);
        DrawRect(c.dc, 1, 1, c.s.w - 2, c.s.h - 2, p.shadow, kFrame);
        DrawFocus(c);
    } else {
        // The up edge passes highlight, dark shadow, light, shadow; here the two colours of each
        // pair trade places.
        DrawBevel(c, p.darkShadow, p.highlight, p.shadow, p.light, kOut);
    }
}
void Look2Disabled(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, kCaptionEmbossed);
    DrawBevel(c, p.highlight, p.darkShadow, p.light, p.shadow, kOut);
}

// --- look 6: a soft edge in a lightened light colour ---
void Look6Up(LookCanvas& c) {
    const Palette& p = c.palette;
    // The other two faces compute the same shade; change it in all three, or the edge changes
    // colour between states.
    const COLORREF soft = c.Shade(p.light, 8);
    PaintCaption(c, c.UpMode());
    DrawBevel(c, soft, p.shadow, soft, p.shadow, kOut);
    DrawFocus(c);
}
void Look6Down(LookCanvas& c) {
    const Palette& p = c.palette;
    const COLORREF soft = c.Shade(p.light, 8);
    PaintCaption(c, kCaptionDown);
    DrawBevel(c, p.shadow, soft, p.shadow, soft, kOut);
    DrawFocus(c);
}
void Look6Disabled(LookCanvas& c) {
    const Palette& p = c.palette;
    const COLORREF soft = c.Shade(p.light, 8);
    // One shadow-coloured caption, without the light copy the other edged looks use when disabled.
    PaintCaption(c, kCaptionFlat);
    DrawBevel(c, soft, p.shadow, soft, p.shadow, kOut);
}

// --- looks 7 and 8: a thin one-ring edge; look 8 shows it only while hovered ---
void Look7Up(LookCanvas& c) {
    PaintCaption(c, c.UpMode());
    DrawOuterBevel(c, c.palette.highlight, c.palette.shadow);
    DrawFocus(c);
}
void Look7Down(LookCanvas& c) {
    PaintCaption(c, kCaptionDown);
    DrawOuterBevel(c, c.palette.shadow, c.palette.highlight);
    DrawFocus(c);
}
void Look7Disabled(LookCanvas& c) {
    PaintCaption(c, kCaptionEmbossed);
    DrawOuterBevel(c, c.palette.highlight, c.palette.shadow);
}
void Look8Up(LookCanvas& c) {
    PaintCaption(c, c.UpMode());
    // Without hovering, only the caption and the focus mark are drawn on the fill; UpMode makes
    // the caption hot under the same condition.
    if (c.s.hover) DrawOuterBevel(c, c.palette.highlight, c.palette.shadow);
    DrawFocus(c);
}
// Shared by looks 8 and 12, whose disabled face has no edge and no focus mark.
void EmbossedCaptionOnly(LookCanvas& c) { PaintCaption(c, kCaptionEmbossed); }

// --- look 12: the classic edge, shown only while hovered or pressed ---
void Look12Up(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, c.UpMode());
    if (c.s.hover) DrawBevel(c, p.highlight, p.darkShadow, p.light, p.shadow, kOut);
    DrawFocus(c);
}
void Look12Down(LookCanvas& c) {
    const Palette& p = c.palette;
    PaintCaption(c, kCaptionDown);
    DrawBevel(c, p.darkShadow, p.highlight, p.shadow, p.light, kOut);
    DrawFocus(c);
}

}  // namespace

LookFaces EdgedLookFaces(int32_t look) {
    switch (look) {
        case 1: return {Look1Up, Look1Down, Look1Disabled};
        case 2: return {Look2Up, Look2Down, Look2Disabled};
        case 6: return {Look6Up, Look6Down, Look6Disabled};
        case 7: return {Look7Up, Look7Down, Look7Disabled};
        // Look 8 borrows the pressed face of look 7, which does not test hover, so the edge shows
        // while pressed even with the pointer outside.
        case 8: return {Look8Up, Look7Down, EmbossedCaptionOnly};
        case 12: return {Look12Up, Look12Down, EmbossedCaptionOnly};
        // Empty faces make PaintFace draw nothing, so a look needs its case both here and in
        // FacesOf.
        default: return {};
    }
}

}  // namespace controls::multilook
