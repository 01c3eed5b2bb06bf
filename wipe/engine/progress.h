// Progress of a wipe run: the two percentages after every call, the elapsed time, remaining time
// and transfer rate at most every 500 ms, all raised as events of the wipe class.
#pragma once
#include <cstdint>
#include <string>

#include "wipe/base/clock.h"
#include "wipe/engine/run_counters.h"
#include "wipe/engine/wipe_events.h"

namespace wipe {

// "" for 0; otherwise days, hours, minutes and seconds from the largest non-zero unit down:
// "1 day(s)  1 hr  1 min  1 sec", "1 min  1 sec", "45 sec".
std::wstring FormatElapsedTime(int32_t seconds);

class Progress {
public:
    explicit Progress(WipeEvents& events, const Clock& clock = SystemClock()) : events_(events), clock_(clock) {}

    // The time base of a run: zeroes the counters of the run and starts the clock, so that the
    // first whole-run update may already raise the time texts.
    void StartTimers(RunCounters& counters);

    // done of target bytes, for the whole-run bar or the file bar. Both 0 resets the displays.
    void UpdateProgress(int64_t done, int64_t target, bool wholeRun);

    int64_t startTime() const { return startTime_; }
    uint32_t nextTimeTick() const { return nextTimeTick_; }

private:
    WipeEvents& events_;
    const Clock& clock_;
    int64_t startTime_ = 0;       // seconds, as Clock::NowSeconds
    uint32_t nextTimeTick_ = 0;
};

// 100 - the truncated share of target still to do, clamped to 0..100; 0 for a zero target.
int32_t ProgressPercent(int64_t done, int64_t target);

}  // namespace wipe
