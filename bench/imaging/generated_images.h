// Large PNG files for the decoder benchmark, made here by code: photograph-like pictures (smooth
// shading, edges and fine grain, which the encoder's filters and matches compress) and noise (which
// deflate keeps in stored blocks), 8 and 16 bits per sample, interlaced and not, up to 4096 x 4096.
// Encoding takes a while, so each file is kept in a cache folder once made.
#pragma once
#include <string>
#include <vector>

namespace pngbench {

struct GeneratedImage {
    std::string name;  // describes the picture: kind, colour type, depth, size, interlace
    std::string path;
};

// Makes every image that is not yet in `cacheFolder` and lists them all, smallest first.
std::vector<GeneratedImage> LargeImages(const std::string& cacheFolder);

}  // namespace pngbench
