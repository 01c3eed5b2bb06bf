// Holds the reference list of the packaged GIF samples to an independent decoder: each listed file
// decodes with stb_image to the listed size and pixel hash. The Windows sample test holds the GIF
// reader to the same list.
#include "pixel_hash.h"
#include "rgba_rows.h"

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
        const std::vector<uint8_t> bgra = samples::PremultipliedBottomUp(rgba, w, h);
        stbi_image_free(rgba);
        EXPECT_EQ(pngtest::ReferenceLine(name, w, h, pngtest::Fnv1a64(bgra.data(), bgra.size())), line);
    }
}
