/*
 * Blends a button picture into a device context pixel by pixel. The target area and the picture
 * are each copied into a 32-bit surface, every unmasked pixel is mixed in memory, and the finished
 * area is copied back in one step. Pixel colour comes from the style: a solid colour wins over
 * grey, and grey over the lighten or darken effect.
 */
#include "controls/picture_blend.h"

#include <cmath>
#include "controls/color_ops.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"

namespace controls {

// Saturates from 222 up: 221 gives 253, while 222 already gives 255.
uint8_t LightenChannel(uint8_t c) {
    int v = c * 293 / 255;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

uint8_t DarkenChannel(uint8_t c) { return static_cast<uint8_t>(c * 217 / 255); }

namespace {

// Input is in blue, green, red order; the red share is rounded on its own before the sum is
// rounded again.
uint8_t GreyOf(const uint8_t bgr[3]) {
    const double g = RoundHalfEven(bgr[2] * 0.3) + bgr[1] * 0.59 + bgr[0] * 0.11;
    int v = RoundHalfEven(g);
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

uint8_t EffectOf(uint8_t c, int32_t effect) {
    if (effect == kLighten) return LightenChannel(c);
    if (effect == kDarken) return DarkenChannel(c);
    return c;
}

}  // namespace

void BlendPixel(uint8_t dest[3], const uint8_t picture[3], uint8_t pictureAlpha, bool ownAlpha,
                const PictureStyle& style) {
    // Picture alpha 128 at style opacity 128 gives 128 * 128 / 255 = 64.
    const int o = ownAlpha ? pictureAlpha * style.opacity / 255 : style.opacity;
    if (o == 0) return;
    uint8_t value[3];
    if (style.solid != kPictureItself) {
        const COLORREF c = static_cast<COLORREF>(style.solid);
        value[0] = GetBValue(c);
        value[1] = GetGValue(c);
        value[2] = GetRValue(c);
    } else if (style.grey) {
        value[0] = value[1] = value[2] = GreyOf(picture);
    } else {
        for (int i = 0; i < 3; ++i) value[i] = EffectOf(picture[i], style.effect);
    }
    const int inverse = 255 - o;
    // Full opacity copies the value, since dividing by 256 would turn 255 into 254. With o 128,
    // value 200 over 100 gives 38300 / 256 = 149.
    for (int i = 0; i < 3; ++i) dest[i] = o == 255 ? value[i] : static_cast<uint8_t>((o * value[i] + inverse * dest[i]) / 256);
}

bool IsPicture32bpp(const rt::Picture& picture) {
    if (picture.kind() != rt::Picture::Kind::Bitmap) return false;
    BITMAP bm{};
    return ::GetObjectW(picture.Bitmap(), sizeof(bm), &bm) && bm.bmBitsPixel == 32;
}

void DrawButtonPicture(HDC dc, int x, int y, int w, int h, const rt::Picture& picture, const PictureStyle& style) {
    if (w <= 0 || h <= 0) return;
    const bool ownAlpha = IsPicture32bpp(picture);
    rt::DibSurface area = rt::DibSurface::Create(w, h), art = rt::DibSurface::Create(w, h);
    if (!area || !art) return;
    ::BitBlt(area.Dc(), 0, 0, w, h, dc, x, y, SRCCOPY);
    if (picture.kind() == rt::Picture::Kind::Bitmap) {
        rt::UniqueMemoryDC source(::CreateCompatibleDC(dc));
        rt::ScopedSelect use(source.get(), picture.Bitmap());
        ::BitBlt(art.Dc(), 0, 0, w, h, source.get(), 0, 0, SRCCOPY);
    } else if (picture.kind() == rt::Picture::Kind::Icon) {
        rt::UniqueBrush background(::CreateSolidBrush(style.mask));
        ::DrawIconEx(art.Dc(), 0, 0, picture.Icon(), w, h, 0, background.get(), DI_NORMAL);
    } else {
        return;
    }
    ::GdiFlush();
    // The flush before this loop completes batched GDI drawing, so the bytes read here are
    // current.
    const size_t count = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = art.Bytes() + i * 4;
        // Compares the colour the device can actually show, so a masked pixel leaves the
        // background as it was.
        if (!ownAlpha && style.useMask && ::GetNearestColor(dc, RGB(p[2], p[1], p[0])) == style.mask) continue;
        BlendPixel(area.Bytes() + i * 4, p, p[3], ownAlpha, style);
    }
    ::BitBlt(dc, x, y, w, h, area.Dc(), 0, 0, SRCCOPY);
}

}  // namespace controls
