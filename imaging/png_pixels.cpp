#include "imaging/png_pixels.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace imaging {

bool IsValidPngFormat(uint8_t colourType, uint8_t bitDepth) {
    switch (colourType) {
    case kGrey: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case kPalette: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgbAlpha: return bitDepth == 8 || bitDepth == 16;
    default: return false;
    }
}

namespace {
unsigned Channels(uint8_t colourType) {
    switch (colourType) {
    case kRgb: return 3;
    case kGreyAlpha: return 2;
    case kRgbAlpha: return 4;
    default: return 1;
    }
}
}  // namespace

unsigned BitsPerPixel(const PngPixelFormat& f) { return Channels(f.colourType) * f.bitDepth; }

unsigned FilterDistance(const PngPixelFormat& f) {
    const unsigned bytes = BitsPerPixel(f) / 8;
    return bytes ? bytes : 1;
}

uint64_t RowBytes(const PngPixelFormat& f, uint64_t width) { return (width * BitsPerPixel(f) + 7) / 8; }

PassGeometry Pass(int pass) {
    static constexpr PassGeometry kPasses[9] = {
        {0, 0, 1, 1}, {0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
        {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1},
    };
    return kPasses[pass >= 1 && pass <= 8 ? pass : 0];
}

uint32_t PassWidth(int pass, uint32_t width) {
    const PassGeometry g = Pass(pass);
    return width / g.columnStep + (width % g.columnStep > g.firstColumn ? 1 : 0);
}

uint32_t PassRows(int pass, uint32_t height) {
    const PassGeometry g = Pass(pass);
    return height / g.rowStep + (height % g.rowStep > g.firstRow ? 1 : 0);
}

uint64_t ExpectedDataSize(const PngPixelFormat& f) {
    if (f.width <= 0 || f.height <= 0 || !IsValidPngFormat(f.colourType, f.bitDepth)) return 0;
    if (f.interlace == 0) return uint64_t(f.height) * (RowBytes(f, uint32_t(f.width)) + 1);
    uint64_t total = 0;
    for (int p = 1; p <= 7; ++p) {
        const uint32_t w = PassWidth(p, uint32_t(f.width));
        const uint32_t rows = PassRows(p, uint32_t(f.height));
        if (w && rows) total += uint64_t(rows) * (RowBytes(f, w) + 1);
    }
    return total;
}

uint8_t PaethPredictor(uint8_t left, uint8_t above, uint8_t upperLeft) {
    const int a = left, b = above, c = upperLeft;
    int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    int best = a;
    if (pb < pa) {
        best = b;
        pa = pb;
    }
    return uint8_t(pc < pa ? c : best);
}

void UnfilterSub(uint8_t* row, size_t length, unsigned bpp) {
    for (size_t i = bpp; i < length; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
}

void UnfilterUp(uint8_t* row, const uint8_t* above, size_t length) {
    for (size_t i = 0; i < length; ++i) row[i] = uint8_t(row[i] + above[i]);
}

void UnfilterAverage(uint8_t* row, const uint8_t* above, size_t length, unsigned bpp) {
    const size_t head = bpp < length ? bpp : length;
    for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + (above[i] >> 1));
    for (size_t i = bpp; i < length; ++i) row[i] = uint8_t(row[i] + ((row[i - bpp] + above[i]) >> 1));
}

void UnfilterPaeth(uint8_t* row, const uint8_t* above, size_t length, unsigned bpp) {
    const size_t head = bpp < length ? bpp : length;
    for (size_t i = 0; i < head; ++i) row[i] = uint8_t(row[i] + above[i]);
    for (size_t i = bpp; i < length; ++i)
        row[i] = uint8_t(row[i] + PaethPredictor(row[i - bpp], above[i], above[i - bpp]));
}

namespace {

// c * a / 255, truncated, for c and a from 0 to 255.
inline uint8_t Premultiply(unsigned c, unsigned a) { return uint8_t((c * a * 0x8081u) >> 23); }

inline void PutPixel(uint8_t* dst, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 255) {
        dst[0] = uint8_t(b);
        dst[1] = uint8_t(g);
        dst[2] = uint8_t(r);
        dst[3] = 255;
    } else if (a == 0) {
        std::memset(dst, 0, 4);
    } else {
        dst[0] = Premultiply(b, a);
        dst[1] = Premultiply(g, a);
        dst[2] = Premultiply(r, a);
        dst[3] = uint8_t(a);
    }
}

inline void PutOpaque(uint8_t* dst, unsigned r, unsigned g, unsigned b) {
    dst[0] = uint8_t(b);
    dst[1] = uint8_t(g);
    dst[2] = uint8_t(r);
    dst[3] = 255;
}

// Samples below 8 bits, most significant first within each byte.
template <typename Emit>
void ForEachSample(const uint8_t* src, uint32_t count, unsigned depth, Emit emit) {
    if (depth == 8) {
        for (uint32_t x = 0; x < count; ++x) emit(x, src[x]);
        return;
    }
    const unsigned perByte = 8 / depth;
    const unsigned mask = (1u << depth) - 1;
    uint32_t x = 0;
    for (const uint8_t* p = src; x < count; ++p) {
        const unsigned byte = *p;
        for (unsigned k = 0; k < perByte && x < count; ++k, ++x) emit(x, (byte >> (8 - depth * (k + 1))) & mask);
    }
}

// The finished BGRA pixel of every sample value of an indexed format (palette, or grey at 1 to 8
// bits): each pixel then costs one lookup. A value that names no palette entry, or no transparency
// entry when transparency is given, is marked unusable.
struct SampleTable {
    uint8_t bgra[256][4];
    bool usable[256];
};

// Only the values the bit depth can hold are filled.
void BuildSampleTable(const PngPixelFormat& f, SampleTable& t) {
    const bool keyed = f.transparencyKey != -1;
    const unsigned levels = 1u << f.bitDepth;
    for (unsigned i = 0; i < levels; ++i) {
        uint8_t* d = t.bgra[i];
        t.usable[i] = true;
        if (f.colourType == kGrey) {
            const unsigned grey = i * (255 / (levels - 1));
            if (keyed && int32_t(i) == f.transparencyKey) std::memset(d, 0, 4);
            else PutOpaque(d, grey, grey, grey);
            continue;
        }
        const size_t entries = f.palette.size() / 3;
        if (i >= entries || (keyed && i >= f.transparency.size())) {
            t.usable[i] = false;
            std::memset(d, 0, 4);
            continue;
        }
        const uint8_t* rgb = f.palette.data() + 3 * i;
        if (keyed) PutPixel(d, rgb[0], rgb[1], rgb[2], f.transparency[i]);
        else PutOpaque(d, rgb[0], rgb[1], rgb[2]);
    }
}

bool UsesSampleTable(const PngPixelFormat& f) {
    return f.colourType == kPalette || (f.colourType == kGrey && f.bitDepth <= 8);
}

// Converts `count` pixels of one unfiltered row into consecutive BGRA pixels.
bool ConvertRow(const PngPixelFormat& f, const SampleTable& table, const uint8_t* src, uint32_t count, uint8_t* dst) {
    const bool keyed = f.transparencyKey != -1;
    switch (f.colourType) {
    case kRgbAlpha:
        if (f.bitDepth == 8) {
            for (uint32_t x = 0; x < count; ++x, src += 4, dst += 4) PutPixel(dst, src[0], src[1], src[2], src[3]);
        } else {
            for (uint32_t x = 0; x < count; ++x, src += 8, dst += 4) PutPixel(dst, src[0], src[2], src[4], src[6]);
        }
        return true;
    case kGreyAlpha: {
        const unsigned step = f.bitDepth / 4;  // 2 or 4 bytes per pixel
        for (uint32_t x = 0; x < count; ++x, src += step, dst += 4) PutPixel(dst, src[0], src[0], src[0], src[step / 2]);
        return true;
    }
    case kRgb:
        if (f.bitDepth == 8) {
            const uint32_t key = uint32_t(f.transparencyKey);
            for (uint32_t x = 0; x < count; ++x, src += 3, dst += 4) {
                if (keyed && ((uint32_t(src[0]) << 16) | (src[1] << 8) | src[2]) == key) std::memset(dst, 0, 4);
                else PutOpaque(dst, src[0], src[1], src[2]);
            }
        } else {
            for (uint32_t x = 0; x < count; ++x, src += 6, dst += 4) {
                const bool clear = keyed && ((src[0] << 8) | src[1]) == f.key16[0] &&
                                   ((src[2] << 8) | src[3]) == f.key16[1] && ((src[4] << 8) | src[5]) == f.key16[2];
                if (clear) std::memset(dst, 0, 4);
                else PutOpaque(dst, src[0], src[2], src[4]);
            }
        }
        return true;
    case kGrey:
        if (f.bitDepth == 16) {
            for (uint32_t x = 0; x < count; ++x, src += 2, dst += 4) {
                if (keyed && ((src[0] << 8) | src[1]) == f.key16[0]) std::memset(dst, 0, 4);
                else PutOpaque(dst, src[0], src[0], src[0]);
            }
            return true;
        }
        [[fallthrough]];
    case kPalette: {
        bool ok = true;
        ForEachSample(src, count, f.bitDepth, [&](uint32_t x, unsigned sample) {
            ok &= table.usable[sample];
            std::memcpy(dst + 4 * size_t(x), table.bgra[sample], 4);
        });
        return ok;
    }
    default:
        return false;
    }
}

// Undoes one row's filter; false for a filter type above 4.
bool UnfilterRow(uint8_t filter, uint8_t* row, const uint8_t* above, size_t length, unsigned bpp) {
    switch (filter) {
    case 0: return true;
    case 1: UnfilterSub(row, length, bpp); return true;
    case 2: UnfilterUp(row, above, length); return true;
    case 3: UnfilterAverage(row, above, length, bpp); return true;
    case 4: UnfilterPaeth(row, above, length, bpp); return true;
    default: return false;
    }
}

// Unfilters `rows` rows of `width` pixels stored from `data` and writes them to the holder at the
// places of `pass`. Rows of pass 8 are converted straight into the holder; pass pixels go through
// one row of BGRA first and are then spread over their columns.
Refusal DecodePass(const PngPixelFormat& f, const SampleTable& table, int pass, uint32_t width, uint32_t rows,
                   uint8_t* data, PixelHolder& holder, bool badFilterFails) {
    const PassGeometry g = Pass(pass);
    const size_t rowBytes = size_t(RowBytes(f, width));
    const size_t stride = rowBytes + 1;
    const unsigned bpp = FilterDistance(f);
    const size_t holderStride = size_t(f.width) * 4;
    uint8_t* const bits = holder.BitsPointer();
    if (!bits) return Refusal::ImageNotCreated;
    std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[rowBytes + 1]());
    std::unique_ptr<uint8_t[]> spread;
    if (pass != 8) spread.reset(new (std::nothrow) uint8_t[size_t(width) * 4]);
    if (!zeros || (pass != 8 && !spread)) return Refusal::OutOfMemory;

    const uint8_t* above = zeros.get();
    for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* row = data + size_t(y) * stride;
        if (!UnfilterRow(row[0], row + 1, above, rowBytes, bpp) && badFilterFails) return Refusal::BadFilter;
        above = row + 1;
        const uint32_t imageRow = g.firstRow + y * g.rowStep;
        uint8_t* dstRow = bits + size_t(uint32_t(f.height) - 1 - imageRow) * holderStride;
        if (pass == 8) {
            if (!ConvertRow(f, table, row + 1, width, dstRow)) return Refusal::BadPixelIndex;
            continue;
        }
        if (!ConvertRow(f, table, row + 1, width, spread.get())) return Refusal::BadPixelIndex;
        for (uint32_t i = 0; i < width; ++i)
            std::memcpy(dstRow + (size_t(g.firstColumn) + size_t(i) * g.columnStep) * 4, spread.get() + size_t(i) * 4, 4);
    }
    return Refusal::None;
}

bool HolderMatches(const PngPixelFormat& f, const PixelHolder& holder) {
    return holder.BitsPointer() && holder.Width() == f.width && holder.Height() == f.height;
}

}  // namespace

Refusal DecodeNonInterlaced(const PngPixelFormat& f, uint8_t* data, size_t size, PixelHolder& holder) {
    if (!HolderMatches(f, holder)) return Refusal::ImageNotCreated;
    if (size < ExpectedDataSize(f)) return Refusal::Truncated;
    SampleTable table;
    if (UsesSampleTable(f)) BuildSampleTable(f, table);
    return DecodePass(f, table, 8, uint32_t(f.width), uint32_t(f.height), data, holder, false);
}

Refusal DecodeInterlaced(const PngPixelFormat& f, uint8_t* data, size_t size, PixelHolder& holder) {
    if (!HolderMatches(f, holder)) return Refusal::ImageNotCreated;
    if (size < ExpectedDataSize(f)) return Refusal::Truncated;
    SampleTable table;
    if (UsesSampleTable(f)) BuildSampleTable(f, table);
    size_t offset = 0;
    for (int p = 1; p <= 7; ++p) {
        const uint32_t w = PassWidth(p, uint32_t(f.width));
        const uint32_t rows = PassRows(p, uint32_t(f.height));
        if (!w || !rows) continue;
        const Refusal refusal = DecodePass(f, table, p, w, rows, data + offset, holder, true);
        if (refusal != Refusal::None) return refusal;
        offset += size_t(rows) * (size_t(RowBytes(f, w)) + 1);
    }
    return Refusal::None;
}

}  // namespace imaging
