#include "wipe/walk/file_walk.h"

#include <windows.h>
#include <shlwapi.h>

#include "Erasmith.h"
#include "runtime/core/text.h"
#include "wipe/base/big_files.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/name_scrubbing.h"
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

std::wstring PathIn(const OpenEntry& folder, const std::wstring& name) { return QualifyPath(folder.path()) + name; }

// The folder's entries as they are now: the walk then works on a fixed list while it renames and
// deletes inside the folder. `listed` tells whether the folder could be listed at all.
std::vector<ListedEntry> EntriesOf(const OpenEntry& folder, bool& listed) {
    std::vector<ListedEntry> entries;
    listed = ListEntries(folder, [&](const ListedEntry& e) {
        entries.push_back(e);
        return true;
    });
    return entries;
}

// What the log says of an entry that could not be opened as itself.
std::wstring RefusalText(OpenRefusal why) {
    switch (why) {
        case OpenRefusal::Missing: return L"The file was moved away since it was counted; nothing was wiped.";
        case OpenRefusal::Link: return L"The name leads through a link or was replaced by one; nothing was touched.";
        case OpenRefusal::Unusable: return L"The entry is no file or folder this system can open; it was left in place.";
        default: return L"The entry could not be opened; it was left in place.";
    }
}

// Cuts the file to nothing through its handle, but only while it has no other name: another name
// keeps the overwritten content.
void CutIfOnlyName(const OpenEntry& file) {
    if (OpenEntryLinks(file) != 1) return;
    LARGE_INTEGER start{};
    if (::SetFilePointerEx(file.handle(), start, nullptr, FILE_BEGIN)) ::SetEndOfFile(file.handle());
}

}  // namespace

std::wstring StartedLine(const std::wstring& start, int32_t passes, const std::wstring& several,
                         const std::wstring& pattern, bool verify) {
    return start + std::to_wstring(passes) + (passes == 1 ? L" Pass using " : several) + pattern +
           (verify ? L" with Verfication" : L"");
}

void FileWalker::ProcessTargetList(const std::vector<std::wstring>& list, bool countOnly) {
    if (list.empty()) return;
    const RequestOptions& o = s_.run;
    // The free-space wipe's extra pass over its own files opens no run of its own.
    if (!countOnly && !s_.AlternatePass) {
        s_.Log(StartedLine(L"STARTED   ", EffectivePasses(o.Passes), L" Pass(es) using ", o.CurrentPattern,
                           o.VerifyData));
    }
    if (o.Is(TargetType::Files)) {
        ListedFiles(list, countOnly);
        return;
    }
    if (!s_.Top) {
        // The folder could not be held as itself (moved away or replaced since it was made or
        // counted): nothing in it is wiped, and that is a failed entry, not an empty one.
        if (!countOnly) NotRead(QualifyPath(list[0]));
        return;
    }
    RunCounters& c = s_.counters;
    if (countOnly) {
        c.FolderCount += 1;
        s_.FolderList.push_back(QualifyPath(s_.Top->path()));
        CountFolders(*s_.Top);
        return;
    }
    WipeFolderFiles(*s_.Top);
    if (!o.KeepDirStructure && !o.USB_Drive) FolderPhase();
}

void FileWalker::ListedFiles(const std::vector<std::wstring>& list, bool countOnly) {
    RunCounters& c = s_.counters;
    // The list's folder, every part of its path checked: a link on the way is never followed.
    OpenRefusal why = OpenRefusal::None;
    const std::optional<OpenEntry> folder = OpenTargetPath(list[0], EntryKind::Folder, EntryAccess::Look, why);
    if (!folder) {
        // Counted a moment ago (the consent question in between): gone or replaced now.
        if (!countOnly) {
            s_.FailedEntries += 1;
            s_.Log(L"ERROR:  " + QualifyPath(list[0]) + L" was moved or replaced while the question was shown; nothing was wiped");
        }
        return;
    }
    const std::wstring base = QualifyPath(folder->path());
    std::set<EntryIdentity> counted;
    for (size_t i = 1; i + 1 < list.size(); ++i) {
        if (!IsUsableListedName(list[i])) continue;
        // Every folder between the list's folder and the file is opened in turn and checked.
        OpenEntry parent;
        std::optional<OpenEntry> file = OpenBelow(*folder, rt::Trim(list[i]), EntryKind::File,
                                                  countOnly ? EntryAccess::Look : EntryAccess::Content, why, &parent);
        if (!file) {
            // A listed name that names nothing is passed over; one that exists but cannot be
            // wiped as itself is reported (once).
            if (why == OpenRefusal::Missing || why == OpenRefusal::Unusable) continue;
            if (countOnly) continue;
            auto listed = listed_.find(i);
            if (listed != listed_.end()) failed_.insert(listed->second);
            FileFailed(base + rt::Trim(list[i]), kValidationError, RefusalText(why));
            continue;
        }
        if (countOnly) {
            listed_[i] = file->identity();
            // A name listed twice (in another letter case, say) is one file.
            if (!counted.insert(file->identity()).second) continue;
            Counted(file->identity(), file->path());
            c.ByteCount += OpenFileSize(*file).value_or(0);
            c.FileCount += 1;
            s_.events.CountTotals(base, c.FileCount, c.ByteCount, 0, true, false);
        } else {
            if (failed_.count(file->identity())) continue;
            c.FileCount += 1;
            s_.events.CountTotals(base, c.FileCount, c.ByteCount, 0, false, false);
            WipeFile(*file, parent);
            YieldToCaller();
        }
    }
}

bool FileWalker::WalkFolder(const OpenEntry& folder, const std::function<void(const ListedEntry& entry)>& visit) {
    if (YieldAndCheckStop()) return true;
    if (depth_ >= kMaxFolderDepth) return false;
    const LevelEntered level(depth_);
    bool listed = false;
    for (const ListedEntry& e : EntriesOf(folder, listed)) {
        visit(e);
        if (YieldAndCheckStop()) break;
    }
    return listed;
}

void FileWalker::CountFolders(const OpenEntry& folder) {
    const RequestOptions& o = s_.run;
    RunCounters& c = s_.counters;
    const std::wstring here = QualifyPath(folder.path());
    WalkFolder(folder, [&](const ListedEntry& e) {
        const std::wstring path = here + e.name;
        if (e.folder() && !e.link()) {
            c.FolderCount += 1;
            if (o.USB_Drive || o.DoSubFolders) s_.FolderList.push_back(path);
            if (o.DoSubFolders) {
                s_.events.CountTotals(here, c.FileCount, c.ByteCount, 0, true, false);
                OpenRefusal why = OpenRefusal::None;
                std::optional<OpenEntry> sub = OpenChild(folder, e.name, EntryKind::Folder, EntryAccess::Look, why, e.index);
                if (sub) CountFolders(*sub);
            }
        } else if (!e.folder() || o.DoSubFolders) {
            // Files, and links the walk will remove as links.
            if (!e.link()) Counted(EntryIdentity{folder.identity().volume, e.index}, path);
            const int64_t size = e.link() ? 0 : e.size;
            c.ByteCount += size;
            c.FileCount += 1;
            s_.events.CountTotals(path, c.FileCount, c.ByteCount, 0, true, false);
        }
    });
}

void FileWalker::WipeFolderFiles(const OpenEntry& folder) {
    const RequestOptions& o = s_.run;
    RunCounters& c = s_.counters;
    const std::wstring here = QualifyPath(folder.path());
    const bool listed = WalkFolder(folder, [&](const ListedEntry& e) {
        const std::wstring path = here + e.name;
        OpenRefusal why = OpenRefusal::None;
        if (e.folder() && !e.link()) {
            if (!o.DoSubFolders) return;
            c.FolderCount += 1;
            // Opened and checked before the caller hears of it; listed through that handle after.
            std::optional<OpenEntry> sub = OpenChild(folder, e.name, EntryKind::Folder, EntryAccess::Look, why, e.index);
            if (!s_.UsbMode) s_.events.CountTotals(here, c.FileCount, c.ByteCount, 0, false, false);
            if (sub) WipeFolderFiles(*sub);
            else EntryRefused(folder, e, why);
        } else if (e.folder()) {
            if (!o.DoSubFolders) return;
            c.FileCount += 1;
            RemoveLink(folder, e.name);
        } else {
            const int64_t size = e.link() ? 0 : e.size;
            c.ByteCount += size;
            c.FileCount += 1;
            if (!s_.UsbMode) s_.events.CountTotals(path, c.FileCount, 0, size, false, false);
            std::optional<OpenEntry> file =
                e.link() ? std::nullopt : OpenChild(folder, e.name, EntryKind::File, EntryAccess::Content, why, e.index);
            if (e.link()) why = OpenRefusal::Link;
            if (!file) {
                EntryRefused(folder, e, why);
            } else if (HasNameOutside(*file)) {
                // Its data belongs to a name the caller did not name: never written, renamed or deleted.
                failed_.insert(file->identity());
                FileFailed(path, kValidationError,
                           L"The file has another name outside the folder: its data belongs to that name too. "
                           L"It was left whole.");
            } else {
                WipeFile(*file, folder);
            }
        }
    });
    // Whatever the folder holds was not wiped.
    if (!listed) NotRead(here);
}

void FileWalker::EntryRefused(const OpenEntry& folder, const ListedEntry& e, OpenRefusal why) {
    if (why == OpenRefusal::Missing) return;  // gone since the folder was listed: nothing of it is left to wipe
    if (why == OpenRefusal::Link) {
        RemoveLink(folder, e.name);
    } else if (e.folder()) {
        NotRead(PathIn(folder, e.name) + L"\\");  // whatever it holds was not wiped
    } else {
        failed_.insert(EntryIdentity{folder.identity().volume, e.index});
        FileFailed(PathIn(folder, e.name), kValidationError, RefusalText(why));
    }
}

void FileWalker::Counted(const EntryIdentity& file, const std::wstring& path) {
    counted_.emplace(file, path);
    countedNames_[file] += 1;
}

bool FileWalker::HasNameOutside(const OpenEntry& file) const {
    // A file the count did not meet (made since) is met once now.
    auto names = countedNames_.find(file.identity());
    return OpenEntryLinks(file) > (names == countedNames_.end() ? 1 : names->second);
}

void FileWalker::ReportCountedNotWiped() {
    for (const auto& [file, path] : counted_) {
        if (wiped_.count(file) || failed_.count(file)) continue;
        failed_.insert(file);
        s_.FailedEntries += 1;
        s_.Log(L"ERROR:  " + path + L" was counted but not wiped");
    }
}

void FileWalker::WipeNamedFile(const std::wstring& path) {
    OpenRefusal why = OpenRefusal::None;
    OpenEntry folder;
    std::optional<OpenEntry> file = OpenTargetPath(path, EntryKind::File, EntryAccess::Content, why, &folder);
    if (file) WipeFile(*file, folder);
    else FileFailed(path, kValidationError, RefusalText(why));
}

void FileWalker::FolderPhase() {
    const RequestOptions& o = s_.run;
    RunCounters& c = s_.counters;
    const std::wstring base = QualifyPath(s_.Top->path());
    s_.progress.UpdateProgress(0, 0, false);
    PauseSeconds(1);
    c.FolderCount = static_cast<int64_t>(s_.FolderList.size());
    s_.events.WipingFolders(true);
    // A folder of the count, opened again below the top folder, every part checked.
    auto removeFolder = [&](const std::wstring& path) {
        if (SamePath(path, base)) {
            if (!o.RemoveTopFolder || !s_.TopParent) return;
            // The top folder is removed last: it is opened again for removal, must be the folder
            // held since the count, and only that one handle stays, so the removal completes.
            OpenRefusal why = OpenRefusal::None;
            std::optional<OpenEntry> top = OpenBelow(*s_.TopParent, ParentAndName(s_.Top->path()).second,
                                                     EntryKind::Folder, EntryAccess::Change, why);
            if (!top || !(top->identity() == s_.Top->identity())) {
                c.FolderCount -= 1;
                s_.FailedEntries += 1;
                s_.Log(L"ERROR:  " + UnQualifyPath(path) + L" not removed");
                return;
            }
            s_.Top->Close();
            WipeFolder(*top, *s_.TopParent);
            return;
        }
        if (path.size() <= base.size() || !SamePath(path.substr(0, base.size()), base)) return;
        OpenEntry parent;
        OpenRefusal why = OpenRefusal::None;
        std::optional<OpenEntry> folder =
            OpenBelow(*s_.Top, UnQualifyPath(path.substr(base.size())), EntryKind::Folder, EntryAccess::Change, why, &parent);
        if (folder) {
            WipeFolder(*folder, parent);
        } else if (why != OpenRefusal::Missing) {
            c.FolderCount -= 1;
            s_.FailedEntries += 1;
            s_.Log(L"ERROR:  " + UnQualifyPath(path) + L" not removed");
        }
    };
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
            removeFolder(path);
            if (YieldAndCheckStop()) break;
        }
    } else if (o.DoFolders) {
        s_.events.CountTotals(L"Wiping folders", 1, 0, 0, false, false);
        PauseSeconds(1);
        c.FolderCount += 1;
        const std::wstring text = L"Wiping folder - " + ShrinkToFit(base, 40);
        s_.events.CountTotals(text, c.FolderCount, 0, 0, false, false);
        removeFolder(base);
        s_.events.CountTotals(text, c.FolderCount, 0, 0, false, false);
    }
    s_.events.WipingFolders(false);
    PauseSeconds(1);
}

bool FileWalker::WipeFile(OpenEntry& file, const OpenEntry& folder, bool removalFollows) {
    if (YieldAndCheckStop()) return false;
    const RequestOptions& o = s_.run;
    RunCounters& c = s_.counters;
    const std::wstring path = file.path();
    const EntryIdentity identity = file.identity();
    const std::wstring shown = s_.UsbMode ? L"Wipe USB drive " + QualifyPath(path.substr(0, 2)) : path;
    int64_t size = 0;
    bool overwritten = false;  // overwritten and still to be deleted
    bool touched = false;      // overwritten (and maybe renamed and cut) at all
    bool reported = false;     // a failure of it is in the log
    bool moved = false;        // no longer where the walk put it
    auto leave = [&](const std::wstring& why) {
        failed_.insert(identity);
        FileFailed(path, kValidationError, why);
        reported = true;
    };
    try {
        // Measured through the handle: a file that cannot be read now is not taken as empty,
        // which would cut and delete it unwritten.
        std::optional<int64_t> measured = OpenFileSize(file);
        if (!measured) {
            leave(L"The file could not be measured; it was left in place.");
            s_.events.CountTotals(shown, c.FileCount, 0, 0, false, false);
            return false;
        }
        size = *measured;
        s_.events.CountTotals(shown, c.FileCount, 0, size, false, false);
        s_.progress.UpdateProgress(0, size, false);
        if (size > 0) {
            if (o.WipeMethod < WIPE_ZEROES) RaiseValidation(L"WipeFile", L"Invalid wipe method selected.");
            if (!s_.overwriter.OverwriteFile(file.handle(), path)) {
                leave(L"The file could not be overwritten; it was left in place.");
                s_.events.CountTotals(shown, c.FileCount, s_.UsbMode ? 0 : size, size, false, false);
                YieldToCaller();
                return false;
            }
        }
        // Measured again after the last pass: a part grown meanwhile was never overwritten.
        if (OpenFileSize(file) != measured) {
            leave(L"The file changed its length while it was overwritten; it was left in place.");
            s_.events.CountTotals(shown, c.FileCount, s_.UsbMode ? 0 : size, size, false, false);
            YieldToCaller();
            return false;
        }
        overwritten = touched = true;
        if (!YieldAndCheckStop()) {
            if (!s_.UsbMode) {
                s_.Log(kIndent5 + L"File:  " + path + L" (" + FormatGrouped(size) + L" bytes)");
                const Renaming renamed = GetNewName(file, folder, o.FloppyDrive);
                if (renamed == Renaming::Moved) {
                    overwritten = false;
                    moved = true;
                    leave(L"The file was moved or replaced since it was checked; it was left in place.");
                } else if (renamed == Renaming::Failed) {
                    RaiseValidation(L"WipeFile", L"The file could not be renamed.");
                }
            }
            if (overwritten) {
                CutIfOnlyName(file);
                YieldToCaller();
                // A stop during the renaming leaves no random seed to be had about every other time:
                // the dating then ends here with a type mismatch, shown and logged as the file's error.
                if (!s_.UsbMode) SetRandomDates(file, s_.prng);
            }
        }
    } catch (...) {
        LibraryError error = CurrentError(L"WipeFile");
        const std::wstring number = std::to_wstring(static_cast<long>(error.number()));
        ErrorMsg(kModuleWipe, L"WipeFile",
                 L"File:  " + path + L"\r\nError:  " + number + L"\r\n" + error.description() + L"\r\nclsWipe:WipeFile");
        failed_.insert(identity);
        FileFailed(path, error.number(), error.description());
        reported = true;
        overwritten = false;
    }
    bool removed = false;
    if (overwritten && !YieldAndCheckStop()) {
        // Deletion through the handle, of the entry where the file is now.
        const std::wstring current = file.path();
        removed = DeleteOpenEntry(file, folder);
        if (!removed) {
            failed_.insert(identity);
            s_.FailedEntries += 1;
            s_.Log(L"ERROR:  " + current + L" not removed");
            reported = true;
        }
        YieldToCaller();
    }
    if (touched && !removed && !moved && !removalFollows && (!reported || file.path() != path)) {
        // Stopped before its deletion, or left under a letter name: named as it is now.
        if (!reported) s_.FailedEntries += 1;
        failed_.insert(identity);
        s_.Log(L"ERROR:  " + file.path() + L" not removed");
    } else if (touched && !removed && !reported) {
        s_.FailedEntries += 1;  // stopped before its deletion; the caller removes it
    }
    if (removed) wiped_.insert(identity);
    s_.events.CountTotals(shown, c.FileCount, s_.UsbMode ? 0 : size, size, false, false);
    YieldToCaller();
    return removed;
}

void FileWalker::FileFailed(const std::wstring& path, HRESULT number, const std::wstring& description) {
    s_.FailedEntries += 1;
    s_.Log(kIndent5 + L"File:  " + path + L"\r\n" + kIndent23 + L"ERROR:  " + std::to_wstring(static_cast<long>(number)) +
           L"  " + description + L"\r\n" + kIndent23 + L"Location:  clsWipe:WipeFile");
}

void FileWalker::NotRead(const std::wstring& folder) {
    s_.FailedEntries += 1;
    s_.Log(L"ERROR:  " + folder + L" not read");
}

void FileWalker::RemoveLink(const OpenEntry& folder, const std::wstring& name) {
    if (DeleteLinkEntry(folder, name)) return;
    s_.FailedEntries += 1;
    s_.Log(L"ERROR:  " + PathIn(folder, name) + L" not removed");
}

void FileWalker::DeleteMatchingFiles(const std::wstring& folderPath, const std::wstring& mask) {
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> folder = OpenTargetPath(folderPath, EntryKind::Folder, EntryAccess::Look, why);
    if (folder) DeleteMatching(*folder, mask);
    else if (why != OpenRefusal::Missing) NotRead(QualifyPath(folderPath));
}

void FileWalker::DeleteMatching(const OpenEntry& folder, const std::wstring& mask) {
    if (depth_ >= kMaxFolderDepth) {
        NotRead(QualifyPath(folder.path()));
        return;
    }
    const LevelEntered level(depth_);
    const bool everyFile = rt::Trim(mask).empty();
    RunCounters& c = s_.counters;
    bool listed = false;
    // The USB wipe's deletion ends between two entries when a stop is asked for: a file deleted
    // there is never overwritten until the drive's free space is.
    auto stopped = [&] { return s_.UsbMode && StopRequested(); };
    for (const ListedEntry& e : EntriesOf(folder, listed)) {
        if (stopped()) break;
        // The system's search with the mask (letter case ignored), then for files the runtime's
        // own comparison (letter case counting).
        const bool found = everyFile || ::PathMatchSpecW(e.name.c_str(), mask.c_str());
        int64_t size = 0;
        OpenRefusal why = OpenRefusal::None;
        if (found && e.folder() && !e.link()) {
            std::optional<OpenEntry> sub = OpenChild(folder, e.name, EntryKind::Folder, EntryAccess::Look, why, e.index);
            if (sub) DeleteMatching(*sub, mask);
            else if (why == OpenRefusal::Link) RemoveLink(folder, e.name);
            else if (why != OpenRefusal::Missing) NotRead(PathIn(folder, e.name));
        } else if (found && !e.folder() && (everyFile || NameMatches(e.name, mask))) {
            YieldToCaller();
            if (stopped()) break;
            std::optional<OpenEntry> file =
                e.link() ? std::nullopt : OpenChild(folder, e.name, EntryKind::File, EntryAccess::Change, why, e.index);
            // A file that stays is reported once, by this deletion, however often a walk meets it.
            auto notRemoved = [&](const std::wstring& path) {
                if (!failed_.insert(EntryIdentity{folder.identity().volume, e.index}).second) return;
                s_.FailedEntries += 1;
                s_.Log(L"ERROR:  " + path + L" not removed");
            };
            if (file) {
                if (everyFile && s_.UsbMode) size = e.size;
                const std::wstring path = file->path();
                if (!DeleteOpenEntry(*file, folder)) notRemoved(path);
            } else if (e.link() || why == OpenRefusal::Link) {
                RemoveLink(folder, e.name);
            } else if (why != OpenRefusal::Missing) {
                notRemoved(PathIn(folder, e.name));
            }
        }
        YieldToCaller();
        if (s_.UsbMode) {
            c.RunBytesDone += size;
            s_.events.OverallProgress(c.RunBytesDone, c.RunByteTotal);
            s_.progress.UpdateProgress(c.RunBytesDone, c.RunWorkTotal, true);
        }
    }
    if (!listed) NotRead(QualifyPath(folder.path()));
}

std::wstring FileWalker::FreshSiblingName(const OpenEntry& parent) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::wstring candidate = L"~" + HexDigits(static_cast<uint64_t>(s_.prng.RndSeed()) & 0xFFFFFFFFu);
        OpenRefusal why = OpenRefusal::None;
        if (!OpenChild(parent, candidate, EntryKind::Any, EntryAccess::Look, why) && why == OpenRefusal::Missing)
            return candidate;
    }
    return {};
}

void FileWalker::WipeFolder(OpenEntry& folder, const OpenEntry& parent) {
    if (YieldAndCheckStop() || s_.UsbMode) return;
    const std::wstring source = UnQualifyPath(folder.path());
    if (IsRootPath(QualifyPath(source))) return;
    SetOpenEntryAttributes(folder, FILE_ATTRIBUTE_NORMAL);
    bool removed = false;
    // Only an emptied folder goes: what is still inside was not wiped, and is never deleted
    // unwiped. It leaves under a fresh name no other entry has, so no sibling is touched.
    if (FolderIsEmpty(folder)) {
        const std::wstring original = ParentAndName(folder.path()).second;
        const std::wstring temporary = FreshSiblingName(parent);
        if (!temporary.empty() && RenameOpenEntry(folder, parent, temporary)) {
            SetRandomDates(folder, s_.prng);
            removed = DeleteOpenEntry(folder, parent);
            if (!removed && folder) RenameOpenEntry(folder, parent, original);
        }
    }
    YieldToCaller();
    if (!removed) {
        s_.counters.FolderCount -= 1;
        s_.FailedEntries += 1;
        s_.Log(L"ERROR:  " + source + L" not removed");
    } else {
        s_.Log(kIndent5 + L"Folder removed:  " + source);
    }
}

}  // namespace wipe
