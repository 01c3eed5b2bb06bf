/*
 * Turns a client size, a caption and a picture's size into the rectangles the faces draw with, and
 * builds the window outline. LayoutCaption reads the picture size from the geometry, so that must
 * be filled in first; it sets the caption rectangles and then calls PositionPicture, which places
 * the picture against them. A change of font, caption, size or picture position needs the layout
 * again.
 */
#include "controls/multi_look/layout.h"

#include <cmath>
#include <vector>
#include "runtime/forms/user_control.h"

namespace controls::multilook {

RECT FocusRectFor(int32_t look, int w, int h) {
    if (look >= 7 && look <= 13) return RECT{3, 3, w - 3, h - 3};
    if (look == 14) return RECT{6, 6, w - 4, h - 4};
    return RECT{4, 4, w - 4, h - 4};
}

namespace {

bool BlankCaption(const std::string& caption) {
    for (char ch : caption)
        if (ch != ' ') return false;
    return true;
}

}  // namespace

void LayoutCaption(const CaptionLayoutInput& in, LookGeometry& g) {
    const int w = in.w, h = in.h, pw = g.pw, ph = g.ph;
    const int32_t place = PicturePlaceOf(in.picturePosition);
    RECT r{1, 1, w - 2, h - 2};
    if (place == kPictureLeft) r.left = pw + 1;
    else if (place == kPictureRight) r.right = w - 2 - pw;
    else if (place == kPictureAbove) r.top = ph + 1;
    else if (place == kPictureBelow) r.bottom = h - 2 - ph;
    std::string text = in.caption;
    ::DrawTextA(in.dc, text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK);
    g.captionWidth = r.right - r.left;
    g.captionHeight = r.bottom - r.top;
    int dx = (w - r.right) / 2, dy = (h - r.bottom) / 2;
    // DT_CALCRECT has fitted r to the text, and the picture's width plus a gap of 4 is kept free
    // on the right. With w 100, pw 16 and a caption 40 wide, r ends at 41, dx is 19, the caption
    // spans 20 to 60 and the picture starts at 64, leaving 20 on both sides.
    if (place == kPictureRight) dx = (w - r.right - pw - 4) / 2;
    if (place == kPictureBelow) dy = (h - r.bottom - ph - 4) / 2;
    ::OffsetRect(&r, dx, dy);
    g.caption = r;
    g.pressedCaption = r;
    ::OffsetRect(&g.pressedCaption, 1, 1);
    PositionPicture(in, g);
}

void PositionPicture(const CaptionLayoutInput& in, LookGeometry& g) {
    if (!in.hasPicture) return;
    const int32_t place = PicturePlaceOf(in.picturePosition);
    g.px = (in.w - g.pw) / 2;
    g.py = (in.h - g.ph) / 2;
    // Without visible text, or behind it, the picture keeps the centred origin set above; an empty
    // caption counts as blank too.
    if (BlankCaption(in.caption) || place == kPictureBehind) return;
    switch (place) {
        case kPictureLeft: g.px = g.caption.left - g.pw - 4; break;
        case kPictureRight: g.px = g.caption.right + 4; break;
        case kPictureAbove: g.py = g.caption.top - g.ph - 2; break;
        case kPictureBelow: g.py = g.caption.bottom + 2; break;
        default: break;
    }
}

SIZE MeasurePicture(const rt::Picture* picture) {
    if (!picture) return SIZE{0, 0};
    using rt::ScaleUnit;
    const double w = rt::Surface::ScaleX(picture->WidthHimetric(), ScaleUnit::Himetric, ScaleUnit::Pixels);
    const double h = rt::Surface::ScaleY(picture->HeightHimetric(), ScaleUnit::Himetric, ScaleUnit::Pixels);
    return SIZE{static_cast<LONG>(std::nearbyint(w)), static_cast<LONG>(std::nearbyint(h))};
}

rt::UniqueRegion BuildLookRegion(int32_t look, int w, int h) {
    if (look == 13) return rt::UniqueRegion(::CreateEllipticRgn(0, 0, w, h));
    rt::UniqueRegion region(::CreateRectRgn(0, 0, w, h));
    std::vector<POINT> cut;
    if (look == 1 || look == 14) {
        cut = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    } else if (look == 5) {
        cut = {{w - 1, 0}, {0, h - 1}};
    } else if (look == 3 || look == 4) {
        cut = {{0, 0}, {1, 0}, {0, 1}, {w - 2, 0}, {w - 1, 0}, {w - 1, 1},
               {0, h - 2}, {0, h - 1}, {1, h - 1}, {w - 1, h - 2}, {w - 2, h - 1}, {w - 1, h - 1}};
    }
    for (const POINT& p : cut) {
        // A region leaves out its right and bottom edges, so adding 1 makes it exactly one pixel.
        rt::UniqueRegion pixel(::CreateRectRgn(p.x, p.y, p.x + 1, p.y + 1));
        if (region && pixel) ::CombineRgn(region.get(), region.get(), pixel.get(), RGN_DIFF);
    }
    return region;
}

}  // namespace controls::multilook
