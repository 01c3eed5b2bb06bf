// The BMP reader's platform-neutral part: the file header's checks, which path a BMP takes (read
// here directly, or handed to the system picture loader), the direct path itself, and the alpha
// analysis shared with bitmaps drawn by the system.
#pragma once
#include "imaging/byte_view.h"
#include "imaging/pixel_holder.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

enum class BmpRoute {
    NotBmp,        // no "BM" signature: any other format goes to the system loader
    Refused,       // a BMP that no path may read (see `refusal`)
    Direct,        // 32-bit uncompressed with a header of at least 40 bytes, wholly present: read here
    SystemLoader,  // any other BMP: the system loader reads the copy BuildLoaderCopy makes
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

    // The copy the system loader is given: the file, then zeros up to `loaderSize`, which covers
    // everything the header implies (headers, bit masks, colour table, rows, compressed data), so
    // the loader never reads past its buffer and a file short of a few bytes still loads.
    uint64_t loaderSize = 0;
    // Header fields the copy states differently: a colour count no table can hold, and the size of
    // compressed data the header leaves open (0) or puts past the copy. Negative: as in the file.
    int64_t colourCountInCopy = -1;
    int64_t dataSizeInCopy = -1;
    // Run-length data that do not end within the file: the copy ends them with an end-of-bitmap
    // code here, where the next code would begin. 0: they end in the file.
    uint64_t endCodeAt = 0;
};

// Reads and checks the headers of `size` bytes at `data`. Refused before anything is allocated or
// handed to the system: a width below 1, a height of 0, more than `maxPixels` pixels, a header
// that is not wholly in the file, pixel data that start past its end, and a copy that would have
// to grow by more than the largest picture the cap allows.
BmpPlan PlanBmp(const uint8_t* data, size_t size, uint64_t maxPixels);

// The copy of a plan whose route is SystemLoader, written to `out` (plan.loaderSize bytes).
void BuildLoaderCopy(const uint8_t* data, size_t size, const BmpPlan& plan, uint8_t* out);

// The direct path of a plan whose route is Direct: copies the rows bottom-up into `image` and
// classifies and premultiplies the alpha.
Refusal DecodeBmpDirect(const uint8_t* data, const BmpPlan& plan, PixelHolder& image);

// Where run-length codes (of 4 bits a pixel with `fourBit`, else 8) from `start` in `view` end: just
// past the end-of-bitmap code (`ended`), or else at the first code boundary at or past the end of
// the view, reading the bytes past it as 0. Each code moves on by at least two bytes, so the walk
// ends within the view's length.
uint64_t EndOfRunLengthData(const ByteView& view, uint64_t start, bool fourBit, bool& ended);

struct AlphaAnalysis {
    bool alpha;    // the pixels carry per-pixel alpha
    int32_t kind;  // kImageBitmap, kImageBitmapStraightAlpha or kImageBitmapPremultiplied
};

// Classifies 32-bit bottom-up BGRA rows: all alpha 0 (no alpha), already premultiplied (also fully
// opaque), or straight alpha, which is premultiplied in place when `premultiply` is set.
AlphaAnalysis AnalyseAlpha(uint8_t* pixels, int32_t width, int32_t height, bool premultiply);

}  // namespace imaging
