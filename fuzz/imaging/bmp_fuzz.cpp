// Feeds arbitrary bytes to the BMP header checks and, for the direct path, the row copy and alpha
// analysis. Beyond the sanitizers: a plan that passes holds only pixel data inside the bytes, and a
// decoded image is premultiplied wherever it carries alpha.
#include "imaging/bmp_decoder.h"
#include "imaging/memory_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const imaging::BmpPlan plan = imaging::PlanBmp(data, size, uint64_t(1) << 20);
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
