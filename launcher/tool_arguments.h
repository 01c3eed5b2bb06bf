// The fixed start argument of every suite program the launcher starts: one text per executable,
// two for the services tuner. The registry cleaner's argument carries the "/NoSplash" switch
// directly behind it, and the monitor gets the argument that makes it show its window.
#pragma once
#include <string>
#include <string_view>

namespace launcher {

inline constexpr wchar_t kToolArgument[] = L"/Tidewell6";
inline constexpr wchar_t kRegistryCleanerArgument[] = L"/Tidewell6";
inline constexpr wchar_t kNoSplashSwitch[] = L"/NoSplash";
inline constexpr wchar_t kServicesOptimalArgument[] = L"/Optimal";
inline constexpr wchar_t kServicesAllArgument[] = L"/AllServices";

// The argument a start of `executable` passes (file name compared without regard to case); the
// services tuner's is its optimal one.
std::wstring ToolArgument(std::wstring_view executable);

}  // namespace launcher
