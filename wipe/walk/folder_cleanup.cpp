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

}  // namespace

bool EmptyFolderTree(const OpenEntry& folder) { return EmptyTree(folder, 0); }

void FolderCleanUp(RequestState& s, const std::wstring& given, bool removeFolder) {
    std::wstring why;
    const std::optional<std::wstring> path = CheckTargetPath(given, why);
    if (!path) return;
    const bool root = IsRootPath(QualifyPath(*path));
    OpenRefusal refusal = OpenRefusal::None;
    OpenEntry parent;
    // Opened part by part from the drive: a link on the way or at the end is no folder of its own.
    std::optional<OpenEntry> folder =
        root ? OpenTargetPath(*path, EntryKind::Folder, EntryAccess::Look, refusal)
             : OpenTargetPath(UnQualifyPath(*path), EntryKind::Folder, EntryAccess::Change, refusal, &parent);
    if (!folder || !folder->folder()) return;
    CloseOpenFiles();
    if (root && (!s.options.FloppyDrive || removeFolder)) return;
    if (!root && IsProtectedFolder(*path, why)) return;
    std::wstring tempFolder;
    CreateTempFileName(L"~vo", tempFolder);
    FileWalker walker(s);
    if (removeFolder) {
        SetOpenEntryAttributes(*folder, FILE_ATTRIBUTE_NORMAL);
        if (EmptyFolderTree(*folder)) DeleteOpenEntry(*folder, parent);
        folder.reset();
        YieldToCaller();
        PauseSeconds(2);
    } else {
        walker.DeleteMatchingFiles(folder->path(), L"*.tmp");
    }
    walker.DeleteMatchingFiles(tempFolder, L"~vo*.tmp");
}

}  // namespace wipe
