// Bounds-checked little-endian reads from a byte range a reader looks at but does not own, and the
// row size of a device-independent bitmap. Platform-neutral.
#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

class ByteView {
public:
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // True when `n` bytes from `pos` lie inside the range (no sum can wrap).
    bool Has(uint64_t pos, uint64_t n) const { return pos <= size_ && n <= size_ - pos; }
    bool U8(uint64_t pos, uint8_t& v) const {
        if (!Has(pos, 1)) return false;
        v = data_[pos];
        return true;
    }
    bool U16(uint64_t pos, uint16_t& v) const {
        if (!Has(pos, 2)) return false;
        v = uint16_t(data_[pos] | (data_[pos + 1] << 8));
        return true;
    }
    bool U32(uint64_t pos, uint32_t& v) const {
        if (!Has(pos, 4)) return false;
        v = uint32_t(data_[pos]) | (uint32_t(data_[pos + 1]) << 8) | (uint32_t(data_[pos + 2]) << 16) |
            (uint32_t(data_[pos + 3]) << 24);
        return true;
    }
    // The value at `pos`, or 0 where the range does not hold it.
    uint16_t U16Or0(uint64_t pos) const {
        uint16_t v = 0;
        U16(pos, v);
        return v;
    }
    uint32_t U32Or0(uint64_t pos) const {
        uint32_t v = 0;
        U32(pos, v);
        return v;
    }
    bool I32(uint64_t pos, int32_t& v) const {
        uint32_t u = 0;
        if (!U32(pos, u)) return false;
        v = int32_t(u);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

// Bytes of one bitmap row of `width` pixels at `bitCount` bits, padded to 4 bytes. In 64 bits, so
// that no header field can make it wrap.
constexpr uint64_t AlignedRowBytes(uint64_t width, uint32_t bitCount) {
    return ((width * bitCount + 31) & ~uint64_t(31)) / 8;
}

}  // namespace imaging
