// The library's error model. A routine that meets an argument or state it cannot work with raises
// a LibraryError; its own handler catches it (and every other failure) and reports it with
// ReportError, which shows the error box; a routine without a handler lets it reach the COM
// caller as a failed call with error information (see com_errors.h).
#pragma once
#include <windows.h>
#include <exception>
#include <string>
#include <string_view>

namespace wipe {

// 0x80040000 + 513: the error every validation of the library raises.
inline constexpr HRESULT kValidationError = static_cast<HRESULT>(0x80040201);

// The run-time errors the library meets, numbered as the forms runtime numbers them.
enum class RuntimeError : int {
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    ArrayLocked = 10,
    TypeMismatch = 13,
    TooManyFiles = 67,
    PermissionDenied = 70,
    PathFileAccessError = 75,
    PathNotFound = 76,
    InvalidUseOfNull = 94,
};

class LibraryError : public std::exception {
public:
    LibraryError(HRESULT number, std::wstring source, std::wstring description)
        : number_(number), source_(std::move(source)), description_(std::move(description)) {}
    HRESULT number() const noexcept { return number_; }
    const std::wstring& source() const noexcept { return source_; }
    const std::wstring& description() const noexcept { return description_; }
    const char* what() const noexcept override { return "library error"; }
private:
    HRESULT number_;
    std::wstring source_;
    std::wstring description_;
};

// Raises the validation error 0x80040201 with the routine's name as source.
[[noreturn]] void RaiseValidation(std::wstring_view routine, std::wstring_view description);

// Raises a run-time error (number 0x800A0000 + its code, its standard text).
[[noreturn]] void RaiseRuntime(RuntimeError error, std::wstring_view source);

// HRESULT and text of a run-time error.
HRESULT RuntimeErrorNumber(RuntimeError error);
std::wstring RuntimeErrorText(RuntimeError error);

// Inside a catch block: the LibraryError that describes the exception being handled (any other
// exception becomes the matching run-time error).
LibraryError CurrentError(std::wstring_view source);

// Inside a catch block: shows the error box of a routine's own handler for the exception being
// handled: module text of the class, the routine's name, the error's description.
void ReportError(std::wstring_view module, std::wstring_view routine);

// Module texts of the error boxes.
inline constexpr wchar_t kModuleBigFiles[] = L"clsBigFiles";
inline constexpr wchar_t kModulePrng[] = L"clsRandom";
inline constexpr wchar_t kModuleWipe[] = L"clsWipe";
inline constexpr wchar_t kModuleDiskInfo[] = L"clsDiskInfo";
inline constexpr wchar_t kModuleFileDate[] = L"clsFileDate";
inline constexpr wchar_t kModuleCommon[] = L"basCommon";

}  // namespace wipe
