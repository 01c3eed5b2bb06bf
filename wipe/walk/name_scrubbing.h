// What a wiped file's directory entry still tells is scrubbed before it goes: its name is
// replaced 26 times (A to Z, same length, last dot kept) and its dates become a random moment
// of the past.
#pragma once
#include <windows.h>
#include <array>
#include <string>
#include <string_view>

#include "wipe/walk/file_dates.h"
#include "wipe/prng/prng.h"

namespace wipe {

// The name after renaming with `letter`: that letter as often as the name is long, the name's
// last dot kept in place ("report.doc" with Z gives "ZZZZZZ.ZZZ").
std::wstring LetterName(std::wstring_view name, wchar_t letter);

// Renames the file through the 26 letter names and returns its last path; the path unchanged
// on a floppy disk; the path it has when a name is taken already or a stop is asked for; ""
// after any other failure (reported with the library's box).
std::wstring GetNewName(std::wstring_view path, bool floppyDrive);

// A local date from six uniform draws in [0, 1): hour 0-22, minute 0-58, second 0-58, day 1-27,
// month 1-11, 1 to 19 years before `currentYear`.
SYSTEMTIME RandomPastStamp(const std::array<double, 6>& draws, int currentYear);

// Gives all three times of an existing file or folder one random past moment.
void SetRandomDates(std::wstring_view path, FileDate& dates, Prng& prng);

}  // namespace wipe
