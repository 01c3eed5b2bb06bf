#include "wipe/walk/wipe_request.h"

#include <algorithm>
#include <cstdint>

#include "wipe/walk/file_walk.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/open_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/system/drive_space.h"
#include "wipe/walk/target_list.h"
#include "wipe/walk/usb_wipe.h"
#include "wipe/walk/walk_services.h"

namespace wipe {
namespace {

constexpr wchar_t kConsentTitle[] = L"Erasmith DLL";
const std::wstring kIndent10(10, L' ');

std::wstring Summary(const RunCounters& c, bool withFolders) {
    std::wstring s = withFolders ? FormatGrouped(c.FolderCount) + L" folders, " : std::wstring();
    return s + FormatGrouped(c.FileCount) + L" files (" + FormatGrouped(c.ByteCount) + L" bytes (" +
           FormatByteSize(c.ByteCount, 1) + L"))";
}

void Refuse(const std::wstring& target, const std::wstring& why) {
    ResponseMsg(L"This application will not wipe " + target + L"\r\n" + why, MB_OK | MB_ICONEXCLAMATION);
}

bool Confirmed(const std::wstring& question) { return ResponseMsg(question, kConsentFlags, kConsentTitle) == IDOK; }

void StartRun(RequestState& s, const std::wstring& summary) {
    RunCounters& c = s.counters;
    s.events.CountTotals(L"", c.FileCount, c.ByteCount, 0, true, false);
    s.RunSummary = summary;
    // Any pass count the caller writes: the work of the run is held at the largest amount.
    const int64_t passes = EffectivePasses(s.run.Passes);
    c.RunWorkTotal = WorkTotal(c.ByteCount, passes);
    c.RunByteTotal = c.ByteCount;
    s.progress.StartTimers(c);
}

// The full path of element 0, or nothing after the refusal box.
std::optional<std::wstring> CheckedTarget(const std::wstring& given) {
    std::wstring why;
    std::optional<std::wstring> path = CheckTargetPath(given, why);
    if (!path) Refuse(given, why);
    return path;
}

// A request for one file, or for files listed by name in a folder.
bool WipeFilesRequest(RequestState& s, FileWalker& walker, const std::vector<std::wstring>& list) {
    RunCounters& c = s.counters;
    std::optional<std::wstring> path = CheckedTarget(list[0]);
    if (!path) return false;
    const bool oneFile = list.size() < 3;
    std::vector<std::wstring> resolved(list);
    resolved[0] = *path;
    if (oneFile) {
        OpenRefusal why = OpenRefusal::None;
        std::optional<OpenEntry> file = OpenTargetPath(*path, EntryKind::File, EntryAccess::Look, why);
        // Only an existing file counts; a folder or a missing path leaves nothing to wipe.
        if (file) {
            c.ByteCount = OpenFileSize(*file).value_or(0);
            c.FileCount = 1;
        } else if (why == OpenRefusal::Link) {
            Refuse(list[0], L"It is a link to another place, or lies behind one.");
            return false;
        }
    } else {
        OpenRefusal why = OpenRefusal::None;
        if (!OpenTargetPath(*path, EntryKind::Folder, EntryAccess::Look, why)) return false;
        walker.ProcessTargetList(resolved, true);
    }
    if (c.FileCount == 0 && c.ByteCount == 0 && c.FolderCount == 0) SetStopProcessing(true);
    if (YieldAndCheckStop()) return false;
    if (!Confirmed(ConsentQuestion(list[0], -1, c.FileCount, c.ByteCount))) return false;
    StartRun(s, Summary(c, false));
    if (oneFile) {
        s.Log(StartedLine(L"STARTED:  ", EffectivePasses(s.run.Passes), L" Passes using ", s.run.CurrentPattern,
                          s.run.VerifyData));
        c.FileCount += 1;
        // Opened again, every part checked: the question may have been open for a long time.
        walker.WipeNamedFile(*path);
    } else {
        walker.ProcessTargetList(resolved, false);
        if (!StopRequested()) walker.ReportCountedNotWiped();
    }
    if (YieldAndCheckStop() || s.FailedEntries > 0) return false;
    s.Log(L"FINISHED:  " + s.RunSummary);
    if (YieldAndCheckStop()) return false;
    s.events.OverallProgress(c.RunByteTotal, c.RunByteTotal);
    return true;
}

bool WipeFolderRequest(RequestState& s, FileWalker& walker, const std::vector<std::wstring>& list) {
    RunCounters& c = s.counters;
    std::optional<std::wstring> path = CheckedTarget(list[0]);
    if (!path) return false;
    std::wstring why;
    if (IsProtectedFolder(*path, why)) {
        Refuse(*path, why);
        return false;
    }
    // The folder is held open from here to the end of the run: it is counted, asked about and
    // wiped as this one folder, every part of its path checked once.
    OpenRefusal refusal = OpenRefusal::None;
    OpenEntry parent;
    s.Top = OpenTargetPath(UnQualifyPath(*path), EntryKind::Folder, EntryAccess::Look, refusal, &parent);
    if (!s.Top) {
        if (refusal == OpenRefusal::Missing) return true;   // nothing there: nothing to wipe, nothing asked
        if (refusal == OpenRefusal::Unusable) return false;  // no folder: nothing to wipe as one
        Refuse(*path, refusal == OpenRefusal::Link ? L"It is a link to another place, or lies behind one."
                                                   : L"It cannot be opened as a folder now.");
        return false;
    }
    s.TopParent = std::move(parent);
    s.TopFolder = QualifyPath(s.Top->path());
    std::vector<std::wstring> resolved(list);
    resolved[0] = s.Top->path();
    walker.ProcessTargetList(resolved, true);
    if (YieldAndCheckStop()) return false;
    const int64_t shownFolders =
        s.run.RemoveTopFolder ? c.FolderCount : (c.FolderCount > 1 ? c.FolderCount - 1 : c.FolderCount);
    if (!Confirmed(ConsentQuestion(list[0], shownFolders, c.FileCount, c.ByteCount))) return false;
    // The question may have been open for a long time: the folder must still be where it was asked for.
    if (!StillAtItsPath(*s.Top) || !StillAtItsPath(*s.TopParent)) {
        s.Log(L"ERROR:  " + s.Top->path() + L" was moved or replaced while the question was shown; nothing was wiped");
        return false;
    }
    StartRun(s, Summary(c, true));
    walker.ProcessTargetList(resolved, false);
    if (!StopRequested()) walker.ReportCountedNotWiped();
    // A run that left anything of its target in place does not finish as a success.
    if (YieldAndCheckStop() || s.FailedEntries > 0) return false;
    s.Log(L"FINISHED:  " + s.RunSummary);
    s.events.OverallProgress(c.RunByteTotal, c.RunByteTotal);
    return true;
}

// A request to empty a USB drive: its root-level folders and files are counted, the used space
// is shown in the question, and on OK the drive is emptied and its free space overwritten.
bool WipeUsbDriveRequest(RequestState& s, FileWalker& walker, const std::vector<std::wstring>& list) {
    RunCounters& c = s.counters;
    // A USB wipe takes the whole drive whatever an earlier request left set: the count collects the
    // root-level folders, each then removed with its whole tree (so nothing is deleted without its
    // free space being overwritten after).
    s.run.USB_Drive = true;
    std::wstring why;
    const std::optional<std::wstring> root = UsbTargetRoot(list[0], why);
    if (!root) {
        Refuse(list[0], why);
        return false;
    }
    OpenRefusal refusal = OpenRefusal::None;
    s.Top = OpenTargetPath(*root, EntryKind::Folder, EntryAccess::Look, refusal);
    if (!s.Top) {
        Refuse(*root, L"It cannot be opened now.");
        return false;
    }
    s.TopFolder = QualifyPath(s.Top->path());
    std::vector<std::wstring> resolved(list);
    resolved[0] = s.TopFolder;
    walker.ProcessTargetList(resolved, true);
    s.Top.reset();
    c.FolderCount = s.FolderList.size() > 1 ? static_cast<int64_t>(s.FolderList.size()) - 1 : 0;
    // A nearly empty drive uses less than the margin: nothing is shown below 0.
    c.ByteCount = std::max<int64_t>(DriveSpaceOf(*root, enuUsedSpace) - 16384, 0);
    if (YieldAndCheckStop()) return false;
    if (!Confirmed(UsbConsentQuestion(s.TopFolder, c.FolderCount, c.FileCount, c.ByteCount))) return false;
    s.RunSummary = Summary(c, true);
    s.events.CountTotals(L"", c.FileCount, c.ByteCount, 0, true, false);
    if (!ProcessUSB(s, *root)) {
        SetStopProcessing(true);
        return false;
    }
    s.Log(L"FINISHED:  " + s.RunSummary);
    s.events.OverallProgress(c.RunByteTotal, c.RunByteTotal);
    return true;
}

}  // namespace

void ResetCounters(RequestState& state) {
    state.counters = RunCounters{};
    state.overwriter.ReleaseProvider();
    state.FolderList.clear();
}

void ResetOptions(RequestOptions& o) {
    o.DoSubFolders = o.DoFolders = o.RemoveTopFolder = o.WipeFreeSpace = o.FloppyDrive = o.USB_Drive = false;
    o.FlashDrive = o.LogData = o.VerifyData = o.DisplayMsgs = o.ZeroLastWrite = false;
}

std::wstring ConsentQuestion(const std::wstring& target, int64_t folders, int64_t files, int64_t bytes) {
    std::wstring q = L"Are you sure you want to wipe \r\n" + target + L"\r\n\r\nConsisting of:\r\n";
    if (folders >= 0) q += kIndent10 + FormatGrouped(folders) + L" folders\r\n";
    return q + kIndent10 + FormatGrouped(files) + L" files\r\n" + kIndent10 + L"Totaling " + FormatGrouped(bytes) +
           L" bytes";
}

bool BeginProcessing(RequestState& s, const VARIANT& list) {
    // A caller's event handler that starts another request on this object while one runs would
    // reset the state the running walk depends on (its top folder, folder list and counters).
    if (s.Running) return false;
    const RequestUnderWay running(s);
    // The settings and the list become the request's own before its first event: a handler may
    // then write the properties, or change the caller's list or a variable an element refers to,
    // and the question and the wipe still name what the call was given.
    s.TakeSettings();
    std::vector<std::wstring> items;
    const ListShape shape = ReadTargetList(list, items);
    s.events.WaitMsg(L"Calculating folders and files");
    s.events.CurrentPattern(s.run.CurrentPattern);
    s.events.WipingFolders(false);
    ResetCounters(s);
    s.events.CountPasses(0, 0);
    s.events.CountTotals(L"", 0, 0, 0, true, false);
    s.UsbMode = false;
    s.TopFolder.clear();
    s.Top.reset();
    s.TopParent.reset();
    s.FailedEntries = 0;

    bool result = false;
    switch (shape) {
        case ListShape::Empty:
            SetStopProcessing(true);
            break;
        case ListShape::Refused:
            Refuse(L"this target list.", L"It must be a list of texts counted from 0.");
            break;
        case ListShape::FirstNotText: RaiseRuntime(RuntimeError::TypeMismatch, L"BeginProcessing");
        case ListShape::Usable: {
            FileWalker walker(s);
            if (s.run.Is(TargetType::Files)) {
                result = WipeFilesRequest(s, walker, items);
            } else if (s.run.Is(TargetType::Folder)) {
                result = WipeFolderRequest(s, walker, items);
            } else if (s.run.Is(TargetType::UsbDrive)) {
                result = WipeUsbDriveRequest(s, walker, items);
            }
            break;
        }
    }
    s.FolderList.clear();
    s.Top.reset();
    s.TopParent.reset();
    CloseOpenFiles();
    s.events.WaitMsg(L"");
    if (!result) s.Log(L"ABENDED:  Processing aborted");
    return result;
}

}  // namespace wipe
