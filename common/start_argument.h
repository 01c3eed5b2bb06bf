// The text the launcher passes when it starts the monitor; the monitor shows its window only when
// its command line is exactly this text. One constant for both programs, so they cannot drift apart.
#pragma once

namespace common {

inline constexpr wchar_t kMonitorStartArgument[] = L"/FromTidewell";

}  // namespace common
