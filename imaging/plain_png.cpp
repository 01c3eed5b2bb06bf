#include "imaging/plain_png.h"

#include "imaging/word_access.h"

namespace imaging {
namespace {

constexpr size_t kChunkFrame = 12;  // length, type and CRC
constexpr size_t kHeaderData = 13;

}  // namespace

bool IsPlainPng(const uint8_t* data, size_t size) {
    if (!HasPngSignature(data, size) || size < kPngSignatureSize + kChunkFrame + kHeaderData) return false;
    const uint8_t* header = data + kPngSignatureSize;
    if (LoadBig32(header) != kHeaderData || !IsChunkType(header + 4, "IHDR")) return false;
    const uint8_t depth = header[16], colour = header[17];
    if (depth != 8 || (colour != kGreyAlpha && colour != kRgbAlpha)) return false;
    // The colour chunks all come before the image data.
    for (size_t at = kPngSignatureSize; size - at >= kChunkFrame;) {
        const uint8_t* chunk = data + at;
        const uint8_t* type = chunk + 4;
        if (IsChunkType(type, "IDAT")) return true;
        for (const char* colourChunk : {"gAMA", "cHRM", "iCCP", "sRGB"})
            if (IsChunkType(type, colourChunk)) return false;
        const uint32_t length = LoadBig32(chunk);
        if (length > size - at - kChunkFrame) return false;
        at += kChunkFrame + length;
    }
    return false;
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
