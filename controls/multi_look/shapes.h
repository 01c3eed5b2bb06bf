// The drawing shapes the multi-look faces are made of, in pixels on the canvas's DC. Each leaves
// the DC with the objects it found.
#pragma once
#include <windows.h>
#include "controls/multi_look/canvas.h"

namespace controls::multilook {

// Fills (x, y, x + w, y + h), or only frames it.
enum RectKind { kFill, kFrame };
void DrawRect(HDC dc, int x, int y, int w, int h, COLORREF colour, RectKind kind);
// An ellipse in (x, y, x + w, y + h) with a 2-pixel pen and a solid brush.
void DrawEllipse(HDC dc, int x, int y, int w, int h, COLORREF pen, COLORREF brush);
// A 1-pixel line from (x1, y1) to (x2, y2), the end point not drawn.
void PenLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
void DrawPixel(HDC dc, int x, int y, COLORREF colour);
// The same colour at (1, 1), (1, H - 2), (W - 2, 1) and (W - 2, H - 2).
void DrawInnerCorners(const LookCanvas& c, COLORREF colour);

// A one- or two-ring 3D edge along the border; `inset` leaves the outermost ring free.
enum BevelInset { kOut = 0, kIn = 1 };
void DrawBevel(const LookCanvas& c, COLORREF topLeft, COLORREF bottomRight, COLORREF innerTopLeft,
               COLORREF innerBottomRight, BevelInset inset, bool outerOnly = false);
// The outer ring alone.
inline void DrawOuterBevel(const LookCanvas& c, COLORREF topLeft, COLORREF bottomRight) {
    DrawBevel(c, topLeft, bottomRight, 0, 0, kOut, true);
}

// The focus mark, only while the button has the focus and shows it.
void DrawFocus(const LookCanvas& c);

}  // namespace controls::multilook
