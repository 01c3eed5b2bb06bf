/*
 * Turns byte counts into the percentages and time texts raised as wipe events. StartTimers must
 * run before the first whole-run update, because elapsed time and rate are measured from the start
 * time it stores. File updates raise a percentage and stop there; whole-run updates go on to the
 * time texts when the next tick is due.
 */
#include "wipe/engine/progress.h"

#include <windows.h>
#include <oleauto.h>
#include <cmath>
#include <climits>

#include "wipe/base/message_pump.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"

namespace wipe {

std::wstring FormatElapsedTime(int32_t seconds) {
    // Units below the largest are kept even at zero: 3,600 gives "1 hr  0 min  0 sec".
    if (seconds == 0) return {};
    int32_t days = seconds / 86400;
    int32_t rest = seconds % 86400;
    int32_t hours = rest / 3600;
    rest %= 3600;
    int32_t minutes = rest / 60;
    int32_t secs = rest % 60;
    auto n = [](int32_t v) { return std::to_wstring(v); };
    if (days >= 1) return n(days) + L" day(s)  " + n(hours) + L" hr  " + n(minutes) + L" min  " + n(secs) + L" sec";
    if (hours >= 1) return n(hours) + L" hr  " + n(minutes) + L" min  " + n(secs) + L" sec";
    if (minutes >= 1) return n(minutes) + L" min  " + n(secs) + L" sec";
    return n(secs) + L" sec";
}

// Truncating the part still to do rounds the result up: 1 of 3 bytes leaves 66.67, cut to 66, so
// the answer is 34.
int32_t ProgressPercent(int64_t done, int64_t target) {
    if (target == 0) return 0;
    // Computed in double precision: the product of a large remainder and 100 would overflow.
    double share = std::trunc(static_cast<double>(target - done) * 100.0 / static_cast<double>(target));
    double percent = 100.0 - share;
    if (!(percent > 0)) return 0;
    if (percent >= 100) return 100;
    return static_cast<int32_t>(percent);
}

// The two run totals are left alone, so they can be counted before the timers start.
void Progress::StartTimers(RunCounters& counters) {
    counters.RunBytesDone = 0;
    counters.RunWorkDone = 0;
    counters.FileCount = 0;
    counters.ByteCount = 0;
    counters.FolderCount = 0;
    startTime_ = clock_.NowSeconds();
    nextTimeTick_ = clock_.TickCount();
}

void Progress::UpdateProgress(int64_t done, int64_t target, bool wholeRun) {
    if (done == 0 && target == 0) {
        YieldToCaller();
        if (wholeRun) events_.TotalProgress(0);
        else events_.FileProgress(0);
        events_.ElapsedTime(L"0 hr  0 min  0 sec");
        YieldToCaller();
        return;
    }
    // Keeps the remainder from going negative when more was written than the target foresaw.
    if (done >= target) done = target;
    int32_t percent = ProgressPercent(done, target);
    if (!wholeRun) {
        events_.FileProgress(percent);
        return;
    }
    events_.TotalProgress(percent);

    uint32_t now = clock_.TickCount();
    // Compared by difference, so the tick count's wrap does not stop the texts.
    if (static_cast<int32_t>(now - nextTimeTick_) < 0) return;
    nextTimeTick_ = now + 500;
    int64_t elapsed = clock_.NowSeconds() - startTime_;
    // Within the first second there is no time to divide by, and a larger value would not fit the
    // 32-bit seconds.
    if (elapsed <= 0 || elapsed > INT32_MAX) return;
    auto rate = static_cast<float>(static_cast<double>(done) / static_cast<double>(elapsed));
    CY rateAmount{};
    std::wstring rateText;
    if (SUCCEEDED(::VarCyFromR4(rate, &rateAmount))) rateText = FormatByteSize(rateAmount, 1) + L" per sec";
    events_.ElapsedTime(FormatElapsedTime(static_cast<int32_t>(elapsed)));
    if (rate > 0) {
        double remaining = std::nearbyint(static_cast<double>(target - done) / static_cast<double>(rate));
        // With 600 bytes done in 60 seconds and 1,000 left, the rate is 10 and the text "1 min  40
        // sec". A remainder that rounds to 0 raises no event.
        if (remaining > 0 && remaining <= INT32_MAX) {
            std::wstring text = FormatElapsedTime(static_cast<int32_t>(remaining));
            if (!text.empty()) events_.TimeRemaining(text, rateText);
        }
    }
}

}  // namespace wipe
