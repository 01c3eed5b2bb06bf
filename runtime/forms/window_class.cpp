/*
 * Looks a window class up before registering it, and tells from a window's outer and client sizes
 * whether it has a frame.
 */
#include "runtime/forms/window_class.h"

namespace rt {

bool RegisterRuntimeClass(const wchar_t* name, WNDPROC proc, UINT style) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A name already registered keeps its first procedure and style; a later call's are ignored.
    if (::GetClassInfoExW(instance, name, &existing)) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return ::RegisterClassExW(&wc) != 0;
}

bool HasNonClientPart(HWND hwnd) {
    RECT window, client;
    if (!::GetWindowRect(hwnd, &window) || !::GetClientRect(hwnd, &client)) return true;
    return window.right - window.left != client.right || window.bottom - window.top != client.bottom;
}

}  // namespace rt
