#include "wipe/overwrite_random.h"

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

bool PrngRandom::BytesWithin(int32_t length, int32_t low, int32_t high, std::vector<uint8_t>& out) {
    return TakeBytes(prng_.BuildWithinRange(length, low, high, PRNG_RET_BYTE_ARRAY), length, out);
}

}  // namespace wipe
