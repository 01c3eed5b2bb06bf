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

TempFolderEnd ClearTempFolder(const std::wstring& root, bool onlyWhenOwn, std::vector<std::wstring>* left) {
    const std::wstring path = TempFolderOf(root);
    auto stayed = [&](const std::wstring& entry) {
        if (left) left->push_back(entry);
        return TempFolderEnd::Stayed;
    };
    OpenRefusal why = OpenRefusal::None;
    OpenEntry parent;
    std::optional<OpenEntry> folder = OpenTargetPath(path, EntryKind::Any, EntryAccess::Change, why, &parent);
    // Held by another program that lets no one delete it: what it holds can go all the same.
    const bool held = !folder && why == OpenRefusal::Unavailable;
    if (held) folder = OpenTargetPath(path, EntryKind::Any, EntryAccess::Look, why, &parent);
    if (!folder) {
        if (why == OpenRefusal::Missing) return TempFolderEnd::Gone;
        return why == OpenRefusal::Unavailable ? stayed(path) : TempFolderEnd::Foreign;
    }
    if (!folder->folder()) return TempFolderEnd::Foreign;
    std::vector<ListedEntry> own;
    bool foreign = false;
    if (!ListEntries(*folder, [&](const ListedEntry& e) {
            if (IsOwnFile(e)) own.push_back(e);
            else foreign = true;
            return true;
        })) {
        return stayed(path);
    }
    if (foreign && onlyWhenOwn) return TempFolderEnd::Foreign;
    bool ownLeft = false;
    for (const ListedEntry& e : own) {
        std::optional<OpenEntry> file = OpenChild(*folder, e.name, EntryKind::File, EntryAccess::Change, why, e.index);
        if (!file && why == OpenRefusal::Missing) continue;
        if (!file || !DeleteOpenEntry(*file, *folder)) {
            ownLeft = true;
            stayed(QualifyPath(folder->path()) + e.name);
        }
    }
    if (foreign) return TempFolderEnd::Foreign;
    if (ownLeft) return TempFolderEnd::Stayed;
    if (!held && FolderIsEmpty(*folder)) {
        SetOpenEntryAttributes(*folder, FILE_ATTRIBUTE_NORMAL);
        if (DeleteOpenEntry(*folder, parent)) return TempFolderEnd::Gone;
    }
    return stayed(path);
}

std::optional<OpenEntry> MakeTempFolder(const std::wstring& root, bool& foreign) {
    const TempFolderEnd old = ClearTempFolder(root, true);
    foreign = old == TempFolderEnd::Foreign;
    if (old != TempFolderEnd::Gone) return std::nullopt;
    const std::wstring path = TempFolderOf(root);
    if (!::CreateDirectoryW(VerbatimPath(path).c_str(), nullptr)) return std::nullopt;
    // Held from here on: a folder swapped for a link meanwhile is not this one.
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> folder = OpenTargetPath(path, EntryKind::Folder, EntryAccess::Change, why);
    if (!folder) return std::nullopt;
    SetOpenEntryAttributes(*folder, FILE_ATTRIBUTE_HIDDEN);
    return folder;
}

}  // namespace wipe
