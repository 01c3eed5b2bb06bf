/*
 * Paints a progress bar in one of ten looks onto a device context, working from the size and
 * settings it is given. PaintProgressLook clears the client area and hands over to one painter
 * chosen by scrolling. Looks 0 to 2 and unlisted values share ProgressSegments, which computes the
 * bar rectangle, and PaintBar, which may adjust it before the gaps are cut. Shading comes from
 * DrawGradient, which draws it line by line through DrawBarLine. Later drawing covers earlier
 * drawing, so the order of calls inside a painter decides the picture.
 */
#include "controls/progress_bar_looks.h"

#include <algorithm>
#include "runtime/core/handles.h"
#include "runtime/core/values.h"

namespace controls {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFrameLight = RGB(190, 190, 190);
constexpr COLORREF kFrameLighter = RGB(239, 239, 239);
constexpr COLORREF kFrameDark = RGB(104, 104, 104);
constexpr COLORREF kGlassGrey = RGB(192, 192, 192);

int32_t Round(double value) { return rt::CLngPinned(value); }

// A band of horizontal lines y = a..b from x to x2 (end excluded), c1 on the first, c2 on the last.
void RowBand(HDC dc, int32_t a, int32_t b, int32_t x, int32_t x2, COLORREF c1, COLORREF c2) {
    // DrawGradient takes both colours by non-const reference and writes them back resolved, so it
    // gets local copies to work on.
    rt::OleColor first = c1, last = c2;
    DrawGradient(first, last, x, a, x2, b - a, dc, false);
}

// A band of vertical lines x = a..b from y to y2 (end excluded), c1 on the first, c2 on the last.
void ColumnBand(HDC dc, int32_t a, int32_t b, int32_t y, int32_t y2, COLORREF c1, COLORREF c2) {
    rt::OleColor first = c1, last = c2;
    DrawGradient(first, last, a, y, b - a, y2, dc, true);
}

// The rectangle comes in by reference: a corrected right edge goes back to PaintSegmentedLooks and
// on to PaintSegmentGaps, which must see the same edge.
void PaintBar(HDC dc, SIZE size, const ProgressLookSettings& s, RECT& bar) {
    const int32_t W = size.cx, H = size.cy, p = s.percent;
    const COLORREF c = s.color, light = MixWithWhite(c, 150);
    const bool marquee = s.scrolling == kLookMarquee;
    if (s.orientation == 0) {
        // ProgressSegments gives 3 at 0 percent; raising that to 12 keeps a short block from x = 4
        // to 11 visible.
        if (bar.right <= 14) bar.right = 12;
        // An edge less than 4 pixels from the client's right side is drawn 4 pixels shorter: with
        // W = 203, 199 stays and 201 becomes 197. bar.right itself keeps its value for the gaps.
        const int32_t r = bar.right + 4 > W ? bar.right - 4 : bar.right;
        if (marquee) {
            for (int32_t k = 0; k < 3; ++k) {
                // Three blocks start 12 pixels apart, shifted left by 45 pixels at 0 percent and
                // by none at 100. With bar.right = 103 and p = 49 the shift is 22.95, which gives
                // starts of 80, 92 and 104.
                const int32_t bx = Round(bar.right + 12 * k - (100 - p) / 100.0 * 45);
                // The end line is included, so a block is ten columns wide and two stay free
                // before the next. The share of white falls with k, so the rightmost block is the
                // strongest.
                ColumnBand(dc, bx, bx + 9, 3, H - 2, MixWithWhite(c, 220 - 40 * k), MixWithWhite(c, 200 - 40 * k));
            }
            return;
        }
        // The parts overlap, so their order counts: the fill covers rows 8 and 9 of the upper
        // band, and the lower band then covers the fill's last two rows.
        RowBand(dc, 3, 9, 4, r, light, c);
        FillWithColor(dc, RECT{4, 8, r, H - 8}, c);
        RowBand(dc, H - 10, H - 4, 4, r, c, light);
        return;
    }
    const int32_t t = bar.top;
    if (marquee) {
        // Vertical blocks start at the bar's top without the extra shift. The lines run from right
        // to left, so column W - 2 is drawn and column 2 is not.
        for (int32_t k = 0; k < 3; ++k)
            RowBand(dc, t + 12 * k, t + 12 * k + 9, W - 2, 2, MixWithWhite(c, 220 - 40 * k), MixWithWhite(c, 200 - 40 * k));
        return;
    }
    ColumnBand(dc, 4, 8, t, H, light, c);
    FillWithColor(dc, RECT{9, t, W - 8, H}, c);
    ColumnBand(dc, W - 8, W - 4, t, H, c, light);
}

void PaintSegmentGaps(HDC dc, SIZE size, const ProgressLookSettings& s, const RECT& bar) {
    rt::UniqueBrush white(::CreateSolidBrush(kWhite));
    if (s.orientation == 0) {
        // The gaps repeat every 8 pixels, the step ProgressSegments rounds to. With bar.right = 99
        // they start at 10, 18 and so on up to 98, and the last segment covers 92 to 97.
        for (int32_t x = 9; x <= bar.right; x += 8) {
            RECT gap{x + 1, 0, x + 3, size.cy};
            ::FillRect(dc, &gap, white.get());
        }
        return;
    }
    // Counts from the bottom, where a vertical bar begins. With a height of 100 and bar.top = 52
    // the last gap is rows 58 and 59, so the top segment, 52 to 57, stays whole.
    for (int32_t y = size.cy; y >= bar.top + 6; y -= 8) {
        RECT gap{3, y - 2, size.cx, y};
        ::FillRect(dc, &gap, white.get());
    }
}

void PaintSegmentedLooks(HDC dc, SIZE size, const ProgressLookSettings& s) {
    RECT bar = ProgressSegments(size, s);
    PaintBar(dc, size, s, bar);
    if (s.scrolling == kLookSegmented) PaintSegmentGaps(dc, size, s, bar);
    // The gaps reach across the client's border, so the frame has to come after them or they would
    // cut through it.
    PaintBarFrame(dc, size);
}

void PaintFlat(HDC dc, SIZE size, const ProgressLookSettings& s) {
    RECT client{0, 0, size.cx, size.cy};
    FrameWithColor(dc, client, MixWithWhite(s.color, 100));
    FillWithColor(dc, RECT{1, 1, Round(s.percent / 100.0 * size.cx), size.cy - 1}, MixWithWhite(s.color, 180));
}

void PaintEtched(HDC dc, SIZE size, const ProgressLookSettings& s) {
    RECT client{0, 0, size.cx, size.cy};
    ::DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
    // The 4 pixels are the two-pixel etched edge on both sides. At 0 percent n is 0 and one line
    // is still drawn; a negative n draws none.
    const int32_t n = Round(s.percent / 100.0 * (size.cx - 4));
    ColumnBand(dc, 2, 2 + n, 2, size.cy - 3, MixWithWhite(s.color, 140), MixWithWhite(s.color, 200));
}

void PaintTrack(HDC dc, SIZE size, const ProgressLookSettings& s) {
    const int32_t W = size.cx, H = size.cy;
    FrameWithColor(dc, RECT{0, 0, W, H}, MixWithWhite(s.color, 10));
    // Dividing by 101 keeps the marker line inside the client: at 100 percent and W = 202, e is
    // 200.
    const int32_t e = Round(s.percent / 101.0 * W);
    RowBand(dc, 2, H - 3, 2, W - 2, s.color, MixWithWhite(s.color, 100));
    // Covers the left part of the band just painted. Column e is excluded here and gets the marker
    // line instead.
    RowBand(dc, 3, H - 3, 3, e, MixWithWhite(s.color, 250), s.color);
    DrawBarLine(dc, e, 2, e, H - 2, MixWithWhite(s.color, 25));
}

void PaintDark(HDC dc, SIZE size, const ProgressLookSettings& s) {
    FrameWithColor(dc, RECT{0, 0, size.cx, size.cy}, BlendBarColors(s.color, kBlack, 200));
    const int32_t n = Round(s.percent / 100.0 * (size.cx - 5));
    // The far end is the colour darkened and then lifted a little: a channel of 255 becomes 100
    // and then 106.
    ColumnBand(dc, 2, 2 + n, 2, size.cy - 2, kBlack, MixWithWhite(BlendBarColors(s.color, kBlack, 100), 10));
}

bool PaintHatch(HDC dc, SIZE size, const ProgressLookSettings& s) {
    RECT client{0, 0, size.cx, size.cy};
    ::DrawEdge(dc, &client, EDGE_BUMP, BF_RECT);
    RECT bar{2, 2, Round(s.percent / 101.0 * size.cx), size.cy - 2};
    // The style goes to the brush as a 16-bit value: one beyond that overflows, and the drawing
    // fails there.
    if (s.brushStyle < INT16_MIN || s.brushStyle > INT16_MAX) return false;
    // Only the six hatch styles make a brush.
    if (s.brushStyle < HS_HORIZONTAL || s.brushStyle > HS_DIAGCROSS) return true;
    // The brush draws its lines in the bar's colour. The spaces between them take the DC's
    // background colour, which therefore has to be set, with opaque mode, before the fill.
    rt::UniqueBrush hatch(::CreateHatchBrush(s.brushStyle, s.color));
    // Without a brush only the edge shows, which still counts as painted.
    if (!hatch) return true;
    ::SetBkColor(dc, MixWithWhite(s.color, 140));
    ::SetBkMode(dc, OPAQUE);
    ::FillRect(dc, &bar, hatch.get());
    return true;
}

void PaintImage(HDC dc, SIZE size, const ProgressLookSettings& s) {
    RECT client{0, 0, size.cx, size.cy};
    ::DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
    if (!s.image) return;
    rt::UniqueBrush pattern(::CreatePatternBrush(s.image));
    if (!pattern) return;
    // select is declared after pattern, so it is destroyed first, while the brush still exists.
    rt::ScopedSelect select(dc, pattern.get());
    ::PatBlt(dc, 2, 2, Round(s.percent / 101.0 * size.cx), size.cy - 4, PATCOPY);
}

void PaintGlass(HDC dc, SIZE size, const ProgressLookSettings& s) {
    const int32_t W = size.cx, H = size.cy;
    const int32_t e = Round(s.percent / 100.0 * (W - 4));
    // With H = 23, h is 10: the upper band takes rows 2 to 12 and the lower one 10 to 20, painting
    // over the three rows they share.
    const int32_t h = Round((H - 3) / 2.0);
    RowBand(dc, 2, 2 + h, 2, W - 3, kWhite, kGlassGrey);
    RowBand(dc, h, 2 * h, 2, W - 3, kGlassGrey, kGlassGrey);
    // The filled part repeats both bands up to column e, light to dark above and dark to the full
    // colour below.
    RowBand(dc, 2, 2 + h, 2, e, MixWithWhite(s.color, 150), BlendBarColors(s.color, kBlack, 180));
    RowBand(dc, h, 2 * h, 2, e, BlendBarColors(s.color, kBlack, 190), s.color);
    PaintBarFrame(dc, size);
}

}  // namespace

COLORREF ResolveColor(rt::OleColor color) {
    // Clearing the high bit leaves the index GetSysColor expects: 0x8000000F becomes 15, the
    // button face.
    if (color & rt::kSystemColorFlag) return ::GetSysColor(static_cast<int>(color & 0x7FFFFFFF));
    return color;
}

COLORREF MixWithWhite(COLORREF color, int32_t amount) {
    // The division truncates: amount 150 turns a channel of 100 into 150 + 41 = 191 and leaves 255
    // alone. Only the three low bytes of the colour are read, so it must already be resolved.
    auto mix = [amount](int32_t channel) { return std::min<int32_t>(255, amount + (255 - amount) * channel / 255); };
    return RGB(mix(color & 0xFF), mix((color >> 8) & 0xFF), mix((color >> 16) & 0xFF));
}

COLORREF BlendBarColors(rt::OleColor a, rt::OleColor b, int32_t weight) {
    const COLORREF ca = ResolveColor(a), cb = ResolveColor(b);
    auto blend = [weight](int32_t x, int32_t y) {
        // The clamp is for weights outside 0 to 255: weight 300 would take a channel of 255 over 0
        // to 300, more than the byte RGB keeps.
        return std::clamp(Round((255 - weight) * y / 255.0 + weight * x / 255.0), 0, 255);
    };
    return RGB(blend(GetRValue(ca), GetRValue(cb)), blend(GetGValue(ca), GetGValue(cb)),
               blend(GetBValue(ca), GetBValue(cb)));
}

void DrawBarLine(HDC dc, int32_t x, int32_t y, int32_t x2, int32_t y2, rt::OleColor color) {
    rt::UniquePen pen(::CreatePen(PS_SOLID, 1, ResolveColor(color)));
    rt::ScopedSelect select(dc, pen.get());
    ::MoveToEx(dc, x, y, nullptr);
    ::LineTo(dc, x2, y2);
}

void DrawGradient(rt::OleColor& endColor, rt::OleColor& startColor, int32_t x, int32_t y, int32_t x2, int32_t y2,
                  HDC dc, bool vertical) {
    endColor = ResolveColor(endColor);
    startColor = ResolveColor(startColor);
    const int32_t n = vertical ? x2 : y2;
    const int32_t end[3] = {GetRValue(endColor), GetGValue(endColor), GetBValue(endColor)};
    const int32_t start[3] = {GetRValue(startColor), GetGValue(startColor), GetBValue(startColor)};
    // Steps in single precision, as the bar always computed them; no step without lines.
    float step[3] = {0, 0, 0};
    if (n != 0)
        for (int k = 0; k < 3; ++k) step[k] = static_cast<float>(start[k] - end[k]) / static_cast<float>(n);
    // The end is included, so n = 0 draws one line in endColor and a negative n draws none.
    for (int32_t i = 0; i <= n; ++i) {
        int32_t ch[3];
        for (int k = 0; k < 3; ++k) ch[k] = std::clamp(Round(end[k] + static_cast<double>(step[k]) * i), 0, 255);
        const COLORREF c = RGB(ch[0], ch[1], ch[2]);
        if (vertical) DrawBarLine(dc, x + i, y, x + i, y2, c);
        else DrawBarLine(dc, x, y + i, x2, y + i, c);
    }
}

// Unlike FillWithColor this does not resolve the colour, so a system colour must go through
// ResolveColor first.
void FrameWithColor(HDC dc, const RECT& rect, COLORREF color) {
    rt::UniqueBrush brush(::CreateSolidBrush(color));
    ::FrameRect(dc, &rect, brush.get());
}

void FillWithColor(HDC dc, const RECT& rect, rt::OleColor color) {
    rt::UniqueBrush brush(::CreateSolidBrush(ResolveColor(color)));
    ::FillRect(dc, &rect, brush.get());
}

RECT ProgressSegments(SIZE size, const ProgressLookSettings& s) {
    const int32_t W = size.cx, H = size.cy;
    // Look 0 moves by 8, a segment of 6 and a gap of 2; the others move by 2.
    const int32_t step = (s.scrolling == kLookSegmented ? 6 : 0) + 2;
    RECT bar{3, 0, W, H};
    // The bar is full at 98 percent. At 100 f is about 1.02, so the edge can pass the client's
    // end; a negative percent counts as 0.
    double f = std::max(s.percent / 98.0, 0.0);
    if (s.orientation == 0) {
        int32_t x = Round(f * (W - 3) + 3);
        // Rounds down to whole steps counted from 3: with W = 203 and 49 percent x is 103, 100 % 8
        // is 4, and x becomes 99.
        x -= (x - 3) % step;
        bar.right = std::max(x, 3);
    } else {
        f = 1 - f;
        int32_t y = Round(f * H);
        // y - H is at most 0 and so is its remainder, so subtracting it moves the edge down. With
        // H = 100 and 49 percent y is 50, -50 % 8 is -2, and y becomes 52, six steps above the
        // bottom.
        y -= (y - H) % step;
        bar.top = std::min(y, H);
    }
    return bar;
}

void PaintBarFrame(HDC dc, SIZE size) {
    const int32_t W = size.cx, H = size.cy;
    DrawBarLine(dc, 2, 1, W - 2, 1, kFrameLight);
    DrawBarLine(dc, 2, H - 2, W - 2, H - 2, kFrameLighter);
    DrawBarLine(dc, 1, 2, 1, H - 2, kFrameLight);
    DrawBarLine(dc, 2, 2, 2, H - 2, kFrameLighter);
    DrawBarLine(dc, 2, 2, W - 2, 2, kFrameLighter);
    DrawBarLine(dc, W - 2, 2, W - 2, H - 2, kFrameLighter);
    FrameWithColor(dc, RECT{0, 0, W, H}, kFrameDark);
    struct Dot {
        int32_t x, y;
        COLORREF c;
    };
    const COLORREF edge = RGB(172, 171, 166), edge2 = RGB(172, 171, 167), mid = RGB(127, 126, 125),
                   dark = RGB(119, 119, 119);
    const Dot dots[] = {
        {0, 0, kWhite},          {0, 1, edge},          {0, 2, mid},           {1, 0, edge2},
        {1, 1, dark},            {2, 0, mid},           {2, 2, kFrameLight},   {0, H - 1, kWhite},
        {1, H - 1, edge},        {2, H - 1, mid},       {0, H - 3, mid},       {0, H - 2, edge2},
        {1, H - 2, dark},        {W - 1, 0, kWhite},    {W - 1, 1, kFrameLight}, {W - 1, 2, mid},
        {W - 2, 2, kFrameLight}, {W - 2, 1, kFrameDark}, {W - 1, H - 1, kWhite}, {W - 1, H - 2, kFrameLight},
        {W - 1, H - 3, mid},     {W - 2, H - 2, dark},  {W - 2, H - 1, kFrameLight}, {W - 3, H - 1, mid},
    };
    // These go on last because they replace corner pixels of the frame and lines. The white ones
    // match the white client fill, which makes the corners look rounded.
    for (const Dot& d : dots) ::SetPixelV(dc, d.x, d.y, d.c);
}

bool PaintProgressLook(HDC dc, SIZE size, const ProgressLookSettings& s) {
    FillWithColor(dc, RECT{0, 0, size.cx, size.cy}, s.scrolling == kLookDark ? kBlack : kWhite);
    switch (s.scrolling) {
        case kLookFlat: PaintFlat(dc, size, s); break;
        case kLookEtched: PaintEtched(dc, size, s); break;
        case kLookTrack: PaintTrack(dc, size, s); break;
        case kLookDark: PaintDark(dc, size, s); break;
        // The other painters cannot report failure. On false the client fill and the look's edge
        // are already drawn.
        case kLookHatch: return PaintHatch(dc, size, s);
        case kLookImage: PaintImage(dc, size, s); break;
        case kLookGlass: PaintGlass(dc, size, s); break;
        default: PaintSegmentedLooks(dc, size, s); break;
    }
    return true;
}

}  // namespace controls
