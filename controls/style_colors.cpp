/*
 * Sets a button's colours and two related flags from its style number. ResetColorScheme chooses
 * the scheme and ApplyStyleColors uses it to pick a table colour, so when both run the reset must
 * come first.
 */
#include "controls/style_colors.h"

#include "controls/color_ops.h"

namespace controls {

void ResetColorScheme(ButtonSettings& s) {
    switch (s.buttonStyle) {
        case 0: case 1: case 2: case 4: case 6: case 7: case 8: case 10: s.colorScheme = kScheme0; break;
        case 3: case 9: s.colorScheme = kScheme2; break;
        default: break;
    }
}

namespace {

// One row of the colour table: the face colour of the built-in schemes 0, 1 and 2.
struct SchemeColors {
    COLORREF scheme[3];
};

bool SchemeColorsFor(int32_t style, SchemeColors& out) {
    switch (style) {
        case 2: out = {{RGB(236, 235, 231), RGB(243, 238, 219), RGB(240, 241, 252)}}; return true;
        case 3: out = {{RGB(224, 236, 253), RGB(232, 237, 222), ShiftColor(RGB(212, 212, 212), 0.06)}}; return true;
        case 5: out = {{RGB(202, 225, 252), RGB(212, 214, 186), ShiftColor(RGB(160, 158, 186), 0.15)}}; return true;
        case 8: case 10: out = {{RGB(173, 209, 255), RGB(212, 214, 186), RGB(224, 223, 227)}}; return true;
        case 9: out = {{RGB(173, 209, 255), RGB(212, 214, 186), RGB(213, 214, 225)}}; return true;
        default: return false;
    }
}

}  // namespace

void ApplyStyleColors(ButtonSettings& s) {
    switch (s.buttonStyle) {
        case 0: case 1: case 4: case 6: case 7: case 11: case 12:
            s.backColor = SystemColor(COLOR_BTNFACE);
            break;
        default: {
            SchemeColors row;
            // The range test keeps the index inside the three-entry row, and the row is read only
            // after the lookup has filled it. Style 3 after a reset takes its entry for scheme 2;
            // style 13 has no row and keeps the BackColor it had.
            if (SchemeColorsFor(s.buttonStyle, row) && s.colorScheme >= kScheme0 && s.colorScheme <= kScheme2)
                s.backColor = TranslateColorRef(row.scheme[s.colorScheme]);
            break;
        }
    }
    // From here on the settings are written whatever the style, so a ForeColor or ShowFocusRect
    // chosen earlier is overwritten.
    s.foreColor = SystemColor(COLOR_BTNTEXT);
    s.showFocusRect = s.buttonStyle == 0 || s.buttonStyle == 1 || s.buttonStyle == 9;
    if (s.buttonStyle == 4) s.picturePushOnHover = true;
}

}  // namespace controls
