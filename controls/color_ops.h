// Colour arithmetic shared by the button faces: OLE colour translation, channel shifts and mixes.
#pragma once
#include <windows.h>
#include <cstdint>
#include "runtime/forms/ole_color.h"

namespace controls {

// The RGB value of an OLE colour (system colours looked up); 0xFFFFFFFF when it cannot be translated.
COLORREF TranslateColorRef(rt::OleColor colour);

// RGB value of a system colour index (COLOR_BTNFACE, COLOR_GRAYTEXT, ...).
COLORREF SystemColor(int index);

// Each channel moved by amount * 255, rounded half to even, clamped at 255 (positive amounts) or 0.
COLORREF ShiftColor(COLORREF colour, double amount);

// Channel-wise mean, rounded half to even.
COLORREF MixColors(COLORREF a, COLORREF b);

// Nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

}  // namespace controls
