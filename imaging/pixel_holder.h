// What a reader needs of the image it fills: a bottom-up 32-bit pixel buffer (blue, green, red,
// alpha; colours premultiplied) that starts all zero, and the two facts it sets afterwards.
#pragma once
#include <cstdint>

namespace imaging {

// Image kind codes a reader records in its holder.
enum ImageKind : int32_t {
    kImageNone = 0,
    kImageBitmap = 1,              // no per-pixel alpha (also 32-bit data whose alpha bytes are all 0)
    kImageMetafile = 2,
    kImageIconMasked = 3,          // transparency from the AND mask
    kImageEnhancedMetafile = 4,
    kImageCursorMasked = 5,
    kImageBitmapStraightAlpha = 6,  // premultiplied at load
    kImageBitmapPremultiplied = 7,  // also fully opaque 32-bit data
    kImageIconAlpha = 8,
    kImageGif = 9,
    kImagePng = 10,
    kImagePngIconEntry = 11,
    kImageCursorAlpha = 12,
};

class PixelHolder {
public:
    virtual ~PixelHolder() = default;
    // Drops any present image and makes a Width x |Height| one with every byte 0. False (and no
    // image) for a zero or negative width, a zero height, or when the memory cannot be had.
    virtual bool InitializeDIB(int32_t width, int32_t height) = 0;
    virtual void DestroyDIB() = 0;
    // First byte of the bottom row; rows of Width * 4 bytes follow without gaps. Null without image.
    virtual uint8_t* BitsPointer() const = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual void SetAlpha(bool alpha) = 0;
    virtual void SetImageType(int32_t kind) = 0;
};

}  // namespace imaging
