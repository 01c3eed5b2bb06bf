/*
 * Launches the desktop process on the named desktop and blocks until it is idle and a desktop
 * window exists.
 */
#include "harness/desktop_process.h"

#include <windows.h>

#include "runtime/core/handles.h"

namespace harness {

bool StartDesktopProcess(std::wstring desktop) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.lpDesktop = desktop.data();
    // CreateProcessW may write to its command line, so this must be a modifiable buffer, not a
    // literal.
    std::wstring command = L"explorer.exe /desktop";
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    rt::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    return ::WaitForInputIdle(process.get(), INFINITE) == 0 && ::GetDesktopWindow() != nullptr;
}

}  // namespace harness
