#include "wipe/walk/free_space_fill.h"

#include "runtime/core/win32_error.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/messages.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/system/drive_space.h"
#include "wipe/walk/fill_plan.h"
#include "wipe/walk/temp_folder.h"
#include "wipe/walk/zero_fill.h"

namespace wipe {
namespace {

const std::wstring kIndent5(5, L' ');

// The closing figures of a fill: counts and the whole-run bar.
void ReportFilled(RequestState& s, const std::wstring& message) {
    RunCounters& c = s.counters;
    s.events.CountTotals(message, c.FileCount, 0, 0, false, true);
    s.events.OverallProgress(c.RunWorkDone, c.RunByteTotal);
    s.progress.UpdateProgress(c.RunWorkDone, c.RunByteTotal, true);
}

}  // namespace

bool FillWithTempFiles(RequestState& s, const std::wstring& root, TempFill& fill) {
    RunCounters& c = s.counters;
    const RequestOptions& o = s.run;
    const std::wstring message = (s.UsbMode ? L"Preparing USB drive " : L"Wipe free space on drive ") + root;
    bool result = false;
    size_t planned = 0;
    fill = TempFill{};
    fill.root = root;
    std::vector<std::wstring>& list = fill.list;
    if (!YieldAndCheckStop()) {
        s.events.WaitMsg(message);
        s.progress.StartTimers(c);
        c.FolderCount = 1;
        s.Log(kIndent5 + L"Creating files filled with binary 0's on drive " + root);
        bool foreign = false;
        std::optional<OpenEntry> made = MakeTempFolder(root, foreign);
        if (!made) {
            const std::wstring path = TempFolderOf(root);
            ResponseMsg(L"This application will not wipe the free space on drive " + root + L"\r\n" +
                            (foreign ? path + L" already exists and holds files this application did not make."
                                     : path + L" could not be made."),
                        MB_OK | MB_ICONEXCLAMATION);
            SetStopProcessing(true);
        } else {
            const std::wstring base = QualifyPath(made->path());
            fill.identity = made->identity();
            fill.folder = std::move(made);
            const OpenEntry& folder = *fill.folder;
            list.push_back(base);
            const int32_t cluster = ClusterSizeOf(root);
            const int64_t free = DriveSpaceOf(root, enuFreespace);
            const int64_t buffer = FillBufferSize(cluster, s.UsbMode || o.FlashDrive);
            const int64_t amount = free - buffer;
            if (amount <= buffer) {
                InfoMsg(L"Not enough free space on drive " + root + L"\r\nClean up this drive first and then try again.");
                SetStopProcessing(true);
            } else {
                c.RunByteTotal = amount;
                const std::vector<int64_t> sizes = TempFileSizes(amount, o.FlashDrive);
                planned = sizes.size();
                s.events.CountTotals(message, static_cast<int64_t>(planned), amount, 0, true, true);
                bool filled = true;
                for (size_t i = 1; i <= planned; ++i) {
                    const std::wstring name = TempFileName(static_cast<int64_t>(i));
                    list.push_back(name);
                    YieldToCaller();
                    if (YieldAndCheckStop()) break;
                    // Made in the folder held since its creation, wherever it is now: a folder
                    // put at its path meanwhile is never written into.
                    const ZeroFillResult r = WriteZeroFile(folder, name, sizes[i - 1]);
                    c.ByteCount += r.written;
                    c.RunWorkDone += r.written;
                    if (r.written > 0 || r.end == ZeroFillEnd::Complete) c.FileCount = static_cast<int64_t>(i);
                    if (r.end == ZeroFillEnd::Failed) {
                        // A fill that ends short of its amount has not overwritten the free space.
                        const std::wstring text = rt::Win32ErrorText(r.error);
                        s.Log(L"ERROR:  " + base + name + L" could not be written:  " + text);
                        ErrorMsg(kModuleWipe, L"CreateNullFile", text);
                        SetStopProcessing(true);
                        filled = false;
                        break;
                    }
                    if (r.end == ZeroFillEnd::Stopped || YieldAndCheckStop()) break;
                    ReportFilled(s, message);
                    YieldToCaller();
                    // A full disk ends the fill: what was written stays and counts as filled.
                    if (r.end == ZeroFillEnd::DiskFull) break;
                }
                result = filled;
            }
        }
    }
    // The spare element closes the list whenever files may have been made.
    if (!list.empty()) list.push_back(L"");
    if (YieldAndCheckStop()) return false;
    if (c.FileCount < static_cast<int64_t>(planned)) s.events.CountTotals(message, c.FileCount, 0, 0, true, true);
    ReportFilled(s, message);
    YieldToCaller();
    s.Log(kIndent5 + L"Finished creating " + FormatGrouped(c.FileCount) + L" temp files on drive " + root);
    return result;
}

bool RemoveFillFiles(RequestState& s, TempFill& fill) {
    if (!fill.made()) {
        fill = TempFill{};
        return true;
    }
    const std::wstring path = UnQualifyPath(fill.list.front());
    const EntryIdentity identity = fill.identity;
    std::optional<OpenEntry> folder = std::move(fill.folder);
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> parent = OpenTargetPath(fill.root, EntryKind::Folder, EntryAccess::Look, why);
    fill = TempFill{};
    auto notRemoved = [&](const std::wstring& entry) {
        s.Log(L"ERROR:  " + entry + L" not removed");
        return false;
    };
    if (!parent) return notRemoved(path);
    if (folder && !*folder) folder.reset();
    if (!folder) {
        // Let go by the walker, which removed it with the files it overwrote, or tried to: what is
        // at its path now, only when that is still the fill's folder.
        folder =
            OpenChild(*parent, ParentAndName(path).second, EntryKind::Folder, EntryAccess::Look, why, identity.index);
        if (!folder) return why == OpenRefusal::Unavailable ? notRemoved(path) : true;
    }
    bool moved = false;
    if (!StillAtItsPath(*folder)) {
        // Moved away or renamed, maybe with another folder put in its place: followed through its
        // handle, and whatever is at its old path stays untouched.
        moved = true;
        std::optional<OpenEntry> found = FindMovedEntry(*folder, *parent);
        s.Log(L"ERROR:  " + path +
              (found ? L" was moved to " + found->path() + L" during the wipe"
                     : L" was moved away during the wipe and could not be found to be removed"));
        // The folder found is the only handle of it left, so that its deletion completes.
        folder = std::move(found);
        if (!folder) return false;
        parent = OpenTargetPath(ParentAndName(folder->path()).first, EntryKind::Folder, EntryAccess::Look, why);
        if (!parent) return notRemoved(folder->path());
    }
    std::vector<std::wstring> left;
    ClearOpenTempFolder(*folder, *parent, false, &left);
    for (const std::wstring& entry : left) notRemoved(entry);
    return !moved && left.empty();
}

TempFilesAsTarget::TempFilesAsTarget(RequestState& s, TempFill& fill) : s_(s), fill_(fill) {
    if (!fill.folder || !*fill.folder) return;
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> parent = OpenTargetPath(fill.root, EntryKind::Folder, EntryAccess::Look, why);
    if (!parent || !StillAtItsPath(*fill.folder)) {
        // Its files lie wherever it went: none of them is read or overwritten there.
        s.FailedEntries += 1;
        s.Log(L"ERROR:  " + fill.list.front() + L" not read");
        return;
    }
    s.Top = std::move(*fill.folder);
    fill.folder.reset();
    s.TopParent = std::move(parent);
    held_ = true;
}

TempFilesAsTarget::~TempFilesAsTarget() {
    if (held_ && s_.Top && *s_.Top) fill_.folder = std::move(*s_.Top);
    s_.Top.reset();
    s_.TopParent.reset();
}

std::wstring AmountOverwritten(int64_t bytes) {
    return L"Amount overwritten:  " + FormatGrouped(bytes) + L" bytes (" + FormatByteSize(bytes, 1) + L")";
}

}  // namespace wipe
