// Straight RGBA rows from the top, as decoders and raw reference files give them, in the form
// cImage32 holds pixels: BGRA rows bottom-up, colours premultiplied (c x a \ 255).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace samples {

inline std::vector<uint8_t> PremultipliedBottomUp(const uint8_t* rgba, int width, int height) {
    std::vector<uint8_t> bgra(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = rgba + size_t(y) * width * 4;
        uint8_t* d = &bgra[size_t(height - 1 - y) * width * 4];
        for (int x = 0; x < width; ++x, s += 4, d += 4) {
            const unsigned a = s[3];
            d[0] = uint8_t(s[2] * a / 255);
            d[1] = uint8_t(s[1] * a / 255);
            d[2] = uint8_t(s[0] * a / 255);
            d[3] = uint8_t(a);
        }
    }
    return bgra;
}

}  // namespace samples
