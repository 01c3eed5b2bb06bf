// The drawing steps every button face is made of, in pixels on a device context. Each step leaves
// the DC with the objects it found; colours are RGB values (already translated).
#pragma once
#include <windows.h>

namespace controls {

// A solid one-pixel line from (x1, y1) towards (x2, y2); the end point itself is not drawn.
void PaintLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// A one-pixel frame on the inner edge of (x, y, x + w, y + h).
void FrameBox(HDC dc, int x, int y, int w, int h, COLORREF colour);
void FillBox(HDC dc, COLORREF colour, const RECT& rect);

enum GradientDirection { kLeftToRight = 0, kTopToBottom = 1, kDiagonalDown = 2, kDiagonalUp = 3 };
// A w by h block at (x, y) running from c1 to c2; nothing when w or h is below 1.
void DrawGradient(HDC dc, int x, int y, int w, int h, COLORREF c1, COLORREF c2, int direction);

// The four pixels one step inside the corners of a w by h face.
void SetCornerPixels(HDC dc, int w, int h, COLORREF colour);
// DrawEdge of the whole rectangle with EDGE_RAISED, BDR_RAISEDINNER or EDGE_SUNKEN.
void Edge(HDC dc, const RECT& rect, UINT kind);
void FocusMark(HDC dc, const RECT& rect);

}  // namespace controls
