// The overwrite engines of the wipe class: each overwrites one existing file's whole length in
// place with the patterns of the selected method, as many passes as the settings say, and
// reports progress through the object's events.
#pragma once
#include <windows.h>
#include <memory>
#include <string>

#include "wipe/base/clock.h"
#include "wipe/engine/encrypt_provider.h"
#include "wipe/engine/overwrite_file_io.h"
#include "wipe/engine/overwrite_random.h"
#include "wipe/engine/progress.h"
#include "wipe/engine/run_counters.h"
#include "wipe/engine/wipe_events.h"
#include "wipe/engine/wipe_settings.h"

namespace wipe {

// Stand-ins for what the engines reach outside themselves; each one left empty is the real thing.
struct EngineSeams {
    OverwriteFiles* files = nullptr;
    OverwriteRandom* random = nullptr;
    const Clock* clock = nullptr;           // the pause after every pass, the cipher choice
    CipherProvider::Acquire acquireProvider;  // the cryptographic provider
};

class OverwriteEngine {
public:
    OverwriteEngine(const WipeSettings& settings, RunCounters& counters, Progress& progress, WipeEvents& events);
    OverwriteEngine(const WipeSettings& settings, RunCounters& counters, Progress& progress, WipeEvents& events,
                    const EngineSeams& seams);
    ~OverwriteEngine();  // releases the cryptographic provider
    OverwriteEngine(const OverwriteEngine&) = delete;
    OverwriteEngine& operator=(const OverwriteEngine&) = delete;

    // Overwrites the file with the engine of settings.WipeMethod. True only when every pass
    // was written (and read back equal, when verifying); any failure is False.
    bool OverwriteFile(const std::wstring& pathFile);
    // The same through a file the caller holds open for reading and writing (each write going
    // through to the disk); `pathFile` names it in events and reports.
    bool OverwriteFile(HANDLE file, const std::wstring& pathFile);

    // Releases the cryptographic provider; the wipe request calls it when counters are reset.
    void ReleaseProvider();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wipe
