// Places and draws a button's picture, caption (with its effect), drop-down separator and symbol
// over a face that has already been drawn.
#pragma once
#include <windows.h>
#include <string>
#include "controls/picture_blend.h"
#include "controls/style_button_model.h"

namespace controls {

// Where the last layout put things (kept by the button between paints).
struct CaptionLayout {
    const rt::Picture* picture = nullptr;  // the picture of this face, or none
    int picW = 0, picH = 0;
    RECT captionRect{};
    POINT pictureOrigin{};
    RECT glyphRect{};
};

struct LayoutInput {
    HDC dc = nullptr;
    int w = 0, h = 0;
    Face face = Face::Normal;
    const ButtonSettings* settings = nullptr;
    bool unicodeText = true;
};

// The picture a face shows: pressed or checked faces the first of Down, Hot, Normal that is set;
// the hot face Hot, else Normal; the normal face Normal. Null when none is set.
const rt::Picture* PictureForFace(const ButtonSettings& s, Face face);

// True when the button shows a drop-down symbol or separator.
bool HasDropDown(const ButtonSettings& s);

// The caption rectangle for a caption measured as `measured` (its right the text width, its
// bottom the text height) on a w by h face with a picture picW wide and picH high.
RECT PlaceCaption(RECT measured, int w, int h, int picW, int picH, const ButtonSettings& s);
// The picture's top-left corner; `previous` stays for an alignment outside 0..8.
POINT PlacePicture(POINT previous, const RECT& captionRect, int w, int h, int picW, int picH,
                   const ButtonSettings& s);

// The opacity, effect and grey look of the picture for this face and state.
PictureStyle PictureStyleFor(const ButtonSettings& s, Face face, bool isIcon);

// Measures, places and draws everything over the face; `layout` keeps the results.
void LayoutCaptionAndPicture(const LayoutInput& in, CaptionLayout& layout);

}  // namespace controls
