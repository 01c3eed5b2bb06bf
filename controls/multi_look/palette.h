// The multi-look button's colours: the eleven palette entries of each colour scheme and the
// integer shade and lighten arithmetic the palette and the faces derive their colours with.
#pragma once
#include <windows.h>
#include <cstdint>
#include "runtime/forms/ole_color.h"

namespace controls::multilook {

// ColorScheme: any number other than 2, 3 and 4 takes the system colours.
enum ColorSchemeKind : int32_t { kSystemColors = 1, kCustomColors = 2, kFixedColors = 3, kParentColors = 4 };

// RGB values, no system-colour bit.
struct Palette {
    COLORREF face = 0;
    COLORREF text = 0;
    COLORREF hotText = 0;     // caption while hovered or pressed
    COLORREF shadow = 0;
    COLORREF light = 0;
    COLORREF highlight = 0;
    COLORREF darkShadow = 0;
    COLORREF hotFrame = 0;    // look 9's frame while hovered or pressed
    COLORREF hotFill = 0;     // look 9's fill while hovered
    COLORREF mask = 0;        // transparent colour of pictures
    COLORREF tint = 0;        // face shaded by 48
};

// An OLE colour as RGB; black when the system cannot translate it.
COLORREF TranslateColor(rt::OleColor colour);

// Each channel moved by `amount` (halved first with a soft bevel), blue optionally in proportion
// to itself (blue * amount / 192); limited to 255 for a positive amount, to 0 for a negative one.
COLORREF ShadeColor(COLORREF colour, int amount, bool blueProportional, bool softBevel);

// Each channel moved toward white: a + (255 - a) * v / 255, truncated.
COLORREF LightenColor(COLORREF colour, int amount);

struct PaletteInput {
    int32_t scheme = kSystemColors;
    rt::OleColor backColor = 0;
    rt::OleColor foreColor = 0;
    rt::OleColor foreOver = 0;
    rt::OleColor maskColor = 0;
    bool softBevel = false;
    int32_t look = 2;           // look 3 shades its tint's blue in proportion
    COLORREF parentBack = 0;    // scheme 4: background and text colour of the parent's DC
    COLORREF parentText = 0;
};

Palette BuildPalette(const PaletteInput& in);

// The background and text colour of a DC of the control's parent window (scheme 4); the DC is
// released after reading. Both stay as given when there is no parent.
void ReadParentColors(HWND control, COLORREF& back, COLORREF& text);

}  // namespace controls::multilook
