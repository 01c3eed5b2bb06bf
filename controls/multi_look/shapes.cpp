/*
 * Draws the rectangles, ellipses, lines, bevels and focus mark that the faces are put together
 * from. Pens and brushes live only for the call that creates them and are deselected before they
 * are deleted. A shape whose pen or brush cannot be created is left out.
 */
#include "controls/multi_look/shapes.h"

#include "controls/face_primitives.h"
#include "runtime/core/handles.h"

namespace controls::multilook {

void DrawRect(HDC dc, int x, int y, int w, int h, COLORREF colour, RectKind kind) {
    if (kind == kFrame) FrameBox(dc, x, y, w, h, colour);
    else FillBox(dc, colour, RECT{x, y, x + w, y + h});
}

void DrawEllipse(HDC dc, int x, int y, int w, int h, COLORREF pen, COLORREF brush) {
    rt::UniquePen p(::CreatePen(PS_SOLID, 2, pen));
    rt::UniqueBrush b(::CreateSolidBrush(brush));
    if (!p || !b) return;
    rt::ScopedSelect usePen(dc, p.get());
    rt::ScopedSelect useBrush(dc, b.get());
    ::Ellipse(dc, x, y, x + w, y + h);
}

void PenLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) { PaintLine(dc, x1, y1, x2, y2, colour); }

void DrawPixel(HDC dc, int x, int y, COLORREF colour) { ::SetPixelV(dc, x, y, colour); }

void DrawInnerCorners(const LookCanvas& c, COLORREF colour) {
    const int w = c.s.w, h = c.s.h;
    DrawPixel(c.dc, 1, 1, colour);
    DrawPixel(c.dc, 1, h - 2, colour);
    DrawPixel(c.dc, w - 2, 1, colour);
    DrawPixel(c.dc, w - 2, h - 2, colour);
}

namespace {

// Continues the current position with a line in `colour` through each point.
void Polyline(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
    rt::UniquePen pen(::CreatePen(PS_SOLID, 1, colour));
    if (!pen) return;
    rt::ScopedSelect use(dc, pen.get());
    for (const POINT& p : points) ::LineTo(dc, p.x, p.y);
}

}  // namespace

// For an 80 by 22 button with kOut, r is 79 and b is 21. The first colour runs from (0, 21) up to
// (0, 0) and right to just before (79, 0). The second starts there, goes down to (79, 21) and left
// to (-1, 21), one pixel too far on purpose, because the end point is not drawn.
void DrawBevel(const LookCanvas& c, COLORREF topLeft, COLORREF bottomRight, COLORREF innerTopLeft,
               COLORREF innerBottomRight, BevelInset inset, bool outerOnly) {
    const int d = inset == kIn ? 1 : 0;
    const int r = c.s.w - 1 - d, b = c.s.h - 1 - d;
    ::MoveToEx(c.dc, d, b, nullptr);
    Polyline(c.dc, topLeft, {{d, d}, {r, d}});
    Polyline(c.dc, bottomRight, {{r, b}, {d - 1, b}});
    if (outerOnly) return;
    ::MoveToEx(c.dc, d + 1, b - 1, nullptr);
    Polyline(c.dc, innerTopLeft, {{d + 1, d + 1}, {r - 1, d + 1}});
    Polyline(c.dc, innerBottomRight, {{r - 1, b - 1}, {d, b - 1}});
}

// DrawFocusRect inverts pixels, so a second call on the same paint would erase the mark.
void DrawFocus(const LookCanvas& c) {
    if (!c.s.showFocusRect || !c.s.focus) return;
    ::SetTextColor(c.dc, c.palette.text);
    ::DrawFocusRect(c.dc, &c.geometry.focus);
}

}  // namespace controls::multilook
