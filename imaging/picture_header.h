// The size a picture claims in its own header, for the formats handed to the system (its picture
// loader, or GDI+): read before the system sees the data, so that the pixel cap holds there too.
// Platform-neutral.
#pragma once
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

// Scans a JPEG may hold: each is a pass of the system's decoder over the whole picture, and ordinary
// progressive files hold about ten.
constexpr uint32_t kMaxJpegScans = 32;

enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Gif, EnhancedMetafile, PlaceableMetafile };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    // Refusal::None: the size is known and within the cap. Otherwise TooLarge, why no size can be
    // read (Truncated, BadHeader), or NotRecognised for a format of none of the kinds below.
    Refusal refusal = Refusal::NotRecognised;
    uint64_t width = 0;  // pixels; metafiles at `dpiX` and `dpiY`
    uint64_t height = 0;
    // The picture measured: the `length` bytes from `start`, behind any picture-stream prefixes.
    size_t start = 0;
    size_t length = 0;
};

// The size of the picture in `size` bytes at `data`, behind any number of picture-stream prefixes
// ("lt", two zero bytes and the 32-bit length of what follows, which bounds it), as the system
// picture loader reads them. BMP: the file header's width and height (the BMP plan checks the
// rest). PNG: the IHDR chunk, which must come first. JPEG: the first frame header (SOFn) before
// the image data; one whose height is 0 (given only after the image data) is refused, and so is one
// of more than kMaxJpegScans scans. GIF: the logical screen and every frame, each within the cap
// and all together within kGifFramesTimesCap times it; one whose walk meets a block of no known kind is
// refused. Enhanced metafile: its frame; placeable metafile: its bounds and units per inch, refused
// where its bytes 4 to 7 read as a length within the data, as the loader then reads the data as a
// picture behind a prefix. Both metafiles are refused unless every record holds what it declares
// (metafile_records.h).
PictureHeader ReadPictureHeader(const uint8_t* data, size_t size, uint64_t maxPixels, uint32_t dpiX = 96,
                                uint32_t dpiY = 96);

}  // namespace imaging
