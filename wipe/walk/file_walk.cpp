#include "wipe/walk/file_walk.h"

#include "runtime/core/text.h"
#include "wipe/base/big_files.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/walk/name_scrubbing.h"
#include "wipe/base/number_text.h"
#include "wipe/base/numbered_files.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/target_list.h"
#include "wipe/walk/walk_services.h"

namespace wipe {
namespace {

// Counts one folder level entered for as long as it lives.
struct LevelEntered {
    explicit LevelEntered(int& depth) : depth_(depth) { ++depth_; }
    ~LevelEntered() { --depth_; }
    LevelEntered(const LevelEntered&) = delete;
    LevelEntered& operator=(const LevelEntered&) = delete;
    int& depth_;
};

const std::wstring kIndent5(5, L' ');
const std::wstring kIndent23(23, L' ');

bool IsFileEntry(const std::wstring& path) {
    DWORD a = EntryAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRealFolder(const std::wstring& path) {
    DWORD a = EntryAttributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !IsLinkAttributes(a);
}

// True when every folder between `base` and the file `path` below it is a folder of its own, not
// a link: a listed name such as "sub\\name" must not lead out of the target through a link.
bool FoldersBetweenAreReal(const std::wstring& base, const std::wstring& path) {
    if (path.size() <= base.size() || !SamePath(path.substr(0, base.size()), base)) return false;
    for (size_t at = path.find(L'\\', base.size()); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        const std::wstring folder = path.substr(0, at);
        if (!IsRealFolder(folder) || !IsEntryItself(folder)) return false;
    }
    return true;
}

// The folder's entries as they are now: the walk then works on a fixed list while it renames
// and deletes inside the folder.
// `listed` tells whether the folder could be searched at all.
std::vector<DirEntry> EntriesOf(const std::wstring& folder, const std::wstring& pattern = L"*",
                                bool* listed = nullptr) {
    std::vector<DirEntry> entries;
    const bool searched = ForEachEntry(folder, [&](const DirEntry& e) {
        entries.push_back(e);
        return true;
    }, pattern);
    if (listed) *listed = searched;
    return entries;
}

}  // namespace

std::wstring StartedLine(const std::wstring& start, int32_t passes, const std::wstring& several,
                         const std::wstring& pattern, bool verify) {
    return start + std::to_wstring(passes) + (passes == 1 ? L" Pass using " : several) + pattern +
           (verify ? L" with Verfication" : L"");
}

void FileWalker::ProcessTargetList(const std::vector<std::wstring>& list, bool countOnly) {
    if (list.empty()) return;
    const RequestOptions& o = s_.options;
    const std::wstring listFolder = QualifyPath(list[0]);
    if (!countOnly) {
        s_.Log(StartedLine(L"STARTED   ", EffectivePasses(o.Passes), L" Pass(es) using ", o.CurrentPattern,
                           o.VerifyData));
    }
    // Never walk through a link: its destination is not part of the target.
    if (!IsRealFolder(UnQualifyPath(listFolder))) return;
    const std::wstring base = QualifyPath(LongFormOf(UnQualifyPath(listFolder)));
    RunCounters& c = s_.counters;
    if (o.TypeTarget == 1) {
        for (size_t i = 1; i + 1 < list.size(); ++i) {
            if (!IsUsableListedName(list[i])) continue;
            // A listed short (8.3) name is taken in its long form, the form the link check expects.
            const std::wstring path = LongFormOf(base + list[i]);
            if (!IsFileEntry(path) || !FoldersBetweenAreReal(base, path)) continue;
            if (countOnly) {
                const int64_t size = EntrySize(path).value_or(0);
                c.ByteCount += size;
                c.FileCount += 1;
                s_.events.CountTotals(base, c.FileCount, c.ByteCount, 0, true, false);
            } else {
                c.FileCount += 1;
                s_.events.CountTotals(base, c.FileCount, c.ByteCount, 0, false, false);
                WipeFile(path);
                YieldToCaller();
            }
        }
        return;
    }
    if (countOnly) {
        c.FolderCount += 1;
        s_.FolderList.push_back(base);
        CountFolders(base);
        return;
    }
    WipeFolderFiles(base);
    if (!o.KeepDirStructure && !o.USB_Drive) FolderPhase(base);
}

bool FileWalker::WalkFolder(const std::wstring& folderPath,
                            const std::function<void(const std::wstring& folder, const DirEntry& entry)>& visit) {
    if (YieldAndCheckStop()) return true;
    if (depth_ >= kMaxFolderDepth) return false;
    const LevelEntered level(depth_);
    const std::wstring folder = QualifyPath(folderPath);
    bool listed = false;
    for (const DirEntry& e : EntriesOf(folder, L"*", &listed)) {
        visit(folder, e);
        if (YieldAndCheckStop()) break;
    }
    return listed;
}

void FileWalker::CountFolders(const std::wstring& folderPath) {
    const RequestOptions& o = s_.options;
    RunCounters& c = s_.counters;
    WalkFolder(folderPath, [&](const std::wstring& folder, const DirEntry& e) {
        const std::wstring path = folder + e.name;
        if (e.folder() && !e.link()) {
            c.FolderCount += 1;
            if (o.USB_Drive || o.DoSubFolders) s_.FolderList.push_back(path);
            if (o.DoSubFolders) {
                s_.events.CountTotals(folder, c.FileCount, c.ByteCount, 0, true, false);
                CountFolders(path);
            }
        } else if (!e.folder() || o.DoSubFolders) {
            // Files, and links the walk will remove as links.
            const int64_t size = e.link() ? 0 : e.size;
            c.ByteCount += size;
            c.FileCount += 1;
            s_.events.CountTotals(path, c.FileCount, c.ByteCount, 0, true, false);
        }
    });
}

void FileWalker::WipeFolderFiles(const std::wstring& folderPath) {
    const RequestOptions& o = s_.options;
    RunCounters& c = s_.counters;
    const bool listed = WalkFolder(folderPath, [&](const std::wstring& folder, const DirEntry& e) {
        const std::wstring path = folder + e.name;
        if (e.folder() && !e.link()) {
            if (o.DoSubFolders) {
                c.FolderCount += 1;
                if (!s_.UsbMode) s_.events.CountTotals(folder, c.FileCount, c.ByteCount, 0, false, false);
                WipeFolderFiles(path);
            }
        } else if (e.folder()) {
            if (o.DoSubFolders) {
                c.FileCount += 1;
                RemoveLink(path);
            }
        } else {
            const int64_t size = e.link() ? 0 : e.size;
            c.ByteCount += size;
            c.FileCount += 1;
            if (!s_.UsbMode) s_.events.CountTotals(path, c.FileCount, 0, size, false, false);
            WipeFile(path);
        }
    });
    if (!listed) {
        // Whatever the folder holds was not wiped.
        s_.FailedEntries += 1;
        s_.Log(L"ERROR:  " + QualifyPath(folderPath) + L" not read");
    }
}

void FileWalker::FolderPhase(const std::wstring& base) {
    const RequestOptions& o = s_.options;
    RunCounters& c = s_.counters;
    s_.progress.UpdateProgress(0, 0, false);
    PauseSeconds(1);
    c.FolderCount = static_cast<int64_t>(s_.FolderList.size());
    s_.events.WipingFolders(true);
    if (c.FolderCount > 1 && o.DoSubFolders) {
        c.FolderCount = static_cast<int64_t>(s_.FolderList.size()) - (o.RemoveTopFolder ? 0 : 1);
        s_.events.CountTotals(L"", c.FolderCount, 0, 0, true, false);
        SortFolderList(s_.FolderList);
        c.FolderCount = 0;
        s_.events.CountTotals(L"Wiping folders", 0, 0, 0, false, false);
        PauseSeconds(1);
        // Deepest first: every folder comes after its parent in the sorted list.
        while (!s_.FolderList.empty()) {
            const std::wstring path = s_.FolderList.back();
            c.FolderCount += 1;
            s_.events.CountTotals(L"Wiping folder - " + ShrinkToFit(path, 40), c.FolderCount, 0, 0, false, false);
            s_.FolderList.pop_back();
            Wipefolder(path);
            if (YieldAndCheckStop()) break;
        }
    } else if (o.DoFolders) {
        s_.events.CountTotals(L"Wiping folders", 1, 0, 0, false, false);
        PauseSeconds(1);
        c.FolderCount += 1;
        const std::wstring text = L"Wiping folder - " + ShrinkToFit(base, 40);
        s_.events.CountTotals(text, c.FolderCount, 0, 0, false, false);
        Wipefolder(base);
        s_.events.CountTotals(text, c.FolderCount, 0, 0, false, false);
    }
    s_.events.WipingFolders(false);
    PauseSeconds(1);
}

void FileWalker::WipeFile(const std::wstring& path) {
    if (YieldAndCheckStop()) return;
    const RequestOptions& o = s_.options;
    RunCounters& c = s_.counters;
    const std::wstring shown = s_.UsbMode ? L"Wipe USB drive " + QualifyPath(path.substr(0, 2)) : path;
    int64_t size = 0;
    bool reachedStep4 = false;
    bool overwritten = false;
    std::wstring current = path;  // where the file is now
    try {
        DWORD attributes = EntryAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !IsEntryItself(path)) {
            // A link: removed as a link, never overwritten through.
            reachedStep4 = true;
            RemoveLink(path);
            s_.events.CountTotals(shown, c.FileCount, 0, 0, false, false);
            YieldToCaller();
            return;
        }
        // Measured without opening the file: a file that cannot be read now is not taken as empty,
        // which would cut and delete it unwritten.
        std::optional<int64_t> measured = EntrySize(path);
        size = measured.value_or(0);
        if (measured && IsFileEntry(path)) {
            reachedStep4 = true;
            s_.events.CountTotals(shown, c.FileCount, 0, size, false, false);
            s_.progress.UpdateProgress(0, size, false);
            if (size > 0) {
                if (o.WipeMethod <= 0) RaiseValidation(L"WipeFile", L"Invalid wipe method selected.");
                if (!s_.overwriter.OverwriteFile(CallablePath(path))) {
                    FileFailed(path, kValidationError, L"The file could not be overwritten; it was left in place.");
                    s_.events.CountTotals(shown, c.FileCount, s_.UsbMode ? 0 : size, size, false, false);
                    YieldToCaller();
                    return;
                }
            }
            overwritten = true;
            if (!YieldAndCheckStop()) {
                if (!s_.UsbMode) s_.Log(kIndent5 + L"File:  " + path + L" (" + FormatGrouped(size) + L" bytes)");
                if (!s_.UsbMode) {
                    current = GetNewName(path, o.FloppyDrive);
                    if (current.empty()) {
                        current = path;
                        RaiseValidation(L"WipeFile", L"The file could not be renamed.");
                    }
                }
                SetEntryAttributes(current, FILE_ATTRIBUTE_NORMAL);  // a hidden file refuses the truncating open
                CloseFileNumber(OpenForOutput(CallablePath(current), L"WipeFile"));
                YieldToCaller();
                if (!s_.UsbMode) SetRandomDates(current, s_.dates, s_.prng);
            }
        }
    } catch (...) {
        LibraryError error = CurrentError(L"WipeFile");
        const std::wstring number = std::to_wstring(static_cast<long>(error.number()));
        ErrorMsg(kModuleWipe, L"WipeFile",
                 L"File:  " + path + L"\r\nError:  " + number + L"\r\n" + error.description() + L"\r\nclsWipe:WipeFile");
        FileFailed(path, error.number(), error.description());
        overwritten = false;
    }
    if (overwritten && !YieldAndCheckStop()) {
        // Deletion: only the entry where the file is now, in up to four rounds.
        for (int round = 0; round < 4 && EntryExists(current); ++round) {
            YieldToCaller();
            RemoveEntry(current);
            YieldToCaller();
        }
        if (EntryExists(current)) {
            s_.FailedEntries += 1;
            s_.Log(L"ERROR:  " + current + L" not removed");
        }
    } else if (overwritten) {
        s_.FailedEntries += 1;  // stopped before its deletion
    }
    s_.events.CountTotals(reachedStep4 || !s_.UsbMode ? shown : std::wstring(), c.FileCount, s_.UsbMode ? 0 : size,
                          size, false, false);
    YieldToCaller();
}

void FileWalker::FileFailed(const std::wstring& path, HRESULT number, const std::wstring& description) {
    s_.FailedEntries += 1;
    s_.Log(kIndent5 + L"File:  " + path + L"\r\n" + kIndent23 + L"ERROR:  " + std::to_wstring(static_cast<long>(number)) +
           L"  " + description + L"\r\n" + kIndent23 + L"Location:  clsWipe:WipeFile");
}

void FileWalker::RemoveLink(const std::wstring& path) {
    if (RemoveEntry(path)) return;
    s_.FailedEntries += 1;
    s_.Log(L"ERROR:  " + path + L" not removed");
}

void FileWalker::DeleteMatchingFiles(const std::wstring& folderPath, const std::wstring& mask) {
    if (depth_ >= kMaxFolderDepth) {
        s_.FailedEntries += 1;
        s_.Log(L"ERROR:  " + QualifyPath(folderPath) + L" not read");
        return;
    }
    const LevelEntered level(depth_);
    const std::wstring folder = QualifyPath(folderPath);
    const bool everyFile = rt::Trim(mask).empty();
    RunCounters& c = s_.counters;
    for (const DirEntry& e : EntriesOf(folder, everyFile ? std::wstring(L"*") : mask)) {
        const std::wstring path = folder + e.name;
        int64_t size = 0;
        if (e.folder() && !e.link()) {
            DeleteMatchingFiles(path, mask);
        } else if (everyFile || NameMatches(e.name, mask)) {
            YieldToCaller();
            if (e.link() || !IsEntryItself(path)) {
                RemoveLink(path);
            } else {
                if (everyFile && s_.UsbMode) size = e.size;
                RemoveEntry(path);
            }
        }
        YieldToCaller();
        if (s_.UsbMode) {
            c.RunBytesDone += size;
            s_.events.OverallProgress(c.RunBytesDone, c.RunByteTotal);
            s_.progress.UpdateProgress(c.RunBytesDone, c.RunWorkTotal, true);
        }
    }
}

std::wstring FileWalker::FreshSiblingName(const std::wstring& path) {
    const std::wstring parent = GetFolderPart(path);
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::wstring candidate = parent + L"~" + HexDigits(static_cast<uint64_t>(s_.prng.RndSeed()) & 0xFFFFFFFFu);
        if (!EntryExists(candidate)) return candidate;
    }
    return {};
}

void FileWalker::Wipefolder(const std::wstring& folder) {
    if (YieldAndCheckStop() || s_.UsbMode) return;
    if (IsRootPath(QualifyPath(folder))) return;
    const RequestOptions& o = s_.options;
    std::wstring source;
    if (SamePath(QualifyPath(folder), s_.TopFolder)) {
        if (!o.RemoveTopFolder) return;
        source = UnQualifyPath(s_.TopFolder);
    } else {
        source = UnQualifyPath(folder);
    }
    const DWORD attributes = EntryAttributes(source);
    if (attributes == INVALID_FILE_ATTRIBUTES) return;  // nothing there to remove
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (IsLinkAttributes(attributes) || !IsEntryItself(source)) {
        RemoveLink(source);
        return;
    }
    SetEntryAttributes(source, FILE_ATTRIBUTE_NORMAL);
    bool removed = false;
    // Only an emptied folder goes: what is still inside was not wiped, and is never deleted
    // unwiped. It leaves under a fresh name no other entry has, so no sibling is touched.
    if (FolderIsEmpty(source)) {
        const std::wstring temporary = FreshSiblingName(source);
        if (!temporary.empty() && RenameEntry(source, temporary)) {
            SetRandomDates(temporary, s_.dates, s_.prng);
            removed = RemoveEntry(temporary);
            if (!removed) RenameEntry(temporary, source);
        }
    }
    YieldToCaller();
    if (!removed && EntryExists(source)) {
        s_.counters.FolderCount -= 1;
        s_.Log(L"ERROR:  " + source + L" not removed");
    } else {
        s_.Log(kIndent5 + L"Folder removed:  " + source);
    }
}

}  // namespace wipe
