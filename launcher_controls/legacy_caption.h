// Caption and picture of the launcher's build of the multistyle button: one-line caption and one
// picture placed by fixed rules, drawn over the finished face.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "controls/faces/face_painter.h"
#include "controls/style_button_model.h"
#include "runtime/forms/picture_object.h"

namespace launcher_controls {

struct LegacyPlacementInput {
    int w = 0, h = 0;    // surface size in pixels
    int tw = 0, th = 0;  // caption extent in the surface font
    int pw = 0, ph = 0;  // picture size chosen by PictureSize
    bool hasPicture = false;
    controls::PictureAlign pictureAlign = controls::kPictureLeftOfCaption;
    controls::CaptionAlign captionAlign = controls::kCaptionCentre;
    bool hasAccessKey = false;
    int32_t style = 0;
    controls::Face face = controls::Face::Normal;
};

struct LegacyPlacement {
    int px = 0, py = 0;  // picture origin
    int pw = 0, ph = 0;  // picture size after clipping to the surface
    RECT caption{};
    // The rectangle round the caption for the focus mark of the next paint; unset when this
    // face keeps the previous one.
    bool focusRectChanged = false;
    RECT focusRect{};
};

// Where the picture and caption go.
LegacyPlacement PlaceLegacyCaptionAndPicture(const LegacyPlacementInput& in);

// The picture's size in pixels for PictureSize 0 (its own), 1 (16), 2 (24) or 3 (32).
SIZE LegacyPictureSize(const rt::Picture* picture, controls::PictureSize pictureSize);

struct LegacyDrawInput {
    HDC dc = nullptr;
    const rt::Picture* picture = nullptr;       // Picture
    const rt::Picture* pictureHover = nullptr;  // PictureHover
    std::wstring caption;
    COLORREF textColour = 0;  // translated; grey text for a disabled button is the caller's choice
    bool enabled = true;
    bool checked = false;
    COLORREF maskColour = 0;  // translated
    bool useMaskColor = false;
    bool unicodeText = true;
};

// Draws the picture and the caption at their places.
void DrawLegacyCaptionAndPicture(const LegacyDrawInput& in, const LegacyPlacement& at, controls::Face face);

// A grey copy of a bitmap or icon (each pixel the mean of its channels) drawn at (x, y), w by h,
// through the icon's mask; a bitmap has no mask and is drawn opaque.
void DrawGreyPicture(HDC dc, const rt::Picture& picture, int x, int y, int w, int h);

}  // namespace launcher_controls
