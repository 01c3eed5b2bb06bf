// Which picture the multi-look button draws where for its up, down and disabled faces, with the
// effect silhouettes behind it.
#pragma once
#include <cstdint>
#include "controls/multi_look/canvas.h"
#include "controls/multi_look/render_picture.h"

namespace controls::multilook {

enum PictureMode : uint8_t { kPictureUp = 0, kPictureDown = 1, kPictureDisabled = 2 };

// Nothing without a normal picture (a hover picture alone is never shown). With the picture
// behind the caption, the caption is drawn again over it in the last text mode.
void PaintPicture(LookCanvas& c, uint8_t mode);

// The effect silhouettes of `picture`, shifted by k (0, 1 or -1); nothing without an effect.
void PaintPictureEffect(const LookCanvas& c, int k, const rt::Picture& picture);

// Draws `picture` at (x, y) in the normal picture's box with the canvas's key colour.
void DrawPictureAt(const LookCanvas& c, const rt::Picture& picture, int x, int y, RenderOptions options = {});

}  // namespace controls::multilook
