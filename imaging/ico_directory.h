// The ICO/CUR reader's platform-neutral part: the directory and its entries, the choice of the
// entry that best fits a wanted size, the checked layout of a bitmap entry, and the transparency
// from an entry's alpha bytes or AND mask. The source bytes are only read, never changed.
#pragma once
#include "imaging/pixel_holder.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

struct IconEntry {
    uint32_t width = 0;     // 1 to 256
    uint32_t height = 0;
    uint16_t bitCount = 0;  // 0: unknown, never chosen
    bool png = false;       // PNG-compressed
    uint32_t size = 0;      // bytes of the entry's data
    uint32_t offset = 0;    // of the data, from the start of the file
};

struct IconDirectory {
    bool taken = false;  // an icon or cursor file: no later reader tries it
    Refusal refusal = Refusal::NotRecognised;
    bool cursor = false;
    std::vector<IconEntry> entries;  // the usable ones, in directory order
};

// The directory of `size` bytes at `data`, each entry's bit count and PNG mark taken from its own
// data. Not taken when the first six bytes are not those of an icon or cursor file (reserved 0, type
// 1 or 2, at least one entry). An entry whose data do not lie inside the bytes, whose bit count
// cannot be told or whose bitmap LayOutIconBitmap refuses is left out while another is usable; with
// none usable the file is taken with the directory's fault (Refusal::Truncated) or the first
// entry's.
IconDirectory ReadIconDirectory(const uint8_t* data, size_t size);

// The entry (numbered from 1) that best fits `width` x `height` with a preference for 32 bits;
// 0 when there is none.
size_t SelectBestEntry(const std::vector<IconEntry>& entries, int32_t width, int32_t height);

// A bitmap entry laid out for the system: its header (width forced to the entry's, height the
// colour rows only, no compression) and a full-sized palette, both copies, and where its colour
// and mask rows start in the source.
struct IconBitmap {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t paletteCount = 0;        // biClrUsed: what the entry holds, at most 2^bitCount
    std::vector<uint8_t> info;        // BITMAPINFOHEADER (40 bytes) and 2^bitCount palette entries
    size_t bitsOffset = 0;            // colour rows
    size_t maskOffset = 0;            // AND mask rows
    size_t maskRowBytes = 0;
};

// Checks and lays out the bitmap entry: a header shorter than 40 bytes, an unknown depth or colour
// or mask rows outside the entry refuse it; a compressed bitmap is Refusal::Unsupported.
Refusal LayOutIconBitmap(const uint8_t* data, size_t size, const IconEntry& entry, IconBitmap& bitmap);

// Transparency of an icon whose colour rows the image already holds (bottom-up, 32-bit). With
// `colourBits32` (the entry's own 32-bit rows) whose alpha bytes are not all 0: premultiplied per-pixel
// alpha. Otherwise the AND mask: a set bit makes the pixel 0, a clear one opaque.
void ApplyIconTransparency(PixelHolder& image, const uint8_t* colourBits32, const uint8_t* mask,
                           size_t maskRowBytes, bool cursor);

}  // namespace imaging
