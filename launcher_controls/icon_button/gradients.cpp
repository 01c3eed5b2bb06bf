#include "launcher_controls/icon_button/gradients.h"

#include <algorithm>
#include <cmath>
#include "runtime/core/dib_info.h"

namespace launcher_controls::icon_button {

float SafeDivide(float a, float b) { return a == 0.0f || b == 0.0f ? 0.0f : a / b; }

void ColorRamp(std::vector<RampEntry>& ramp, int32_t n, RampEntry start, RampEntry end) {
    ramp.resize(n < 0 ? 0 : static_cast<size_t>(n) + 1);
    if (ramp.empty()) return;
    const float db = SafeDivide(static_cast<float>(end.blue - start.blue), static_cast<float>(n));
    const float dg = SafeDivide(static_cast<float>(end.green - start.green), static_cast<float>(n));
    const float dr = SafeDivide(static_cast<float>(end.red - start.red), static_cast<float>(n));
    // "Single precision" is the step's: the quotient is held as a float, and its multiple for an
    // entry is taken exactly (in double, where a float times an index loses nothing), then rounded
    // once; the multi-look button's gradients read their step the same way. lrint rounds halves to
    // even like nearbyint, without the cost of saving and restoring the floating-point state on
    // every call.
    auto channel = [](uint8_t from, float step, int32_t i) {
        const double v = static_cast<double>(std::lrint(from + static_cast<double>(step) * i));
        return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    };
    for (int32_t i = 0; i <= n; ++i) {
        ramp[static_cast<size_t>(i)] = {channel(start.blue, db, i), channel(start.green, dg, i), channel(start.red, dr, i)};
    }
}

namespace {

// Rows go to GDI in bands, so a block of any size needs a bounded buffer.
constexpr size_t kBandPixels = size_t(1) << 16;

}  // namespace

bool DrawGradientFourColour(HDC dc, int32_t left, int32_t top, int32_t width, int32_t height,
                            uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight) {
    if (width < 1 || height < 1) return false;
    std::vector<RampEntry> leftRamp, rightRamp, row;
    ColorRamp(leftRamp, height, EntryOf(topLeft), EntryOf(bottomLeft));
    ColorRamp(rightRamp, height, EntryOf(topRight), EntryOf(bottomRight));
    // 32-bit rows: whole words, so no row padding to get wrong, and the surfaces' own format.
    const size_t stride = static_cast<size_t>(width);
    const int32_t bandRows = static_cast<int32_t>(std::clamp<size_t>(kBandPixels / stride, 1, static_cast<size_t>(height)));
    std::vector<uint32_t> band(stride * static_cast<size_t>(bandRows));
    for (int32_t first = 0; first < height; first += bandRows) {
        const int32_t rows = std::min(bandRows, height - first);
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t y = first + r;
            ColorRamp(row, width, leftRamp[static_cast<size_t>(y)], rightRamp[static_cast<size_t>(y)]);
            // Bottom-up: the band's first row is its last in memory.
            uint32_t* out = band.data() + stride * static_cast<size_t>(rows - 1 - r);
            for (int32_t x = 0; x < width; ++x) {
                const RampEntry& e = row[static_cast<size_t>(x)];
                out[x] = (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
            }
        }
        const BITMAPINFO info = rt::DibInfo(width, rows);
        ::SetDIBitsToDevice(dc, left, top + first, static_cast<DWORD>(width), static_cast<DWORD>(rows), 0, 0, 0,
                            static_cast<UINT>(rows), band.data(), &info, DIB_RGB_COLORS);
    }
    return true;
}

void FillGradientRect(HDC dc, const RECT& rect, GradientMode mode, uint32_t c1, uint32_t c2) {
    auto vertex = [](LONG x, LONG y, uint32_t c) {
        TRIVERTEX v{};
        v.x = x;
        v.y = y;
        v.Red = static_cast<COLOR16>(RedOf(c) << 8);
        v.Green = static_cast<COLOR16>(GreenOf(c) << 8);
        v.Blue = static_cast<COLOR16>(BlueOf(c) << 8);
        v.Alpha = 0;
        return v;
    };
    TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, c1), vertex(rect.right, rect.bottom, c2)};
    GRADIENT_RECT joined{0, 1};
    ::GdiGradientFill(dc, vertices, 2, &joined, 1, static_cast<ULONG>(mode));
}

}  // namespace launcher_controls::icon_button
