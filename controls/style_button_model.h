// What a multistyle button knows: its public settings and its internal input and popup state.
// Both builds of the button (this module's and the launcher's) keep these.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "controls/faces/face_painter.h"
#include "runtime/forms/font_object.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/picture_object.h"

namespace controls {

// Values of the public properties (the pointer shape and icon live on the surface).
struct ButtonSettings {
    int32_t buttonStyle = 13;
    rt::OleColor backColor = 0;
    rt::OleColor foreColor = 0;
    rt::OleColor foreColorHover = 0;
    int32_t colorScheme = 0;
    std::wstring caption;
    int32_t captionAlign = 1;
    int32_t captionEffects = 0;
    std::shared_ptr<rt::Font> font;
    bool enabled = true;
    int32_t mode = 0;  // 0 push, 1 check, 2 option
    bool value = false;
    bool showFocusRect = false;
    bool handPointer = false;
    std::shared_ptr<rt::Picture> pictureNormal, pictureHot, pictureDown;
    int32_t pictureAlign = 1;
    int32_t pictureSize = 0;  // builds with fixed picture sizes: 0 own size, 1 16, 2 24, 3 32 pixels
    bool pictureShadow = false;
    int32_t pictureEffectOnOver = 0;
    int32_t pictureEffectOnDown = 0;
    bool picturePushOnHover = false;
    uint8_t pictureOpacity = 255;
    uint8_t pictureOpacityOnOver = 255;
    int32_t disabledPictureMode = 0;
    rt::OleColor maskColor = 0xE0E0E0;
    bool useMaskColor = true;
    int32_t dropDownSymbol = 0;
    bool dropDownSeparator = false;
    std::wstring toolTip, tooltipTitle;
    int32_t toolTipIcon = 0;
    int32_t toolTipType = 0;
    rt::OleColor tooltipBackColor = 0;
    bool captionRtl = false;
    bool tooltipRtl = false;

    // The button keeps a pressed state and it is on.
    bool Checked() const { return mode != 0 && value; }
};

// Input, focus and popup state.
struct ButtonFlags {
    Face face = Face::Normal;
    bool mouseHeld = false;
    bool pointerInside = false;
    bool focused = false;
    bool showAsDefault = false;
    bool spaceHeld = false;
    bool ownerActive = false;
    bool unicodeText = true;
    bool leaveTrackingAvailable = false;
    bool menuAttached = false;
    bool menuShowing = false;
    bool menuClosedOver = false;
    // The last mouse press, repeated by a double click.
    int16_t downButton = 0;
    int16_t downShift = 0;
    float downX = 0;
    float downY = 0;
};

}  // namespace controls
