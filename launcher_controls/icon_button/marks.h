// What the icon button draws over every face: the dotted focus mark, the caption with its text
// effect, and the place of its icon.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string_view>

namespace launcher_controls::icon_button {

// Single black pixels two pixels inside the edges of a w x h surface, every second pixel.
void DrawFocusDots(HDC dc, int w, int h);

// Where the caption's top-left corner goes for `alignment` 1 to 9 (top-left ... bottom-right,
// down each column first); any other alignment puts it at (0, 0) without the offsets. `tw` and
// `th` are the caption's extent, `ox` and `oy` the caption offsets (0 to 255).
POINT CaptionPosition(int w, int h, int tw, int th, int32_t alignment, int ox, int oy);

enum class CaptionEffect : int32_t { Plain = 1, Embossed = 2, Engraved = 3, Outline = 4, Shadow = 5 };

struct CaptionStyle {
    int32_t alignment = 5;
    int32_t effect = 1;       // CaptionEffect; any other value prints nothing while enabled
    int32_t offsetX = 0;      // 0 to 255, or no caption
    int32_t offsetY = 0;
    int32_t shadowX = 2;      // 0 to 255, or no shadow effect caption
    int32_t shadowY = 2;
    COLORREF colour = 0;      // ForeColor, or the disabled colour
    COLORREF effectColour = RGB(200, 200, 200);
    bool enabled = true;      // disabled: one plain copy in `colour`, whatever the effect
};

// Prints `text` in the DC's selected font with its effect copies, without a background; lines
// of a multi-line text are stacked from the same left edge. False when an offset is out of range
// and nothing was printed.
bool DrawCaption(HDC dc, int w, int h, std::wstring_view text, const CaptionStyle& style);

// Extent of `text` as the caption is measured: the widest line, and the font's height per line.
SIZE CaptionExtent(HDC dc, std::wstring_view text);

// The icon's top-left corner for an iw x ih image on a w x h button: 1 left, 2 right, both
// centred vertically. Other alignments have no place of their own: the corner is the size the
// image would take fitted into a w x w square without enlarging (`fitted`).
POINT IconPosition(int w, int h, int iw, int ih, int32_t alignment, SIZE fitted);
// The gap between a left- or right-aligned icon and the button's edge.
constexpr int kIconMargin = 5;

}  // namespace launcher_controls::icon_button
