// Progress percentages and time texts of a wipe run, with the clock under the test's control.
#include <gtest/gtest.h>

#include "recording_events.h"
#include "wipe/base/path_utils.h"
#include "wipe/engine/progress.h"

namespace {

// Gives Progress a time that moves only when a test calls Advance, so elapsed times, rates and the
// spacing of time texts come out as exact values. Ticks in milliseconds and whole seconds are kept
// in step, because Progress is handed both through the same clock.
class FakeClock : public wipe::Clock {
public:
    uint32_t tick = 1000000;
    // Too large for a signed 32-bit number, so a start time cut to that width would fail the
    // comparison in the StartTimers test.
    int64_t seconds = 3'800'000'000;
    uint32_t TickCount() const override { return tick; }
    int64_t NowSeconds() const override { return seconds; }
    void Advance(uint32_t ms) {
        // Whole seconds follow the ticks.
        seconds += (tick % 1000 + ms) / 1000;
        tick += ms;
    }
};

// Zero gives an empty text. Once a larger unit appears, the smaller ones stay even at zero, and
// 90,061 is 86,400 + 3,600 + 60 + 1, one of each unit.
TEST(FormatElapsedTime, FromTheLargestUnitDown) {
    struct Case {
        int32_t seconds;
        const wchar_t* text;
    } cases[] = {
        {0, L""},
        {45, L"45 sec"},
        {61, L"1 min  1 sec"},
        {3600, L"1 hr  0 min  0 sec"},
        {86399, L"23 hr  59 min  59 sec"},
        {90061, L"1 day(s)  1 hr  1 min  1 sec"},
        {86400 * 3, L"3 day(s)  0 hr  0 min  0 sec"},
    };
    for (const Case& c : cases) EXPECT_EQ(wipe::FormatElapsedTime(c.seconds), c.text) << c.seconds;
}

// A fraction counts as a full percent: 505 of 1,000 is 50.5 and gives 51, and the smallest start
// already gives 1. A target of zero gives 0 instead of a division.
TEST(ProgressPercent, TruncatedShareOfTheWorkDone) {
    struct Case {
        int64_t done, target;
        int32_t percent;
    } cases[] = {{1, 1000, 1}, {1000, 1000, 100}, {1, 1000000000000LL, 1}, {999, 1000, 100}, {0, 1000, 0},
                 {5, 0, 0}, {500, 1000, 50}, {505, 1000, 51}};
    for (const Case& c : cases) EXPECT_EQ(wipe::ProgressPercent(c.done, c.target), c.percent) << c.done << "/" << c.target;
}

class ProgressTest : public ::testing::Test {
protected:
    RecordingEvents events_;
    FakeClock clock_;
    // Declared last because it is built from the two members above, and members are constructed in
    // the order of their declaration.
    wipe::Progress progress_{events_, clock_};
};

// Zero done of zero is the signal to reset, for the total display as well as the file display.
TEST_F(ProgressTest, BothZeroResetsTheDisplays) {
    progress_.UpdateProgress(0, 0, true);
    progress_.UpdateProgress(0, 0, false);
    EXPECT_EQ(events_.lines, (std::vector<std::wstring>{L"TotalProgress 0", L"ElapsedTime 0 hr  0 min  0 sec",
                                                        L"FileProgress 0", L"ElapsedTime 0 hr  0 min  0 sec"}));
}

// Work beyond the target stays at 100, and a target of zero with work done gives 0. No time texts
// come with the file bar here.
TEST_F(ProgressTest, TheFileBarFollowsEveryCall) {
    progress_.UpdateProgress(1, 1000, false);
    progress_.UpdateProgress(1000, 1000, false);
    progress_.UpdateProgress(2000, 1000, false);
    progress_.UpdateProgress(7, 0, false);
    EXPECT_EQ(events_.lines,
              (std::vector<std::wstring>{L"FileProgress 1", L"FileProgress 100", L"FileProgress 100", L"FileProgress 0"}));
}

// The second update comes 100 ms after the first time text and brings none; the third comes
// exactly 500 ms after it and does.
TEST_F(ProgressTest, TimeTextsComeAtMostEveryHalfSecond) {
    wipe::RunCounters counters;
    progress_.StartTimers(counters);
    clock_.Advance(1500);
    progress_.UpdateProgress(100, 1000, true);
    clock_.Advance(100);
    progress_.UpdateProgress(200, 1000, true);
    EXPECT_EQ(events_.count(L"TotalProgress"), 2u);
    EXPECT_EQ(events_.count(L"ElapsedTime"), 1u);
    clock_.Advance(400);
    progress_.UpdateProgress(300, 1000, true);
    EXPECT_EQ(events_.count(L"ElapsedTime"), 2u);
}

// 10,000,000 done in 10 seconds is 1,000,000 per second, so the other 20,000,000 need 20 seconds.
// The share of 33.3 shows as 34.
TEST_F(ProgressTest, ElapsedRemainingAndRate) {
    wipe::RunCounters counters;
    progress_.StartTimers(counters);
    clock_.Advance(10000);
    progress_.UpdateProgress(10000000, 30000000, true);
    EXPECT_EQ(events_.lines,
              (std::vector<std::wstring>{L"TotalProgress 34", L"ElapsedTime 10 sec",
                                         L"TimeRemaining 20 sec | " + wipe::FormatByteSize(1000000, 1) + L" per sec"}));
}

TEST_F(ProgressTest, NoTimeTextsInTheFirstSecondOrWithoutARate) {
    wipe::RunCounters counters;
    progress_.StartTimers(counters);
    progress_.UpdateProgress(10, 100, true);
    EXPECT_EQ(events_.lines, (std::vector<std::wstring>{L"TotalProgress 10"}));
    events_.lines.clear();
    clock_.Advance(3000);
    // Three seconds have passed but nothing is done, so there is no rate to work out a remaining
    // time from and only the elapsed time appears.
    progress_.UpdateProgress(0, 100, true);
    EXPECT_EQ(events_.lines, (std::vector<std::wstring>{L"TotalProgress 0", L"ElapsedTime 3 sec"}));
}

TEST_F(ProgressTest, StartTimersZeroesTheRunAndStartsTheClock) {
    // Distinct values other than zero, so that a counter left alone or a total wrongly cleared can
    // be told apart.
    wipe::RunCounters counters{5, 6, 7, 8, 9, 10, 11};
    progress_.StartTimers(counters);
    EXPECT_EQ(counters.FileCount, 0);
    EXPECT_EQ(counters.ByteCount, 0);
    EXPECT_EQ(counters.FolderCount, 0);
    EXPECT_EQ(counters.RunBytesDone, 0);
    EXPECT_EQ(counters.RunWorkDone, 0);
    EXPECT_EQ(counters.RunByteTotal, 8) << "the totals belong to the request";
    EXPECT_EQ(counters.RunWorkTotal, 9);
    EXPECT_EQ(progress_.startTime(), clock_.seconds);
    EXPECT_EQ(progress_.nextTimeTick(), clock_.tick);
}

}  // namespace
