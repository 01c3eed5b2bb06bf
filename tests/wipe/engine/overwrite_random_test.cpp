// The engines' random data from the library's random-data class: values stay within their bounds
// and reach both ends, byte runs have the asked length and range.
#include <gtest/gtest.h>

#include <set>

#include "wipe/engine/overwrite_random.h"

namespace {

TEST(PrngRandom, ValuesCoverTheirWholeRangeAndNothingElse) {
    wipe::PrngRandom random;
    std::set<int32_t> bits;
    for (int i = 0; i < 200; ++i) bits.insert(random.Value(0, 1));
    EXPECT_EQ(bits, (std::set<int32_t>{0, 1}));
    std::set<int32_t> offsets;
    for (int i = 0; i < 2000; ++i) {  // more than one reserve of provider bytes
        int32_t v = random.Value(0, 4096);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4096);
        offsets.insert(v);
    }
    EXPECT_GT(offsets.size(), 1000u);
    for (int i = 0; i < 50; ++i) {
        int32_t v = random.Value(20, 60);
        ASSERT_GE(v, 20);
        ASSERT_LE(v, 60);
    }
    EXPECT_EQ(random.Value(5, 5), 5);
    EXPECT_EQ(random.Value(7, 3), 7);
}

TEST(PrngRandom, ByteRunsHaveTheirLengthAndRange) {
    wipe::PrngRandom random;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(random.Bytes(70000, bytes));
    EXPECT_EQ(bytes.size(), 70000u);
    std::vector<uint8_t> password;
    ASSERT_TRUE(random.BytesWithin(61, 32, 255, password));
    ASSERT_EQ(password.size(), 61u);
    for (uint8_t b : password) EXPECT_GE(b, 32);
}

}  // namespace
