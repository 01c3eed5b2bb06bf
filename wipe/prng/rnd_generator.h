// The pseudo-random generator that routines seed before a shuffle or a name draw: uniform on
// [0, 1), the same sequence for the same seed.
#pragma once
#include <cstdint>

namespace wipe {

class RndGenerator {
public:
    explicit RndGenerator(int64_t seed) : state_(static_cast<uint64_t>(seed)) {}

    double Next() {
        // splitmix64: every seed gives a full-period, well-mixed sequence.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    uint64_t state_;
};

}  // namespace wipe
