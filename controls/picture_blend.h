// Drawing a button picture with an opacity, a lighten or darken effect, in grey, or as a
// one-colour silhouette, keyed by a mask colour (24-bit pictures) or by its own alpha (32-bit).
#pragma once
#include <windows.h>
#include <cstdint>
#include "runtime/forms/picture_object.h"

namespace controls {

enum PictureEffect : int32_t { kNoEffect = 0, kLighten = 1, kDarken = 2 };
// `solid` value that draws the picture itself rather than a silhouette.
constexpr int32_t kPictureItself = -1;

struct PictureStyle {
    uint8_t opacity = 255;
    PictureEffect effect = kNoEffect;
    bool grey = false;
    int32_t solid = kPictureItself;  // otherwise a COLORREF: the silhouette's colour
    bool useMask = true;
    COLORREF mask = 0;               // transparent colour of pictures without alpha (RGB)
};

// Lighten: min(255, i * 293 \ 255); darken: i * 217 \ 255.
uint8_t LightenChannel(uint8_t c);
uint8_t DarkenChannel(uint8_t c);

// One pixel, channels in blue, green, red order. `pictureAlpha` scales the opacity when
// `ownAlpha` (32-bit pictures); the mask test is the caller's.
void BlendPixel(uint8_t dest[3], const uint8_t picture[3], uint8_t pictureAlpha, bool ownAlpha,
                const PictureStyle& style);

// A bitmap picture with 32 bits per pixel (drawn by its own alpha, never masked).
bool IsPicture32bpp(const rt::Picture& picture);

// Draws `picture` w by h at (x, y) on dc. Icons are first drawn on the mask colour, so their
// transparent parts are keyed out only while the mask is used.
void DrawButtonPicture(HDC dc, int x, int y, int w, int h, const rt::Picture& picture, const PictureStyle& style);

}  // namespace controls
