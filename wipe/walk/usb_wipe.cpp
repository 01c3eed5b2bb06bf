#include "wipe/walk/usb_wipe.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "wipe/base/drive_text.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/system/drive_facts.h"
#include "wipe/system/drive_space.h"
#include "wipe/walk/file_walk.h"
#include "wipe/walk/folder_cleanup.h"
#include "wipe/walk/free_space_fill.h"
#include "wipe/walk/temp_folder.h"
#include "wipe/walk/walk_services.h"
#include "wipe/walk/wipe_request.h"

namespace wipe {
namespace {

const std::wstring kIndent5(5, L' ');

wchar_t SystemDriveLetter() {
    wchar_t windows[MAX_PATH + 1] = {};
    const UINT n = ::GetSystemWindowsDirectoryW(windows, MAX_PATH + 1);
    return n >= 2 && n <= MAX_PATH && windows[1] == L':' ? static_cast<wchar_t>(std::towupper(windows[0])) : L'\0';
}

// Removes the root-level folders the count collected, deepest name first. False when one stays.
// A stop ends the removal between two entries: the rest stays as it is, and is no failure.
bool RemoveRootFolders(RequestState& s, FileWalker& walker) {
    bool allGone = true;
    SortFolderList(s.FolderList);
    for (size_t i = s.FolderList.size(); i >= 1; --i) {
        YieldToCaller();
        const std::wstring item = s.FolderList[i - 1];
        if (item.size() > 3) {
            // One folder's failure does not end the loop: the rest are still removed.
            try {
                s.UsbMode = true;
                const std::wstring path = UnQualifyPath(item);
                if (IsPathAFolder(path)) {
                    walker.DeleteMatchingFiles(path, L"");
                    YieldToCaller();
                    if (!StopRequested()) {
                        if (IsPathAFolder(path)) RemoveFolderTree(s, path);
                        if (EntryExists(path)) {
                            allGone = false;
                            s.Log(L"ERROR:  " + path + L" not removed");
                        }
                    }
                }
            } catch (...) {
                allGone = false;
            }
            s.FolderList.erase(s.FolderList.begin() + static_cast<std::ptrdiff_t>(i - 1));
            YieldToCaller();
        }
        if (YieldAndCheckStop()) break;
    }
    return allGone;
}

// Removes the links left at the drive's root as links, and tells whether the root is empty now.
bool RootEmptied(const std::wstring& drive) {
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> root = OpenTargetPath(drive, EntryKind::Folder, EntryAccess::Look, why);
    if (!root) return false;
    std::vector<std::wstring> links;
    ListEntries(*root, [&](const ListedEntry& e) {
        if (e.link()) links.push_back(e.name);
        return true;
    });
    for (const std::wstring& name : links) DeleteLinkEntry(*root, name);
    return FolderIsEmpty(*root);
}

}  // namespace

std::optional<std::wstring> UsbTargetRoot(std::wstring_view target, std::wstring& why) {
    const std::optional<std::wstring> root = DriveRootOf(target);
    if (!root) {
        why = L"Only a whole USB drive is wiped this way: name its root, for example E:\\.";
        return std::nullopt;
    }
    if (CurrentDriveFacts().DriveType(*root) != DRIVE_REMOVABLE) {
        why = L"It is not a removable drive.";
        return std::nullopt;
    }
    if (static_cast<wchar_t>(std::towupper((*root)[0])) == SystemDriveLetter()) {
        why = L"Windows runs from this drive.";
        return std::nullopt;
    }
    return root;
}

std::wstring UsbConsentQuestion(const std::wstring& root, int64_t folders, int64_t files, int64_t bytes) {
    const std::wstring indent(10, L' ');
    return L"Are you sure you want to wipe USB drive \r\n" + root + L"\r\n\r\nConsisting of:\r\n" + indent +
           FormatGrouped(folders) + L" root level folders\r\n" + indent + FormatGrouped(files) +
           L" root level files\r\n" + indent + L"Totaling " + FormatGrouped(bytes) + L" bytes\r\n" +
           std::wstring(20, L' ') + L"including subfolder files";
}

bool ProcessUSB(RequestState& s, const std::wstring& rootGiven) {
    RunCounters& c = s.counters;
    const RequestOptions& o = s.run;
    bool overwritten = false;
    // Something of the drive's own stayed: told once its free space, which holds whatever else was
    // deleted, has been overwritten all the same.
    bool dataLeft = false;
    // Data of files deleted unwiped (the deletion counts their bytes): it stays in the free space
    // until that is overwritten.
    bool deletedData = false;
    s.UsbMode = false;
    const std::wstring drive = QualifyPath(rootGiven);
    TempFill fill;
    try {
        const std::wstring message = L"Removing folders and files from root level of USB drive " + drive;
        s.events.WaitMsg(message);
        s.Log(L"STARTED:  Wiping all data from USB drive " + drive);
        s.Log(kIndent5 + message);
        c.RunWorkTotal = c.RunByteTotal = c.ByteCount;
        s.progress.StartTimers(c);
        YieldToCaller();
        s.events.OverallProgress(0, c.RunByteTotal);
        s.progress.UpdateProgress(0, c.RunWorkTotal, true);
        FileWalker walker(s);
        bool allGone = s.FolderList.size() < 2 || RemoveRootFolders(s, walker);
        deletedData = c.RunBytesDone > 0;
        if (!YieldAndCheckStop()) {
            // Root files: every file left anywhere on the drive goes, unwiped, and is counted.
            s.UsbMode = true;
            walker.DeleteMatchingFiles(drive, L"");
            deletedData = deletedData || c.RunBytesDone > 0;
            // Anything still on the drive was not deleted: its free space would not cover it.
            allGone = allGone && s.FailedEntries == 0 && !StopRequested() && RootEmptied(drive);
            ResetCounters(s);
            YieldToCaller();
            if (!StopRequested()) {
                s.events.OverallProgress(0, 0);
                s.progress.UpdateProgress(0, 0, true);
                dataLeft = !allGone;
            }
        }
        if (!YieldAndCheckStop()) {
            const int64_t free = DriveSpaceOf(drive, enuFreespace);
            c.RunWorkTotal = WorkTotal(free, EffectivePasses(o.Passes));
            c.RunByteTotal = std::max<int64_t>(free, 0);
            s.progress.StartTimers(c);
            c.FolderCount = 1;
            s.events.OverallProgress(0, c.RunByteTotal);
            s.progress.UpdateProgress(0, c.RunWorkTotal, true);
            // The free-space stage, in USB mode.
            if (!YieldAndCheckStop() && FillWithTempFiles(s, drive, fill)) {
                const std::wstring wiping = L"Wipe USB drive " + drive;
                s.events.WaitMsg(wiping);
                PauseSeconds(1);
                s.Log(kIndent5 + wiping);
                c.RunWorkTotal = WorkTotal(free, EffectivePasses(o.Passes));
                c.RunByteTotal = std::max<int64_t>(free, 0);
                s.events.CountTotals(L"", 0, 0, 0, false, false);
                s.events.OverallProgress(0, c.RunByteTotal);
                s.progress.UpdateProgress(0, c.RunWorkTotal, true);
                YieldToCaller();
                s.progress.StartTimers(c);
                s.UsbMode = true;
                const int64_t failedBefore = s.FailedEntries;
                OverwriteFillFiles(s, walker, fill, false);
                // A temporary file left unwiped leaves part of the free space as it was.
                if (!YieldAndCheckStop() && s.FailedEntries == failedBefore) {
                    s.events.OverallProgress(c.RunByteTotal, c.RunByteTotal);
                    s.RunSummary = AmountOverwritten(c.RunByteTotal);
                    overwritten = true;
                }
            }
        }
    } catch (...) {
        const LibraryError error = CurrentError(L"ProcessUSB");
        ErrorMsg(kModuleWipe, L"ProcessUSB", error.description());
        s.Log(L"ABEND:  Wipe USB drive " + drive);
        overwritten = false;
    }
    // The closing runs once; an error inside it ends the call with False.
    bool result = false;
    try {
        // A file of the fill left behind keeps part of the drive full of the library's zeros.
        const bool cleared = !fill.made() || RemoveFillFiles(s, fill);
        if (dataLeft) {
            InfoMsg(L"Some of the data on USB drive " + drive +
                    L" could not be removed.\r\n\r\n"
                    L"Stop this application and manually remove all data from USB drive " +
                    drive +
                    L" .\r\n"
                    L"When finished, restart this application and try again.  Thank you.");
            SetStopProcessing(true);
        }
        result = overwritten && cleared && !dataLeft;
        s.UsbMode = false;
        s.Top.reset();
        s.TopParent.reset();
        ResetCounters(s);
        if (deletedData && !overwritten) {
            s.Log(kIndent5 + L"The data of the files already deleted from USB drive " + drive +
                  L" stays in its free space until that free space is wiped.");
        }
        s.Log(result ? L"FINISHED:  Wipe USB drive " + drive
                     : L"ABEND:  Wipe USB drive " + drive + L"   User may have opted to stop processing.");
    } catch (...) {
        result = false;
    }
    return result;
}

}  // namespace wipe
