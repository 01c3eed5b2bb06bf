// Launcher style 14: a glossy rounded face. The body is a rounded region in the face colour, the
// gloss a band of lines across the top that fades row by row, then a lighter lower gradient, a
// border and a stepped corner pattern.
#include <vector>
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "launcher_controls/launcher_faces.h"
#include "runtime/core/handles.h"

namespace launcher_controls {

using namespace controls;

int FirstColumnInRegion(HRGN region, int y, int from, int last) {
    const DWORD size = ::GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return -1;
    std::vector<unsigned char> data(size);
    auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
    if (::GetRegionData(region, size, rgn) != size) return -1;
    const RECT* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
    int best = -1;
    for (DWORD i = 0; i < rgn->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        if (y < r.top || y >= r.bottom) continue;
        const int x = r.left > from ? r.left : from;
        if (x < r.right && x <= last && (best < 0 || x < best)) best = x;
    }
    return best;
}

namespace {

void Pixel(HDC dc, int x, int y, COLORREF c) { ::SetPixel(dc, x, y, c); }

// The rows of the gloss: for each row the first column of the gloss outline, scanned up to the
// middle; the rows come from the outline's rectangles rather than a test of every pixel.
void Gloss(const FaceInput& in, HRGN gloss, COLORREF K) {
    const int W = in.w, H = in.h;
    const COLORREF light = ShiftColor(K, 0.2);
    for (int y = 0; y <= H; ++y) {
        const int x = FirstColumnInRegion(gloss, y, y == 0 ? 0 : 1, W / 2);
        if (x < 0) continue;
        PaintLine(in.dc, x, y, W - x + 1, y, MixColors(RGB(255, 255, 255), ShiftColor(light, -0.035 * y)));
    }
}

void CornerPattern(HDC dc, int W, int H, COLORREF c) {
    static const POINT kSteps[9] = {{7, 1}, {6, 1}, {5, 2}, {4, 3}, {4, 4}, {3, 5}, {2, 6}, {2, 7}, {1, 8}};
    for (const POINT& p : kSteps) {
        Pixel(dc, p.x, p.y, c);
        Pixel(dc, W - p.x, p.y, c);
        Pixel(dc, p.x, H - 2 - p.y, c);
        Pixel(dc, W - p.x, H - 2 - p.y, c);
    }
}

}  // namespace

void PaintLauncherStyle14(const FaceInput& in, FaceHooks& hooks) {
    const int W = in.w, H = in.h;
    // Focus shows as the hot face; a checked button arrives already pressed.
    const Face face = in.face != Face::Down && in.FocusedLook() ? Face::Hot : in.face;
    const COLORREF blue = RGB(84, 143, 213);
    COLORREF K = face == Face::Normal ? in.back : face == Face::Hot ? blue : ShiftColor(blue, -0.1);

    hooks.SetSurfaceBackColor(in.containerBack);
    if (face == Face::Normal) hooks.CreateRegion();

    rt::UniqueRegion body(::CreateRoundRectRgn(1, 1, W + 1, H - 1, 18, 18));
    {
        rt::UniqueBrush brush(::CreateSolidBrush(K));
        if (body && brush) ::FillRgn(in.dc, body.get(), brush.get());
    }
    rt::UniqueRegion gloss(::CreateRoundRectRgn(4, 1, W - 4, 16, 16, 16));
    if (gloss) Gloss(in, gloss.get(), K);

    const double t = face == Face::Normal ? 0.1 : face == Face::Hot ? 0.18 : 0.2;
    const COLORREF L = ShiftColor(K, t);
    DrawGradient(in.dc, 4, 10, W - 7, H - 15, K, ShiftColor(L, 0.08), kTopToBottom);
    PaintLine(in.dc, 5, H - 5, W - 4, H - 5, ShiftColor(L, 0.08));
    PaintLine(in.dc, 6, H - 4, W - 5, H - 4, ShiftColor(L, 0.09));
    PaintLine(in.dc, 8, H - 3, W - 7, H - 3, ShiftColor(L, 0.1));

    PaintLine(in.dc, 10, 1, W - 8, 1, face == Face::Normal ? ShiftColor(L, 0.2) : RGB(201, 201, 255));
    Pixel(in.dc, 8, 1, ShiftColor(K, -0.1));
    Pixel(in.dc, W - 8, 1, ShiftColor(K, -0.1));

    if (!in.enabled) K = ShiftColor(K, 0.2);
    const COLORREF border = ShiftColor(K, -0.34);
    PaintLine(in.dc, 8, 0, W, 0, border);
    PaintLine(in.dc, 8, H - 2, W - 7, H - 2, border);
    PaintLine(in.dc, W - 1, 9, W - 1, H - 9, border);
    PaintLine(in.dc, 1, 9, 1, H - 9, border);
    CornerPattern(in.dc, W, H, ShiftColor(K, -0.4));
}

}  // namespace launcher_controls
