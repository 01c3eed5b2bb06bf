// Text values as the registry stores them: ANSI bytes with one terminating zero. Values written by
// other programs may lack the zero; reading drops it only when it is there.
#pragma once
#ifdef _WIN32
#include <string>
#include <string_view>

namespace common {

// ANSI bytes of the text followed by its terminating zero, ready for RegSetValueExA.
std::string RegistryTextBytes(std::wstring_view text);

// The text of a stored value: its bytes through the ANSI code page, one trailing zero dropped.
std::wstring RegistryTextFromBytes(std::string_view bytes);

}  // namespace common
#endif
