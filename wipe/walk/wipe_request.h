// The wipe request: BeginProcessing counts the targets of a list, asks the user to confirm and
// wipes files, file lists or folder trees. True only when everything asked for was wiped.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include "wipe/walk/request_state.h"

namespace wipe {

// Counters to 0, the cryptographic provider given back, the folder list emptied.
void ResetCounters(RequestState& state);
// The run's switches to False (the method, passes, sizes and texts stay).
void ResetOptions(RequestOptions& options);

// Runs one request on the caller's thread. Errors it does not handle itself (a list whose
// element 0 holds no text, an unbuilt target type) are raised as LibraryError for the caller.
bool BeginProcessing(RequestState& state, const VARIANT& list);

// The confirmation question of a file request (folders < 0) or of a folder request.
std::wstring ConsentQuestion(const std::wstring& target, int64_t folders, int64_t files, int64_t bytes);

}  // namespace wipe
