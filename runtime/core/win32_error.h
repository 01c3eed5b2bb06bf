// The system's own text for a Win32 error code.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <string>

namespace rt {
std::wstring Win32ErrorText(DWORD code);
}
#endif
