// TrayGrafix: the tray icon's pictures and the routines that make an icon from a bitmap with one
// colour taken as transparent. The four 32 x 32 bar pictures are drawn here: a full bar outlined in
// black (one bar, or two in columns 0-14 and 17-31) and its empty counterpart, which is all
// transparent, so the empty part of a bar shows the taskbar.
#pragma once
#include <windows.h>
#include <cstdint>
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"

namespace monitor {

inline constexpr int kTrayIconSize = 32;
// Pixels of this colour are transparent in the icon.
inline constexpr COLORREF kTrayTransparent = RGB(255, 0, 255);

enum class BarPicture { SingleColor, SingleBlank, DualColor, DualBlank };
// Bottom-up, so their copies keep their rows whichever way they are read.
rt::DibSurface MakeBarPicture(BarPicture which);

// The bar colour of a colour index (0 blue, 1 cyan, 2 green, 3 magenta, 4 red, 5 white, 6 yellow;
// others black).
COLORREF TrayColour(int32_t index);
// Recolours the bars of a full picture: every pixel but black (and, for the two-bar picture, but
// the transparent colour) takes `colour`.
void ApplyTrayColour(rt::DibSurface& picture, COLORREF colour, bool dual);

// A 1-bit bitmap of the source area in which the key-coloured pixels are 1; none for an empty size.
rt::UniqueBitmap MakeMaskBitmap(HDC source, int x, int y, int width, int height, COLORREF key);
// A copy of `bitmap`: kind 1 device-compatible, 2 a section of the source's depth, 0 the one that
// suits the source; width and height 0 mean the source's (negative ones count by their size);
// stretched with `stretchMode` when the size differs. A section still selected into another DC is
// read from its bits, taken bottom-up as sections report them.
rt::UniqueBitmap CopyBitmap(HBITMAP bitmap, int kind, int width, int height, int stretchMode);
// An icon of `bitmap` whose key-coloured pixels are transparent; none when it cannot be made.
rt::UniqueIcon IconFromBitmap(HBITMAP bitmap, COLORREF key);

}  // namespace monitor
