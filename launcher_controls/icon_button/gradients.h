// The icon button's colour ramps and gradients: the four-corner gradient it offers to any caller
// and the two-colour GradientFill that its theme faces are built from.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

namespace launcher_controls::icon_button {

// Colour channels of a 32-bit colour value, red in the low byte; the high byte is ignored.
inline uint8_t RedOf(uint32_t colour) { return static_cast<uint8_t>(colour & 0xFF); }
inline uint8_t GreenOf(uint32_t colour) { return static_cast<uint8_t>((colour >> 8) & 0xFF); }
inline uint8_t BlueOf(uint32_t colour) { return static_cast<uint8_t>((colour >> 16) & 0xFF); }

// a / b in single precision, 0 when either is 0.
float SafeDivide(float a, float b);

// One ramp entry in the pixel order of a 24-bit DIB.
struct RampEntry {
    uint8_t blue, green, red;
    bool operator==(const RampEntry& o) const { return blue == o.blue && green == o.green && red == o.red; }
};
inline RampEntry EntryOf(uint32_t colour) { return {BlueOf(colour), GreenOf(colour), RedOf(colour)}; }

// Entries 0 to n from `start` to `end`, each channel start + step * i rounded half to even, with
// the step (end - start) / n taken in single precision. n below 0 gives no entries.
void ColorRamp(std::vector<RampEntry>& ramp, int32_t n, RampEntry start, RampEntry end);

// The four-corner gradient over the block of width x height pixels at (left, top): a left ramp
// from top-left to bottom-left and a right ramp from top-right to bottom-right, each height steps,
// and across every row a ramp of width steps between them, of which the first width entries are
// drawn (so the last column and row stop one step short of the right and bottom colours).
// Refuses (false, nothing drawn or allocated) a width or height below 1.
bool DrawGradientFourColour(HDC dc, int32_t left, int32_t top, int32_t width, int32_t height,
                            uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight);

enum class GradientMode { Horizontal = GRADIENT_FILL_RECT_H, Vertical = GRADIENT_FILL_RECT_V };

// One GradientFill of `rect` (right and bottom exclusive): c1 along the top (vertical) or left
// (horizontal) edge, c2 along the opposite one.
void FillGradientRect(HDC dc, const RECT& rect, GradientMode mode, uint32_t c1, uint32_t c2);

}  // namespace launcher_controls::icon_button
