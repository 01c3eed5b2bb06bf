/*
 * Opens, lists, renames and deletes file-system entries through handles, checking that what was
 * opened is the entry that was named. OpenTargetPath opens a root by path, and OpenBelow goes down
 * from it part by part through OpenChild, each part relative to the handle above it. An OpenEntry
 * carries its handle, the path it was verified at and its identity, made of volume and file index.
 * Renaming and deleting first compare these with what the path leads to now, through
 * StillAtItsPath, and then act on the handle.
 */
#include "wipe/base/open_entries.h"

#include <winternl.h>

#include <vector>

#include "wipe/base/fs_entries.h"

namespace wipe {

// Builds the entries this module hands out.
struct OpenEntryAccess {
    // The entry owns the handle from here on. The high half of the index is widened before the
    // shift, since shifting a 32-bit value by 32 is undefined; high 2 and low 5 give 0x200000005.
    static OpenEntry Make(HANDLE handle, std::wstring path, const BY_HANDLE_FILE_INFORMATION& info) {
        OpenEntry e;
        e.handle_.reset(handle);
        e.path_ = std::move(path);
        e.identity_ = {info.dwVolumeSerialNumber, static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
        e.folder_ = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return e;
    }
    static void Rename(OpenEntry& e, std::wstring path) { e.path_ = std::move(path); }
};

namespace {

// Create options and status codes of the system's native file calls.
constexpr ULONG kDirectoryFile = 0x00000001, kWriteThrough = 0x00000002, kSynchronousIo = 0x00000020,
                kNonDirectoryFile = 0x00000040, kForBackupIntent = 0x00004000, kOpenReparsePoint = 0x00200000;
constexpr ULONG kOpenExisting = 1, kCreateNew = 2;  // FILE_OPEN, FILE_CREATE
constexpr ULONG kSequentialOnly = 0x00000004;
constexpr NTSTATUS kNoSuchFile = static_cast<NTSTATUS>(0xC000000F), kAccessDenied = static_cast<NTSTATUS>(0xC0000022),
                   kNameInvalid = static_cast<NTSTATUS>(0xC0000033), kNameNotFound = static_cast<NTSTATUS>(0xC0000034),
                   kPathNotFound = static_cast<NTSTATUS>(0xC000003A), kSharingViolation = static_cast<NTSTATUS>(0xC0000043),
                   kIsADirectory = static_cast<NTSTATUS>(0xC00000BA), kNotADirectory = static_cast<NTSTATUS>(0xC0000103),
                   kDeletePending = static_cast<NTSTATUS>(0xC0000056);

// Access denied and sharing violations have no case of their own and become Unavailable, the one
// answer after which OpenChild looks for a read-only flag. Status 0 would come out as Unavailable
// too, so callers must test for success themselves.
OpenRefusal RefusalOf(NTSTATUS status) {
    switch (status) {
        case kNoSuchFile:
        case kNameNotFound:
        case kPathNotFound:
        // An entry marked for deletion but still held open somewhere counts as gone, which the
        // checks after a delete rely on.
        case kDeletePending: return OpenRefusal::Missing;
        case kNameInvalid:
        case kIsADirectory:
        case kNotADirectory: return OpenRefusal::Unusable;
        default: return OpenRefusal::Unavailable;
    }
}

// SYNCHRONIZE is needed because OptionsOf asks for synchronous handles. DELETE comes with every
// level above Look, since renaming needs that right as much as deleting does.
ACCESS_MASK AccessOf(EntryKind kind, EntryAccess access) {
    ACCESS_MASK mask = FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    if (kind != EntryKind::File) mask |= FILE_LIST_DIRECTORY | FILE_TRAVERSE;
    if (access != EntryAccess::Look) mask |= FILE_WRITE_ATTRIBUTES | DELETE;
    // Entries inside a folder open for change are renamed relative to it.
    if (access != EntryAccess::Look && kind == EntryKind::Folder) mask |= FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    if (access == EntryAccess::Content) mask |= FILE_READ_DATA | FILE_WRITE_DATA;
    return mask;
}

// Others may keep reading a file whose content is being overwritten, but not write to it, grow it
// or take it away meanwhile.
ULONG ShareOf(EntryAccess access) {
    return access == EntryAccess::Content ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}

// For Any neither type flag is set, so files and folders both open. kOpenReparsePoint opens a link
// itself rather than its target, which lets OpenOne see and refuse it.
ULONG OptionsOf(EntryKind kind, EntryAccess access) {
    ULONG options = kSynchronousIo | kForBackupIntent | kOpenReparsePoint;
    if (kind == EntryKind::Folder) options |= kDirectoryFile;
    if (kind == EntryKind::File) options |= kNonDirectoryFile;
    if (access == EntryAccess::Content) options |= kWriteThrough;
    return options;
}

// Opens or creates `name` relative to the folder's handle, so the path above the folder is not
// looked up again. Returns the native status, and on success the caller must take ownership of the
// raw handle in `out`.
NTSTATUS OpenRelative(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG share, ULONG options,
                      HANDLE& out, ULONG disposition = kOpenExisting) {
    out = nullptr;
    // The length is kept in 16 bits and counts bytes: 32767 characters make 65534 and fit, while
    // 32768 would make 65536 and wrap to 0.
    if (name.empty() || name.size() > 32767) return kNameInvalid;
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(name.data());
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    return ::NtCreateFile(&out, access, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL, share, disposition, options,
                          nullptr, 0);
}

std::wstring Join(const std::wstring& folder, std::wstring_view name) {
    return folder.empty() || folder.back() == L'\\' ? folder + std::wstring(name) : folder + L'\\' + std::wstring(name);
}

// The last part of `name`'s short form equals `given`: a name given in its 8.3 form.
bool IsShortFormOf(const std::wstring& fullPath, std::wstring_view given) {
    const std::wstring full = VerbatimPath(fullPath);
    // Without a buffer the call returns the size including the terminator, with one the length
    // without it: 12, then 11 for C:\PROGRA~1. A second result as large as the buffer means the
    // path grew in between.
    DWORD n = ::GetShortPathNameW(full.c_str(), nullptr, 0);
    if (n == 0) return false;
    std::wstring shortPath(n, L'\0');
    n = ::GetShortPathNameW(full.c_str(), shortPath.data(), n);
    if (n == 0 || n >= shortPath.size()) return false;
    shortPath.resize(n);
    return SamePath(ParentAndName(shortPath).second, given);
}

// The stored long name under which the child opened as `given` lies directly in `folder`, or
// nothing when the child lies anywhere else (reached through a link, or not where it was named).
std::optional<std::wstring> NameInFolder(HANDLE child, HANDLE folder, std::wstring_view given) {
    std::wstring name;
    std::optional<std::wstring> childPath = FinalPathOf(child), folderPath = FinalPathOf(folder);
    if (childPath && folderPath) {
        auto [parent, last] = ParentAndName(*childPath);
        if (!SamePath(parent, *folderPath)) return std::nullopt;
        name = last;
    } else {
        // Some systems cannot give the final path of a long one: the place on the volume tells instead.
        std::optional<PlaceOnVolume> childPlace = PlaceOf(child), folderPlace = PlaceOf(folder);
        if (!childPlace || !folderPlace || childPlace->volume != folderPlace->volume) return std::nullopt;
        const size_t at = childPlace->name.rfind(L'\\');
        if (at == std::wstring::npos) return std::nullopt;
        // For \folder\name the parent is \folder. For \name the backslash is at 0, and the parent
        // is the volume's root, which keeps its backslash.
        const std::wstring parent = at == 0 ? std::wstring(L"\\") : childPlace->name.substr(0, at);
        if (!SamePath(parent, folderPlace->name)) return std::nullopt;
        name = childPlace->name.substr(at + 1);
    }
    if (name.empty()) return std::nullopt;
    // The stored name must match the one given, or have it as its 8.3 form. The 8.3 test needs a
    // full path, so it is left out when only the place on the volume is known.
    if (!SamePath(name, given) && !(childPath && IsShortFormOf(*childPath, given))) return std::nullopt;
    return name;
}

bool InfoOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
    info = {};
    return ::GetFileInformationByHandle(handle, &info) != FALSE;
}

// Opens and checks one part below an open folder; the entry keeps its handle.
std::optional<OpenEntry> OpenOne(const OpenEntry& folder, std::wstring_view name, EntryKind kind, EntryAccess access,
                                 OpenRefusal& why, uint64_t listedIndex) {
    HANDLE raw = nullptr;
    NTSTATUS status = OpenRelative(folder.handle(), name, AccessOf(kind, access), ShareOf(access),
                                   OptionsOf(kind, access), raw);
    if (status != 0) {
        why = RefusalOf(status);
        return std::nullopt;
    }
    rt::UniqueFile handle(raw);
    BY_HANDLE_FILE_INFORMATION info;
    // A pipe or device answers no identity: it is no file of the target.
    if (!InfoOf(handle.get(), info) || (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0)) {
        why = OpenRefusal::Unusable;
        return std::nullopt;
    }
    const uint64_t index = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    // Refuses a link, an entry on another volume than its folder, and an entry whose index differs
    // from the listed one, meaning the name has passed to something else since the listing. A
    // listedIndex of 0 means there is none to compare.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.dwVolumeSerialNumber != folder.identity().volume ||
        (listedIndex != 0 && index != listedIndex)) {
        why = OpenRefusal::Link;
        return std::nullopt;
    }
    std::optional<std::wstring> stored = NameInFolder(handle.get(), folder.handle(), name);
    if (!stored) {
        why = OpenRefusal::Link;
        return std::nullopt;
    }
    why = OpenRefusal::None;
    return OpenEntryAccess::Make(handle.release(), Join(folder.path(), *stored), info);
}

// A full path's root ("C:\" or "\\server\share\") and the parts below it; nothing for any other text.
std::optional<std::pair<std::wstring, std::wstring>> RootAndRest(std::wstring_view fullPath) {
    std::wstring p(fullPath);
    if (p.size() >= 3 && p[1] == L':' && p[2] == L'\\') return std::make_pair(p.substr(0, 3), p.substr(3));
    if (p.size() > 2 && p[0] == L'\\' && p[1] == L'\\') {
        size_t server = p.find(L'\\', 2);
        if (server == std::wstring::npos) return std::nullopt;
        size_t share = p.find(L'\\', server + 1);
        if (share == std::wstring::npos) return std::make_pair(p + L"\\", std::wstring());
        return std::make_pair(p.substr(0, share + 1), p.substr(share + 1));
    }
    return std::nullopt;
}

// A root has no folder above it to start from, so it is opened by path. It gets Look access, and a
// failure of whatever cause is reported as Missing.
std::optional<OpenEntry> OpenRoot(const std::wstring& root, OpenRefusal& why) {
    rt::UniqueFile handle(::CreateFileW(VerbatimPath(root).c_str(), AccessOf(EntryKind::Folder, EntryAccess::Look),
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle || !InfoOf(handle.get(), info)) {
        why = OpenRefusal::Missing;
        return std::nullopt;
    }
    // A drive's root keeps its backslash ("C:\"), a share's is written without it, as the system
    // writes where a handle leads.
    std::wstring stored = root;
    if (stored.size() > 3 && stored.back() == L'\\') stored.pop_back();
    return OpenEntryAccess::Make(handle.release(), stored, info);
}

// Opens the path `entry` was verified at anew, as it is now, without following a link at its end.
rt::UniqueFile FreshLook(const std::wstring& path) {
    return rt::UniqueFile(::CreateFileW(VerbatimPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace

// Opens one part through OpenOne, with a second attempt for a file that refuses Content access
// because it is read-only. Success leaves None in `why`, a refusal its reason.
std::optional<OpenEntry> OpenChild(const OpenEntry& folder, std::wstring_view name, EntryKind kind, EntryAccess access,
                                   OpenRefusal& why, uint64_t listedIndex) {
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos || name == L"." || name == L"..") {
        why = OpenRefusal::Unusable;
        return std::nullopt;
    }
    std::optional<OpenEntry> entry = OpenOne(folder, name, kind, access, why, listedIndex);
    if (!entry && why == OpenRefusal::Unavailable && access == EntryAccess::Content) {
        // A read-only file refuses writing: its flag goes through a handle to the checked file
        // itself, and the file is opened again and must be the same one.
        std::optional<OpenEntry> look = OpenOne(folder, name, kind, EntryAccess::Change, why, listedIndex);
        if (!look) return std::nullopt;
        FILE_BASIC_INFO basic{};
        // Something other than the read-only flag caused the refusal. The first reason has to be
        // put back, because the successful Change open has set `why` to None.
        if (!::GetFileInformationByHandleEx(look->handle(), FileBasicInfo, &basic, sizeof basic) ||
            !(basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
            why = OpenRefusal::Unavailable;
            return std::nullopt;
        }
        SetOpenEntryAttributes(*look, basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        const EntryIdentity same = look->identity();
        // This handle must go first: it holds the DELETE right, while Content access shares only
        // reading, so the open below would end in a sharing violation.
        look->Close();
        // The index of the file just changed goes along as the listed one, so another file now
        // under the same name is refused.
        entry = OpenOne(folder, name, kind, access, why, same.index);
    }
    return entry;
}

// Opens the folders on the way for Look and gives only the last part the asked kind and access.
// Empty parts, as a doubled or trailing backslash leaves them, are refused by OpenChild. `parent`,
// when given, receives the folder holding the last part and stays untouched on failure.
std::optional<OpenEntry> OpenBelow(const OpenEntry& folder, std::wstring_view relative, EntryKind kind,
                                   EntryAccess access, OpenRefusal& why, OpenEntry* parent) {
    std::vector<std::wstring_view> parts;
    // Runs once more when `start` equals the size, so `parts` is never empty and back() is valid:
    // a\b gives a and b, an empty text gives one empty part.
    for (size_t start = 0; start <= relative.size();) {
        size_t end = relative.find(L'\\', start);
        if (end == std::wstring_view::npos) end = relative.size();
        parts.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
    const OpenEntry* at = &folder;
    std::optional<OpenEntry> held;  // the folder part opened last
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::optional<OpenEntry> next = OpenChild(*at, parts[i], EntryKind::Folder, EntryAccess::Look, why);
        if (!next) return std::nullopt;
        held = std::move(next);
        at = &*held;
    }
    std::optional<OpenEntry> entry = OpenChild(*at, parts.back(), kind, access, why);
    if (entry && parent) {
        if (held) {
            *parent = std::move(*held);
        } else {
            // The last part lies in `folder` itself: the caller's folder, opened again.
            std::optional<OpenEntry> again = OpenTargetPath(folder.path(), EntryKind::Folder, EntryAccess::Look, why);
            // The folder's path may lead elsewhere by now, so the reopened folder must have the
            // identity of the one in hand.
            if (!again || !(again->identity() == folder.identity())) {
                if (why == OpenRefusal::None) why = OpenRefusal::Link;
                return std::nullopt;
            }
            *parent = std::move(*again);
        }
    }
    return entry;
}

// Splits off the root, opens it and leaves the rest to OpenBelow, so a link in the middle of the
// path is refused just like one at its end.
std::optional<OpenEntry> OpenTargetPath(std::wstring_view fullPath, EntryKind kind, EntryAccess access,
                                        OpenRefusal& why, OpenEntry* parent) {
    std::optional<std::pair<std::wstring, std::wstring>> split = RootAndRest(fullPath);
    if (!split) {
        why = OpenRefusal::Unusable;
        return std::nullopt;
    }
    // Trailing backslashes are dropped here because OpenBelow would see an empty last part behind
    // them.
    std::wstring rest = split->second;
    while (!rest.empty() && rest.back() == L'\\') rest.pop_back();
    std::optional<OpenEntry> root = OpenRoot(split->first, why);
    if (!root) return std::nullopt;
    if (rest.empty()) {
        if (parent) {
            why = OpenRefusal::Unusable;  // a root has no folder holding it
            return std::nullopt;
        }
        return root;
    }
    return OpenBelow(*root, rest, kind, access, why, parent);
}

// Creates an entry that must not exist yet: kCreateNew makes the system refuse a taken name
// instead of opening what is there. A native status is translated to a Win32 code for `error`.
std::optional<OpenEntry> CreateChild(const OpenEntry& folder, std::wstring_view name, EntryKind kind, DWORD& error) {
    error = ERROR_SUCCESS;
    if (kind == EntryKind::Any || name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos ||
        name == L"." || name == L"..") {
        error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    const bool isFolder = kind == EntryKind::Folder;
    // Neither form includes the DELETE right, so renaming or deleting a new entry takes another
    // handle, opened after this one is closed.
    const ACCESS_MASK access = isFolder ? AccessOf(EntryKind::Folder, EntryAccess::Look) | FILE_WRITE_ATTRIBUTES
                                        : FILE_WRITE_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    // No one is let delete what is held; only a folder may be written to (entries made in it).
    const ULONG share = isFolder ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    const ULONG options = kSynchronousIo | (isFolder ? kDirectoryFile : kNonDirectoryFile | kSequentialOnly);
    HANDLE raw = nullptr;
    const NTSTATUS status = OpenRelative(folder.handle(), name, access, share, options, raw, kCreateNew);
    if (status != 0) {
        error = ::RtlNtStatusToDosError(status);
        return std::nullopt;
    }
    rt::UniqueFile handle(raw);
    BY_HANDLE_FILE_INFORMATION info;
    if (!InfoOf(handle.get(), info)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    return OpenEntryAccess::Make(handle.release(), Join(folder.path(), name), info);
}

// Tries two ways to find where an entry went: the path its handle reports, if that differs from
// the recorded one, then a search of `within` for its file index. A result counts only if its
// identity is that of the entry, and it is a new entry opened for Look.
std::optional<OpenEntry> FindMovedEntry(const OpenEntry& entry, const OpenEntry& within) {
    const EntryKind kind = entry.folder() ? EntryKind::Folder : EntryKind::File;
    OpenRefusal why = OpenRefusal::None;
    std::optional<std::wstring> now = FinalPathOf(entry.handle());
    if (now && !SamePath(*now, entry.path())) {
        std::optional<OpenEntry> found = OpenTargetPath(*now, kind, EntryAccess::Look, why);
        if (found && found->identity() == entry.identity()) return found;
    }
    std::optional<std::wstring> name;
    ListEntries(within, [&](const ListedEntry& e) {
        if (e.index != entry.identity().index) return true;
        name = e.name;
        return false;
    });
    if (!name) return std::nullopt;
    // Passing the index makes OpenOne refuse the name if it has gone to another entry since the
    // listing.
    std::optional<OpenEntry> found = OpenChild(within, *name, kind, EntryAccess::Look, why, entry.identity().index);
    if (found && found->identity() == entry.identity()) return found;
    return std::nullopt;
}

// Calls `visit` for the entries other than . and .. until it returns false. The result is true at
// the end of the listing or when the visitor stopped it, false when the system broke it off. The
// scan position belongs to the folder's handle, so a visitor must not list the same open folder.
bool ListEntries(const OpenEntry& folder, const std::function<bool(const ListedEntry&)>& visit) {
    std::vector<unsigned char> buffer(64 * 1024);
    bool first = true;
    for (;;) {
        if (!::GetFileInformationByHandleEx(folder.handle(), first ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo,
                                            buffer.data(), static_cast<DWORD>(buffer.size()))) {
            return ::GetLastError() == ERROR_NO_MORE_FILES;
        }
        first = false;
        for (size_t at = 0;;) {
            const auto* e = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + at);
            // The name has no terminator and its length is in bytes: 10 bytes are 5 characters.
            std::wstring name(e->FileName, e->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                ListedEntry entry{name, e->FileAttributes, e->EndOfFile.QuadPart, static_cast<uint64_t>(e->FileId.QuadPart)};
                if (!visit(entry)) return true;
            }
            if (e->NextEntryOffset == 0) break;
            at += e->NextEntryOffset;
        }
    }
}

bool FolderIsEmpty(const OpenEntry& folder) {
    bool empty = true;
    // The first entry sets `empty` to false, and returning that same value stops the listing. A
    // folder that cannot be listed counts as not empty.
    return ListEntries(folder, [&](const ListedEntry&) { return empty = false; }) && empty;
}

// Checks the path the handle reports, then the identity of what the recorded path opens now, then
// the path of that fresh handle. Where the system gives no final path, identity and the link test
// decide alone. A path that cannot be opened counts as changed.
bool StillAtItsPath(const OpenEntry& entry) {
    if (!entry) return false;
    std::optional<std::wstring> now = FinalPathOf(entry.handle());
    if (now && !SamePath(*now, entry.path())) return false;
    rt::UniqueFile fresh = FreshLook(entry.path());
    BY_HANDLE_FILE_INFORMATION info;
    if (!fresh || !InfoOf(fresh.get(), info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    const EntryIdentity seen{info.dwVolumeSerialNumber,
                             static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    if (!(seen == entry.identity())) return false;
    // Reached through no link on the way: the fresh look lies where the path says.
    std::optional<std::wstring> freshPath = FinalPathOf(fresh.get());
    return !freshPath || SamePath(*freshPath, entry.path());
}

// Renames inside the folder that holds the entry; the parent comparison refuses any other folder.
// The entry must have been opened with more than Look, for the DELETE right. `error` is written
// only on failure, and the recorded path changes only after the system has renamed.
bool RenameOpenEntry(OpenEntry& entry, const OpenEntry& folder, std::wstring_view newName, DWORD* error) {
    auto fail = [&](DWORD code) {
        if (error) *error = code;
        return false;
    };
    if (newName.empty() || newName.find_first_of(L"\\/") != std::wstring_view::npos) return fail(ERROR_INVALID_NAME);
    if (!SamePath(ParentAndName(entry.path()).first, folder.path()) || !StillAtItsPath(folder) || !StillAtItsPath(entry))
        return fail(ERROR_INVALID_ACCESS);
    // The new name relative to the folder's own handle.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + (newName.size() + 1) * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // A name already in use makes the rename fail instead of replacing that entry.
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = folder.handle();
    rename->FileNameLength = static_cast<DWORD>(newName.size() * sizeof(wchar_t));
    std::copy(newName.begin(), newName.end(), rename->FileName);
    if (!::SetFileInformationByHandle(entry.handle(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()))) {
        if (::GetLastError() != ERROR_INVALID_PARAMETER) return fail(::GetLastError());
        // Some systems take no folder handle here: the folder's full path instead, which was
        // just checked to lead to that folder.
        const std::wstring target = VerbatimPath(Join(folder.path(), newName));
        // The full path needs more room than the bare name, so the buffer is sized again, and
        // `rename` is taken anew because the storage may have moved.
        buffer.assign(sizeof(FILE_RENAME_INFO) + (target.size() + 1) * sizeof(wchar_t), 0);
        rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        rename->ReplaceIfExists = FALSE;
        rename->RootDirectory = nullptr;
        rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
        std::copy(target.begin(), target.end(), rename->FileName);
        if (!::SetFileInformationByHandle(entry.handle(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size())))
            return fail(::GetLastError());
    }
    OpenEntryAccess::Rename(entry, Join(folder.path(), newName));
    return true;
}

bool DeleteLinkEntry(const OpenEntry& folder, std::wstring_view name) {
    HANDLE raw = nullptr;
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos ||
        OpenRelative(folder.handle(), name, AccessOf(EntryKind::Any, EntryAccess::Change),
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OptionsOf(EntryKind::Any, EntryAccess::Change),
                     raw) != 0) {
        return false;
    }
    rt::UniqueFile link(raw);
    BY_HANDLE_FILE_INFORMATION info;
    // Only the link itself: a system that followed it hands over what it leads to, which stays.
    if (!InfoOf(link.get(), info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !NameInFolder(link.get(), folder.handle(), name) || !StillAtItsPath(folder)) {
        return false;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!::SetFileInformationByHandle(link.get(), FileDispositionInfo, &disposition, sizeof disposition)) return false;
    // The deletion takes effect when the handle closes, so it must be closed before the name is
    // looked up again.
    link.reset();
    OpenRefusal why = OpenRefusal::None;
    HANDLE left = nullptr;
    const NTSTATUS status = OpenRelative(folder.handle(), name, FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         OptionsOf(EntryKind::Any, EntryAccess::Look), left);
    rt::UniqueFile still(left);
    why = RefusalOf(status);
    return status != 0 && why == OpenRefusal::Missing;
}

bool SetOpenEntryAttributes(const OpenEntry& entry, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(entry.handle(), FileBasicInfo, &basic, sizeof basic)) return false;
    // Zero in this structure means leaving the attributes unchanged, so clearing the last flag
    // needs FILE_ATTRIBUTE_NORMAL: read-only alone is 0x1, without it 0, written as 0x80. The
    // times go back as they were read.
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(entry.handle(), FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// Marks the entry for deletion through its handle, closes it and confirms that the name is gone.
// Once the mark is set the entry is closed, even when the answer is false.
bool DeleteOpenEntry(OpenEntry& entry, const OpenEntry& folder) {
    if (!entry) return false;
    const std::wstring name = ParentAndName(entry.path()).second;
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(entry.handle(), FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // A read-only entry refuses deletion; the flag goes through the same handle.
        SetOpenEntryAttributes(entry, basic.FileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    if (!SamePath(ParentAndName(entry.path()).first, folder.path()) || !StillAtItsPath(folder) || !StillAtItsPath(entry))
        return false;
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!::SetFileInformationByHandle(entry.handle(), FileDispositionInfo, &disposition, sizeof disposition)) return false;
    entry.Close();
    OpenRefusal why = OpenRefusal::None;
    std::optional<OpenEntry> left = OpenChild(folder, name, EntryKind::Any, EntryAccess::Look, why);
    // Only Missing shows that the name is gone; another refusal means something is still there or
    // cannot be judged.
    return !left && why == OpenRefusal::Missing;
}

std::optional<int64_t> OpenFileSize(const OpenEntry& file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.handle(), &size)) return std::nullopt;
    return size.QuadPart;
}

// Counts the file's hard links; 0 when the system cannot tell.
DWORD OpenEntryLinks(const OpenEntry& entry) {
    BY_HANDLE_FILE_INFORMATION info;
    return InfoOf(entry.handle(), info) ? info.nNumberOfLinks : 0;
}

}  // namespace wipe
