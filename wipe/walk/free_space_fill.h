// The filler of the free-space and USB drive wipes: fills a drive's free space, less a small
// margin, with zero-filled temporary files in a fresh hidden folder at its root, holds that folder
// open until it is removed again, and hands the walker that overwrites the files that very folder.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "wipe/base/open_entries.h"
#include "wipe/walk/request_state.h"

namespace wipe {

// What one fill made: its folder, held open from its creation to its removal (to be looked at:
// other programs may open it too), and the list of its files in the walker's target-list shape
// (the folder with its backslash, the files' names, a spare element).
struct TempFill {
    std::wstring root;                // the drive's root ("X:\")
    std::optional<OpenEntry> folder;  // the fill's folder while this holds it
    EntryIdentity identity;           // that folder, also once the walker has let it go
    std::vector<std::wstring> list;
    bool made() const { return !list.empty(); }
};

// Fills the free space of the drive at `root` ("X:\"); `fill` receives what was made (an earlier
// fill must have been removed). Every file is made through the held folder's handle, so it lies in
// that folder wherever it is now. True when the space was filled: every file written in full, or
// the disk full before that. A fill that is stopped, refused (too little space, a foreign folder in
// the way) or ends short for any other reason gives False; the last two set the stop flag after
// their box.
bool FillWithTempFiles(RequestState& s, const std::wstring& root, TempFill& fill);

// Removes what is left of the fill (the library's own numbered files, then its folder) through
// the folder it holds, and empties `fill`. A folder moved or renamed since it was made is found
// through its handle and removed where it is now, and logged as moved; a folder at its old path
// that is not the fill's is never entered. False when the fill's folder was moved, or when a file
// of it, or the folder, stays (each logged by name).
bool RemoveFillFiles(RequestState& s, TempFill& fill);

// The fill's folder handed to the walker as the request's top folder for the scope (given back
// after, unless the walker let it go), so the walk goes over that very folder. A folder no longer
// at its path (moved away, or replaced) is not handed over: it is logged as not read and counted
// as a failed entry, and held() is false.
class TempFilesAsTarget {
public:
    TempFilesAsTarget(RequestState& s, TempFill& fill);
    ~TempFilesAsTarget();
    TempFilesAsTarget(const TempFilesAsTarget&) = delete;
    TempFilesAsTarget& operator=(const TempFilesAsTarget&) = delete;
    bool held() const { return held_; }

private:
    RequestState& s_;
    TempFill& fill_;
    bool held_ = false;
};

// "Amount overwritten:  " with the amount in digits and in its readable size: a run's summary.
std::wstring AmountOverwritten(int64_t bytes);

}  // namespace wipe
