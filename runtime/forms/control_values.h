// The numbered settings of forms and intrinsic controls, named. Each keeps the runtime's number
// (what stored settings and late-bound callers use); values are converted where they are stored.
#pragma once
#include <cstdint>

namespace rt {

// Mouse buttons and shift state as the mouse and key events carry them (bit masks).
enum : int16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum : int16_t { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

// BorderStyle of a form (all six) and of a control (the first two).
enum BorderStyle : int16_t {
    kBorderNone = 0,
    kBorderFixedSingle = 1,
    kBorderSizable = 2,
    kBorderFixedDialog = 3,
    kBorderFixedToolWindow = 4,
    kBorderSizableToolWindow = 5,
};

// Where a form first appears.
enum StartUpPosition : int16_t {
    kStartManual = 0,
    kStartCenterOwner = 1,
    kStartCenterScreen = 2,
    kStartWindowsDefault = 3,
};

// WindowState of a form.
enum FormWindowState : int16_t { kWindowNormal = 0, kWindowMinimized = 1, kWindowMaximized = 2 };

// Alignment of a label's or text box's text.
enum TextAlign : int16_t { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

// BackStyle: whether a control's background is painted.
enum Background : int16_t { kBackTransparent = 0, kBackOpaque = 1 };

// OLEDropMode: whether a control takes dropped data.
enum OleDropMode : int16_t { kOleDropNone = 0, kOleDropManual = 1 };

// Style of a combo box.
enum ComboStyle : int16_t { kDropDownCombo = 0, kSimpleCombo = 1, kDropDownList = 2 };

// Value of a check box.
enum CheckState : int16_t { kUnchecked = 0, kChecked = 1, kGrayed = 2 };

// Shape of a shape control.
enum ShapeKind : int16_t {
    kShapeRectangle = 0,
    kShapeSquare = 1,
    kShapeOval = 2,
    kShapeCircle = 3,
    kShapeRoundedRectangle = 4,
    kShapeRoundedSquare = 5,
};

// BorderStyle of a shape control: the style of its outline.
enum BorderLine : int16_t { kLineTransparent = 0, kLineSolid = 1 };

// FillStyle of a shape control (the hatch patterns are not drawn).
enum FillStyle : int16_t { kFillSolid = 0, kFillTransparent = 1 };

// MousePointer: the system's pointer shapes by number, and the picture of MouseIcon.
enum PointerShape : int16_t {
    kPointerDefault = 0,
    kPointerArrow = 1,
    kPointerCross = 2,
    kPointerIBeam = 3,
    kPointerIcon = 4,
    kPointerSize = 5,
    kPointerSizeNeSw = 6,
    kPointerSizeNS = 7,
    kPointerSizeNwSe = 8,
    kPointerSizeWE = 9,
    kPointerUpArrow = 10,
    kPointerHourglass = 11,
    kPointerNoDrop = 12,
    kPointerArrowHourglass = 13,
    kPointerArrowQuestion = 14,
    kPointerSizeAll = 15,
    kPointerCustom = 99,
};

// Whether `n` is a pointer shape a control accepts (0 to 15, or the custom picture).
constexpr bool IsPointerShape(int32_t n) { return (n >= kPointerDefault && n <= kPointerSizeAll) || n == kPointerCustom; }

// Units of a drawing surface or form; the numbers are the runtime's ScaleMode values.
enum class ScaleUnit : int16_t { Twips = 1, Points = 2, Pixels = 3, Himetric = 8 };

}  // namespace rt
