// Entries of a volume held open by handle from the moment they are checked until they are gone:
// each opened relative to its folder's handle without following a link and verified to be the
// entry itself, listed, renamed, dated and deleted through its handle. Some platforms carry out a
// rename or a deletion by the path the handle was opened with (where a folder on the way may have
// been swapped for a link since): immediately before each such step the path is looked at again
// and must still lead to this very entry.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/handles.h"

namespace wipe {

enum class EntryKind { Folder, File, Any };

// What an opened entry may be used for: looked at (attributes, listing; the folders a walk passes
// through, which other programs may go on listing), changed (attributes, dates, name, deletion),
// or changed with its content read and written (writes go through to the disk, and no other
// program may write to it or delete it meanwhile).
enum class EntryAccess { Look, Change, Content };

// Why an entry could not be opened as itself.
enum class OpenRefusal {
    None,
    Missing,      // no such entry (any more)
    Link,         // a link, or an entry reached through one, or not the entry listed
    Unusable,     // a name the system cannot open, or neither a file nor a folder (a pipe, a device)
    Unavailable,  // held by another program, or no access
};

// A volume and the entry's number on it: the same entry under any name or path.
struct EntryIdentity {
    DWORD volume = 0;
    uint64_t index = 0;
    bool operator==(const EntryIdentity& o) const { return volume == o.volume && index == o.index; }
    bool operator<(const EntryIdentity& o) const { return volume != o.volume ? volume < o.volume : index < o.index; }
};

class OpenEntry {
public:
    OpenEntry() = default;
    OpenEntry(OpenEntry&&) = default;
    OpenEntry& operator=(OpenEntry&&) = default;

    HANDLE handle() const { return handle_.get(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Where the entry was verified to be: a full path in ordinary form ("C:\..." or
    // "\\server\share\..."), every part in its stored long form; only a drive's root ends with a
    // backslash.
    const std::wstring& path() const { return path_; }
    bool folder() const { return folder_; }
    const EntryIdentity& identity() const { return identity_; }
    void Close() { handle_.reset(); }

private:
    friend struct OpenEntryAccess;
    rt::UniqueFile handle_;
    std::wstring path_;
    EntryIdentity identity_;
    bool folder_ = false;
};

// One entry of a folder as its listing shows it.
struct ListedEntry {
    std::wstring name;
    DWORD attributes = 0;
    int64_t size = 0;
    uint64_t index = 0;  // the entry's number on its volume
    bool folder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool link() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

// Opens every part of a full path in turn from its drive or share root, each checked to be itself:
// a link anywhere below the root is refused. `parent`, when given, receives the folder holding it
// (opened to be looked at: entries are renamed and deleted through their own handles).
std::optional<OpenEntry> OpenTargetPath(std::wstring_view fullPath, EntryKind kind, EntryAccess access,
                                        OpenRefusal& why, OpenEntry* parent = nullptr);

// Opens the entry `name` (one part; its long or its short form) of the open folder, relative to
// the folder's handle, and checks that it is that entry itself and, when `listedIndex` is not 0,
// the one the folder's listing showed.
std::optional<OpenEntry> OpenChild(const OpenEntry& folder, std::wstring_view name, EntryKind kind, EntryAccess access,
                                   OpenRefusal& why, uint64_t listedIndex = 0);

// Opens `relative` ("a\b\c") below the open folder, part by part, each checked to be itself.
// `parent`, when given, receives the folder holding the last part (opened to be looked at).
std::optional<OpenEntry> OpenBelow(const OpenEntry& folder, std::wstring_view relative, EntryKind kind,
                                   EntryAccess access, OpenRefusal& why, OpenEntry* parent = nullptr);

// Makes the new entry `name` in the open folder, relative to the folder's handle, so it lies in that
// very folder wherever it is now; never opens or replaces an entry that is there already. The entry
// is held: while the handle is open no program (this one included) can delete, rename or replace
// it. A folder is held to be looked at, with its attributes writable (others may open and list it
// too); a file is held to have its content written (others may read it, never write to it). On
// failure `error` holds the system's code (ERROR_ALREADY_EXISTS for a taken name, ERROR_DISK_FULL
// and the like).
std::optional<OpenEntry> CreateChild(const OpenEntry& folder, std::wstring_view name, EntryKind kind, DWORD& error);

// The entry opened afresh (to be looked at) where it lies now, after it was moved or renamed since
// it was opened: where the system says its handle leads, or else under another name among the
// entries of `within` (some platforms report only where a handle was opened). Checked to be that
// very entry; nothing when it cannot be found.
std::optional<OpenEntry> FindMovedEntry(const OpenEntry& entry, const OpenEntry& within);

// Calls `visit` for every entry of the open folder but "." and "..", as the system lists them
// through the folder's handle, until it returns false. False when the folder could not be listed.
bool ListEntries(const OpenEntry& folder, const std::function<bool(const ListedEntry&)>& visit);

// True when the folder holds no entry at all (and could be listed).
bool FolderIsEmpty(const OpenEntry& folder);

// True when the entry's path still leads to this very entry, itself and through no link.
bool StillAtItsPath(const OpenEntry& entry);

// Gives the entry another name in its folder, through its handle, after checking that both are
// still at their paths; never replaces an existing entry. On failure `error` holds the system's
// code (ERROR_ALREADY_EXISTS for a taken name, ERROR_INVALID_ACCESS for an entry no longer at its
// path).
bool RenameOpenEntry(OpenEntry& entry, const OpenEntry& folder, std::wstring_view newName, DWORD* error = nullptr);

// Deletes the entry through its handle (a read-only one too) after checking that it and its folder
// are still at their paths, and closes it once the deletion is under way. True when the folder no
// longer holds it; when it could not even be marked for deletion, it stays open.
bool DeleteOpenEntry(OpenEntry& entry, const OpenEntry& folder);

// Deletes the link `name` of the open folder as a link, never what it leads to: opened as the
// link itself and checked to be it, then deleted through that handle. False when the system cannot
// open the link itself (it then stays).
bool DeleteLinkEntry(const OpenEntry& folder, std::wstring_view name);

// Sets the entry's attributes through its handle.
bool SetOpenEntryAttributes(const OpenEntry& entry, DWORD attributes);

// The file's length now, read through its handle; nothing when it cannot be read.
std::optional<int64_t> OpenFileSize(const OpenEntry& file);

// How many names the entry has (hard links); 0 when it cannot be read.
DWORD OpenEntryLinks(const OpenEntry& entry);

}  // namespace wipe
