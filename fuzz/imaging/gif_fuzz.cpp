// Feeds arbitrary bytes to the GIF block walk, rebuilds the frame it finds and colours made-up
// indices with its table. Beyond the sanitizers: the rebuilt GIF walks again to its one frame, of the
// same size, whose table is the 256-entry index table, and to its trailer.
#include "imaging/gif_frame.h"
#include "imaging/memory_image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint64_t cap = uint64_t(1) << 16;
    const imaging::GifPlan plan = imaging::PlanGif(data, size, cap);
    if (!plan.taken || plan.refusal != imaging::Refusal::None) return 0;
    const std::vector<uint8_t> gif = imaging::BuildSingleFrameGif(data, plan.frame);
    const imaging::GifPlan again = imaging::PlanGif(gif.data(), gif.size(), cap);
    if (again.refusal != imaging::Refusal::None || again.frame.width != plan.frame.width ||
        again.frame.height != plan.frame.height || again.frame.tableCount != 256 || again.frame.left != 0 ||
        again.frames != 1 || again.unknownBlock)
        __builtin_trap();
    imaging::MemoryImage image;
    if (!image.InitializeDIB(plan.frame.width, plan.frame.height)) return 0;
    uint8_t* p = image.BitsPointer();
    for (size_t i = 0; i < image.ByteCount(); i += 4) std::memset(p + i, int(data[i / 4 % size]), 4);
    imaging::ColourGifIndices(image, data, plan.frame);
    return 0;
}
