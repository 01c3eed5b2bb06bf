// The BMP reader's platform-neutral part: the file header's checks, which path a BMP takes (read
// here directly, or handed to the system picture loader), the direct path itself, and the alpha
// analysis shared with bitmaps drawn by the system.
#pragma once
#include "imaging/pixel_holder.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

enum class BmpRoute {
    NotBmp,        // no "BM" signature: any other format goes to the system loader
    Refused,       // a BMP that no path may read (see `refusal`)
    Direct,        // 32-bit uncompressed with a header of at least 40 bytes: read here
    SystemLoader,  // a sound BMP of another depth or compression
};

struct BmpPlan {
    BmpRoute route = BmpRoute::NotBmp;
    Refusal refusal = Refusal::None;
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top-down
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t dataOffset = 0;
};

// Reads and checks the headers of `size` bytes at `data`: a width below 1, a height of 0, more
// than `maxPixels` pixels, or pixel data (as the header declares them) that do not lie wholly
// inside the bytes refuse the BMP before anything is allocated or handed to the system.
BmpPlan PlanBmp(const uint8_t* data, size_t size, uint64_t maxPixels);

// The direct path of a plan whose route is Direct: copies the rows bottom-up into `image` and
// classifies and premultiplies the alpha.
Refusal DecodeBmpDirect(const uint8_t* data, const BmpPlan& plan, PixelHolder& image);

struct AlphaAnalysis {
    bool alpha;    // the pixels carry per-pixel alpha
    int32_t kind;  // kImageBitmap, kImageBitmapStraightAlpha or kImageBitmapPremultiplied
};

// Classifies 32-bit bottom-up BGRA rows: all alpha 0 (no alpha), already premultiplied (also fully
// opaque), or straight alpha, which is premultiplied in place when `premultiply` is set.
AlphaAnalysis AnalyseAlpha(uint8_t* pixels, int32_t width, int32_t height, bool premultiply);

}  // namespace imaging
