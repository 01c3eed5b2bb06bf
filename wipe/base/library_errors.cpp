/*
 * Turns failures into LibraryError objects and these into text for the user. The two raising
 * functions build and throw the exception. CurrentError rethrows whatever is being handled to sort
 * it by type, and ReportError passes the resulting description to the error box, so both work only
 * inside a catch block.
 */
#include "wipe/base/library_errors.h"

#include <new>

#include "wipe/base/messages.h"

namespace wipe {

void RaiseValidation(std::wstring_view routine, std::wstring_view description) {
    throw LibraryError(kValidationError, std::wstring(routine), std::wstring(description));
}

HRESULT RuntimeErrorNumber(RuntimeError error) {
    // The code sits in the low 16 bits: PermissionDenied is 70, or 0x46, and becomes 0x800A0046.
    return static_cast<HRESULT>(0x800A0000u | static_cast<unsigned>(error));
}

std::wstring RuntimeErrorText(RuntimeError error) {
    switch (error) {
        case RuntimeError::Overflow: return L"Overflow";
        case RuntimeError::OutOfMemory: return L"Out of memory";
        case RuntimeError::SubscriptOutOfRange: return L"Subscript out of range";
        case RuntimeError::ArrayLocked: return L"This array is fixed or temporarily locked";
        case RuntimeError::TypeMismatch: return L"Type mismatch";
        case RuntimeError::TooManyFiles: return L"Too many files";
        case RuntimeError::PermissionDenied: return L"Permission denied";
        case RuntimeError::PathFileAccessError: return L"Path/File access error";
        case RuntimeError::PathNotFound: return L"Path not found";
        case RuntimeError::InvalidUseOfNull: return L"Invalid use of Null";
    }
    // Reached only by a number cast to the enum, since each of its named values has a case above.
    return L"Application-defined or object-defined error";
}

void RaiseRuntime(RuntimeError error, std::wstring_view source) {
    throw LibraryError(RuntimeErrorNumber(error), std::wstring(source), RuntimeErrorText(error));
}

LibraryError CurrentError(std::wstring_view source) {
    try {
        // With no exception being handled, this rethrow ends the program through std::terminate.
        throw;
    } catch (const LibraryError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return LibraryError(RuntimeErrorNumber(RuntimeError::OutOfMemory), std::wstring(source),
                            RuntimeErrorText(RuntimeError::OutOfMemory));
    } catch (...) {
        return LibraryError(E_UNEXPECTED, std::wstring(source), L"Unexpected error");
    }
}

void ReportError(std::wstring_view module, std::wstring_view routine) {
    ErrorMsg(module, routine, CurrentError(routine).description());
}

}  // namespace wipe
