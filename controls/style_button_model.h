// What a multistyle button knows: its public settings and its internal input and popup state.
// Both builds of the button (this module's and the launcher's) keep these.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include "controls/faces/face_painter.h"
#include "controls/picture_blend.h"
#include "runtime/forms/font_object.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/picture_object.h"

namespace controls {

// Mode: how a click changes Value.
enum ButtonMode : int32_t { kPushMode = 0, kCheckMode = 1, kOptionMode = 2 };

// CaptionAlign: the caption's horizontal place.
enum CaptionAlign : int32_t { kCaptionLeft = 0, kCaptionCentre = 1, kCaptionRight = 2 };

// PictureAlign: where the picture goes, at an edge of the button or beside the caption.
enum PictureAlign : int32_t {
    kPictureLeftEdge = 0,
    kPictureLeftOfCaption = 1,
    kPictureRightEdge = 2,
    kPictureRightOfCaption = 3,
    kPictureCentred = 4,
    kPictureTopEdge = 5,
    kPictureAboveCaption = 6,
    kPictureBottomEdge = 7,
    kPictureBelowCaption = 8,
};

// CaptionEffects: copies of the caption drawn under it.
enum CaptionEffect : int32_t {
    kNoCaptionEffect = 0,
    kLightUpLeft = 1,      // a lighter copy up and to the left
    kLightDownRight = 2,   // a lighter copy down and to the right
    kGreyShadow = 3,       // a grey copy down and to the right
    kLightOutline = 4,     // lighter copies on the four diagonals
    kDarkOutline = 5,      // darker copies on the four diagonals
};

// DisabledPictureMode: how the picture of a disabled button looks.
enum DisabledPictureMode : int32_t { kDisabledFaded = 0, kDisabledGrey = 1 };

// ToolTipType: the tooltip window's look.
enum ToolTipType : int32_t { kStandardTip = 0, kBalloonTip = 1 };

// PictureSize of the builds with fixed picture sizes.
enum PictureSize : int32_t { kPictureOwnSize = 0, kPicture16 = 1, kPicture24 = 2, kPicture32 = 3 };

// DropDownSymbol: a character of the symbol font, or none.
constexpr int32_t kNoDropDownSymbol = 0;

// Values of the public properties (the pointer shape and icon live on the surface).
struct ButtonSettings {
    int32_t buttonStyle = 13;
    rt::OleColor backColor = 0;
    rt::OleColor foreColor = 0;
    rt::OleColor foreColorHover = 0;
    ColorScheme colorScheme = kScheme0;
    std::wstring caption;
    CaptionAlign captionAlign = kCaptionCentre;
    CaptionEffect captionEffects = kNoCaptionEffect;
    std::shared_ptr<rt::Font> font;
    bool enabled = true;
    ButtonMode mode = kPushMode;
    bool value = false;
    bool showFocusRect = false;
    bool handPointer = false;
    std::shared_ptr<rt::Picture> pictureNormal, pictureHot, pictureDown;
    PictureAlign pictureAlign = kPictureLeftOfCaption;
    PictureSize pictureSize = kPictureOwnSize;
    bool pictureShadow = false;
    PictureEffect pictureEffectOnOver = kNoEffect;
    PictureEffect pictureEffectOnDown = kNoEffect;
    bool picturePushOnHover = false;
    uint8_t pictureOpacity = 255;
    uint8_t pictureOpacityOnOver = 255;
    DisabledPictureMode disabledPictureMode = kDisabledFaded;
    rt::OleColor maskColor = 0xE0E0E0;
    bool useMaskColor = true;
    int32_t dropDownSymbol = 0;
    bool dropDownSeparator = false;
    std::wstring toolTip, tooltipTitle;
    int32_t toolTipIcon = 0;
    ToolTipType toolTipType = kStandardTip;
    rt::OleColor tooltipBackColor = 0;
    bool captionRtl = false;
    bool tooltipRtl = false;

    // The button keeps a pressed state and it is on.
    bool Checked() const { return mode != kPushMode && value; }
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
