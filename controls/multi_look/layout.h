// Where the multi-look button puts its caption, picture and focus mark, and the outline of its
// window per look.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "controls/multi_look/canvas.h"
#include "runtime/core/handles.h"
#include "runtime/forms/picture_object.h"

namespace controls::multilook {

// The client rectangle inset by 3 pixels for looks 7 to 13, by 5 and moved 1 right and down for
// look 14, by 4 for the others.
RECT FocusRectFor(int32_t look, int w, int h);

struct CaptionLayoutInput {
    HDC dc = nullptr;             // measures in its selected font
    std::string caption;          // ANSI, as drawn
    int w = 0, h = 0;
    int32_t picturePosition = kPictureLeft;
    bool hasPicture = false;      // PictureNormal or PictureOver is set
};

// Measures the caption wrapped to its working rectangle, centres it, makes the pressed copy and
// places the picture. A position outside 0 to 4 is laid out as 4 (behind the caption).
void LayoutCaption(const CaptionLayoutInput& in, LookGeometry& g);

// The picture's origin from the laid-out caption; left as it was without a picture.
void PositionPicture(const CaptionLayoutInput& in, LookGeometry& g);

// Size of the normal picture in pixels (its HiMetric size converted, halves to even); 0, 0 without.
SIZE MeasurePicture(const rt::Picture* picture);

// The window region of a look: corners cut for looks 1, 14, 5, 3 and 4, an ellipse for 13, the
// full rectangle otherwise. The caller owns it until a window takes it.
rt::UniqueRegion BuildLookRegion(int32_t look, int w, int h);

}  // namespace controls::multilook
