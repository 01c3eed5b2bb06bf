// The run counters of a wipe request: what was counted, and how far the run has got.
#pragma once
#include <cstdint>

namespace wipe {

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
