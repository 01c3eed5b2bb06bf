#include "wipe/engine/overwrite_random.h"

#include <cstdint>

#include "wipe/base/library_errors.h"

namespace wipe {
namespace {

// The byte array of a result, without the spare element the library's arrays carry.
bool TakeBytes(PrngData data, int32_t length, std::vector<uint8_t>& out) {
    auto* bytes = std::get_if<std::vector<uint8_t>>(&data);
    if (!bytes || length < 0 || bytes->size() < static_cast<size_t>(length)) return false;
    bytes->resize(static_cast<size_t>(length));
    out = std::move(*bytes);
    return true;
}

}  // namespace

bool PrngRandom::Bytes(int32_t length, std::vector<uint8_t>& out) {
    return TakeBytes(prng_.BuildRndData(length, PRNG_RET_BYTE_ARRAY), length, out);
}

int32_t PrngRandom::Value(int32_t low, int32_t high) {
    if (high <= low) return low;
    // Uniform by rejection: 64 random bits, refused at and above the largest multiple of the range.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    for (;;) {
        if (used_ + 8 > reserve_.size()) {
            if (!Bytes(kValueReserve, reserve_)) RaiseRuntime(RuntimeError::TypeMismatch, L"GetRndValue");
            used_ = 0;
        }
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r = r << 8 | reserve_[used_++];
        if (r < limit) return static_cast<int32_t>(low + static_cast<int64_t>(r % range));
    }
}

bool PrngRandom::BytesWithin(int32_t length, int32_t low, int32_t high, std::vector<uint8_t>& out) {
    return TakeBytes(prng_.BuildWithinRange(length, low, high, PRNG_RET_BYTE_ARRAY), length, out);
}

}  // namespace wipe
