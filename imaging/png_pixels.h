// PNG pixel formats and their conversion: what the header and the ancillary chunks say about the
// pixels, the Adam7 pass geometry, and unfiltered rows of every colour type and bit depth turned
// into premultiplied BGRA. Platform-neutral.
#pragma once
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

enum PngColourType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgbAlpha = 6 };

struct PngPixelFormat {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t bitDepth = 0;
    uint8_t colourType = 0;
    uint8_t interlace = 0;
    std::vector<uint8_t> palette;       // R, G, B triples
    std::vector<uint8_t> transparency;  // tRNS data; palette images: padded to 256 entries with 255
    // -1 without a transparent colour; grey: the key's low byte; RGB: the low bytes of red, green
    // and blue packed as red * 65536 + green * 256 + blue; palette: 0.
    int32_t transparencyKey = -1;
    // The whole 16-bit samples of the key (grey in [0]), compared at bit depth 16.
    uint16_t key16[3] = {};
};

// True for the colour type and bit depth pairs PNG allows.
bool IsValidPngFormat(uint8_t colourType, uint8_t bitDepth);
unsigned BitsPerPixel(const PngPixelFormat& f);
// Bytes between a byte and the one it is predicted from (at least 1).
unsigned FilterDistance(const PngPixelFormat& f);
uint64_t RowBytes(const PngPixelFormat& f, uint64_t width);

// Adam7 pass geometry; pass 8 stands for a non-interlaced image.
struct PassGeometry {
    uint32_t firstRow, firstColumn, rowStep, columnStep;
};
PassGeometry Pass(int pass);
uint32_t PassWidth(int pass, uint32_t width);
uint32_t PassRows(int pass, uint32_t height);

// Length of the filtered image data the header calls for; 0 when it cannot be represented.
uint64_t ExpectedDataSize(const PngPixelFormat& f);

// How colours are scaled by their alpha: c * a / 255 truncated, or rounded to the nearest (as the
// system's picture decoder does, for pictures that must look the same whichever decoded them).
enum class Premultiplication : uint8_t { Truncated, Rounded };

// Turns unfiltered rows of one format into consecutive premultiplied BGRA pixels. Built once per
// image: palettes and grey levels become a table of finished pixels.
class PixelConverter {
public:
    explicit PixelConverter(const PngPixelFormat& f, Premultiplication rule = Premultiplication::Truncated);
    // Converts `count` pixels of `src`, which must have kRowSlack readable bytes past the row.
    // False when a sample names a palette entry that is missing, or a transparency entry that is
    // missing while transparency is given.
    bool Convert(const uint8_t* src, uint32_t count, uint8_t* dst) const;

private:
    bool ConvertIndexed(const uint8_t* src, uint32_t count, uint8_t* dst) const;

    const PngPixelFormat& f_;
    bool keyed_;
    bool rounded_;
    // Indexed formats: the sample values below `usable_` name an entry; pixel_ holds their finished
    // BGRA pixels (and zeros after them).
    unsigned usable_ = 0;
    uint32_t pixel_[256];
};

}  // namespace imaging
