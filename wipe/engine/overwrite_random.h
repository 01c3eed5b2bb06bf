// The random data of the overwrite engines, drawn from the library's random-data class. Tests put
// a scripted source in its place to know every byte an engine writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wipe/prng/prng.h"

namespace wipe {

class OverwriteRandom {
public:
    virtual ~OverwriteRandom() = default;
    // `length` random bytes; false when none could be had (the random-data class has then
    // reported it and set the stop flag).
    virtual bool Bytes(int32_t length, std::vector<uint8_t>& out) = 0;
    // A whole number drawn uniformly from low..high, both included (low when high is not above
    // it). Raises a type mismatch when no random data can be had.
    virtual int32_t Value(int32_t low, int32_t high) = 0;
    // `length` random bytes, each within low..high; false as for Bytes.
    virtual bool BytesWithin(int32_t length, int32_t low, int32_t high, std::vector<uint8_t>& out) = 0;
};

// The random-data class of the wipe object.
class PrngRandom : public OverwriteRandom {
public:
    bool Bytes(int32_t length, std::vector<uint8_t>& out) override;
    int32_t Value(int32_t low, int32_t high) override;
    bool BytesWithin(int32_t length, int32_t low, int32_t high, std::vector<uint8_t>& out) override;

private:
    Prng prng_;
    // Values are cut from a reserve of provider bytes: a value per chunk would otherwise cost a
    // seed and a hash per chunk, more than the chunk's write.
    std::vector<uint8_t> reserve_;
    size_t used_ = 0;
};

// Bytes of random data fetched at once for the values.
inline constexpr int32_t kValueReserve = 4096;

}  // namespace wipe
