#include "wipe/walk/folder_cleanup.h"

#include <vector>

#include "wipe/base/message_pump.h"
#include "wipe/base/path_utils.h"
#include "wipe/walk/file_walk.h"
#include "wipe/walk/target_list.h"
#include "wipe/walk/walk_services.h"

namespace wipe {
namespace {

bool EmptyTree(const OpenEntry& folder, int depth) {
    if (depth >= kMaxFolderDepth) return false;
    std::vector<ListedEntry> entries;
    bool empty = ListEntries(folder, [&](const ListedEntry& e) {
        entries.push_back(e);
        return true;
    });
    for (const ListedEntry& e : entries) {
        YieldToCaller();
        if (e.link()) {
            empty = DeleteLinkEntry(folder, e.name) && empty;
            continue;
        }
        OpenRefusal why = OpenRefusal::None;
        std::optional<OpenEntry> child =
            OpenChild(folder, e.name, e.folder() ? EntryKind::Folder : EntryKind::File, EntryAccess::Change, why, e.index);
        if (!child) {
            // A link found only on opening is removed as a link; anything gone meanwhile is gone.
            if (why == OpenRefusal::Link) empty = DeleteLinkEntry(folder, e.name) && empty;
            else if (why != OpenRefusal::Missing) empty = false;
            continue;
        }
        if (child->folder() && !EmptyTree(*child, depth + 1)) {
            empty = false;
            continue;
        }
        empty = DeleteOpenEntry(*child, folder) && empty;
    }
    return empty;
}

// The folder a clean-up names, opened part by part from its drive: a link on the way or at the end
// is no folder of its own. Empty for a path that is no existing folder.
struct CleanUpTarget {
    std::wstring path;
    bool root = false;
    std::optional<OpenEntry> folder;
    OpenEntry parent;
};

std::optional<CleanUpTarget> OpenCleanUpTarget(const std::wstring& given) {
    std::wstring why;
    const std::optional<std::wstring> path = CheckTargetPath(given, why);
    if (!path) return std::nullopt;
    CleanUpTarget target;
    target.path = *path;
    target.root = IsRootPath(QualifyPath(*path));
    OpenRefusal refusal = OpenRefusal::None;
    target.folder = target.root ? OpenTargetPath(*path, EntryKind::Folder, EntryAccess::Look, refusal)
                                : OpenTargetPath(UnQualifyPath(*path), EntryKind::Folder, EntryAccess::Change,
                                                 refusal, &target.parent);
    if (!target.folder || !target.folder->folder()) return std::nullopt;
    return target;
}

// A drive root (but the ".tmp" files of a floppy's), the Windows folder and its parents stay.
bool MayCleanUp(const RequestState& s, const CleanUpTarget& target, bool removeFolder) {
    if (target.root) return s.run.FloppyDrive && !removeFolder;
    std::wstring why;
    return !IsProtectedFolder(target.path, why);
}

void RemoveTarget(CleanUpTarget& target) {
    SetOpenEntryAttributes(*target.folder, FILE_ATTRIBUTE_NORMAL);
    if (EmptyFolderTree(*target.folder)) DeleteOpenEntry(*target.folder, target.parent);
    target.folder.reset();
}

}  // namespace

bool EmptyFolderTree(const OpenEntry& folder) { return EmptyTree(folder, 0); }

void FolderCleanUp(RequestState& s, const std::wstring& given, bool removeFolder) {
    s.TakeSettings();
    std::optional<CleanUpTarget> target = OpenCleanUpTarget(given);
    if (!target) return;
    CloseOpenFiles();
    if (!MayCleanUp(s, *target, removeFolder)) return;
    std::wstring tempFolder;
    CreateTempFileName(L"~vo", tempFolder);
    FileWalker walker(s);
    if (removeFolder) {
        RemoveTarget(*target);
        YieldToCaller();
        PauseSeconds(2);
    } else {
        walker.DeleteMatchingFiles(target->folder->path(), L"*.tmp");
    }
    walker.DeleteMatchingFiles(tempFolder, L"~vo*.tmp");
}

void RemoveFolderTree(const RequestState& s, const std::wstring& path) {
    std::optional<CleanUpTarget> target = OpenCleanUpTarget(path);
    if (target && MayCleanUp(s, *target, true)) RemoveTarget(*target);
}

}  // namespace wipe
