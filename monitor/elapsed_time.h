// Waits measured on the clock seam, so tests move time on without waiting.
#pragma once
#include <cstdint>

namespace monitor {

// Whether `seconds` have gone by since `since` (a date from rt::Now()). A clock set back counts
// as time gone by, so no wait outlasts its length.
bool SecondsPassedSince(double since, int64_t seconds);

}  // namespace monitor
