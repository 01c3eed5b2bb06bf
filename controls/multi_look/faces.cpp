#include "controls/multi_look/faces.h"

#include <cmath>
#include "controls/multi_look/picture_paint.h"
#include "controls/multi_look/shapes.h"

namespace controls::multilook {

LookFaces FacesOf(int32_t look) {
    switch (look) {
        case 1: case 2: case 6: case 7: case 8: case 12: return EdgedLookFaces(look);
        case 3: return Look3Faces();
        case 4: return Look4Faces();
        case 5: return Look5Faces();
        case 9: case 10: case 11: case 13: return PlainLookFaces(look);
        case 14: return Look14Faces();
        default: return {};
    }
}

void PaintFace(LookCanvas& c, FaceKind kind) {
    const LookFaces faces = FacesOf(c.s.look);
    const FaceFunction paint = kind == FaceKind::Up ? faces.up : kind == FaceKind::Down ? faces.down : faces.disabled;
    if (paint) paint(c);
}

void PaintLook(LookCanvas& c, uint8_t state) {
    DrawRect(c.dc, 0, 0, c.s.w, c.s.h, c.palette.face, kFill);
    if (!c.s.enabled) {
        PaintFace(c, FaceKind::Disabled);
        PaintPicture(c, kPictureDisabled);
    } else if (state == kUp) {
        PaintFace(c, FaceKind::Up);
        PaintPicture(c, kPictureUp);
    } else if (state == kDown) {
        PaintFace(c, FaceKind::Down);
        PaintPicture(c, kPictureDown);
    }
}

void PaintGradient(const LookCanvas& c, float k, COLORREF base, bool blueProportional, bool upward) {
    const int w = c.s.w, h = c.s.h;
    if (h <= 0) return;
    // "Single precision" is the step's: the quotient is held as a float, and its multiple for a
    // row is taken exactly (in double, where a float times a row number loses nothing), then
    // rounded once. The icon button's colour ramp reads its step the same way.
    const float step = k / static_cast<float>(h);
    for (int i = 1; i <= h; ++i) {
        const int n = static_cast<int>(std::nearbyint(-static_cast<double>(step) * i));
        const COLORREF colour = blueProportional ? c.ShadeB(base, n) : c.Shade(base, n);
        const int y = upward ? h - i : i;
        PenLine(c.dc, 0, y, w, y, colour);
    }
}

}  // namespace controls::multilook
