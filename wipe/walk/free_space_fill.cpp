#include "wipe/walk/free_space_fill.h"

#include "runtime/core/win32_error.h"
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

bool FillWithTempFiles(RequestState& s, const std::wstring& root, std::vector<std::wstring>& list) {
    RunCounters& c = s.counters;
    const RequestOptions& o = s.options;
    const std::wstring message = (s.UsbMode ? L"Preparing USB drive " : L"Wipe free space on drive ") + root;
    bool result = false;
    size_t planned = 0;
    list.clear();
    if (!YieldAndCheckStop()) {
        s.events.WaitMsg(message);
        s.progress.StartTimers(c);
        c.FolderCount = 1;
        s.Log(kIndent5 + L"Creating files filled with binary 0's on drive " + root);
        bool foreign = false;
        std::optional<OpenEntry> folder = MakeTempFolder(root, foreign);
        if (!folder) {
            const std::wstring path = TempFolderOf(root);
            ResponseMsg(L"This application will not wipe the free space on drive " + root + L"\r\n" +
                            (foreign ? path + L" already exists and holds files this application did not make."
                                       : path + L" could not be made."),
                        MB_OK | MB_ICONEXCLAMATION);
            SetStopProcessing(true);
        } else {
            const std::wstring base = QualifyPath(folder->path());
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
                    // The folder made for the fill, still itself: files are made by path.
                    ZeroFillResult r;
                    if (StillAtItsPath(*folder)) r = WriteZeroFile(base + name, sizes[i - 1]);
                    else r.error = ERROR_INVALID_ACCESS;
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

bool RemoveFillFiles(RequestState& s, const std::wstring& root, std::vector<std::wstring>& list) {
    list.clear();
    std::vector<std::wstring> left;
    ClearTempFolder(root, false, &left);
    for (const std::wstring& path : left) s.Log(L"ERROR:  " + path + L" not removed");
    return left.empty();
}

TempFilesAsTarget::TempFilesAsTarget(RequestState& s, const std::vector<std::wstring>& list) : s_(s) {
    if (list.empty()) return;
    OpenRefusal why = OpenRefusal::None;
    OpenEntry parent;
    s_.Top = OpenTargetPath(UnQualifyPath(list.front()), EntryKind::Folder, EntryAccess::Look, why, &parent);
    if (s_.Top) s_.TopParent = std::move(parent);
}

TempFilesAsTarget::~TempFilesAsTarget() {
    s_.Top.reset();
    s_.TopParent.reset();
}

std::wstring AmountOverwritten(int64_t bytes) {
    return L"Amount overwritten:  " + FormatGrouped(bytes) + L" bytes (" + FormatByteSize(bytes, 1) + L")";
}

}  // namespace wipe
