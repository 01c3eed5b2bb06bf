// Feeds arbitrary bytes to the PNG decoder three ways: with zlib's uncompress (the whole image data
// decompressed at once, then reconstructed from that buffer), with zlib's checksums only (the own
// inflater feeding the rows through its window as it goes), and without zlib. The first two must
// agree exactly: the same refusal, or the same pixels. Beyond the sanitizers it checks that a
// decoded image has the size its pixels need and that every colour is premultiplied (never above
// its alpha).
#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "tests/imaging/host_zlib.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

imaging::Refusal Decode(const uint8_t* data, size_t size, const imaging::ZlibCalls* zlib, imaging::MemoryImage& image) {
    imaging::MemorySource source(data, size);
    imaging::PngDecodeOptions options;
    options.zlib = zlib;
    options.maxPixels = uint64_t(1) << 20;  // keeps each run quick; the limit itself is tested elsewhere
    const imaging::Refusal refusal = imaging::DecodePngChunks(source, image, options);
    if (refusal != imaging::Refusal::None) {
        if (image.BitsPointer() || image.Width() != 0) __builtin_trap();
        return refusal;
    }
    if (!image.BitsPointer() || image.Width() <= 0 || image.Height() <= 0) __builtin_trap();
    const uint8_t* p = image.BitsPointer();
    for (size_t i = 0; i < image.ByteCount(); i += 4)
        if (p[i] > p[i + 3] || p[i + 1] > p[i + 3] || p[i + 2] > p[i + 3]) __builtin_trap();
    return refusal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!imaging::HasPngSignature(data, size)) return 0;
    static const pngtest::HostZlib whole(true), checksums(false);
    imaging::MemoryImage a, b, c;
    const imaging::Refusal ra = Decode(data, size, &whole, a);
    const imaging::Refusal rb = Decode(data, size, &checksums, b);
    Decode(data, size, nullptr, c);
    if (ra != rb || a.Width() != b.Width() || a.Height() != b.Height() || a.Alpha() != b.Alpha() ||
        a.ImageType() != b.ImageType())
        __builtin_trap();
    if (a.BitsPointer() && std::memcmp(a.BitsPointer(), b.BitsPointer(), a.ByteCount()) != 0) __builtin_trap();
    return 0;
}
