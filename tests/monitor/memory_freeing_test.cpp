/*
 * Checks the freeing of memory from its arithmetic up to a whole run. Status figures in bytes
 * become millions of bytes, these give the number of blocks wanted, and the cap limits that number
 * to what commit and address space can spare. MemoryFreer then takes the blocks one by one,
 * reports each to a view, releases them all and beeps if the run succeeded. The run tests share a
 * fixture of fakes for status, allocator and sounds, and use hooks in the view to act in the
 * middle of a run. Two tests without fakes read the real system and take a real block.
 */
#include <gtest/gtest.h>
#include <functional>
#include <utility>
#include <vector>
#include "monitor/memory_freeing.h"
#include "runtime/core/sound.h"

namespace {

using monitor::FreeingOutcome;

TEST(MemoryStatusTest, FiguresInMillionsOfBytesHalvesToEven) {
    struct Case {
        uint64_t bytes;
        int32_t mb;
    };
    // 4000.5 goes down to 4000 and 4001.5 up to 4002, both to the even neighbour. 17179869184 does
    // not fit in 32 bits and guards against a narrowed input.
    const Case cases[] = {{4000500000ull, 4000}, {4001500000ull, 4002}, {2500000000ull, 2500},
                          {17179869184ull, 17180}, {499999, 0}, {500001, 1}};
    for (const Case& c : cases) EXPECT_EQ(monitor::BytesToMB(c.bytes), c.mb) << c.bytes;

    monitor::FixedMemoryStatus fixed({4000000000ull, 2500000000ull, 0, 0});
    monitor::ScopedMemoryStatus scope(fixed);
    std::optional<monitor::MemoryMB> mb = monitor::GetMemoryStatusMB();
    ASSERT_TRUE(mb);
    EXPECT_EQ(mb->total, 4000);
    EXPECT_EQ(mb->available, 2500);
    fixed.failing = true;
    // A failed read gives no value at all rather than zeros, which a caller could mistake for a
    // full machine.
    EXPECT_FALSE(monitor::GetMemoryStatusMB());
}

// No fake is in force here, so the figures come from the machine running the test and only their
// relations can be checked.
TEST(MemoryStatusTest, TheSystemFiguresAreSixtyFourBitAndConsistent) {
    std::optional<monitor::MemorySnapshot> s = monitor::ReadMemoryStatus();
    ASSERT_TRUE(s);
    EXPECT_GT(s->totalPhysical, 0u);
    EXPECT_LE(s->availablePhysical, s->totalPhysical);
    EXPECT_GT(s->availableAddressSpace, 0u);
}

TEST(AmountToFreeTest, AvailablePlusATenthOfUsedHalvesToEven) {
    struct Case {
        int32_t used, available, amount;
    };
    // With 300 available, 5 used makes 300.5 and gives 300, while 15 used makes 301.5 and gives
    // 302.
    const Case cases[] = {{3000, 1000, 1300}, {5, 300, 300}, {15, 300, 302}, {25, 0, 2}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(monitor::AmountToFree(c.used, c.available).value(), c.amount) << c.used;
    // The sum does not fit in 32 bits, so there is no value instead of a wrapped one.
    EXPECT_FALSE(monitor::AmountToFree(INT32_MAX, INT32_MAX));
}

TEST(AmountToFreeTest, AboveSixteenBitsThereIsNoRun) {
    // 32767 is the largest signed 16-bit number and still allowed; one more gives no value.
    EXPECT_EQ(monitor::BlocksToFree(0, 32767).value(), 32767);
    EXPECT_EQ(monitor::BlocksToFree(10, 32766).value(), 32767);
    EXPECT_FALSE(monitor::BlocksToFree(0, 32768));
    EXPECT_FALSE(monitor::BlocksToFree(15, 32766));  // 32767.5 rounds to 32768
}

TEST(AmountToFreeTest, CapKeepsTheMarginOfCommitAndAddressSpace) {
    const uint64_t margin = monitor::kFreeingMargin, block = monitor::kBlockBytes;
    struct Case {
        uint64_t commit, address;
        int32_t cap;
    };
    // The smaller of the two figures decides, less the margin, in whole blocks: a remainder of one
    // byte less than a block adds nothing. One byte below the margin must give 0, since an
    // unsigned subtraction would wrap to a huge number.
    const Case cases[] = {
        {margin + 10 * block, UINT64_MAX, 10},
        {UINT64_MAX / 2, margin + 3 * block + block - 1, 3},
        {margin, margin, 0},
        {margin - 1, UINT64_MAX, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        monitor::MemorySnapshot s;
        s.availableCommit = c.commit;
        s.availableAddressSpace = c.address;
        EXPECT_EQ(monitor::BlockCap(s), c.cap);
    }
}

// A progress display that records what it was shown.
class RecordingView : public monitor::FreeingView {
public:
    // The index counts from zero. The pair is recorded before the hook runs, so a block at which
    // the hook ends the run is still in the list.
    void BlockTaken(int32_t index, int32_t count) override {
        shown.emplace_back(index, count);
        if (onBlock) onBlock(index);
    }
    void RunEnded() override { ++ended; }
    // The run asks this to learn whether its window has gone; tests set the flag from the block
    // hook.
    bool Abandoned() override { return abandoned; }
    std::vector<std::pair<int32_t, int32_t>> shown;
    std::function<void(int32_t)> onBlock;
    int ended = 0;
    bool abandoned = false;
};

class MemoryFreerTest : public ::testing::Test {
protected:
    // Headroom of 64 GiB, so that the cap does not limit a run unless a test lowers it.
    static monitor::MemorySnapshot Roomy() {
        monitor::MemorySnapshot s{8000000000ull, 4000000000ull, 0, 0};
        s.availableCommit = s.availableAddressSpace = 64ull << 30;
        return s;
    }
    monitor::FixedMemoryStatus status{Roomy()};
    // Members are destroyed in reverse order, so each scope declared after its fake puts the
    // previous seam back before that fake goes away.
    monitor::ScopedMemoryStatus statusScope{status};
    monitor::CountingAllocator allocator;
    monitor::ScopedBlockAllocator allocatorScope{allocator};
    rt::RecordingSounds sounds;
    rt::ScopedSounds soundScope{sounds};
    RecordingView view;
    // Declared last and so destroyed first, while the allocator that its blocks came from still
    // exists.
    monitor::MemoryFreer freer;
};

TEST_F(MemoryFreerTest, TakesEveryBlockShowsEachThenReleasesAllAndBeeps) {
    // A block is already held when the view hears of it, and none is released while the run goes
    // on: at index 2 three are held.
    view.onBlock = [&](int32_t index) { EXPECT_EQ(allocator.held, index + 1); };
    EXPECT_EQ(freer.Run(4, view), FreeingOutcome::Done);
    EXPECT_EQ(view.shown, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(allocator.maxHeld, 4);
    EXPECT_EQ(allocator.held, 0);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(sounds.beeps, 1);
    EXPECT_FALSE(freer.Busy());
}

TEST_F(MemoryFreerTest, AFailedBlockReleasesEverythingHidesTheGaugeAndStaysSilent) {
    allocator.failAt = 2;
    // Failed means that some blocks were taken before the refusal; a refusal of the very first
    // block counts as NothingTaken, tested below.
    EXPECT_EQ(freer.Run(10, view), FreeingOutcome::Failed);
    EXPECT_EQ(allocator.taken, 2);
    EXPECT_EQ(allocator.held, 0);
    EXPECT_EQ(freer.BlocksHeld(), 0u);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_FALSE(freer.Busy());
}

TEST_F(MemoryFreerTest, TakesNoMoreThanTheSystemCanSpare) {
    monitor::MemorySnapshot tight = Roomy();
    tight.availableCommit = monitor::kFreeingMargin + 3 * monitor::kBlockBytes;
    status.Set(tight);
    EXPECT_EQ(freer.Run(1300, view), FreeingOutcome::Done);
    EXPECT_EQ(allocator.taken, 3);
    // The view is given the capped count, not the 1300 asked for, so a gauge can still reach its
    // end: index 2 of 3 is the last block.
    EXPECT_EQ(view.shown.back(), std::make_pair(2, 3));

    EXPECT_EQ(sounds.beeps, 1);
}

TEST_F(MemoryFreerTest, ARunThatTakesNothingIsNoSuccess) {
    // No figures, no headroom above the margin, nothing asked for, or the first block refused:
    // nothing was freed, so nothing beeps and the caller shows no "after" figure.
    monitor::MemorySnapshot full = Roomy();
    full.availableCommit = monitor::kFreeingMargin;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int16_t blocks;
    };
    const Case cases[] = {
        {"no figures", [&] { status.failing = true; }, 1300},
        {"at the margin", [&] { status.Set(full); }, 1300},
        {"nothing asked", [] {}, 0},
        {"first block refused", [&] { allocator.failAt = 0; }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's fakes, so each one starts by undoing what the previous one
        // arranged.
        status.failing = false;
        status.Set(Roomy());
        // With -1 no block number matches, so nothing is refused.
        allocator.failAt = -1;
        c.arrange();
        EXPECT_EQ(freer.Run(c.blocks, view), FreeingOutcome::NothingTaken);
        EXPECT_EQ(allocator.held, 0);
        EXPECT_FALSE(freer.Busy());
    }
    EXPECT_EQ(sounds.beeps, 0);
    EXPECT_TRUE(view.shown.empty());
}

TEST_F(MemoryFreerTest, ASecondTriggerDuringARunIsTurnedAway) {
    RecordingView inner;
    view.onBlock = [&](int32_t index) {
        if (index == 1) {
            // Tried from inside the outer run, at its second block. The refusal must come at once
            // and leave the inner view untouched, or it would hide the gauge of the run in
            // progress.
            EXPECT_EQ(freer.Run(5, inner), FreeingOutcome::Busy);
        }
        // Also checked right after the refusal: turning a trigger away must not clear the busy
        // mark of the outer run.
        EXPECT_TRUE(freer.Busy());
    };
    EXPECT_EQ(freer.Run(3, view), FreeingOutcome::Done);
    EXPECT_TRUE(inner.shown.empty());
    EXPECT_EQ(inner.ended, 0);
    EXPECT_EQ(allocator.taken, 3);
    EXPECT_EQ(sounds.beeps, 1);
}

TEST_F(MemoryFreerTest, AWindowThatGoesAwayEndsTheRunWithNothingHeld) {
    view.onBlock = [&](int32_t index) {
        if (index == 1) {
            // Releases the blocks while the run is still in its loop, so the run has to stop
            // without taking a third block or releasing these two again.
            freer.ReleaseAll();  // the window's unload
            view.abandoned = true;
        }
    };
    EXPECT_EQ(freer.Run(50, view), FreeingOutcome::Abandoned);
    EXPECT_EQ(allocator.taken, 2);
    EXPECT_EQ(allocator.held, 0);
    EXPECT_EQ(sounds.beeps, 0);
}

TEST(BlockAllocatorTest, ARealBlockIsCommittedAndWrittenAsBlanks) {
    monitor::BlockAllocator& allocator = monitor::CurrentBlockAllocator();
    // The Block owns the memory and hands it back to the allocator at the end of the test, also
    // when an assertion returns early.
    monitor::Block block(allocator, allocator.Take());
    ASSERT_NE(block.get(), nullptr);
    const wchar_t* text = static_cast<const wchar_t*>(block.get());
    EXPECT_EQ(text[0], L' ');
    // The last character is checked as well as the first, to show that the filling reaches the end
    // of the block.
    EXPECT_EQ(text[monitor::kBlockChars - 1], L' ');
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(::VirtualQuery(block.get(), &info, sizeof info), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
    // VirtualQuery reports the whole stretch of like pages from the one holding the address, which
    // may be longer than the block, hence at least and not equal.
    EXPECT_GE(info.RegionSize, monitor::kBlockBytes);
}

}  // namespace
