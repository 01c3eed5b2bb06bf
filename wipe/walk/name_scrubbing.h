// What a wiped file's directory entry still tells is scrubbed before it goes: its name is
// replaced 26 times (A to Z, same length, last dot kept) and its dates become a random moment
// of the past.
#pragma once
#include <windows.h>
#include <array>
#include <string>
#include <string_view>

#include "wipe/base/open_entries.h"
#include "wipe/prng/prng.h"

namespace wipe {

// The name after renaming with `letter`: that letter as often as the name is long, the name's
// last dot kept in place ("report.doc" with Z gives "ZZZZZZ.ZZZ").
std::wstring LetterName(std::wstring_view name, wchar_t letter);

// How the renaming of an entry ended.
enum class Renaming {
    Done,       // through all 26 names, or none on a floppy disk
    NameTaken,  // a letter name exists already: the entry keeps the name it has, the other is untouched
    Stopped,    // a stop was asked for: the entry keeps the name it has
    Moved,      // the entry or its folder is no longer at its path (moved, or swapped for a link)
    Failed,     // any other failure, reported with the library's box
};

// Renames the open file through the 26 letter names, through its handle, each step only while it
// and its folder are still at their paths; `file.path()` follows.
Renaming GetNewName(OpenEntry& file, const OpenEntry& folder, bool floppyDrive);

// A local date from six uniform draws in [0, 1): hour 0-22, minute 0-58, second 0-58, day 1-27,
// month 1-11, 1 to 19 years before `currentYear`.
SYSTEMTIME RandomPastStamp(const std::array<double, 6>& draws, int currentYear);

// Gives all three times of the open file or folder one random past moment, through its handle.
bool SetRandomDates(const OpenEntry& entry, Prng& prng);

}  // namespace wipe
