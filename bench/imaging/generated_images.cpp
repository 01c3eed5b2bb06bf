/*
 * Makes a fixed set of test pictures from recipes, encodes them as PNG and keeps the files for
 * later runs. LargeImages walks the recipes: NameOf turns one into a file name, Exists looks for
 * that file, and only when it is absent or empty does Make fill the samples for the encoder. Make
 * draws random bytes for noise, or asks one PhotoField per colour for values in 0..1 and stores
 * them through PutSample or as palette indices. The generator's seed comes from the recipe, so
 * making a picture again repeats its random sequence.
 */
#include "bench/imaging/generated_images.h"

#include "tests/imaging/png_test_files.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/stat.h>

namespace pngbench {
namespace {

using pngtest::Bytes;

enum class Kind { Photo, Noise };

struct Recipe {
    Kind kind;
    int colourType;  // 0 grey, 2 RGB, 3 palette, 6 RGBA
    int bitDepth;
    int size;  // width and height
    bool interlaced;
};

unsigned Channels(int colourType) { return colourType == 2 ? 3 : colourType == 6 ? 4 : 1; }

// The name is the cache key and carries all five recipe fields, as in
// photo-rgb8-2048-interlaced.png. A change to Make does not alter it, so files already cached must
// be deleted to be made anew.
std::string NameOf(const Recipe& r) {
    const char* colour = r.colourType == 0 ? "grey" : r.colourType == 2 ? "rgb" : r.colourType == 3 ? "palette" : "rgba";
    return std::string(r.kind == Kind::Photo ? "photo" : "noise") + "-" + colour + std::to_string(r.bitDepth) + "-" +
           std::to_string(r.size) + (r.interlaced ? "-interlaced" : "") + ".png";
}

// A photograph-like channel value in 0..1: broad shading from a few waves, a bright disc and a dark
// band with sharp edges, and grain.
class PhotoField {
public:
    // The waves depend on x or y alone, so they are worked out once per column and row; At then
    // adds two table entries instead of calling sine and cosine for each pixel.
    PhotoField(int size, unsigned channel) : size_(size) {
        const double s = 1.0 / size;
        column_.resize(size);
        row_.resize(size);
        for (int i = 0; i < size; ++i) {
            column_[i] = 0.22 * std::sin(i * s * (5.0 + channel) + channel) + 0.08 * std::sin(i * s * 37.0 + 2 * channel);
            row_[i] = 0.18 * std::cos(i * s * (3.0 + 2 * channel)) + 0.06 * std::sin(i * s * 53.0 + channel);
        }
        tint_ = 0.1 * channel;
    }
    double At(int x, int y, double grain) const {
        double v = 0.5 + column_[x] + row_[y] + grain;
        const double dx = x - 0.62 * size_, dy = y - 0.38 * size_;
        if (dx * dx + dy * dy < 0.04 * size_ * size_) v += 0.25 - tint_;
        if (std::abs(x - y * 0.7 - 0.1 * size_) < 0.05 * size_) v -= 0.3;
        // The waves alone can reach 0.5 + 0.30 + 0.24 = 1.04, so this clamp is what keeps
        // PutSample's scaling within the sample's range.
        return v < 0 ? 0 : v > 1 ? 1 : v;
    }

private:
    int size_;
    std::vector<double> column_, row_;
    double tint_;
};

void PutSample(uint8_t* p, int depth, double v) {
    if (depth == 16) {
        // High byte first, as PNG stores 16-bit samples: 0.5 gives 32768, written as 128 and 0.
        const unsigned s = unsigned(v * 65535.0 + 0.5);
        p[0] = uint8_t(s >> 8);
        p[1] = uint8_t(s);
    } else {
        *p = uint8_t(v * 255.0 + 0.5);
    }
}

pngtest::ImageSpec Make(const Recipe& r) {
    pngtest::ImageSpec spec{r.size, r.size, r.colourType, r.bitDepth, r.interlaced ? 1 : 0, {}, {}, {}};
    const unsigned channels = Channels(r.colourType);
    const unsigned sampleBytes = r.bitDepth / 8;
    const size_t rowBytes = size_t(r.size) * channels * sampleBytes;
    spec.samples.resize(rowBytes * r.size);
    std::mt19937_64 rng(uint64_t(r.size) * 131 + r.colourType * 7 + r.bitDepth);
    if (r.kind == Kind::Noise) {
        for (size_t i = 0; i < spec.samples.size(); i += 8) {
            const uint64_t v = rng();
            for (size_t k = 0; k < 8 && i + k < spec.samples.size(); ++k) spec.samples[i + k] = uint8_t(v >> (8 * k));
        }
        // No palette is filled on this way out, so noise suits only the colour types without one.
        return spec;
    }
    std::vector<PhotoField> fields;
    for (unsigned c = 0; c < 3; ++c) fields.emplace_back(r.size, c);
    std::normal_distribution<double> grain(0.0, r.bitDepth == 16 ? 0.006 : 0.004);
    for (int y = 0; y < r.size; ++y) {
        uint8_t* p = spec.samples.data() + size_t(y) * rowBytes;
        for (int x = 0; x < r.size; ++x) {
            const double g = grain(rng);
            double rgb[3];
            for (unsigned c = 0; c < 3; ++c) rgb[c] = fields[c].At(x, y, g);
            if (r.colourType == 3) {
                // Six levels per colour: a 216-entry palette.
                *p++ = uint8_t(int(rgb[0] * 5.99) * 36 + int(rgb[1] * 5.99) * 6 + int(rgb[2] * 5.99));
                continue;
            }
            if (r.colourType == 0) {
                PutSample(p, r.bitDepth, 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]);
                p += sampleBytes;
                continue;
            }
            for (unsigned c = 0; c < 3; ++c, p += sampleBytes) PutSample(p, r.bitDepth, rgb[c]);
            if (channels == 4) {
                // Opaque, but for a soft-edged shadow along the left and bottom borders.
                const double edge = std::min(x, r.size - 1 - y) / (0.08 * r.size);
                // At size 4096 the shadow is 327.68 pixels wide: alpha is 0 at the border and full
                // from pixel 328 on.
                PutSample(p, r.bitDepth, edge >= 1 ? 1.0 : edge);
                p += sampleBytes;
            }
        }
    }
    if (r.colourType == 3) {
        // Undoes the index packing above: 0.5 in each channel gives level 2, index 2 * 36 + 2 * 6
        // + 2 = 86, and entry 86 is (102, 102, 102).
        for (int i = 0; i < 216; ++i)
            for (int c : {i / 36, i / 6 % 6, i % 6}) spec.palette.push_back(uint8_t(c * 51));
    }
    return spec;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace

std::vector<GeneratedImage> LargeImages(const std::string& cacheFolder) {
    const Recipe recipes[] = {
        {Kind::Photo, 2, 8, 1024, false},  {Kind::Photo, 6, 8, 2048, false},  {Kind::Photo, 2, 8, 2048, true},
        {Kind::Photo, 0, 8, 2048, false},  {Kind::Photo, 3, 8, 2048, false},  {Kind::Noise, 2, 8, 2048, true},
        {Kind::Photo, 2, 8, 4096, false},  {Kind::Photo, 6, 8, 4096, false},  {Kind::Photo, 6, 16, 4096, false},
        {Kind::Photo, 2, 16, 4096, true},  {Kind::Noise, 6, 8, 4096, false},  {Kind::Noise, 6, 16, 4096, false},
    };
    mkdir(cacheFolder.c_str(), 0755);
    std::vector<GeneratedImage> images;
    for (const Recipe& r : recipes) {
        GeneratedImage image{NameOf(r), cacheFolder + "/" + NameOf(r)};
        if (!Exists(image.path)) {
            std::fprintf(stderr, "making %s\n", image.name.c_str());
            const Bytes png = pngtest::EncodeWithLibpng(Make(r));
            // Written under another name and renamed once the stream has closed, so a run stopped
            // halfway leaves no partial file that Exists would accept.
            const std::string part = image.path + ".part";
            std::ofstream(part, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
            std::rename(part.c_str(), image.path.c_str());
        }
        images.push_back(image);
    }
    return images;
}

}  // namespace pngbench
