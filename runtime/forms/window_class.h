// Registers a window class of this runtime once per process, and what the runtime's windows share.
#pragma once
#ifdef _WIN32
#include <windows.h>

namespace rt {

// True when the class exists (registered now or before). The class uses the default arrow cursor
// and no background brush (its windows paint themselves).
bool RegisterRuntimeClass(const wchar_t* name, WNDPROC proc, UINT style = 0);

// Whether the window has a part outside its client area (a border, an edge, a scroll bar). Without
// one, the frame paint of a window's class draws nothing, yet it asks the window system for a
// device context at every first paint: such a window answers WM_NCPAINT itself, with nothing.
bool HasNonClientPart(HWND hwnd);

}  // namespace rt
#endif
