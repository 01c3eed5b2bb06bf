// The per-user start-with-Windows entry, value "Gaugeline" under the current user's Run key: its
// presence, writing it (the quoted program path) and removing it. The memory window's "OK" button
// and the tray menu's "Load on startup" entry both switch it and then show the real state.
#pragma once
#include <string>

namespace monitor {

// True when the value exists and is not empty.
bool UserStartEntryPresent();
// Each answers whether the entry is now as asked.
bool WriteUserStartEntry();
bool DeleteUserStartEntry();
// The text shown when the entry could not be switched.
std::wstring StartEntryFailedText();

}  // namespace monitor
