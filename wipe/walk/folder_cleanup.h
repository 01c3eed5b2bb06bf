// The library's folder clean-up: removes a folder with everything in it, or the ".tmp" files of
// its tree, and the library's own empty temporary files in the system's temporary folder. It
// never descends into a link or acts through one (a link inside is removed as a link), and never
// removes a drive root or the Windows folder.
#pragma once
#include <string>

#include "wipe/base/open_entries.h"
#include "wipe/walk/request_state.h"

namespace wipe {

// Does nothing for a path that is no existing folder of its own (missing, a file, a link, or
// behind a link), for a drive root unless FloppyDrive is set (and then only its ".tmp" files go),
// and for the Windows folder or a folder holding it. Raises LibraryError when the system cannot
// make the clean-up's own temporary file.
void FolderCleanUp(RequestState& s, const std::wstring& path, bool removeFolder);

// FolderCleanUp's forced removal alone, with the same refusals, for the library's own wipes: it
// takes none of the clean-up's steps in the system's temporary folder (files there that match its
// pattern may be other programs') and does not pause.
void RemoveFolderTree(const RequestState& s, const std::wstring& path);

// Deletes everything inside the open folder (held for change), deepest first, without
// overwriting; links are removed as links. True when the folder is empty afterwards.
bool EmptyFolderTree(const OpenEntry& folder);

}  // namespace wipe
