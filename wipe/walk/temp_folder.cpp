#include "wipe/walk/temp_folder.h"

#include <cwctype>
#include <vector>

#include "wipe/base/fs_entries.h"
#include "wipe/base/path_utils.h"

namespace wipe {
namespace {

bool IsOwnFile(const ListedEntry& e) { return !e.folder() && !e.link() && IsTempFileName(e.name); }

}  // namespace

std::wstring TempFolderOf(const std::wstring& root) { return QualifyPath(root) + kTempFolderName; }

std::wstring TempFileName(int64_t number) {
    std::wstring digits = std::to_wstring(number);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), L'0');
    return L"dd" + digits + L".tmp";
}

bool IsTempFileName(std::wstring_view name) {
    constexpr size_t kFixed = 2 + 4;  // "dd" and ".tmp"
    if (name.size() < kFixed + 6) return false;
    auto lower = [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); };
    if (lower(name[0]) != L'd' || lower(name[1]) != L'd') return false;
    const std::wstring_view tail = name.substr(name.size() - 4);
    if (tail[0] != L'.' || lower(tail[1]) != L't' || lower(tail[2]) != L'm' || lower(tail[3]) != L'p') return false;
    for (wchar_t c : name.substr(2, name.size() - kFixed))
        if (c < L'0' || c > L'9') return false;
    return true;
}

namespace {

// The numbered files of an earlier run, then the folder, when it holds nothing else.
TempFolderEnd ClearOpenTempFolder(OpenEntry& folder, const OpenEntry& parent) {
    const std::wstring path = folder.path();
    std::vector<ListedEntry> own;
    bool foreign = false;
    if (!ListEntries(folder, [&](const ListedEntry& e) {
            if (IsOwnFile(e)) own.push_back(e);
            else foreign = true;
            return true;
        })) {
        return TempFolderEnd::Stayed;
    }
    if (foreign) return TempFolderEnd::Foreign;
    OpenRefusal why = OpenRefusal::None;
    for (const ListedEntry& e : own) {
        std::optional<OpenEntry> file = OpenChild(folder, e.name, EntryKind::File, EntryAccess::Change, why, e.index);
        if (!file && why == OpenRefusal::Missing) continue;
        if (!file || !DeleteOpenEntry(*file, folder)) return TempFolderEnd::Stayed;
    }
    // Opened for its deletion as the folder held, and the only handle of it left: a folder is
    // gone only once every handle of it is closed.
    std::optional<OpenEntry> removal = OpenChild(parent, ParentAndName(path).second, EntryKind::Folder,
                                                 EntryAccess::Change, why, folder.identity().index);
    if (!removal || !(removal->identity() == folder.identity())) return TempFolderEnd::Stayed;
    folder.Close();
    if (FolderIsEmpty(*removal)) {
        SetOpenEntryAttributes(*removal, FILE_ATTRIBUTE_NORMAL);
        if (DeleteOpenEntry(*removal, parent)) return TempFolderEnd::Gone;
    }
    return TempFolderEnd::Stayed;
}

// What an earlier run left at the drive's root: removed when it holds nothing but the library's
// numbered files; left untouched when it holds anything else, is no folder, or is held open so that
// it cannot be removed (a fill running meanwhile, in this process or another, holds its folder so).
TempFolderEnd ClearTempFolder(const std::wstring& root) {
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> drive = OpenTargetPath(QualifyPath(root), EntryKind::Folder, EntryAccess::Look, why);
    std::optional<OpenEntry> folder;
    if (drive) folder = OpenChild(*drive, kTempFolderName, EntryKind::Any, EntryAccess::Look, why);
    if (!folder) {
        if (why == OpenRefusal::Missing) return TempFolderEnd::Gone;
        return why == OpenRefusal::Unavailable ? TempFolderEnd::Stayed : TempFolderEnd::Foreign;
    }
    if (!folder->folder()) return TempFolderEnd::Foreign;
    // Asked for its removal before anything in it is touched: a folder someone holds against that
    // is in use, and nothing of it is cleared.
    if (!OpenChild(*drive, kTempFolderName, EntryKind::Folder, EntryAccess::Change, why, folder->identity().index))
        return why == OpenRefusal::Unavailable ? TempFolderEnd::InUse : TempFolderEnd::Foreign;
    return ClearOpenTempFolder(*folder, *drive);
}

}  // namespace

std::optional<OpenEntry> MakeTempFolder(const std::wstring& root, TempFolderEnd& old) {
    old = ClearTempFolder(root);
    if (old != TempFolderEnd::Gone) return std::nullopt;
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> drive = OpenTargetPath(QualifyPath(root), EntryKind::Folder, EntryAccess::Look, why);
    DWORD error = 0;
    std::optional<OpenEntry> folder =
        drive ? CreateChild(*drive, kTempFolderName, EntryKind::Folder, error) : std::nullopt;
    if (folder) SetOpenEntryAttributes(*folder, FILE_ATTRIBUTE_HIDDEN);
    return folder;
}

}  // namespace wipe
