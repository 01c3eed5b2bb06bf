/*
 * Draws the button's picture for one face, with its effect silhouettes underneath. PaintPicture
 * chooses the normal or the hover picture and its offset from the mode, the look and the hover
 * state. Everything is drawn through DrawPictureAt, which adds the key colour and the box size
 * before RenderPicture. Each drawing lands on top of what the DC already shows, so silhouettes
 * come first, then the picture, then a caption that lies over it.
 */
#include "controls/multi_look/picture_paint.h"

#include "controls/multi_look/caption_paint.h"

namespace controls::multilook {

namespace {

// An RGB colour leaves the top byte clear, so the cast is never negative and cannot be mistaken
// for kNoSolid.
RenderOptions Solid(COLORREF colour, bool darkOnly = false) {
    RenderOptions o;
    o.solid = static_cast<int32_t>(colour);
    o.darkOnly = darkOnly;
    return o;
}

// Looks that draw a caption, so it is drawn again over a picture behind it.
bool DrawsCaption(int32_t look) { return look >= 1 && look <= 14 && look != 10; }

}  // namespace

// The key and its switch are overwritten here, so callers only set the remaining options.
void DrawPictureAt(const LookCanvas& c, const rt::Picture& picture, int x, int y, RenderOptions options) {
    options.key = c.palette.mask;
    options.useKey = c.s.useMaskColor;
    RenderPicture(c.dc, x, y, c.geometry.pw, c.geometry.ph, picture, options);
}

void PaintPictureEffect(const LookCanvas& c, int k, const rt::Picture& picture) {
    if (c.s.specialEffect <= kNoEffect) return;
    COLORREF base = c.palette.face;
    if (c.s.look == 3) base = c.palette.tint;
    else if (k == -1 && c.s.colorScheme != kCustomColors) base = c.palette.hotFill;
    const int x = c.geometry.px, y = c.geometry.py;
    // The first silhouette lies one pixel to the lower right of the picture's shifted place, the
    // second one pixel to the upper left. With k = 1 they land at offsets 2 and 0, with k = -1 at
    // 0 and -2.
    DrawPictureAt(c, picture, x + 1 + k, y + 1 + k, Solid(EffectShade(c, base, true)));
    // Effects numbered from kShadow up have the lower right silhouette only.
    if (c.s.specialEffect >= kShadow) return;
    DrawPictureAt(c, picture, x - 1 + k, y - 1 + k, Solid(EffectShade(c, base, false)));
}

void PaintPicture(LookCanvas& c, uint8_t mode) {
    if (!c.pictureNormal) return;
    const rt::Picture& normal = *c.pictureNormal;
    const rt::Picture* over = c.pictureOver;
    const int32_t look = c.s.look;
    const int x = c.geometry.px, y = c.geometry.py;
    const Palette& p = c.palette;
    if (mode == kPictureUp) {
        if (!c.s.hover) {
            PaintPictureEffect(c, 0, normal);
            RenderOptions o;
            o.greyscale = c.s.useGreyscale;
            o.blend = look == 9;
            DrawPictureAt(c, normal, x, y, o);
        } else if (look == 9) {
            // The picture lifts off its shadow.
            PaintPictureEffect(c, -1, normal);
            DrawPictureAt(c, normal, x + 1, y + 1, Solid(p.shadow));
            DrawPictureAt(c, normal, x - 1, y - 1);
        } else {
            const rt::Picture& shown = over ? *over : normal;
            PaintPictureEffect(c, 0, shown);
            DrawPictureAt(c, shown, x, y);
        }
    } else if (mode == kPictureDown) {
        if (over && look != 9) {
            // A pressed hover picture moves by one pixel like the normal one, except in look 5,
            // and gets no effect silhouettes.
            const int k = look == 5 ? 0 : 1;
            DrawPictureAt(c, *over, x + k, y + k);
        } else if (look == 5 || look == 9) {
            PaintPictureEffect(c, 0, normal);
            DrawPictureAt(c, normal, x, y);
        } else {
            PaintPictureEffect(c, 1, normal);
            DrawPictureAt(c, normal, x + 1, y + 1);
        }
    } else if (mode == kPictureDisabled) {
        if (look == 3) {
            RenderOptions o;
            o.greyscale = true;
            DrawPictureAt(c, normal, x + 1, y + 1, o);
        } else if (look == 5 || look == 6 || look == 9) {
            DrawPictureAt(c, normal, x, y, Solid(look == 9 ? c.Shade(p.shadow, 13) : p.shadow, true));
        } else {
            // The light copy goes down first, one pixel lower right, so that the shadow copy
            // covers all but its edge and the picture looks engraved.
            DrawPictureAt(c, normal, x + 1, y + 1, Solid(p.highlight, true));
            DrawPictureAt(c, normal, x, y, Solid(p.shadow, true));
        }
    }
    if (PicturePlaceOf(c.s.picturePosition) == kPictureBehind && DrawsCaption(look)) PaintCaption(c, c.lastTextMode);
}

}  // namespace controls::multilook
