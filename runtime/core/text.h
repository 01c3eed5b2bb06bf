// Text conversions at the boundaries: the system's ANSI code page (registry, language files) and
// UTF-8 (test output, native code). Inside the suite text is UTF-16 as Windows keeps it.
#pragma once
#include <string>
#include <string_view>

namespace rt {

#ifdef _WIN32
std::string ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);
#endif
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// Leading and trailing blanks removed; only the space character counts (TAB and others stay).
std::wstring Trim(std::wstring_view text);
std::wstring LTrim(std::wstring_view text);
std::wstring RTrim(std::wstring_view text);

}  // namespace rt
