// Back half of the PNG decoder: undoes the scanline filters, walks the Adam7 passes and converts
// every colour type and bit depth to premultiplied BGRA rows written bottom-up.
#pragma once
#include "imaging/pixel_holder.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

enum PngColourType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgbAlpha = 6 };

// What the header and the ancillary chunks say about the pixels.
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

uint8_t PaethPredictor(uint8_t left, uint8_t above, uint8_t upperLeft);
// Row filters, undone in place; `above` is the previous unfiltered row (zeros for the first).
void UnfilterSub(uint8_t* row, size_t length, unsigned bpp);
void UnfilterUp(uint8_t* row, const uint8_t* above, size_t length);
void UnfilterAverage(uint8_t* row, const uint8_t* above, size_t length, unsigned bpp);
void UnfilterPaeth(uint8_t* row, const uint8_t* above, size_t length, unsigned bpp);

// Decode the filtered data (changed in place) into the holder, which InitializeDIB has prepared at
// the format's size. Refused: a palette or transparency index outside its table, or a filter type
// above 4 in an interlaced image.
Refusal DecodeNonInterlaced(const PngPixelFormat& f, uint8_t* data, size_t size, PixelHolder& holder);
Refusal DecodeInterlaced(const PngPixelFormat& f, uint8_t* data, size_t size, PixelHolder& holder);

}  // namespace imaging
