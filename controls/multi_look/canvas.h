// What a multi-look face is painted from: the device context and size, the button's state, its
// palette and its laid-out geometry. Faces are plain functions of a canvas, so a test paints one
// on a memory DC.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <string>
#include "controls/multi_look/palette.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/picture_object.h"

namespace controls::multilook {

// Paint states of PaintButton.
enum PaintState : uint8_t { kUp = 0, kDown = 2 };

// PicturePosition: where the picture lies against the caption.
enum PicturePlace : int32_t { kPictureLeft = 0, kPictureRight = 1, kPictureAbove = 2, kPictureBelow = 3, kPictureBehind = 4 };

// A PicturePosition outside 0 to 4 is taken as 4.
constexpr int32_t PicturePlaceOf(int32_t position) {
    return position >= kPictureLeft && position <= kPictureBehind ? position : kPictureBehind;
}

// SpecialEffect: copies of caption and picture; 3 and above are a shadow.
enum SpecialEffectKind : int32_t { kNoEffect = 0, kRaised = 1, kSunken = 2, kShadow = 3 };

// Caption text modes of PaintCaption.
enum CaptionMode : uint8_t {
    kCaptionNormal = 0,
    kCaptionHot = 1,
    kCaptionDown = 2,
    kCaptionEmbossed = 3,
    kCaptionFlat = 4,
    kCaptionLook3Disabled = 5,
    kCaptionLook14Disabled = 6,
    kCaptionLook14Down = 7,
};

// Pixel geometry of one instance.
struct LookGeometry {
    RECT focus{};            // where the focus mark goes
    RECT caption{};          // the laid-out caption
    RECT pressedCaption{};   // the caption one pixel right and down
    int captionWidth = 0;
    int captionHeight = 0;
    int pw = 0, ph = 0;      // size of the normal picture
    int px = 0, py = 0;      // where the picture is drawn
};

// The button as a face sees it.
struct LookState {
    int32_t look = 2;
    int w = 0, h = 0;
    bool enabled = true;
    bool hover = false;
    bool focus = false;
    bool isDefault = false;       // the container's DisplayAsDefault
    bool showFocusRect = true;
    bool softBevel = false;
    int32_t colorScheme = kSystemColors;
    int32_t specialEffect = kNoEffect;
    int32_t picturePosition = kPictureLeft;
    uint8_t lastState = kUp;      // the state being painted
    bool useMaskColor = true;
    bool useGreyscale = false;
};

struct LookCanvas {
    HDC dc = nullptr;
    LookState s;
    Palette palette;
    LookGeometry geometry;
    std::string caption;          // in the system's ANSI code page
    const rt::Picture* pictureNormal = nullptr;
    const rt::Picture* pictureOver = nullptr;
    HDC background = nullptr;     // look 11's copy of the parent's pixels
    // Look 14 on the default button draws its caption in bold through this (the button changes
    // its font and lays the caption out again around the call); without it the caption is drawn
    // in the DC's font.
    std::function<void(LookCanvas&, uint8_t mode)> boldCaption;
    uint8_t lastTextMode = kCaptionNormal;  // kept by the button from paint to paint

    COLORREF Shade(COLORREF c, int amount) const { return ShadeColor(c, amount, false, s.softBevel); }
    COLORREF ShadeB(COLORREF c, int amount) const { return ShadeColor(c, amount, true, s.softBevel); }
    // The caption mode of an up face: hot while the pointer is over the button.
    uint8_t UpMode() const { return s.hover ? kCaptionHot : kCaptionNormal; }
};

}  // namespace controls::multilook
