// The overwriting step of the wipe request: one file handed to the overwrite engine of the
// selected method. The walkers see only this interface, so tests can observe what they hand over.
#pragma once
#include <windows.h>
#include <memory>
#include <string>

#include "wipe/engine/progress.h"
#include "wipe/engine/run_counters.h"
#include "wipe/engine/wipe_events.h"
#include "wipe/engine/wipe_settings.h"

namespace wipe {

class Overwriter {
public:
    virtual ~Overwriter() = default;
    // Overwrites the file held open by `file` (read, write and attribute access, writes going
    // through to the disk); `pathFile` names it in events and reports. True only when every
    // pass was written over the file's whole length.
    virtual bool OverwriteFile(HANDLE file, const std::wstring& pathFile) = 0;
    // Gives back the cryptographic provider (when counters are reset).
    virtual void ReleaseProvider() = 0;
};

// The library's overwrite engines behind the interface.
std::unique_ptr<Overwriter> MakeEngineOverwriter(const WipeSettings& settings, RunCounters& counters,
                                                 Progress& progress, WipeEvents& events);

}  // namespace wipe
