/*
 * Sizes the next chunk from the bytes still remaining: 100,000 bytes are cut into 61,440, 32,768,
 * 4,096 and 1,696.
 */
#include "wipe/engine/overwrite_chunks.h"

namespace wipe {

int32_t GetBufferSize(int64_t remaining) {
    // Must stay in descending order, because the first step that fits is returned.
    static constexpr int32_t kSteps[] = {61440, 49152, 32768, 16384, 8192, 4096};
    if (remaining <= 0) return 0;
    for (int32_t step : kSteps) {
        if (remaining >= step) return step;
    }
    return static_cast<int32_t>(remaining);
}

int32_t GutmannBufferSize(int64_t remaining) {
    if (remaining <= 0) return 0;
    return remaining < kGutmannChunk ? static_cast<int32_t>(remaining) : kGutmannChunk;
}

}  // namespace wipe
