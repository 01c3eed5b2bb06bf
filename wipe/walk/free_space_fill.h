// The filler of the free-space and USB drive wipes: fills a drive's free space, less a small
// margin, with zero-filled temporary files in a fresh hidden folder at its root, and hands back
// the list of those files for the walker that overwrites and removes them.
#pragma once
#include <string>
#include <vector>

#include "wipe/walk/request_state.h"

namespace wipe {

// Fills the free space of the drive at `root` ("X:\"). `list` receives the temporary folder with
// its backslash, the files' names and a spare element (the walker's target-list shape). True when
// the space was filled: every file written in full, or the disk full before that. A fill that is
// stopped, refused (too little space, a foreign folder in the way) or ends short for any other
// reason gives False; the last two set the stop flag after their box.
bool FillWithTempFiles(RequestState& s, const std::wstring& root, std::vector<std::wstring>& list);

// Removes what is left of the fill on the drive at `root` (the library's own numbered files, then
// its folder) and clears `list`: the fill's files are no longer the caller's to remove. Every
// file, or the folder, that stays is logged by name; false then.
bool RemoveFillFiles(RequestState& s, const std::wstring& root, std::vector<std::wstring>& list);

// The fill's folder (element 0 of its list) held open as the request's top folder while the walker
// goes over the files, so the walk stays inside that very folder; let go at the end of the scope.
class TempFilesAsTarget {
public:
    TempFilesAsTarget(RequestState& s, const std::vector<std::wstring>& list);
    ~TempFilesAsTarget();
    TempFilesAsTarget(const TempFilesAsTarget&) = delete;
    TempFilesAsTarget& operator=(const TempFilesAsTarget&) = delete;

private:
    RequestState& s_;
};

// "Amount overwritten:  " with the amount in digits and in its readable size: a run's summary.
std::wstring AmountOverwritten(int64_t bytes);

}  // namespace wipe
