// Feeds arbitrary bytes to the icon directory, chooses an entry for a wanted size taken from the
// last byte, lays a bitmap entry out and applies its transparency. Beyond the sanitizers: every
// entry the directory keeps lies inside the bytes and a bitmap entry among them lays out, its colour
// and mask rows inside the bytes.
#include "imaging/byte_view.h"
#include "imaging/ico_directory.h"
#include "imaging/memory_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const imaging::IconDirectory dir = imaging::ReadIconDirectory(data, size);
    if (!dir.taken || dir.refusal != imaging::Refusal::None) return 0;
    const int32_t wanted = size ? data[size - 1] : 32;
    const size_t chosen = imaging::SelectBestEntry(dir.entries, wanted, wanted);
    if (chosen > dir.entries.size()) __builtin_trap();
    const imaging::ByteView view(data, size);
    for (const imaging::IconEntry& e : dir.entries)
        if (!view.Has(e.offset, e.size)) __builtin_trap();
    if (chosen == 0 || dir.entries[chosen - 1].png) return 0;
    imaging::IconBitmap bitmap;
    if (imaging::LayOutIconBitmap(data, size, dir.entries[chosen - 1], bitmap) != imaging::Refusal::None)
        __builtin_trap();
    const uint64_t rows = uint64_t(bitmap.height);
    if (!view.Has(bitmap.bitsOffset, imaging::AlignedRowBytes(uint64_t(bitmap.width), bitmap.bitCount) * rows) ||
        !view.Has(bitmap.maskOffset, bitmap.maskRowBytes * rows) || bitmap.info.size() < 40)
        __builtin_trap();
    imaging::MemoryImage image;
    if (!image.InitializeDIB(bitmap.width, bitmap.height)) return 0;
    imaging::ApplyIconTransparency(image, bitmap.bitCount == 32 ? data + bitmap.bitsOffset : nullptr,
                                   data + bitmap.maskOffset, bitmap.maskRowBytes, dir.cursor);
    return 0;
}
