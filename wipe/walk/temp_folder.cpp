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

TempFolderEnd ClearOpenTempFolder(OpenEntry& folder, const OpenEntry& parent, bool onlyWhenOwn,
                                  std::vector<std::wstring>* left) {
    const std::wstring path = folder.path();
    auto stayed = [&](const std::wstring& entry) {
        if (left) left->push_back(entry);
        return TempFolderEnd::Stayed;
    };
    std::vector<ListedEntry> own;
    bool foreign = false;
    if (!ListEntries(folder, [&](const ListedEntry& e) {
            if (IsOwnFile(e)) own.push_back(e);
            else foreign = true;
            return true;
        })) {
        return stayed(path);
    }
    if (foreign && onlyWhenOwn) return TempFolderEnd::Foreign;
    bool ownLeft = false;
    OpenRefusal why = OpenRefusal::None;
    for (const ListedEntry& e : own) {
        std::optional<OpenEntry> file = OpenChild(folder, e.name, EntryKind::File, EntryAccess::Change, why, e.index);
        if (!file && why == OpenRefusal::Missing) continue;
        if (!file || !DeleteOpenEntry(*file, folder)) {
            ownLeft = true;
            stayed(QualifyPath(path) + e.name);
        }
    }
    if (foreign) return TempFolderEnd::Foreign;
    if (ownLeft) return TempFolderEnd::Stayed;
    // Opened for its deletion as the folder held, and the only handle of it left: a folder is
    // gone only once every handle of it is closed. Another program holding it so that it cannot
    // be deleted keeps it.
    std::optional<OpenEntry> removal = OpenChild(parent, ParentAndName(path).second, EntryKind::Folder,
                                                 EntryAccess::Change, why, folder.identity().index);
    if (!removal || !(removal->identity() == folder.identity())) return stayed(path);
    folder.Close();
    if (FolderIsEmpty(*removal)) {
        SetOpenEntryAttributes(*removal, FILE_ATTRIBUTE_NORMAL);
        if (DeleteOpenEntry(*removal, parent)) return TempFolderEnd::Gone;
    }
    return stayed(path);
}

TempFolderEnd ClearTempFolder(const std::wstring& root, bool onlyWhenOwn, std::vector<std::wstring>* left) {
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> drive = OpenTargetPath(QualifyPath(root), EntryKind::Folder, EntryAccess::Look, why);
    std::optional<OpenEntry> folder;
    if (drive) folder = OpenChild(*drive, kTempFolderName, EntryKind::Any, EntryAccess::Look, why);
    if (!folder) {
        if (why == OpenRefusal::Missing) return TempFolderEnd::Gone;
        if (why != OpenRefusal::Unavailable) return TempFolderEnd::Foreign;
        if (left) left->push_back(TempFolderOf(root));
        return TempFolderEnd::Stayed;
    }
    if (!folder->folder()) return TempFolderEnd::Foreign;
    return ClearOpenTempFolder(*folder, *drive, onlyWhenOwn, left);
}

std::optional<OpenEntry> MakeTempFolder(const std::wstring& root, bool& foreign) {
    const TempFolderEnd old = ClearTempFolder(root, true);
    foreign = old == TempFolderEnd::Foreign;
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
