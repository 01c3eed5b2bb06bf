// Functions of system libraries looked up when they are called: the library is loaded from the
// system folder only when the program first needs it, not at every start (loading one costs a
// start more than the call ever will), and stays loaded for the life of the process. For calls
// that are rare (a sound, starting a program), so each call looks the function up again.
#pragma once
#include <windows.h>

namespace rt {

// The function `name` of the system library `library`, or null when either is missing.
FARPROC SystemLibraryFunction(const wchar_t* library, const char* name);

template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(SystemLibraryFunction(library, name)));
}

// Registers the common controls' window classes `classes` (ICC_* flags) before the first such
// window is made; false when the library or the call fails.
bool RegisterCommonControls(DWORD classes);

}  // namespace rt
