/*
 * Fetches the system's message for an error code and strips the line break and blanks at its end.
 */
#include "runtime/core/win32_error.h"

namespace rt {

std::wstring Win32ErrorText(DWORD code, std::wstring_view fallback) {
    wchar_t* buf = nullptr;
    // With ALLOCATE_BUFFER the system stores a new buffer's address in buf, hence the cast; it
    // must be released with LocalFree after the copy.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n)
                        : fallback.empty() ? L"Error " + std::to_wstring(code)
                        : std::wstring(fallback);
    if (buf) ::LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

}  // namespace rt
