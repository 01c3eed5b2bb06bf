/*
 * Looks functions up in system libraries by the full path of the system folder, so a library of
 * the same name elsewhere on the search path is not the one loaded.
 */
#include "runtime/core/system_library.h"

#include <commctrl.h>
#include <string>

namespace rt {

FARPROC SystemLibraryFunction(const wchar_t* library, const char* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // A result of MAX_PATH or more is the size the folder name would need; the buffer then holds
    // no usable path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + library;
    // Never freed: a function looked up may be called until the process ends.
    HMODULE module = ::GetModuleHandleW(path.c_str());
    if (!module) module = ::LoadLibraryExW(path.c_str(), nullptr, 0);
    return module ? ::GetProcAddress(module, name) : nullptr;
}

bool RegisterCommonControls(DWORD classes) {
    const auto initialize = SystemFunction<decltype(&::InitCommonControlsEx)>(L"comctl32.dll", "InitCommonControlsEx");
    INITCOMMONCONTROLSEX icc{sizeof(icc), classes};
    return initialize && initialize(&icc) != FALSE;
}

}  // namespace rt
