/*
 * Picks a program's start argument by comparing its file name with a few known ones; a name that
 * matches none gets the general argument.
 */
#include "launcher/tool_arguments.h"

#include "common/start_argument.h"
#include "runtime/forms/property_table.h"

namespace launcher {

std::wstring ToolArgument(std::wstring_view executable) {
    // One side must be a std::wstring, since two character arrays cannot be added; the result is
    // "/Tidewell6/NoSplash".
    if (rt::NamesEqual(executable, L"Corvane 2009.exe") || rt::NamesEqual(executable, L"Cadrew.exe"))
        return std::wstring(kRegistryCleanerArgument) + kNoSplashSwitch;
    if (rt::NamesEqual(executable, L"Rookhaven.exe")) return kServicesOptimalArgument;
    if (rt::NamesEqual(executable, L"Gaugeline.exe")) return common::kMonitorStartArgument;
    return kToolArgument;
}

}  // namespace launcher
