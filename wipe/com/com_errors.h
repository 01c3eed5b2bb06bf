// The COM boundary of every member: errors that a routine lets escape reach the caller as a
// failed call with error information (number, source, description).
#pragma once
#include <windows.h>
#include <string_view>

#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"

namespace wipe {

// Sets the thread's error information from `error` and returns its number.
HRESULT ReportToCaller(const LibraryError& error, REFIID iid);

// Runs `body` (returning nothing) as one call into the library, and turns anything it throws
// into a failed call with error information.
template <typename Body>
HRESULT ComCall(REFIID iid, std::wstring_view source, Body&& body) noexcept {
    PumpOnNextYield();
    try {
        body();
        return S_OK;
    } catch (...) {
        return ReportToCaller(CurrentError(source), iid);
    }
}

}  // namespace wipe
