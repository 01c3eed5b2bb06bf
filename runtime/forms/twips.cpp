/*
 * Converts lengths and rectangles between twips, himetric units and screen pixels, separately for
 * each axis. All of it rests on ScreenDpi, whose two cached values give the scale factors, and
 * results that must be whole numbers pass through CLngPinned.
 */
#include "runtime/forms/twips.h"

#include "runtime/core/handles.h"
#include "runtime/core/values.h"

namespace rt {

namespace {

int ProbeScreenDpi(int axis) {
    WindowDC screen(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen.get(), axis) : 96;
    // Callers divide by this value, so a failed or zero answer becomes 96.
    return dpi > 0 ? dpi : 96;
}

}  // namespace

int ScreenDpi(int axis) {
    // The logical resolution is fixed for the life of the process, and every conversion asks for
    // it: the screen is asked once per axis.
    static const int x = ProbeScreenDpi(LOGPIXELSX);
    static const int y = ProbeScreenDpi(LOGPIXELSY);
    if (axis == LOGPIXELSX) return x;
    if (axis == LOGPIXELSY) return y;
    // Any other index is asked of the screen afresh and not cached.
    return ProbeScreenDpi(axis);
}

// At 96 dpi, with 1440 twips to the inch, this is 15.
double TwipsPerPixelX() { return static_cast<double>(kTwipsPerInch) / ScreenDpi(LOGPIXELSX); }
double TwipsPerPixelY() { return static_cast<double>(kTwipsPerInch) / ScreenDpi(LOGPIXELSY); }

int TwipsToPixels(double twips, double twipsPerPixel) { return CLngPinned(twips / twipsPerPixel); }
double PixelsToTwips(double pixels, double twipsPerPixel) { return pixels * twipsPerPixel; }

int TwipsToPixelsX(double twips) { return TwipsToPixels(twips, TwipsPerPixelX()); }
int TwipsToPixelsY(double twips) { return TwipsToPixels(twips, TwipsPerPixelY()); }
double PixelsToTwipsX(double pixels) { return PixelsToTwips(pixels, TwipsPerPixelX()); }
double PixelsToTwipsY(double pixels) { return PixelsToTwips(pixels, TwipsPerPixelY()); }

RECT TwipsRectToPixels(const TwipsRect& r) {
    double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    RECT p;
    p.left = TwipsToPixels(r.left, tx);
    p.top = TwipsToPixels(r.top, ty);
    // The far edges are converted from their own positions, not from a converted width, so
    // rectangles that share an edge in twips share it in pixels too. Adding in double keeps large
    // values from overflowing an integer.
    p.right = TwipsToPixels(static_cast<double>(r.left) + r.width, tx);
    p.bottom = TwipsToPixels(static_cast<double>(r.top) + r.height, ty);
    return p;
}

TwipsRect PixelsToTwipsRect(const RECT& r) {
    double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    TwipsRect t;
    t.left = CLngPinned(r.left * tx);
    t.top = CLngPinned(r.top * ty);
    // The size comes from the pixel difference: at 15 twips per pixel, edges 10 and 30 give left
    // 150 and width 300.
    t.width = CLngPinned((r.right - r.left) * tx);
    t.height = CLngPinned((r.bottom - r.top) * ty);
    return t;
}

// A himetric unit is 0.01 mm, 2540 to the inch, so 2540 units at 96 dpi give 96 pixels.
// Multiplying before dividing in floating point keeps the fraction until the final conversion.
int HimetricToPixelsX(double himetric) { return CLngPinned(himetric * ScreenDpi(LOGPIXELSX) / kHimetricPerInch); }
int HimetricToPixelsY(double himetric) { return CLngPinned(himetric * ScreenDpi(LOGPIXELSY) / kHimetricPerInch); }
long PixelsToHimetricX(int pixels) { return CLngPinned(static_cast<double>(pixels) * kHimetricPerInch / ScreenDpi(LOGPIXELSX)); }
long PixelsToHimetricY(int pixels) { return CLngPinned(static_cast<double>(pixels) * kHimetricPerInch / ScreenDpi(LOGPIXELSY)); }

}  // namespace rt
