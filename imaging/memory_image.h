// A pixel holder in plain memory: the native builds (tests, fuzz targets, benchmarks) decode into it.
#pragma once
#include "imaging/pixel_holder.h"

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace imaging {

// Keeps one zeroed block of four bytes a pixel. InitializeDIB drops the old image first, alpha and
// kind included, so set those after it; a failed call leaves the holder empty.
class MemoryImage : public PixelHolder {
public:
    // A negative height is stored as positive; more than INT32_MAX bytes are refused, as for 30000
    // x 20000 (2.4 billion).
    bool InitializeDIB(int32_t width, int32_t height) override;
    void DestroyDIB() override;
    uint8_t* BitsPointer() const override { return bits_.get(); }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void SetAlpha(bool alpha) override { alpha_ = alpha; }
    void SetImageType(int32_t kind) override { kind_ = kind; }

    bool Alpha() const { return alpha_; }
    int32_t ImageType() const { return kind_; }
    // Zero when empty; InitializeDIB's cap keeps the product from wrapping even a 32-bit size_t.
    size_t ByteCount() const { return size_t(width_) * size_t(height_) * 4; }

private:
    // The block comes from calloc, so it must be released with free, not delete.
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> bits_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool alpha_ = false;
    int32_t kind_ = kImageNone;
};

}  // namespace imaging
