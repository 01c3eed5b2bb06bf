// Registers a window class of this runtime once per process.
#pragma once
#ifdef _WIN32
#include <windows.h>

namespace rt {

// True when the class exists (registered now or before). The class uses the default arrow cursor
// and no background brush (its windows paint themselves).
bool RegisterRuntimeClass(const wchar_t* name, WNDPROC proc, UINT style = 0);

}  // namespace rt
#endif
