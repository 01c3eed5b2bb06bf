/*
 * Measures waits in seconds against rt::Now(), with a negative difference ending the wait.
 */
#include "monitor/elapsed_time.h"

#include "runtime/core/dates.h"

namespace monitor {

bool SecondsPassedSince(double since, int64_t seconds) {
    const int64_t passed = rt::DateDiffSeconds(since, rt::Now());
    return passed < 0 || passed >= seconds;
}

}  // namespace monitor
