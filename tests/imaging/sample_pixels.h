// Pixels of a loaded image or a reference picture in one form for comparison: bottom-up BGRA,
// colours premultiplied, alpha 255 wherever the image carries no alpha.
#pragma once
#include "imaging/image32.h"
#include "rgba_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace samples {

struct Pixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;
};

inline Pixels Held(const cImage32& image) {
    Pixels p{image.Width(), image.Height(), {}};
    const uint8_t* bits = image.BitsPointer();
    if (bits) p.bgra.assign(bits, bits + size_t(image.ScanWidth()) * size_t(image.Height()));
    if (!image.Alpha())
        for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = 255;
    return p;
}

// Straight RGBA rows from the top, as raw reference files hold them.
inline Pixels FromRgba(const std::string& rgba, int32_t width, int32_t height) {
    if (rgba.size() < size_t(width) * size_t(height) * 4) return {};
    return {width, height, PremultipliedBottomUp(reinterpret_cast<const uint8_t*>(rgba.data()), width, height)};
}

// The rectangle at (x, y) from the top-left of `whole`.
inline Pixels Crop(const Pixels& whole, int32_t x, int32_t y, int32_t width, int32_t height) {
    Pixels p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (int32_t row = 0; row < height; ++row) {
        const int32_t sourceRow = whole.height - 1 - (y + row);
        const uint8_t* s = &whole.bgra[(size_t(sourceRow) * whole.width + x) * 4];
        std::copy(s, s + size_t(width) * 4, &p.bgra[size_t(height - 1 - row) * width * 4]);
    }
    return p;
}

// Empty when equal; else the size or the first pixel that differs, counted from the top-left.
inline std::string FirstDifference(const Pixels& got, const Pixels& want) {
    char text[160];
    if (got.width != want.width || got.height != want.height) {
        std::snprintf(text, sizeof text, "size %dx%d, expected %dx%d", got.width, got.height, want.width, want.height);
        return text;
    }
    for (size_t i = 0; i < got.bgra.size() && i < want.bgra.size(); i += 4) {
        if (std::equal(&got.bgra[i], &got.bgra[i] + 4, &want.bgra[i])) continue;
        const size_t pixel = i / 4;
        const int x = int(pixel % size_t(got.width)), y = got.height - 1 - int(pixel / size_t(got.width));
        std::snprintf(text, sizeof text, "pixel (%d, %d) BGRA %u %u %u %u, expected %u %u %u %u", x, y, got.bgra[i],
                      got.bgra[i + 1], got.bgra[i + 2], got.bgra[i + 3], want.bgra[i], want.bgra[i + 1],
                      want.bgra[i + 2], want.bgra[i + 3]);
        return text;
    }
    return {};
}

}  // namespace samples
