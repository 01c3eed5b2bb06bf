/*
 * Small GDI drawing steps that paint straight onto the caller's device context; those needing a
 * pen or brush create one per call and draw nothing if that fails.
 */
#include "launcher_controls/icon_button/face_steps.h"

#include <cmath>
#include "launcher_controls/icon_button/gradients.h"
#include "runtime/core/handles.h"

namespace launcher_controls::icon_button {

namespace {
// GDI reads a nonzero high byte in a COLORREF as a palette reference, so only the channel bytes
// stay.
COLORREF Rgb(uint32_t colour) { return colour & 0x00FFFFFFu; }
}  // namespace

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

void GradientV(HDC dc, int x1, int y1, int x2, int y2, uint32_t c1, uint32_t c2) {
    FillGradientRect(dc, RECT{x1, y1, x2, y2}, GradientMode::Vertical, c1, c2);
}

void GradientH(HDC dc, int x1, int y1, int x2, int y2, uint32_t c1, uint32_t c2) {
    FillGradientRect(dc, RECT{x1, y1, x2, y2}, GradientMode::Horizontal, c1, c2);
}

void Border(HDC dc, int x1, int y1, int x2, int y2, int r, uint32_t colour) {
    rt::UniquePen pen(::CreatePen(PS_SOLID, 1, Rgb(colour)));
    if (!pen) return;
    // Declared after the pen and so destroyed before it, because GDI won't delete a selected pen.
    rt::ScopedSelect usePen(dc, pen.get());
    rt::ScopedSelect hollow(dc, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(dc, x1, y1, x2, y2, r, r);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, uint32_t colour) {
    rt::UniquePen pen(::CreatePen(PS_SOLID, 1, Rgb(colour)));
    if (!pen) return;
    rt::ScopedSelect usePen(dc, pen.get());
    // LineTo moves the DC's current position, so the caller's is kept here and put back.
    POINT previous{};
    ::MoveToEx(dc, x1, y1, &previous);
    ::LineTo(dc, x2, y2);
    ::MoveToEx(dc, previous.x, previous.y, nullptr);
}

void PSet(HDC dc, int x, int y, uint32_t colour) { ::SetPixelV(dc, x, y, Rgb(colour)); }

void Background(HDC dc, int w, int h, uint32_t colour) {
    rt::UniqueBrush brush(::CreateSolidBrush(Rgb(colour)));
    if (!brush) return;
    const RECT all{0, 0, w, h};
    ::FillRect(dc, &all, brush.get());
}

}  // namespace launcher_controls::icon_button
