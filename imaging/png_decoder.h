// The PNG reader's own decoder, platform-neutral: chunk walk, decompression, scanline reconstruction
// and conversion to premultiplied bottom-up BGRA in a PixelHolder.
#pragma once
#include "imaging/pixel_holder.h"
#include "imaging/png_pixels.h"
#include "imaging/refusal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

// Largest decoded image the reader accepts, in pixels (128 MiB as 32-bit pixels): larger headers
// are refused before any allocation.
constexpr uint64_t kMaxDecodedPixels = uint64_t(1) << 25;

// Bytes of a PNG, read by position: a memory window or an open file.
class PngSource {
public:
    virtual ~PngSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies `n` bytes from `offset`; false when they are not all there.
    virtual bool Read(uint64_t offset, void* dst, size_t n) = 0;
    // The `n` bytes at `offset` in place, when the source holds them in memory; else null.
    virtual const uint8_t* View(uint64_t offset, size_t n) const {
        (void)offset;
        (void)n;
        return nullptr;
    }
};

// A window on bytes the caller keeps; nothing is copied.
class MemorySource : public PngSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* dst, size_t n) override;
    const uint8_t* View(uint64_t offset, size_t n) const override;

private:
    const uint8_t* data_;
    size_t size_;
};

// zlib's two functions when the library is present: chunk CRCs are tested only with crc32, and
// uncompress is tried before the own inflater.
class ZlibCalls {
public:
    virtual ~ZlibCalls() = default;
    virtual bool HasCrc32() const = 0;
    virtual uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t size) const = 0;
    virtual bool HasUncompress() const = 0;
    // True when the whole stream decoded into at most `outSize` bytes; `produced` gets their count.
    virtual bool Uncompress(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize,
                            size_t* produced) const = 0;
};

struct PngDecodeOptions {
    const ZlibCalls* zlib = nullptr;  // none: no CRC tests, the own inflater decompresses
    uint64_t maxPixels = kMaxDecodedPixels;
    Premultiplication premultiplication = Premultiplication::Truncated;
};

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr size_t kPngSignatureSize = sizeof kPngSignature;

bool HasPngSignature(const uint8_t* data, size_t size);

// True when the four bytes at `type` are the chunk type `name` ("IHDR", "IDAT" ...).
inline bool IsChunkType(const uint8_t* type, const char* name) {
    return type[0] == uint8_t(name[0]) && type[1] == uint8_t(name[1]) && type[2] == uint8_t(name[2]) &&
           type[3] == uint8_t(name[3]);
}

// Walks the chunks after the signature and, when they describe an image, fills `holder` row by row
// as the image data decompress. Refusal::None when the holder received the image; otherwise the
// reason, and the holder is untouched (the walk failed) or emptied. Where several faults meet, the
// reason is the one a decoder that first walked every chunk, then decompressed all image data, then
// made the image and then reconstructed it would meet first.
Refusal DecodePngChunks(PngSource& source, PixelHolder& holder, const PngDecodeOptions& options);

}  // namespace imaging
