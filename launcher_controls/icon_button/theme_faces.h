// The faces of the icon button's nine themes. Each is a plain function of (DC, width, height,
// rounding, face): it paints one face of its theme on the DC and nothing else, so a test can call
// it on a memory DC. Overlays are painted over the normal face; the redraw frame composes them.
#pragma once
#include <windows.h>
#include <cstdint>

namespace launcher_controls::icon_button {

enum class IconFace { Disabled, Normal, Hover, Focus, Pressed };

// `r` is the corner size of the borders (at least 1).
using ThemeFacePainter = void (*)(HDC dc, int w, int h, int r, IconFace face);

void PaintTheme1(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme2(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme3(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme4(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme5(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme6(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme7(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme8(HDC dc, int w, int h, int r, IconFace face);
void PaintTheme9(HDC dc, int w, int h, int r, IconFace face);

// The painter of themes 1 to 9; nullptr for any other number.
ThemeFacePainter ThemePainter(int32_t theme);

// Theme 3 paints its faces on a surface cleared to white: the colour a later clear uses.
constexpr uint32_t kTheme3Background = RGB(255, 255, 255);

}  // namespace launcher_controls::icon_button
