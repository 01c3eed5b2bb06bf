// Two actions of the main window's top row: the update (a version mark for the suite's updater,
// then the updater) and the help page in the default browser.
#pragma once
#include <string>
#include <string_view>

namespace launcher {

// Whether the stored version mark stays: a text whose number (Val's rules) is 610 or more. A mark
// too large for a number counts as large when positive, small when negative.
bool KeepsVersionMark(std::wstring_view mark);
// Writes "603" into the mark unless it stays, then starts the updater with the launch sound.
void RunUpdate();
// The help page through rundll32's web address handler, shown maximised.
void OpenHelp();
// The command line OpenHelp runs.
std::wstring HelpCommandLine();

}  // namespace launcher
