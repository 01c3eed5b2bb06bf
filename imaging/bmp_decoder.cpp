#include "imaging/bmp_decoder.h"

#include "imaging/byte_view.h"

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // 16-bit width and height, 3-byte colour entries
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kDataSizeAt = 34, kColourCountAt = 46;  // biSizeImage and biClrUsed
// Bit masks after the header (three, or four with alpha), for readers that look for them there.
constexpr uint32_t kMaskBytes = 16;
constexpr uint32_t kLargestColourTable = 256;
// Beyond the pixels, what a copy may add: headers of any length and a full colour table.
constexpr uint64_t kMaxHeaderAndTable = 64 * 1024;

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

BmpPlan Refuse(BmpPlan plan, Refusal refusal) {
    plan.route = BmpRoute::Refused;
    plan.refusal = refusal;
    return plan;
}

// Header fields read as the copy holds them: 0 past the end of the file.
uint32_t PaddedU32(const ByteView& view, uint64_t pos) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        uint8_t b = 0;
        view.U8(pos + uint64_t(i), b);
        v = (v << 8) | b;
    }
    return v;
}

}  // namespace

uint64_t EndOfRunLengthData(const ByteView& view, uint64_t start, bool fourBit, bool& ended) {
    auto at = [&view](uint64_t p) {
        uint8_t v = 0;
        view.U8(p, v);
        return v;
    };
    uint64_t p = start;
    ended = false;
    while (p < view.Size()) {
        const uint8_t count = at(p), code = at(p + 1);
        if (count != 0 || code == 0) {  // a run of one value, or the end of a row
            p += 2;
        } else if (code == 1) {
            ended = true;
            return p + 2;
        } else if (code == 2) {  // a move right and up
            p += 4;
        } else {  // `code` literal pixels, padded to a 16-bit boundary
            const uint64_t bytes = fourBit ? (uint64_t(code) + 1) / 2 : code;
            p += 2 + ((bytes + 1) & ~uint64_t(1));
        }
    }
    return p;
}

BmpPlan PlanBmp(const uint8_t* data, size_t size, uint64_t maxPixels) {
    const ByteView view(data, size);
    BmpPlan plan;
    uint16_t signature = 0;
    if (!view.U16(0, signature) || signature != kBmpSignature) return plan;
    if (!view.U32(10, plan.dataOffset) || !view.U32(14, plan.headerSize)) return Refuse(plan, Refusal::Truncated);
    const uint32_t headerSize = plan.headerSize;
    if (headerSize < kCoreHeaderSize) return Refuse(plan, Refusal::BadHeader);
    if (!view.Has(kFileHeaderSize, headerSize)) return Refuse(plan, Refusal::Truncated);
    const bool core = headerSize == kCoreHeaderSize;
    uint32_t dataSize = 0, colourCount = 0;
    if (core) {
        uint16_t w = 0, h = 0;
        view.U16(18, w);
        view.U16(20, h);
        view.U16(24, plan.bitCount);
        plan.width = w;
        plan.height = h;
    } else {
        // Every other header is read as the 40-byte header a loader reads, at its fixed places,
        // also where the file's header is shorter.
        plan.width = int32_t(PaddedU32(view, 18));
        plan.height = int32_t(PaddedU32(view, 22));
        plan.bitCount = uint16_t(PaddedU32(view, 28));
        plan.compression = PaddedU32(view, 30);
        dataSize = PaddedU32(view, kDataSizeAt);
        colourCount = PaddedU32(view, kColourCountAt);
    }
    if (plan.width < 1 || plan.height == 0) return Refuse(plan, Refusal::BadHeader);
    const uint64_t rows = plan.height < 0 ? uint64_t(-int64_t(plan.height)) : uint64_t(plan.height);
    if (uint64_t(plan.width) * rows > maxPixels) return Refuse(plan, Refusal::TooLarge);
    if (plan.dataOffset >= size) return Refuse(plan, Refusal::Truncated);

    // Everything the header implies, as far as any reading of it goes.
    const uint64_t headerEnd = kFileHeaderSize + uint64_t(headerSize);
    uint64_t need = core ? headerEnd : kFileHeaderSize + uint64_t(std::max(headerSize, kInfoHeaderSize));
    const bool bitfields = plan.compression == kBitfields || plan.compression == kAlphaBitfields;
    const bool rowsLayout = plan.compression == kRgb || bitfields;
    // Compressed data inside the header would be read differently once the copy restates a field.
    if (!rowsLayout && plan.dataOffset < need) return Refuse(plan, Refusal::BadHeader);
    const uint64_t tableAt = headerEnd + (bitfields ? kMaskBytes : 0);
    uint64_t entries = 0;
    if (plan.bitCount >= 1 && plan.bitCount <= 8) {
        // A table with fewer entries leaves higher indices to read past it.
        entries = uint64_t(1) << plan.bitCount;
        if (colourCount > entries) plan.colourCountInCopy = 0;
    } else if (colourCount <= kLargestColourTable) {
        entries = colourCount;
    } else {
        plan.colourCountInCopy = 0;
    }
    need = std::max(need, tableAt + entries * (core ? 3 : 4));
    const uint64_t rowBytes = AlignedRowBytes(uint64_t(plan.width), plan.bitCount) * rows;
    // A loader that reads only the fields inside a short header sees no compression.
    if (rowsLayout || headerSize < kInfoHeaderSize) need = std::max(need, plan.dataOffset + rowBytes);
    // Compressed data: where run-length codes end (the copy ends them when the file does not), or
    // for other kinds (embedded JPEG or PNG, or unknown here) the stated size, else the rest of the
    // file. The copy states the size where the header leaves it open or puts it past the copy.
    uint64_t compressedEnd = 0;
    if (plan.compression == kRle8 || plan.compression == kRle4) {
        bool ended = false;
        compressedEnd = EndOfRunLengthData(view, plan.dataOffset, plan.compression == kRle4, ended);
        if (!ended) {
            plan.endCodeAt = compressedEnd;
            compressedEnd += 2;
        }
    } else if (!rowsLayout) {
        compressedEnd = plan.dataOffset + (dataSize ? uint64_t(dataSize) : size - plan.dataOffset);
    }
    need = std::max(need, compressedEnd);
    if (need > size && need - size > maxPixels * 4 + kMaxHeaderAndTable) return Refuse(plan, Refusal::TooLarge);
    plan.loaderSize = std::max<uint64_t>(size, need);
    if (!rowsLayout && (dataSize == 0 || plan.dataOffset + uint64_t(dataSize) > plan.loaderSize))
        plan.dataSizeInCopy = int64_t(compressedEnd - plan.dataOffset);

    plan.route = (headerSize >= kInfoHeaderSize && plan.bitCount == 32 && plan.compression == kRgb &&
                  view.Has(plan.dataOffset, rowBytes))
                     ? BmpRoute::Direct
                     : BmpRoute::SystemLoader;
    return plan;
}

void BuildLoaderCopy(const uint8_t* data, size_t size, const BmpPlan& plan, uint8_t* out) {
    std::memcpy(out, data, size);
    std::memset(out + size, 0, size_t(plan.loaderSize - size));
    auto put32 = [out](uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    if (plan.colourCountInCopy >= 0) put32(kColourCountAt, uint32_t(plan.colourCountInCopy));
    if (plan.dataSizeInCopy >= 0) put32(kDataSizeAt, uint32_t(plan.dataSizeInCopy));
    if (plan.endCodeAt) {
        out[plan.endCodeAt] = 0;
        out[plan.endCodeAt + 1] = 1;
    }
}

Refusal DecodeBmpDirect(const uint8_t* data, const BmpPlan& plan, PixelHolder& image) {
    if (plan.route != BmpRoute::Direct) return Refusal::BadHeader;
    if (!image.InitializeDIB(plan.width, plan.height)) return Refusal::ImageNotCreated;
    const size_t scan = size_t(plan.width) * 4;
    const size_t rows = size_t(image.Height());
    const uint8_t* pixels = data + plan.dataOffset;
    uint8_t* bits = image.BitsPointer();
    if (plan.height > 0) {
        std::memcpy(bits, pixels, scan * rows);
    } else {
        for (size_t i = 0; i < rows; ++i) std::memcpy(bits + i * scan, pixels + (rows - 1 - i) * scan, scan);
    }
    const AlphaAnalysis analysis = AnalyseAlpha(bits, plan.width, image.Height(), true);
    image.SetAlpha(analysis.alpha);
    image.SetImageType(analysis.kind);
    return Refusal::None;
}

AlphaAnalysis AnalyseAlpha(uint8_t* pixels, int32_t width, int32_t height, bool premultiply) {
    enum { kClean, kColourUnderZeroAlpha, kStraight } state = kClean;
    const size_t count = size_t(width) * size_t(height);
    size_t zeroAlpha = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * 4;
        const uint8_t a = p[3];
        if (a == 0) {
            ++zeroAlpha;
            if (state == kClean && (p[0] | p[1] | p[2]) != 0) state = kColourUnderZeroAlpha;
        } else if (state == kColourUnderZeroAlpha || (a != 255 && (p[0] > a || p[1] > a || p[2] > a))) {
            state = kStraight;
            break;
        }
    }
    if (zeroAlpha == count) return {false, kImageBitmap};
    if (state == kClean) return {true, kImageBitmapPremultiplied};
    if (premultiply) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = pixels + i * 4;
            const unsigned a = p[3];
            if (a == 255) continue;
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            p[0] = uint8_t(p[0] * a / 255);
            p[1] = uint8_t(p[1] * a / 255);
            p[2] = uint8_t(p[2] * a / 255);
        }
    }
    return {true, kImageBitmapStraightAlpha};
}

}  // namespace imaging
