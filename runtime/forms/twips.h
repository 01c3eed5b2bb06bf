// Twips (1/1440 inch) and pixels: every conversion between form units and screen pixels goes
// through here. Twips per pixel come from the screen's logical resolution (15 at 96 dpi).
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>

namespace rt {

constexpr int kTwipsPerInch = 1440;
constexpr int kHimetricPerInch = 2540;

// A rectangle in twips: left, top, width, height (the order of the control tables).
struct TwipsRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// Logical resolution of the screen along LOGPIXELSX or LOGPIXELSY (96 when unknown), asked of the
// screen once per process.
int ScreenDpi(int axis);

// Twips per pixel of the screen, horizontally and vertically.
double TwipsPerPixelX();
double TwipsPerPixelY();

// Conversions for a given scale; pixels are rounded to the nearest integer, halves to even.
int TwipsToPixels(double twips, double twipsPerPixel);
double PixelsToTwips(double pixels, double twipsPerPixel);

// The same with the screen's scale.
int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// A twips rectangle as a pixel RECT (edges converted one by one, so neighbours stay adjacent).
RECT TwipsRectToPixels(const TwipsRect& r);
TwipsRect PixelsToTwipsRect(const RECT& r);

// HIMETRIC picture sizes to pixels and back, at the screen's resolution.
int HimetricToPixelsX(double himetric);
int HimetricToPixelsY(double himetric);
long PixelsToHimetricX(int pixels);
long PixelsToHimetricY(int pixels);

}  // namespace rt
#endif
