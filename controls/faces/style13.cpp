// Style 13 with visual styles: the system's push-button face; and the painter table by style.
#include "controls/color_ops.h"
#include "controls/faces/face_painter.h"
#include "controls/visual_styles.h"

namespace controls {

namespace {
// The part and state numbers go unchanged to the theme calls, so they must keep the values that
// the system's "Button" class defines for push buttons.
constexpr int kPushButtonPart = 1;
enum PushButtonState { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4, kDefaulted = 5 };
}  // namespace

// Being disabled outranks the face. The defaulted look needs a resting face, the focused look and
// an active owner together; otherwise a resting button is plain normal.
int ThemedPushButtonState(const FaceInput& in) {
    if (!in.enabled) return kDisabled;
    switch (in.face) {
        case Face::Normal: return in.FocusedLook() && in.ownerActive ? kDefaulted : kNormal;
        case Face::Hot: return kHot;
        case Face::Down: return kPressed;
    }
    return kNormal;
}

// Uses the same state as the painting, so outline and picture agree. The rectangle reaches past
// the button: 75 by 23 gives {-1, -1, 76, 25}.
HRGN ThemedPushButtonRegion(const FaceInput& in) {
    const RECT around{-1, -1, in.w + 1, in.h + 2};
    return ThemePartRegion(in.hwnd, in.dc, L"Button", kPushButtonPart, ThemedPushButtonState(in), around);
}

void PaintStyle13(const FaceInput& in, FaceHooks& hooks) {
    hooks.SetSurfaceBackColor(SystemColor(COLOR_BTNFACE));
    // The region of the visual style is the button's business (applied when the size changes).
    hooks.CreateRegion();
    DrawThemePart(in.hwnd, in.dc, L"Button", kPushButtonPart, ThemedPushButtonState(in), in.ButtonRect());
    hooks.Layout();
}

// Style 13 falls back to style 2 when not themed. Other numbers yield null, which the caller must
// check before calling.
FacePainter StandardPainterFor(int style, bool themed) {
    switch (style) {
        case 0: case 1: case 11: case 12: return PaintStyle0;
        case 2: return PaintStyle2;
        case 3: return PaintStyle3;
        case 4: return PaintStyle4;
        case 5: return PaintStyle5;
        case 6: return PaintStyle6;
        case 7: return PaintStyle7;
        case 8: return PaintStyle8;
        case 9: return PaintStyle9;
        case 10: return PaintStyle10;
        case 13: return themed ? PaintStyle13 : PaintStyle2;
        default: return nullptr;
    }
}

}  // namespace controls
