// The walkers of a wipe request: they count or wipe the files a target list names or a folder
// tree holds, wipe one file (overwrite, rename, cut, re-date, delete) and remove emptied
// folders. They work by handle from the moment an entry is checked until it is gone: each folder
// is opened without following a link, checked to be itself and listed through its handle, and
// every entry is opened relative to it. They never descend into a link and never act through one:
// a link inside a target is removed as a link or, when the system cannot remove it without
// following it, left and reported. A folder walk leaves whole a file that also has a name outside
// what it walks (its data belongs to that name too). Every entry found but not wiped is logged and
// counted in FailedEntries.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "wipe/base/open_entries.h"
#include "wipe/walk/request_state.h"

namespace wipe {

// How many folder levels below a target the walkers enter. Every level costs the caller's
// stack a few frames; a deeper folder is left whole and reported as not read.
constexpr int kMaxFolderDepth = 256;

class FileWalker {
public:
    explicit FileWalker(RequestState& state) : s_(state) {}

    // Counts (countOnly) or wipes the targets of the list: element 0 a folder; with the file
    // target type elements 1 to upper - 1 are file names in it, otherwise the folder's tree (held
    // open in the request's Top) is walked.
    void ProcessTargetList(const std::vector<std::wstring>& list, bool countOnly);
    // Wipes the one file a request names by its full path, every part of the path checked; a
    // file that cannot be opened as itself is logged and counted in FailedEntries.
    void WipeNamedFile(const std::wstring& path);
    // Wipes one file held open for its content, in the open folder that holds it. True when it was
    // overwritten and is gone. A file left in place is counted in FailedEntries and logged, under
    // the name it has now; with `removalFollows` (the caller removes what stays, as the fills do)
    // one left by a stop is not logged.
    bool WipeFile(OpenEntry& file, const OpenEntry& folder, bool removalFollows = false);
    // After a wipe pass: every file the count pass counted that was neither wiped nor reported
    // (moved away or deleted meanwhile, say) is logged and counted in FailedEntries.
    void ReportCountedNotWiped();
    // Removes one emptied folder, held open for change in the open folder that holds it, under a
    // fresh temporary name; leaves a folder that still holds anything, and reports it.
    void WipeFolder(OpenEntry& folder, const OpenEntry& parent);
    // Deletes, without overwriting, every file of the tree whose name matches the mask ("" for
    // all), descending into the subfolders whose names the system's search would match; links are
    // removed as links. Folders stay. In the USB wipe's mode a stop ends it between two entries.
    void DeleteMatchingFiles(const std::wstring& folder, const std::wstring& mask);

private:
    // Visits the entries of one open folder as they are when the walk starts, polling the stop
    // flag before and after each. False when the folder could not be listed or lies deeper than
    // kMaxFolderDepth.
    bool WalkFolder(const OpenEntry& folder, const std::function<void(const ListedEntry& entry)>& visit);
    void CountFolders(const OpenEntry& folder);
    void WipeFolderFiles(const OpenEntry& folder);
    void FolderPhase();
    void ListedFiles(const std::vector<std::wstring>& list, bool countOnly);
    void DeleteMatching(const OpenEntry& folder, const std::wstring& mask);
    // An entry the walk found but could not open as itself: a link is removed as a link, anything
    // else is logged and left.
    void EntryRefused(const OpenEntry& folder, const ListedEntry& entry, OpenRefusal why);
    void RemoveLink(const OpenEntry& folder, const std::wstring& name);
    void FileFailed(const std::wstring& path, HRESULT number, const std::wstring& description);
    void NotRead(const std::wstring& folder);
    std::wstring FreshSiblingName(const OpenEntry& parent);
    // A file the count pass found, under `path`.
    void Counted(const EntryIdentity& file, const std::wstring& path);
    // True when the file has more names than the count pass met of it: a name lies outside what the
    // walk covers.
    bool HasNameOutside(const OpenEntry& file) const;

    RequestState& s_;
    int depth_ = 0;  // folder levels currently entered
    std::set<EntryIdentity> failed_;  // files already reported, so a second name or walk is not
    std::map<size_t, EntryIdentity> listed_;         // the file each listed name led to when counted
    std::map<EntryIdentity, std::wstring> counted_;  // files the count pass found, by what they are
    std::map<EntryIdentity, DWORD> countedNames_;    // and how many of their names it met
    std::set<EntryIdentity> wiped_;                  // files overwritten and gone
};

// "STARTED:  1 Pass using <pattern>" and the like: the opening log line of a run.
std::wstring StartedLine(const std::wstring& start, int32_t passes, const std::wstring& several,
                         const std::wstring& pattern, bool verify);

}  // namespace wipe
