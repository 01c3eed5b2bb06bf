// Draws a picture pixel by pixel over what a DC already shows: a key colour stays transparent,
// and the picture can be drawn as a one-colour silhouette (optionally of its dark pixels only),
// in grey, or blended two thirds into the background.
#pragma once
#include <windows.h>
#include <cstdint>
#include "runtime/forms/picture_object.h"

namespace controls::multilook {

constexpr int32_t kNoSolid = -1;

struct RenderOptions {
    COLORREF key = 0;           // RGB; also the ground an icon is drawn on
    bool useKey = true;         // pixels of the key colour are left out
    int32_t solid = kNoSolid;   // otherwise an RGB colour: the silhouette's
    bool darkOnly = false;      // the silhouette takes only pixels whose channels sum to 384 or less
    bool greyscale = false;
    bool blend = false;
};

// One pixel in blue, green, red order: the background after the picture's pixel is put over it.
void ComposePixel(uint8_t background[3], const uint8_t picture[3], const RenderOptions& options);

// Draws `picture`, w by h, at (x, y) on dc. A bitmap is read as it is; an icon is first drawn on
// the key colour. Nothing for an empty size or one too large to buffer.
void RenderPicture(HDC dc, int x, int y, int w, int h, const rt::Picture& picture, const RenderOptions& options);

}  // namespace controls::multilook
