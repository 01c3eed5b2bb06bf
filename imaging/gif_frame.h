// The GIF reader's platform-neutral part: the block walk over every frame, the one-frame GIF
// rebuilt from the first for the system picture loader, and the colours of the decoded colour indices.
#pragma once
#include "imaging/pixel_holder.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

struct GifFrame {
    size_t headerEnd = 13;     // signature, screen descriptor and global colour table
    // The graphic control extension that applies: its fields, as far as its first sub-block holds them.
    bool hasGce = false;
    uint8_t gcePacked = 0;
    uint16_t gceDelay = 0;
    uint8_t gceIndex = 0;
    int32_t transparentIndex = -1;
    size_t frameStart = 0;     // the image separator
    size_t frameEnd = 0;       // just past the terminating zero-length sub-block
    uint16_t left = 0;         // the frame's place on the logical screen
    uint16_t top = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    bool localTable = false;
    uint32_t tableCount = 0;   // entries of the colour table the frame uses
    size_t tablePosition = 0;  // of that table in the source
};

// The pixels of all a GIF's frames together, in pictures of the cap: far more than ordinary
// animations hold, and a bound on what any decoder that reads every frame can be made to do.
constexpr uint64_t kGifFramesTimesCap = 8;

struct GifPlan {
    // The data are a GIF: no later reader tries them, so that the system loader is never handed a
    // GIF this reader refuses (it fails on some, one without any colour table among them).
    bool taken = false;
    Refusal refusal = Refusal::NotRecognised;
    GifFrame frame;       // the first
    uint32_t frames = 0;  // frames whose size the walk read
    uint64_t framePixels = 0;  // their pixels together
    // The walk met a block of no known kind after the first frame and read nothing past it.
    bool unknownBlock = false;
};

// Walks the blocks of `size` bytes at `data`, extensions by their sub-block lengths, through every
// frame to the trailer or the end of the data. Not taken: no GIF signature. Taken with a refusal: the
// data end inside a structure before the first frame is whole, a block of no known kind comes before
// it, there is no colour table, the first frame has no pixels, any frame has more than `maxPixels`
// or all of them together more than kGifFramesTimesCap times it.
GifPlan PlanGif(const uint8_t* data, size_t size, uint64_t maxPixels);

// The colours a rebuilt frame carries: the index table (each decoded pixel tells its index), or
// the frame's own colour table and transparency (for a loader's bitmap that cannot tell indices).
enum class FrameColours { IndexTable, Own };

// The frame alone as a GIF: canonical signature, the logical screen the frame's size, the graphic
// control extension that applies (as a block of the usual 4 bytes), the frame at 0, 0, the trailer.
// With the index table, the frame's colour table becomes the index table of 256 entries
// (IndexColour), so that each decoded pixel tells its index, also an index the source table lacks,
// and the transparency is cleared (the reader applies it to the indices).
std::vector<uint8_t> BuildSingleFrameGif(const uint8_t* data, const GifFrame& frame,
                                         FrameColours colours = FrameColours::IndexTable);

// The index table's colour of `index`: its bits spread over the top bits of red (3), green (3) and
// blue (2), which survive a display of 15 or 16 bits per pixel; IndexOfColour reads them back.
void IndexColour(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
uint8_t IndexOfColour(uint8_t red, uint8_t green, uint8_t blue);

// Byte 0 of each of the image's 32-bit pixels receives the index its colour (of the index table)
// tells.
void IndicesFromColours(PixelHolder& image);

// Byte 0 of each of the image's pixels receives its index from decoded bottom-up rows of 1, 2, 4
// or 8 bits per pixel (packed most significant bits first, each row padded to 4 bytes).
void IndicesFromPackedRows(PixelHolder& image, const uint8_t* rows, uint32_t bitsPerPixel);

// Turns pixels whose byte 0 holds a colour index into the source table's colours, opaque; the
// transparent index and any index the table does not have become 0. True when the frame has a
// transparent colour or such a pixel was met.
bool ColourGifIndices(PixelHolder& image, const uint8_t* data, const GifFrame& frame);

}  // namespace imaging
