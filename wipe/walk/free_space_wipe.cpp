#include "wipe/walk/free_space_wipe.h"

#include <vector>

#include "Erasmith.h"
#include "wipe/base/drive_text.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/file_walk.h"
#include "wipe/walk/free_space_fill.h"
#include "wipe/walk/temp_folder.h"
#include "wipe/walk/wipe_request.h"

namespace wipe {
namespace {

const std::wstring kIndent5(5, L' ');
constexpr wchar_t kZeroPattern[] = L"Binary 0's  (Ignore space messages)";
constexpr wchar_t kDodPattern[] = L"US DoD 5220.22-M  (Ignore space messages)";
constexpr DWORD kSettleMs = 500;

// Puts back the pass count and method of the run that a one-pass or alternate wipe changed,
// however it ends.
class RestoredSettings {
public:
    explicit RestoredSettings(RequestState& s) : s_(s), passes_(s.run.Passes), method_(s.run.WipeMethod) {}
    ~RestoredSettings() {
        s_.run.Passes = passes_;
        s_.run.WipeMethod = method_;
        s_.FillSettings();
    }
    RestoredSettings(const RestoredSettings&) = delete;
    RestoredSettings& operator=(const RestoredSettings&) = delete;

private:
    RequestState& s_;
    int32_t passes_;
    int32_t method_;
};

// The extra DoD pass over the files the fill made, in the folder it made and holds.
void AlternatePass(RequestState& s, TempFill& fill) {
    if (!fill.made()) return;
    RequestOptions& o = s.run;
    RunCounters& c = s.counters;
    s.FolderList.clear();
    o.WipeMethod = WIPE_DOD_SHORT;
    // The pattern text, and the two switches below, stay set on the object after the call.
    o.CurrentPattern = s.options.CurrentPattern = kDodPattern;
    s.FillSettings();
    s.events.CurrentPattern(o.CurrentPattern);
    s.Log(kIndent5 + L"Using pattern " + o.CurrentPattern);
    s.progress.StartTimers(c);
    o.DoFolders = o.RemoveTopFolder = s.options.DoFolders = s.options.RemoveTopFolder = true;
    s.TopFolder = fill.list.front();
    const int64_t failedBefore = s.FailedEntries;
    FileWalker walker(s);
    OverwriteFillFiles(s, walker, fill, true);
    s.events.CountTotals(L"", c.FileCount, c.ByteCount, 0, true, false);
    c.RunWorkTotal = WorkTotal(c.ByteCount, EffectivePasses(o.Passes));
    c.RunByteTotal = c.ByteCount;
    s.progress.StartTimers(c);
    OverwriteFillFiles(s, walker, fill, false);
    // A file of the fill the pass could not overwrite again (or a folder it could not go over)
    // ends the wipe.
    if (s.FailedEntries > failedBefore) SetStopProcessing(true);
}

// Removes what is left of the fill; the log says how many files the fill made or the alternate
// pass went over. After the alternate pass the fill's folder is removed as the walkers remove a
// folder: between the folder events, logged as removed. Anything that stays ends the wipe (the stop
// flag set): false then, and after a stop.
bool RemoveTempFiles(RequestState& s, const std::wstring& drive, TempFill& fill) {
    const std::wstring folder = fill.made() ? UnQualifyPath(fill.list.front()) : std::wstring();
    if (s.AlternatePass) s.events.WipingFolders(true);
    const bool cleared = RemoveFillFiles(s, fill);
    if (s.AlternatePass) {
        if (cleared && !folder.empty()) s.Log(kIndent5 + L"Folder removed:  " + folder);
        s.events.WipingFolders(false);
    }
    YieldToCaller();
    if (StopRequested()) return false;
    s.Log(kIndent5 + L"Removed " + FormatGrouped(s.counters.FileCount) + L" temp files from drive " + drive);
    if (cleared) return true;
    SetStopProcessing(true);
    return false;
}

// Steps 2 to 10 of the wipe: fills, the alternate pass, the removals and the further passes.
// `fill` holds what the last fill made until it is removed. False when a fill was refused without a
// stop (its folder in use).
bool FillPasses(RequestState& s, const std::wstring& drive, bool alternate, bool onePass, TempFill& fill) {
    RequestOptions& o = s.run;
    RunCounters& c = s.counters;
    const std::wstring what = L"Wipe free space on drive " + drive;
    FillWithTempFiles(s, drive, fill);
    if (fill.refused) return false;
    if (YieldAndCheckStop()) return true;
    if (alternate) AlternatePass(s, fill);
    if (YieldAndCheckStop() || !RemoveTempFiles(s, drive, fill)) return true;
    PauseTicks(kSettleMs);
    if (onePass) {
        s.FolderList.clear();
        return true;
    }
    c.RunWorkTotal = WorkTotal(c.RunByteTotal, EffectivePasses(o.Passes));
    for (int32_t pass = 2; pass <= o.Passes; ++pass) {
        if (YieldAndCheckStop()) break;
        s.events.CountPasses(pass, o.Passes);
        s.Log(kIndent5 + L"Pass " + std::to_wstring(pass) + L" of " + std::to_wstring(o.Passes) + L" using pattern " +
              o.CurrentPattern);
        if (!FillWithTempFiles(s, drive, fill)) return !fill.refused;
        if (!RemoveTempFiles(s, drive, fill)) break;
        s.events.WaitMsg(what + L" ... Re-Evaluating drive");
        PauseTicks(kSettleMs);
    }
    return true;
}

}  // namespace

void PauseTicks(DWORD ms) {
    // Unsigned differences of the tick count stay right across its wrap-around.
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms && !StopRequested()) {
        PumpMessagesNow();
        const DWORD passed = ::GetTickCount() - start;
        if (passed < ms) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - passed, QS_ALLINPUT);
    }
}

bool WipeTheFreeSpace(RequestState& s, std::wstring_view driveText, bool alternate) {
    if (s.Running) return false;
    const RequestUnderWay running(s);
    s.TakeSettings();
    RequestOptions& o = s.run;
    if (o.FloppyDrive) {
        InfoMsg(L"This application will not wipe the freespace on a floppy disk.");
        SetStopProcessing(true);
        return false;
    }
    // Only a drive named as one: a blank or a path would otherwise fall back to the current drive.
    const std::optional<std::wstring> root = DriveRootOf(driveText);
    if (!root) {
        ResponseMsg(L"This application will not wipe the free space of \"" + std::wstring(driveText) +
                        L"\"\r\nName a drive as its letter and a colon, for example C: or C:\\.",
                    MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::wstring drive = *root;
    const std::wstring what = L"Wipe free space on drive " + drive;
    RunCounters& c = s.counters;
    ResetCounters(s);
    s.FailedEntries = 0;
    // The property is overwritten too, and keeps the last pattern text the wipe used.
    o.CurrentPattern = s.options.CurrentPattern = kZeroPattern;
    s.AlternatePass = alternate;
    s.Log(L"STARTED:   " + what);
    s.Log(kIndent5 + L"Using pattern " + o.CurrentPattern);
    s.events.CurrentPattern(o.CurrentPattern);
    s.events.WaitMsg(what);
    const RestoredSettings restore(s);
    const bool onePass = o.FlashDrive || alternate;
    if (onePass) o.Passes = 1;
    s.FillSettings();
    s.events.CountPasses(1, o.Passes);
    s.progress.StartTimers(c);
    // What a fill made and is not yet removed, whatever way the passes end: the closing removes it.
    TempFill fill;
    bool refused = false;
    try {
        refused = !FillPasses(s, drive, alternate, onePass, fill);
    } catch (...) {
        const LibraryError error = CurrentError(L"WipeTheFreeSpace");
        s.Log(L"ABEND:  " + what + L"  " + error.description());
        YieldToCaller();
        SetStopProcessing(true);
    }
    // The closing runs once; an error inside it ends the call with False.
    bool result = false;
    try {
        YieldToCaller();
        if (fill.made() && !RemoveFillFiles(s, fill)) SetStopProcessing(true);
        s.RunSummary = AmountOverwritten(c.ByteCount);
        std::wstring message;
        if (StopRequested() || refused) {
            message = L"ABEND:  " + what + L"   User may have opted to stop processing.";
            // A refusal has had its own box.
            if (StopRequested()) InfoMsg(message);
        } else {
            message = L"FINISHED:  " + what + L"   " + s.RunSummary;
            result = true;
        }
        s.Log(message);
        s.events.WaitMsg(o.WipePath);
    } catch (...) {
        result = false;
    }
    s.FolderList.clear();
    return result;
}

}  // namespace wipe
