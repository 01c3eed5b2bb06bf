// The walkers of a wipe request: they count or wipe the files a target list names or a folder
// tree holds, wipe one file (overwrite, rename, cut, re-date, delete) and remove emptied
// folders. They never descend into a link and never act through one: a link inside a target is
// removed as a link or, when the system cannot remove it without following it, left and reported.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "wipe/base/fs_entries.h"
#include "wipe/walk/request_state.h"

namespace wipe {

// How many folder levels below a target the walkers enter. Every level costs the caller's
// stack a few frames; a deeper folder is left whole and reported as not read.
constexpr int kMaxFolderDepth = 256;

class FileWalker {
public:
    explicit FileWalker(RequestState& state) : s_(state) {}

    // Counts (countOnly) or wipes the targets of the list: element 0 a folder; with target type 1
    // elements 1 to upper - 1 are file names in it, otherwise the folder's tree is walked.
    void ProcessTargetList(const std::vector<std::wstring>& list, bool countOnly);
    // Wipes one file; a file left in place is counted in FailedEntries and logged.
    void WipeFile(const std::wstring& path);
    // Removes one emptied folder under a fresh temporary name; leaves a folder that still holds
    // anything, and reports it.
    void Wipefolder(const std::wstring& folder);
    // Deletes, without overwriting, every file of the tree whose name matches the mask ("" for
    // all), descending into the subfolders the system's search matches; links are removed as
    // links. Folders stay.
    void DeleteMatchingFiles(const std::wstring& folder, const std::wstring& mask);

private:
    // Visits the entries of one folder as they are when the walk starts, polling the stop flag
    // before and after each. False when the folder could not be searched or lies deeper than
    // kMaxFolderDepth.
    bool WalkFolder(const std::wstring& folder,
                    const std::function<void(const std::wstring& folder, const DirEntry& entry)>& visit);
    void CountFolders(const std::wstring& folder);
    void WipeFolderFiles(const std::wstring& folder);
    void FolderPhase(const std::wstring& base);
    void RemoveLink(const std::wstring& path);
    void FileFailed(const std::wstring& path, HRESULT number, const std::wstring& description);
    std::wstring FreshSiblingName(const std::wstring& path);

    RequestState& s_;
    int depth_ = 0;  // folder levels currently entered
};

// "STARTED:  1 Pass using <pattern>" and the like: the opening log line of a run.
std::wstring StartedLine(const std::wstring& start, int32_t passes, const std::wstring& several,
                         const std::wstring& pattern, bool verify);

}  // namespace wipe
