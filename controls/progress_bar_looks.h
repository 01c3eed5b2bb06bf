// The progress bar's drawing: its colour and line routines and the painters of its ten looks, as
// functions of (DC, client size, settings), so each can be checked on a memory surface.
#pragma once
#include <windows.h>
#include <cstdint>
#include "runtime/forms/ole_color.h"

namespace controls {

// The ten looks chosen by Scrolling; values outside 3..9 (other than 0 and 2) draw like look 1.
enum ProgressLook : int32_t {
    kLookSegmented = 0,
    kLookSmooth = 1,
    kLookMarquee = 2,
    kLookFlat = 3,
    kLookEtched = 4,
    kLookTrack = 5,
    kLookDark = 6,
    kLookHatch = 7,
    kLookImage = 8,
    kLookGlass = 9,
};

// What the looks draw from.
struct ProgressLookSettings {
    COLORREF color = 0;     // resolved
    int32_t percent = 0;    // at most 100 when drawn; may be negative
    int32_t orientation = 0;  // 0 horizontal, other values vertical (looks 0-2)
    int32_t scrolling = kLookSegmented;
    int32_t brushStyle = 0;   // look 7's hatch style
    HBITMAP image = nullptr;  // look 8's pattern
};

// A system colour (high bit set) as its RGB value; any other value as it is.
COLORREF ResolveColor(rt::OleColor color);
// Each channel moved towards white: a + (255 - a) x channel \ 255, at most 255.
COLORREF MixWithWhite(COLORREF color, int32_t amount);
// Per channel round((255 - w) x b / 255 + w x a / 255): w = 255 gives a, w = 0 gives b.
COLORREF BlendBarColors(rt::OleColor a, rt::OleColor b, int32_t weight);
// A 1-pixel line from (x, y) to (x2, y2), end point excluded.
void DrawBarLine(HDC dc, int32_t x, int32_t y, int32_t x2, int32_t y2, rt::OleColor color);
// n + 1 lines, n = x2 (vertical lines, `vertical` true) or y2 (horizontal lines): line i at x + i
// from y to y2, or at y + i from x to x2; the first in `endColor`, the last in `startColor`. Both
// colours come back resolved.
void DrawGradient(rt::OleColor& endColor, rt::OleColor& startColor, int32_t x, int32_t y, int32_t x2, int32_t y2,
                  HDC dc, bool vertical = false);
void FrameWithColor(HDC dc, const RECT& rect, COLORREF color);
void FillWithColor(HDC dc, const RECT& rect, rt::OleColor color);

// The bar rectangle of looks 0-2 (segment computation); the client is (0, 0, size).
RECT ProgressSegments(SIZE size, const ProgressLookSettings& settings);
// Fills the client (black for look 6, white otherwise) and runs the look's painter. False when
// the painter failed part way: look 7 with a hatch style beyond 16 bits (an overflow).
bool PaintProgressLook(HDC dc, SIZE size, const ProgressLookSettings& settings);
// The bevelled frame with rounded corners of looks 0, 1, 2 and 9.
void PaintBarFrame(HDC dc, SIZE size);

}  // namespace controls
