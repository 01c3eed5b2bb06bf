#include "imaging/memory_image.h"


namespace imaging {

bool MemoryImage::InitializeDIB(int32_t width, int32_t height) {
    DestroyDIB();
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    if (height < 0) height = -height;
    const uint64_t bytes = uint64_t(width) * uint64_t(height) * 4;
    if (bytes > uint64_t(INT32_MAX)) return false;
    // calloc: large blocks come zeroed from the system without a pass over them.
    bits_.reset(static_cast<uint8_t*>(std::calloc(size_t(bytes), 1)));
    if (!bits_) return false;
    width_ = width;
    height_ = height;
    return true;
}

void MemoryImage::DestroyDIB() {
    bits_.reset();
    width_ = 0;
    height_ = 0;
    alpha_ = false;
    kind_ = kImageNone;
}

}  // namespace imaging
