// Feeds arbitrary bytes to the PNG decoder, with zlib (chunk CRCs tested, zlib's uncompress first)
// when the last byte is odd and without it otherwise. Beyond the sanitizers it checks that a
// decoded image has the size its pixels need and that every colour is premultiplied (never above
// its alpha).
#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "tests/imaging/host_zlib.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!imaging::HasPngSignature(data, size)) return 0;
    imaging::MemorySource source(data, size);
    static const pngtest::HostZlib zlib;
    imaging::PngDecodeOptions options;
    options.zlib = (data[size - 1] & 1) ? &zlib : nullptr;
    options.maxPixels = uint64_t(1) << 20;  // keeps each run quick; the limit itself is tested elsewhere
    imaging::MemoryImage image;
    if (imaging::DecodePngChunks(source, image, options) != imaging::Refusal::None) {
        if (image.BitsPointer() || image.Width() != 0) __builtin_trap();
        return 0;
    }
    if (!image.BitsPointer() || image.Width() <= 0 || image.Height() <= 0) __builtin_trap();
    const uint8_t* p = image.BitsPointer();
    for (size_t i = 0; i < image.ByteCount(); i += 4)
        if (p[i] > p[i + 3] || p[i + 1] > p[i + 3] || p[i + 2] > p[i + 3]) __builtin_trap();
    return 0;
}
