// The run counters of a wipe request: what was counted, and how far the run has got.
#pragma once
#include <cstdint>

namespace wipe {

// amount × factor for a work total: never below 0, and held at the largest value instead of
// wrapping round (an event hands it on as CURRENCY, held at that type's bound).
inline int64_t WorkTotal(int64_t amount, int64_t factor) {
    if (amount <= 0 || factor <= 0) return 0;
    return amount > INT64_MAX / factor ? INT64_MAX : amount * factor;
}

struct RunCounters {
    int64_t FileCount = 0;
    int64_t ByteCount = 0;
    int64_t FolderCount = 0;
    int64_t RunByteTotal = 0;   // bytes of all targets
    int64_t RunWorkTotal = 0;   // those bytes times the passes
    int64_t RunBytesDone = 0;   // bytes overwritten so far, each file once
    int64_t RunWorkDone = 0;    // bytes overwritten so far, all passes
};

}  // namespace wipe
