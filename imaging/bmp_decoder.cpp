#include "imaging/bmp_decoder.h"

#include "imaging/byte_view.h"

#include <cstring>

namespace imaging {
namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;   // 16-bit width and height
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kLargestHeaderSize = 124;

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5, kAlphaBitfields = 6 };

BmpPlan Refuse(BmpPlan plan, Refusal refusal) {
    plan.route = BmpRoute::Refused;
    plan.refusal = refusal;
    return plan;
}

bool IsRowDepth(uint16_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

BmpPlan PlanBmp(const uint8_t* data, size_t size, uint64_t maxPixels) {
    const ByteView view(data, size);
    BmpPlan plan;
    uint16_t signature = 0;
    if (!view.U16(0, signature) || signature != kBmpSignature) return plan;
    if (!view.U32(10, plan.dataOffset) || !view.U32(14, plan.headerSize)) return Refuse(plan, Refusal::Truncated);
    const uint32_t headerSize = plan.headerSize;
    if (headerSize < kCoreHeaderSize || (headerSize > kCoreHeaderSize && headerSize < 16) ||
        headerSize > kLargestHeaderSize)
        return Refuse(plan, Refusal::BadHeader);
    if (!view.Has(kFileHeaderSize, headerSize)) return Refuse(plan, Refusal::Truncated);
    uint32_t imageSize = 0;
    if (headerSize == kCoreHeaderSize) {
        uint16_t w = 0, h = 0;
        view.U16(18, w);
        view.U16(20, h);
        view.U16(24, plan.bitCount);
        plan.width = w;
        plan.height = h;
    } else {
        view.I32(18, plan.width);
        view.I32(22, plan.height);
        view.U16(28, plan.bitCount);
        if (headerSize >= 20) view.U32(30, plan.compression);
        if (headerSize >= 24) view.U32(34, imageSize);
    }
    if (plan.width < 1 || plan.height == 0) return Refuse(plan, Refusal::BadHeader);
    const uint64_t rows = plan.height < 0 ? uint64_t(-int64_t(plan.height)) : uint64_t(plan.height);
    if (uint64_t(plan.width) * rows > maxPixels) return Refuse(plan, Refusal::TooLarge);

    // The pixel data the header declares: whole rows for the uncompressed layouts, the stated size
    // (else the rest of the file) for the compressed ones.
    uint64_t declared = 0;
    switch (plan.compression) {
    case kRgb:
    case kBitfields:
    case kAlphaBitfields:
        if (!IsRowDepth(plan.bitCount)) return Refuse(plan, Refusal::BadHeader);
        declared = AlignedRowBytes(uint64_t(plan.width), plan.bitCount) * rows;
        break;
    case kRle8:
    case kRle4:
    case kJpeg:
    case kPng:
        declared = imageSize;
        break;
    default:
        return Refuse(plan, Refusal::BadHeader);
    }
    if (plan.dataOffset < kFileHeaderSize + headerSize) return Refuse(plan, Refusal::BadHeader);
    if (!view.Has(plan.dataOffset, declared)) return Refuse(plan, Refusal::Truncated);

    plan.route = (headerSize >= kInfoHeaderSize && plan.bitCount == 32 && plan.compression == kRgb)
                     ? BmpRoute::Direct
                     : BmpRoute::SystemLoader;
    return plan;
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
