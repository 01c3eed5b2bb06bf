// Holds the session display's desktop for the whole test session. Started in the background by
// scripts/wine-harness, it brings up the desktop's process on the session display, puts the pointer
// in the display's bottom right corner, marks itself ready (%SUITE_SCRATCH%\.session-desktop) and
// waits until the session ends. Without a user the desktop would close between tests, and the next
// test to need it would start it again, with ten seconds to spare and on its own display (one with
// a display of its own would take the session's desktop along). The pointer waits away from where
// test windows appear: a window that opens under a resting pointer is told of a mouse move, at a
// time that depends on which other windows are open.
#include <windows.h>

#include <string>

#include "harness/desktop_process.h"
#include "runtime/core/handles.h"

int main() {
    wchar_t desktop[256] = {};
    DWORD needed = 0;
    if (!::GetUserObjectInformationW(::GetThreadDesktop(::GetCurrentThreadId()), UOI_NAME, desktop, sizeof desktop,
                                     &needed))
        return 1;
    if (!harness::StartDesktopProcess(desktop)) return 2;
    const int right = ::GetSystemMetrics(SM_CXSCREEN) - 1, bottom = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    POINT at{};
    if (!::SetCursorPos(right, bottom) || !::GetCursorPos(&at) || at.x != right || at.y != bottom) return 3;
    wchar_t scratch[MAX_PATH] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"SUITE_SCRATCH", scratch, MAX_PATH);
    if (!n || n >= MAX_PATH) return 4;
    rt::UniqueFile mark(::CreateFileW((std::wstring(scratch) + L"\\.session-desktop").c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!mark) return 5;
    mark.reset();
    // Ended with the rest of the session's processes.
    ::WaitForSingleObject(::GetCurrentProcess(), INFINITE);
    return 0;
}
