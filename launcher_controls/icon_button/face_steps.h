// The drawing steps the icon button's theme faces are listed in, on a device context in pixels.
// Colours are plain RGB values (red in the low byte).
#pragma once
#include <windows.h>
#include <cstdint>

namespace launcher_controls::icon_button {

// Nearest whole pixel, halves to the even neighbour.
int Nearest(double value);

// GradientFill of (x1, y1)-(x2, y2), right and bottom exclusive: c1 at the top and c2 at the
// bottom, or c1 at the left and c2 at the right.
void GradientV(HDC dc, int x1, int y1, int x2, int y2, uint32_t c1, uint32_t c2);
void GradientH(HDC dc, int x1, int y1, int x2, int y2, uint32_t c1, uint32_t c2);
// A one-pixel rounded outline (RoundRect with corner ellipse r x r, interior left alone).
void Border(HDC dc, int x1, int y1, int x2, int y2, int r, uint32_t colour);
// A one-pixel line from the first point towards the second, which is not painted.
void Line(HDC dc, int x1, int y1, int x2, int y2, uint32_t colour);
void PSet(HDC dc, int x, int y, uint32_t colour);
// The whole w x h surface in one colour.
void Background(HDC dc, int w, int h, uint32_t colour);

}  // namespace launcher_controls::icon_button
