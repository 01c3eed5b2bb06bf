// Holds the reference list of the packaged GIF samples to an independent decoder: each listed file
// decodes with stb_image to the listed size and pixel hash. The Windows sample test holds the GIF
// reader to the same list.
#include "pixel_hash.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb_image.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

TEST(GifReference, ListedSamplesDecodeAsListed) {
    std::ifstream listFile(SUITE_GIF_REFERENCES);
    const std::string text((std::istreambuf_iterator<char>(listFile)), {});
    const auto list = pngtest::ParseReferenceList(text);
    ASSERT_GE(list.size(), 4u);
    for (const auto& [name, line] : list) {
        SCOPED_TRACE(name);
        int w = 0, h = 0, n = 0;
        stbi_uc* rgba = stbi_load((std::string(SUITE_GO_IMAGES) + "/" + name).c_str(), &w, &h, &n, 4);
        ASSERT_NE(rgba, nullptr) << stbi_failure_reason() << " (scripts/setup.sh installs the samples)";
        std::vector<uint8_t> bgra(size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const stbi_uc* s = rgba + (size_t(y) * w + x) * 4;
                uint8_t* d = &bgra[(size_t(h - 1 - y) * w + x) * 4];
                const unsigned a = s[3];
                d[0] = uint8_t(s[2] * a / 255);
                d[1] = uint8_t(s[1] * a / 255);
                d[2] = uint8_t(s[0] * a / 255);
                d[3] = uint8_t(a);
            }
        }
        stbi_image_free(rgba);
        EXPECT_EQ(pngtest::ReferenceLine(name, w, h, pngtest::Fnv1a64(bgra.data(), bgra.size())), line);
    }
}
