// The start arguments of the suite's programs. The launcher passes kMonitorStartArgument when it
// starts the monitor, which shows its window only when its command line is exactly this text: one
// constant for both programs, so they cannot drift apart.
#pragma once

namespace common {

inline constexpr wchar_t kMonitorStartArgument[] = L"/FromTidewell";

// What the monitor's tray menu passes to the suite's tools: the suite's own argument, and the
// optimal mode of the services tuner.
inline constexpr wchar_t kSuiteToolArgument[] = L"/Tidewell6";
inline constexpr wchar_t kServicesToolArgument[] = L"/Optimal";

}  // namespace common
