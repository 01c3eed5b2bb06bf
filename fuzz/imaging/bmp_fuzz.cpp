// Feeds arbitrary bytes to the BMP header checks, the copy made for the system loader and, for the
// direct path, the row copy and alpha analysis; and to the header reading of the other formats
// handed to the system. Beyond the sanitizers: the picture behind any picture-stream prefixes lies
// within the bytes; a copy for the loader holds every byte its header announces (as a reader that
// trusts the header reads it), grows by no more than the cap's bytes and keeps the file's own
// bytes; a direct plan holds only pixel data inside the bytes; a decoded image is premultiplied
// wherever it carries alpha.
#include "imaging/bmp_decoder.h"
#include "imaging/memory_image.h"
#include "imaging/picture_header.h"
#include "tests/imaging/bmp_loader_reading.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint64_t kMaxPixels = uint64_t(1) << 20;

void CheckLoaderCopy(const uint8_t* data, size_t size, const imaging::BmpPlan& plan) {
    if (plan.loaderSize < size || plan.loaderSize - size > kMaxPixels * 4 + 64 * 1024) __builtin_trap();
    std::vector<uint8_t> copy(size_t(plan.loaderSize));
    imaging::BuildLoaderCopy(data, size, plan, copy.data());
    if (!bmpreading::Covers(copy)) __builtin_trap();
    // The file's bytes stay but for the two header fields a copy may restate.
    for (size_t i = 0; i < size; ++i)
        if (copy[i] != data[i] && !(i >= 34 && i < 38) && !(i >= 46 && i < 50)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const imaging::PictureHeader header = imaging::ReadPictureHeader(data, size, kMaxPixels);
    if (header.start > size || header.length > size - header.start) __builtin_trap();
    const imaging::BmpPlan plan = imaging::PlanBmp(data, size, kMaxPixels);
    if (plan.route == imaging::BmpRoute::SystemLoader) CheckLoaderCopy(data, size, plan);
    if (plan.route != imaging::BmpRoute::Direct) return 0;
    if (plan.width < 1 || plan.height == 0) __builtin_trap();
    imaging::MemoryImage image;
    if (imaging::DecodeBmpDirect(data, plan, image) != imaging::Refusal::None) return 0;
    if (!image.Alpha()) return 0;
    const uint8_t* p = image.BitsPointer();
    for (size_t i = 0; i < image.ByteCount(); i += 4)
        if (p[i] > p[i + 3] || p[i + 1] > p[i + 3] || p[i + 2] > p[i + 3]) __builtin_trap();
    return 0;
}
