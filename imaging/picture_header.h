// The size a picture claims in its own header, for the formats handed to the system (its picture
// loader, or GDI+): read before the system sees the data, so that the pixel cap holds there too.
// Platform-neutral.
#pragma once
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, EnhancedMetafile, PlaceableMetafile };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    // Refusal::None: the size is known and within the cap (or the format is unknown). Otherwise
    // TooLarge, or why no size can be read (Truncated, BadHeader).
    Refusal refusal = Refusal::None;
    uint64_t width = 0;  // pixels; metafiles at `dpiX` and `dpiY`
    uint64_t height = 0;
};

// BMP: the file header's width and height (the BMP plan checks the rest). PNG: the IHDR chunk,
// which must come first. JPEG: the first frame header (SOFn) before the image data. GIF: the
// logical screen. Enhanced metafile: its frame; placeable metafile: its bounds and units per inch.
PictureHeader ReadPictureHeader(const uint8_t* data, size_t size, uint64_t maxPixels, uint32_t dpiX = 96,
                                uint32_t dpiY = 96);

}  // namespace imaging
