// The state one wipe object keeps for its requests: the caller's options and what the walkers
// share while a request runs (counters, folder list, failures).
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

    bool Is(TargetType type) const { return TypeTarget == static_cast<int32_t>(type); }
};

// Passes below 1 count as 1: a file is never deleted unwritten.
inline int32_t EffectivePasses(int32_t passes) { return passes < 1 ? 1 : passes; }

struct RequestState {
    RequestState(WipeSettings& settings, RunCounters& counters, Progress& progress, WipeEvents& events,
                 Overwriter& overwriter)
        : settings(settings), counters(counters), progress(progress), events(events), overwriter(overwriter) {}

    RequestOptions options;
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

    // Copies the options the overwrite engines read into their settings.
    void FillSettings() {
        settings.WipeMethod = options.WipeMethod;
        settings.Passes = EffectivePasses(options.Passes);
        settings.SectorSize = options.SectorSize;
        settings.VerifyData = options.VerifyData;
        settings.DisplayMsgs = options.DisplayMsgs;
        settings.LogData = options.LogData;
        settings.ZeroLastWrite = options.ZeroLastWrite;
    }

    void Log(const std::wstring& line) {
        if (options.LogData) events.UpdateLogData(line);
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
