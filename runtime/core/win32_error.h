// The system's own text for a Win32 error code; `fallback` (or "Error <code>") when it has none.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <string>
#include <string_view>

namespace rt {
std::wstring Win32ErrorText(DWORD code, std::wstring_view fallback = {});
}
#endif
