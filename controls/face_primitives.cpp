/*
 * Draws the lines, frames, fills, gradients and edges that button faces are put together from.
 * Pens and brushes live only for the call, and a line or box is skipped when its pen or brush
 * cannot be created. Gradients are computed in memory and copied to the DC band by band, so they
 * need neither.
 */
#include "controls/face_primitives.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"

namespace controls {

void PaintLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    rt::UniquePen pen(::CreatePen(PS_SOLID, 1, colour));
    if (!pen) return;
    // Declared after `pen`, so it ends first and the pen is no longer selected when it is deleted.
    rt::ScopedSelect use(dc, pen.get());
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

void FrameBox(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    rt::UniqueBrush brush(::CreateSolidBrush(colour));
    if (!brush) return;
    RECT r{x, y, x + w, y + h};
    ::FrameRect(dc, &r, brush.get());
}

void FillBox(HDC dc, COLORREF colour, const RECT& rect) {
    rt::UniqueBrush brush(::CreateSolidBrush(colour));
    if (!brush) return;
    ::FillRect(dc, &rect, brush.get());
}

namespace {

// Ramp entry i of n + 1, one channel: c1 + (c2 - c1) * i / n truncated; a single entry is the sum
// of both halves.
int RampChannel(int c1, int c2, int i, int n) {
    // n = 0 is a one-pixel ramp and would divide by zero below. Each half is truncated: 255 and
    // 255 give 254.
    if (n == 0) return c2 / 2 + c1 / 2;
    return c1 + (c2 - c1) * i / n;
}

// Gradients are drawn in bands of rows so a huge face never needs one huge buffer.
constexpr int kBandPixels = 1 << 16;

}  // namespace

void DrawGradient(HDC dc, int x, int y, int w, int h, COLORREF c1, COLORREF c2, int direction) {
    if (w < 1 || h < 1) return;
    // The highest ramp index, so that the last pixel gets exactly c2; a diagonal counts the steps
    // from corner to corner.
    const int n = direction == kLeftToRight   ? w - 1
                  : direction == kTopToBottom ? h - 1
                                              : w + h - 2;
    auto entry = [&](int i) -> uint32_t {
        int r = RampChannel(GetRValue(c1), GetRValue(c2), i, n);
        int g = RampChannel(GetGValue(c1), GetGValue(c2), i, n);
        int b = RampChannel(GetBValue(c1), GetBValue(c2), i, n);
        // DIB pixels hold red above blue, the reverse of a COLORREF.
        return static_cast<uint32_t>((r << 16) | (g << 8) | b);
    };
    // 65 rows at a width of 1000; above 65536 the quotient is 0 and one row is used.
    const int bandRows = std::max(1, std::min(h, kBandPixels / w));
    std::vector<uint32_t> band(static_cast<size_t>(w) * bandRows);
    for (int top = 0; top < h; top += bandRows) {
        const int rows = std::min(bandRows, h - top);
        for (int r = 0; r < rows; ++r) {
            const int row = top + r;  // counted from the top of the block
            // Bottom-up bitmap: the band's first row is stored last.
            uint32_t* line = band.data() + static_cast<size_t>(rows - 1 - r) * w;
            for (int col = 0; col < w; ++col) {
                int i = direction == kLeftToRight   ? col
                        : direction == kTopToBottom ? row
                        : direction == kDiagonalDown ? col + row
                                                     : col + (h - 1 - row);
                line[col] = entry(i);
            }
        }
        const BITMAPINFO bi = rt::DibInfo(w, rows);
        ::StretchDIBits(dc, x, y + top, w, rows, 0, 0, w, rows, band.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
    }
}

void SetCornerPixels(HDC dc, int w, int h, COLORREF colour) {
    ::SetPixel(dc, 1, 1, colour);
    ::SetPixel(dc, 1, h - 2, colour);
    ::SetPixel(dc, w - 2, 1, colour);
    ::SetPixel(dc, w - 2, h - 2, colour);
}

void Edge(HDC dc, const RECT& rect, UINT kind) {
    RECT r = rect;
    ::DrawEdge(dc, &r, kind, BF_RECT);
}

// DrawFocusRect works by XOR, so a second call on the same rectangle removes the mark.
void FocusMark(HDC dc, const RECT& rect) { ::DrawFocusRect(dc, &rect); }

}  // namespace controls
