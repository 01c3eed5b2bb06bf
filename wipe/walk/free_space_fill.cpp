#include "wipe/walk/free_space_fill.h"

#include <map>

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

// Why a fill's folder could not be made, as the refusal box says it.
std::wstring WhyNotMade(TempFolderEnd old) {
    switch (old) {
        case TempFolderEnd::Foreign: return L" already exists and holds files this application did not make.";
        case TempFolderEnd::InUse: return L" is in use by another wipe or program.";
        default: return L" could not be made.";
    }
}

// The entries of the fill's folder as they are now, through a handle opened for this listing alone
// and checked to be that folder: a handle listed once does not show every later change (under Wine
// a second listing through it may come back empty). False when it cannot be listed.
bool EntriesNow(const OpenEntry& folder, std::vector<ListedEntry>& entries) {
    OpenRefusal why = OpenRefusal::None;
    const std::optional<OpenEntry> fresh = OpenTargetPath(folder.path(), EntryKind::Folder, EntryAccess::Look, why);
    if (!fresh || !(fresh->identity() == folder.identity())) return false;
    return ListEntries(*fresh, [&](const ListedEntry& e) {
        entries.push_back(e);
        return true;
    });
}

}  // namespace

FillFile* TempFill::Find(uint64_t index) {
    for (FillFile& f : files)
        if (f.identity.index == index) return &f;
    return nullptr;
}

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
        TempFolderEnd old = TempFolderEnd::Gone;
        std::optional<OpenEntry> made = MakeTempFolder(root, old);
        if (!made) {
            ResponseMsg(L"This application will not wipe the free space on drive " + root + L"\r\n" +
                            TempFolderOf(root) + WhyNotMade(old),
                        MB_OK | MB_ICONEXCLAMATION);
            // A folder in use may be held by a wipe that runs on this thread (a caller's handler
            // started this one): a stop would end that wipe too.
            if (old == TempFolderEnd::InUse) {
                fill.refused = true;
                return false;
            }
            SetStopProcessing(true);
        } else {
            const std::wstring base = QualifyPath(made->path());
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
                    ZeroFillResult r = WriteZeroFile(folder, name, sizes[i - 1]);
                    if (r.file) {
                        const EntryIdentity identity = r.file->identity();
                        fill.files.push_back(FillFile{name, identity, std::move(r.file)});
                    }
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

void OverwriteFillFiles(RequestState& s, FileWalker& walker, TempFill& fill, bool countOnly) {
    if (!fill.folder || !*fill.folder) return;
    RunCounters& c = s.counters;
    const OpenEntry& folder = *fill.folder;
    const std::wstring base = QualifyPath(folder.path());
    if (!StillAtItsPath(folder)) {
        // Its files lie wherever it went: none of them is read or overwritten there.
        if (!countOnly) {
            s.FailedEntries += 1;
            s.Log(L"ERROR:  " + fill.list.front() + L" not read");
        }
        return;
    }
    if (countOnly) {
        for (const FillFile& f : fill.files) {
            if (!f.hold) continue;
            c.ByteCount += OpenFileSize(*f.hold).value_or(0);
            c.FileCount += 1;
            s.events.CountTotals(base, c.FileCount, c.ByteCount, 0, true, false);
        }
        return;
    }
    // What each file of the fill is called now.
    std::vector<ListedEntry> entries;
    EntriesNow(folder, entries);
    std::map<uint64_t, std::wstring> names;
    for (const ListedEntry& e : entries)
        if (!e.folder() && !e.link() && fill.Find(e.index)) names.emplace(e.index, e.name);
    for (FillFile& f : fill.files) {
        if (YieldAndCheckStop()) break;
        auto named = names.find(f.identity.index);
        if (named == names.end()) {
            s.FailedEntries += 1;
            s.Log(L"ERROR:  " + base + f.name + L" was deleted or moved away before it was overwritten again");
            continue;
        }
        // The pass needs the file alone: the fill's hold goes just before the file is opened for it,
        // and the file opened must be that very one.
        f.hold.reset();
        OpenRefusal why = OpenRefusal::None;
        std::optional<OpenEntry> file =
            OpenChild(folder, named->second, EntryKind::File, EntryAccess::Content, why, f.identity.index);
        if (!file) {
            s.FailedEntries += 1;
            s.Log(L"ERROR:  " + base + named->second + L" could not be opened to be overwritten again");
            continue;
        }
        // Another name would show what is written through this one.
        if (OpenEntryLinks(*file) != 1) {
            s.FailedEntries += 1;
            s.Log(L"ERROR:  " + file->path() + L" has another name: it was not overwritten again");
            continue;
        }
        const int64_t size = OpenFileSize(*file).value_or(0);
        c.FileCount += 1;
        if (!s.UsbMode) s.events.CountTotals(file->path(), c.FileCount, 0, size, false, false);
        if (walker.WipeFile(*file, folder, true)) c.ByteCount += size;
    }
}

bool RemoveFillFiles(RequestState& s, TempFill& fill) {
    if (!fill.made()) {
        fill = TempFill{};
        return true;
    }
    TempFill own = std::move(fill);
    fill = TempFill{};
    const std::wstring path = UnQualifyPath(own.list.front());
    auto notRemoved = [&](const std::wstring& entry) {
        s.Log(L"ERROR:  " + entry + L" not removed");
        return false;
    };
    std::optional<OpenEntry> folder = std::move(own.folder);
    if (!folder || !*folder) return true;
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> parent = OpenTargetPath(own.root, EntryKind::Folder, EntryAccess::Look, why);
    if (!parent) return notRemoved(path);
    bool moved = false;
    if (!StillAtItsPath(*folder)) {
        // Moved away or renamed, maybe with another folder put in its place: followed through its
        // handle, and whatever is at its old path stays untouched.
        moved = true;
        std::optional<OpenEntry> found = FindMovedEntry(*folder, *parent);
        s.Log(L"ERROR:  " + path +
              (found ? L" was moved to " + found->path() + L" during the wipe"
                     : L" was moved away during the wipe and could not be found to be removed"));
        folder = std::move(found);
        if (!folder) return false;
        parent = OpenTargetPath(ParentAndName(folder->path()).first, EntryKind::Folder, EntryAccess::Look, why);
        if (!parent) return notRemoved(folder->path());
    }
    // The fill's files go, whatever they are called now; anything else stays, named.
    const std::wstring base = QualifyPath(folder->path());
    bool left = false;
    std::vector<ListedEntry> entries;
    if (!EntriesNow(*folder, entries)) {
        left = true;
        s.Log(L"ERROR:  " + base + L" not read");
    }
    for (const ListedEntry& e : entries) {
        FillFile* mine = e.folder() || e.link() ? nullptr : own.Find(e.index);
        if (!mine) {
            left = true;
            s.Log(L"ERROR:  " + base + e.name + L" is not one of this wipe's files; it was left in place");
            continue;
        }
        mine->hold.reset();
        std::optional<OpenEntry> file = OpenChild(*folder, e.name, EntryKind::File, EntryAccess::Change, why, e.index);
        if (!file && why == OpenRefusal::Missing) continue;
        if (!file || !DeleteOpenEntry(*file, *folder)) {
            left = true;
            notRemoved(base + e.name);
        }
    }
    own.files.clear();
    // The folder goes through a handle of its own, checked to be the fill's, once the fill has let
    // go of it: no one, this program included, may delete it while it is held.
    const std::wstring name = ParentAndName(folder->path()).second;
    const EntryIdentity identity = folder->identity();
    const std::wstring where = folder->path();
    folder.reset();
    if (left) return notRemoved(where);
    std::optional<OpenEntry> removal =
        OpenChild(*parent, name, EntryKind::Folder, EntryAccess::Change, why, identity.index);
    if (!removal || !(removal->identity() == identity) || !FolderIsEmpty(*removal)) return notRemoved(where);
    SetOpenEntryAttributes(*removal, FILE_ATTRIBUTE_NORMAL);
    if (!DeleteOpenEntry(*removal, *parent)) return notRemoved(where);
    return !moved;
}

std::wstring AmountOverwritten(int64_t bytes) {
    return L"Amount overwritten:  " + FormatGrouped(bytes) + L" bytes (" + FormatByteSize(bytes, 1) + L")";
}

}  // namespace wipe
