/*
 * Draws the caption one or more times in different colours and offsets. PaintCaption picks the
 * rectangles and colours by mode, and the normal, hot and down modes first put the effect copies
 * underneath. The rectangles come from the canvas's geometry, so the caption must be laid out
 * before it is painted.
 */
#include "controls/multi_look/caption_paint.h"

#include <string>

namespace controls::multilook {

void DrawCaptionText(const LookCanvas& c, const RECT& r, COLORREF colour) {
    ::SetTextColor(c.dc, colour);
    ::SetBkMode(c.dc, TRANSPARENT);
    RECT box = r;
    std::string text = c.caption;
    ::DrawTextA(c.dc, text.data(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

COLORREF EffectShade(const LookCanvas& c, COLORREF base, bool belowRight) {
    const bool sunken = c.s.specialEffect == kSunken;
    // Raised gives the copy below right -40 and the one above left 40; sunken swaps the two signs.
    // A shadow is not sunken, so its single copy gets -40.
    return c.Shade(base, belowRight == sunken ? 40 : -40);
}

void PaintCaptionEffect(const LookCanvas& c, const RECT& r) {
    if (c.s.specialEffect <= kNoEffect) return;
    const int32_t look = c.s.look;
    COLORREF base = c.palette.face;
    if (look == 3 || look == 4 || look == 14) {
        base = c.palette.tint;
    } else if (look == 9 && c.s.lastState == kUp && c.s.hover && c.s.colorScheme != kCustomColors) {
        base = c.palette.hotFill;
    }
    RECT copy = r;
    ::OffsetRect(&copy, 1, 1);
    DrawCaptionText(c, copy, EffectShade(c, base, true));
    if (c.s.specialEffect >= kShadow) return;
    ::OffsetRect(&copy, -2, -2);
    // The copy stood at 1, 1 from r, so the move by -2 puts it at -1, -1.
    DrawCaptionText(c, copy, EffectShade(c, base, false));
}

void PaintCaption(LookCanvas& c, uint8_t mode) {
    c.lastTextMode = mode;
    const Palette& p = c.palette;
    const LookGeometry& g = c.geometry;
    switch (mode) {
        case kCaptionNormal:
        case kCaptionHot:
            PaintCaptionEffect(c, g.caption);
            DrawCaptionText(c, g.caption, mode == kCaptionHot ? p.hotText : p.text);
            break;
        case kCaptionDown:
            PaintCaptionEffect(c, g.pressedCaption);
            DrawCaptionText(c, g.pressedCaption, c.s.look == 4 ? p.light : p.hotText);
            break;
        case kCaptionEmbossed:
            // The light copy one pixel right and down goes first; drawn second it would cover
            // parts of the shadow-coloured text.
            DrawCaptionText(c, g.pressedCaption, p.highlight);
            DrawCaptionText(c, g.caption, p.shadow);
            break;
        case kCaptionFlat:
            DrawCaptionText(c, g.caption, p.shadow);
            break;
        case kCaptionLook3Disabled:
            DrawCaptionText(c, g.caption, c.ShadeB(p.tint, -104));
            break;
        case kCaptionLook14Disabled:
            DrawCaptionText(c, g.pressedCaption, p.highlight);
            DrawCaptionText(c, g.caption, p.face);
            break;
        case kCaptionLook14Down:
            DrawCaptionText(c, g.pressedCaption, c.Shade(p.shadow, -50));
            DrawCaptionText(c, g.caption, p.highlight);
            break;
        default:
            break;
    }
}

}  // namespace controls::multilook
