// Chunk lengths of the overwrite engines: the length table at its edges, and how whole files split.
#include <gtest/gtest.h>

#include <vector>

#include "engine_fakes.h"
#include "wipe/engine/overwrite_chunks.h"

namespace {

// Checks the two chunk-length functions: the general one on both sides of its steps, then both
// through a helper that takes chunks until no bytes are left.
TEST(GetBufferSize, LargestStepThatFitsThenTheRemainder) {
    struct Case {
        int64_t remaining;
        int32_t chunk;
    } cases[] = {{0, 0},          {1, 1},          {2, 2},          {4095, 4095},   {4096, 4096},   {8191, 4096},
                 {8192, 8192},    {16383, 8192},   {16384, 16384},  {32767, 16384}, {32768, 32768}, {49151, 32768},
                 {49152, 49152},  {61439, 49152},  {61440, 61440},  {61441, 61440}, {5000000000LL, 61440}};
    for (const Case& c : cases) EXPECT_EQ(wipe::GetBufferSize(c.remaining), c.chunk) << c.remaining;
}

TEST(GetBufferSize, FilesSplitIntoChunksThatCoverEveryByte) {
    // 61,440 leaves 38,560, then 32,768 leaves 5,792, then 4,096 leaves 1,696, which is taken
    // whole as the remainder.
    EXPECT_EQ(enginetest::ChunkLengths(100000, false), (std::vector<int32_t>{61440, 32768, 4096, 1696}));
    EXPECT_EQ(enginetest::ChunkLengths(61441, false), (std::vector<int32_t>{61440, 1}));
    EXPECT_EQ(enginetest::ChunkLengths(1, false), (std::vector<int32_t>{1}));
    // The flag selects the Gutmann lengths, which stay at 4,096 where the general table would
    // start with 8,192.
    EXPECT_EQ(enginetest::ChunkLengths(10000, true), (std::vector<int32_t>{4096, 4096, 1808}));
    EXPECT_EQ(enginetest::ChunkLengths(4097, true), (std::vector<int32_t>{4096, 1}));
    EXPECT_EQ(wipe::GutmannBufferSize(0), 0);
}

}  // namespace
