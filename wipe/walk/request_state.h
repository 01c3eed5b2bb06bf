// The state one wipe object keeps for its requests: the caller's options, the settings of the
// request under way, and what the walkers share while it runs (counters, folder list, failures).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wipe/base/open_entries.h"
#include "wipe/engine/overwriter.h"
#include "wipe/prng/prng.h"
#include "wipe/engine/progress.h"
#include "wipe/engine/run_counters.h"
#include "wipe/engine/wipe_events.h"
#include "wipe/engine/wipe_settings.h"

namespace wipe {

// The values of TypeTarget the request knows: one file or files listed in a folder, a folder tree,
// a USB drive.
enum class TargetType : int32_t { Files = 1, Folder = 2, UsbDrive = 3 };

// The object's properties as the caller wrote them.
struct RequestOptions {
    std::wstring WipePath;
    std::wstring CurrentPattern;
    bool LogData = false;
    bool VerifyData = false;
    bool DisplayMsgs = false;
    bool FloppyDrive = false;
    bool USB_Drive = false;
    bool FlashDrive = false;
    bool WipeFreeSpace = false;
    bool DoFolders = false;
    bool KeepDirStructure = false;
    bool DoSubFolders = false;
    bool RemoveTopFolder = false;
    bool ZeroLastWrite = false;
    int32_t SectorSize = 0;
    int32_t Passes = 0;
    int32_t TypeTarget = 0;
    int32_t WipeMethod = 0;
    // The custom patterns as stored (WipePatterns), and whether they select the repeat mode.
    std::vector<std::wstring> WipePatterns;
    bool MultiplePatterns = false;

    bool Is(TargetType type) const { return TypeTarget == static_cast<int32_t>(type); }
};

// Passes below 1 count as 1: a file is never deleted unwritten.
inline int32_t EffectivePasses(int32_t passes) { return passes < 1 ? 1 : passes; }

struct RequestState {
    RequestState(WipeSettings& settings, RunCounters& counters, Progress& progress, WipeEvents& events,
                 Overwriter& overwriter)
        : settings(settings), counters(counters), progress(progress), events(events), overwriter(overwriter) {}

    // The object's properties as the caller wrote them, at any time (an event handler's writes
    // included).
    RequestOptions options;
    // The settings of the request under way, taken from the properties when it begins and read by
    // everything it runs: a property written meanwhile takes effect with the next request.
    RequestOptions run;
    WipeSettings& settings;
    RunCounters& counters;
    Progress& progress;
    WipeEvents& events;
    Overwriter& overwriter;
    Prng prng;

    std::wstring TopFolder;    // the folder target, with a trailing backslash
    std::optional<OpenEntry> Top;        // the folder target, held open from its count to its end
    std::optional<OpenEntry> TopParent;  // the folder holding it
    std::wstring RunSummary;
    bool UsbMode = false;
    std::vector<std::wstring> FolderList;  // folders the count pass collected
    int64_t FailedEntries = 0;             // entries of the target left in place
    bool Running = false;                  // a request is under way (events may call back in)
    bool AlternatePass = false;            // the free-space wipe's extra pass over its files

    // Takes the properties as the settings of a request that begins now.
    void TakeSettings() {
        run = options;
        FillSettings();
    }

    // Copies the run's settings the overwrite engines read into theirs.
    void FillSettings() {
        settings.WipeMethod = run.WipeMethod;
        settings.Passes = EffectivePasses(run.Passes);
        settings.SectorSize = run.SectorSize;
        settings.VerifyData = run.VerifyData;
        settings.DisplayMsgs = run.DisplayMsgs;
        settings.LogData = run.LogData;
        settings.ZeroLastWrite = run.ZeroLastWrite;
        settings.WipePatterns = run.WipePatterns;
        settings.MultiplePatterns = run.MultiplePatterns;
    }

    void Log(const std::wstring& line) {
        if (run.LogData) events.UpdateLogData(line);
    }
};

// Marks a request of the object under way for as long as it lives.
class RequestUnderWay {
public:
    explicit RequestUnderWay(RequestState& state) : flag_(state.Running) { flag_ = true; }
    ~RequestUnderWay() { flag_ = false; }
    RequestUnderWay(const RequestUnderWay&) = delete;
    RequestUnderWay& operator=(const RequestUnderWay&) = delete;

private:
    bool& flag_;
};

}  // namespace wipe
