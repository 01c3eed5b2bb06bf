// The filler of the free-space and USB drive wipes: fills a drive's free space, less a small
// margin, with zero-filled temporary files in a fresh hidden folder at its root. The fill holds that
// folder and every file it made open until they are removed again, so that no program can delete,
// rename or replace them meanwhile, and knows its files by what they are (volume and file number),
// whatever they are called: its pass and its removal act on those files only, in that very folder.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "wipe/base/open_entries.h"
#include "wipe/walk/file_walk.h"
#include "wipe/walk/request_state.h"

namespace wipe {

// One file a fill made: the name it was made under, what it is, and the fill's hold on it (let go
// when the file is overwritten again or removed).
struct FillFile {
    std::wstring name;
    EntryIdentity identity;
    std::optional<OpenEntry> hold;
};

// What one fill made: its folder, held from its creation to its removal, its files, and the list of
// their names in the walker's target-list shape (the folder with its backslash, the names, a spare
// element).
struct TempFill {
    std::wstring root;                // the drive's root ("X:\")
    std::optional<OpenEntry> folder;  // the fill's folder while this holds it
    std::vector<FillFile> files;
    std::vector<std::wstring> list;
    bool refused = false;  // the fill was refused without a stop: its folder is in use
    bool made() const { return !list.empty(); }
    // The file of the fill with the number `index` on the folder's volume, or null.
    FillFile* Find(uint64_t index);
};

// Fills the free space of the drive at `root` ("X:\"); `fill` receives what was made (an earlier
// fill must have been removed). Every file is made through the held folder's handle, so it lies in
// that folder wherever it is now. True when the space was filled: every file written in full, or
// the disk full before that. A fill that is stopped, refused (too little space, a foreign folder in
// the way, its folder in use) or ends short for any other reason gives False; all but the refusal
// of a folder in use (which would stop a wipe of this thread that holds it) set the stop flag after
// their box.
bool FillWithTempFiles(RequestState& s, const std::wstring& root, TempFill& fill);

// Counts (countOnly) the files the fill made, or overwrites each once more, renames, cuts and deletes
// it through the walker, found by what it is in the fill's folder whatever it is called now. Entries
// the fill did not make are not touched (RemoveFillFiles names them). A file of the fill that has
// another name, or is no longer in the folder, is not written to: it is logged and counted in
// FailedEntries, as is a folder no longer at its path (none of its files is overwritten).
void OverwriteFillFiles(RequestState& s, FileWalker& walker, TempFill& fill, bool countOnly);

// Removes what is left of the fill through the folder it holds, and empties `fill`: the fill's own
// files, whatever they are called now, then its folder. A folder moved or renamed since it was made
// is found through its handle and removed where it is now, and logged as moved; a folder at its old
// path that is not the fill's is never entered. Every entry left (one the fill did not make, a
// file or the folder that could not go) is named in an ERROR line, and the result is False; so it
// is when the fill's folder was moved.
bool RemoveFillFiles(RequestState& s, TempFill& fill);

// "Amount overwritten:  " with the amount in digits and in its readable size: a run's summary.
std::wstring AmountOverwritten(int64_t bytes);

}  // namespace wipe
