/*
 * Picks out the PNGs on which both decoders agree and decodes them. The test reads only the
 * signature, the header and the start of each chunk up to the first IDAT, without testing
 * checksums or decompressing, so a PNG that passes can still be refused by DecodePngChunks.
 */
#include "imaging/plain_png.h"

#include "imaging/word_access.h"

namespace imaging {
namespace {

constexpr size_t kChunkFrame = 12;  // length, type and CRC
constexpr size_t kHeaderData = 13;

}  // namespace

bool IsPlainPng(PngSource& source) {
    uint8_t head[kPngSignatureSize + kChunkFrame + kHeaderData];
    if (!source.Read(0, head, sizeof head) || !HasPngSignature(head, sizeof head)) return false;
    const uint8_t* header = head + kPngSignatureSize;
    if (LoadBig32(header) != kHeaderData || !IsChunkType(header + 4, "IHDR")) return false;
    // Past the length, type, width and height, 4 bytes each, the depth stands at 16 and the colour
    // type at 17.
    const uint8_t depth = header[16], colour = header[17];
    if (depth != 8 || (colour != kGreyAlpha && colour != kRgbAlpha)) return false;
    // The colour chunks all come before the image data.
    const uint64_t size = source.Size();
    for (uint64_t at = kPngSignatureSize; size - at >= kChunkFrame;) {
        uint8_t chunk[8];
        if (!source.Read(at, chunk, sizeof chunk)) return false;
        const uint8_t* type = chunk + 4;
        if (IsChunkType(type, "IDAT")) return true;
        for (const char* colourChunk : {"gAMA", "cHRM", "iCCP", "sRGB"})
            if (IsChunkType(type, colourChunk)) return false;
        const uint32_t length = LoadBig32(chunk);
        // Keeps `at` within the data, so that size - at cannot wrap. The 13-byte IHDR at 8 leads
        // to 8 + 12 + 13 = 33.
        if (length > size - at - kChunkFrame) return false;
        at += kChunkFrame + length;
    }
    return false;
}

bool IsPlainPng(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    return IsPlainPng(source);
}

PngDecodeOptions SystemLikeOptions(const ZlibCalls* zlib) {
    PngDecodeOptions options;
    options.zlib = zlib;
    options.premultiplication = Premultiplication::Rounded;
    return options;
}

Refusal DecodePlainPng(const uint8_t* data, size_t size, PixelHolder& holder, const ZlibCalls* zlib) {
    if (!IsPlainPng(data, size)) return Refusal::NotRecognised;
    MemorySource source(data, size);
    return DecodePngChunks(source, holder, SystemLikeOptions(zlib));
}

}  // namespace imaging
