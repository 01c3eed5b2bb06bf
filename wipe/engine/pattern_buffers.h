// The patterns the overwrite engines write: fixed bytes, random bytes and their complements,
// random runs and three-byte runs, each filling one chunk; and the pool of random bytes that the
// random patterns are cut from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wipe/engine/overwrite_random.h"

namespace wipe {

enum class PatternKind {
    Fixed,       // every byte the entry's first byte
    RandomByte,  // every byte one byte drawn from the pool
    Complement,  // every byte the complement of the byte drawn for the entry before
    RandomRun,   // a run of pool bytes from a random offset
    ThreeByte,   // the entry's three bytes repeated from the chunk's first byte
};

struct PatternEntry {
    PatternKind kind = PatternKind::Fixed;
    uint8_t bytes[3] = {0, 0, 0};
    std::wstring label;  // random bytes and complements are labelled by their drawn value
};

PatternEntry FixedPattern(uint8_t value, std::wstring label);
PatternEntry ThreeBytePattern(uint8_t a, uint8_t b, uint8_t c);
PatternEntry RandomRunPattern();
PatternEntry RandomBytePattern();
PatternEntry ComplementPattern();

// 255 - the byte.
uint8_t ComplementByte(uint8_t value);

// The pattern repeated `count` times; empty for a count below 1 or an empty pattern.
std::vector<uint8_t> RepeatPattern(int32_t count, const std::vector<uint8_t>& pattern);

// "0x" and two uppercase hexadecimal digits ("0x0A").
std::wstring ByteLabel(uint8_t value);

// Random bytes for a run of chunks. Made on the first chunk and anew after every 21 chunks; each
// draw takes a new offset from 0 to 4,096.
class RandomPool {
public:
    // `sectorSize` is the extra the settings add to the pool's length.
    RandomPool(OverwriteRandom& random, int32_t sectorSize);
    // Before a chunk: makes the pool when it is due, long enough for the largest chunk seen (a
    // call's first chunk is its largest). False when no random data could be had.
    bool BeforeChunk(int32_t chunkLength);
    uint8_t DrawByte();
    // Fills the whole buffer from a random offset.
    void DrawRun(std::vector<uint8_t>& buffer);

private:
    size_t DrawOffset();

    OverwriteRandom& random_;
    int32_t extra_;
    int32_t largest_ = 1;
    int32_t counter_ = 99;
    std::vector<uint8_t> pool_;
};

// Writes one chunk's buffer for the entry (the buffer already has the chunk's length) and returns
// its label. `drawn` is the byte drawn for the last random-byte entry; a complement uses it.
std::wstring FillPattern(const PatternEntry& entry, std::vector<uint8_t>& buffer, RandomPool* pool, uint8_t& drawn);

// Largest random offset of a draw; the pool holds this many bytes more than its largest chunk.
inline constexpr int32_t kPoolSlack = 4096;
// Sector sizes beyond this are not sector sizes; the pool does not grow for them.
inline constexpr int32_t kLargestSectorSize = 65536;

}  // namespace wipe
