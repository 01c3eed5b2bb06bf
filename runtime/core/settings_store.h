// The per-user settings store that the suite's programs and tools share:
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, value <key>.
// Names are matched without regard to case, as the registry matches them.
#pragma once
#ifdef _WIN32
#include <string>
#include <string_view>

namespace rt {

// What the store holds under a key: nothing (the application, section or key is missing), a text,
// or a value that is there but cannot be read as a setting's text (another type than text, larger
// than any setting, or in a section this user may not read).
struct SettingValue {
    enum class State { Missing, Text, Unreadable };
    State state = State::Missing;
    std::wstring text;  // with State::Text
};
SettingValue ReadSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key);

// The stored text, or `fallback` when the application, section or key is missing or the value
// cannot be read as text.
std::wstring GetSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key,
                        std::wstring_view fallback = {});

// Creates the application and section as needed; false when an empty name is given or the write fails.
bool SaveSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key,
                 std::wstring_view value);

// Removes one key, or a whole section with everything in it; false when there was nothing to remove.
bool DeleteSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key);
bool DeleteSetting(std::wstring_view application, std::wstring_view section);

}  // namespace rt
#endif
