// The free-space wipe: fills a drive's free space with zero-filled temporary files, optionally
// wipes those once more with the short DoD method, removes them, and repeats the fill for every
// further pass.
#pragma once
#include <string_view>

#include "wipe/walk/request_state.h"

namespace wipe {

// Wipes the free space of the drive named by `drive` ("X:" or "X:\" only). True when the wipe ran
// to its end. Passes and WipeMethod read afterwards as before the call; a request already under
// way on the object (an event handler calling back in) makes it return False at once.
bool WipeTheFreeSpace(RequestState& s, std::wstring_view drive, bool alternate);

// Yields to the caller for `ms` milliseconds of the system's tick count (or until a stop).
void PauseTicks(DWORD ms);

}  // namespace wipe
