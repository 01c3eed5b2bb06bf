// The numbered-file slots of the forms runtime that some routines open files through: numbers
// 1 to 255, a new file always takes the lowest free number. Each thread has its own slots.
#pragma once
#include <string_view>

namespace wipe {

// The lowest free number (256 when all 255 are in use).
int FreeFile();

// Opens (creates or empties) a file for sequential output in the lowest free slot and returns
// its number. Raises the run-time error of the failure (Permission denied, for example).
int OpenForOutput(std::wstring_view path, std::wstring_view routine);

bool IsFileNumberOpen(int number);
void CloseFileNumber(int number);

// As long as the lowest free number is 2 or more, closes the number just below it: with 1, 2
// and 3 open all three close, highest first; with 1 free and 2 open nothing closes.
void CloseAllFiles();

}  // namespace wipe
