// How the overwrite engines cut a file into chunks: large chunks first, then a tail of shrinking
// ones, so that every byte of the file belongs to exactly one chunk.
#pragma once
#include <cstdint>

namespace wipe {

inline constexpr int32_t kLargestChunk = 61440;
inline constexpr int32_t kGutmannChunk = 4096;

// The next chunk for `remaining` bytes: 61,440, 49,152, 32,768, 16,384, 8,192 or 4,096 (the
// largest that fits), or the remaining length itself below 4,096; 0 for nothing remaining.
int32_t GetBufferSize(int64_t remaining);

// The Gutmann method's chunk: 4,096 bytes, or the remaining length when that is smaller.
int32_t GutmannBufferSize(int64_t remaining);

}  // namespace wipe
