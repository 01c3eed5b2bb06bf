// The figures of a free-space fill: margins, file sizes and counts, worked by hand.
#include <gtest/gtest.h>

#include <numeric>

#include "wipe/base/number_text.h"
#include "wipe/engine/run_counters.h"
#include "wipe/walk/fill_plan.h"

namespace {

constexpr int64_t kGiB = 1073741824LL;

TEST(FillPlan, MarginIsTheClusterAtLeast16KiBOr512ForUsbAndFlashDrives) {
    EXPECT_EQ(wipe::FillBufferSize(4096, false), 16384);
    EXPECT_EQ(wipe::FillBufferSize(65536, false), 65536);
    EXPECT_EQ(wipe::FillBufferSize(0, false), 16384) << "a cluster the system could not tell";
    EXPECT_EQ(wipe::FillBufferSize(65536, true), 512);
}

TEST(FillPlan, FilesOfAFixedAndOfAFlashDrive) {
    const struct {
        int64_t amount;
        bool flash;
        std::vector<int64_t> sizes;
    } cases[] = {
        // 5,000,000,000 free less the 16,384 margin.
        {4999983616LL, false, {2 * kGiB, 2 * kGiB, 705016320LL}},
        // 1,500,000,000 free less the margin.
        {1499983616LL, false, {kGiB, 426241792LL}},
        // A flash drive with 25,000,000 free less its 512-byte margin: 10 MiB files.
        {24999488LL, true, {10485760LL, 10485760LL, 4027968LL}},
        {2 * kGiB, false, {2 * kGiB}},
        {1, false, {1}},
        {0, false, {}},
        {-5, false, {}},
        // Between 3 and 4 GiB: after one 2 GiB file a 1 GiB one, and then the rest, so the whole
        // amount is filled (counting the files in advance at 2 GiB each would stop after two).
        {3 * kGiB + kGiB / 2, false, {2 * kGiB, kGiB, kGiB / 2}},
    };
    for (const auto& c : cases) {
        const std::vector<int64_t> sizes = wipe::TempFileSizes(c.amount, c.flash);
        EXPECT_EQ(sizes, c.sizes) << "amount " << c.amount;
        if (c.amount > 0) {
            EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), int64_t{0}), c.amount);
        }
    }
}

// The work of a run (its bytes times the passes) and the amounts events carry stay within their
// types instead of wrapping round or going below 0.
TEST(WorkTotals, HeldAtTheirBounds) {
    EXPECT_EQ(wipe::WorkTotal(5000000000LL, 3), 15000000000LL);
    EXPECT_EQ(wipe::WorkTotal(5000000000LL, INT32_MAX), INT64_MAX);
    EXPECT_EQ(wipe::WorkTotal(INT64_MAX, 2), INT64_MAX);
    EXPECT_EQ(wipe::WorkTotal(-16384, 2), 0) << "a used space less the margin below 0";
    EXPECT_EQ(wipe::WorkTotal(100, 0), 0);
    constexpr int64_t kCurrencyBound = 922337203685477LL;
    EXPECT_EQ(wipe::CurrencyOf(INT64_MAX).int64, kCurrencyBound * 10000);
    EXPECT_EQ(wipe::CurrencyOf(-INT64_MAX).int64, -kCurrencyBound * 10000);
    EXPECT_EQ(wipe::CurrencyOf(kCurrencyBound).int64, kCurrencyBound * 10000);
    EXPECT_EQ(wipe::CurrencyOf(-42).int64, -420000);
}

}  // namespace
