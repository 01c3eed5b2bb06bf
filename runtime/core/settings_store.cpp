/*
 * Reads, writes and deletes text values in the current user's part of the registry. Nothing is
 * cached: a read or write opens the section's key anew and UniqueKey closes it on return, so the
 * next read sees what other programs have changed. ReadSetting tells a missing value from an
 * unreadable one, and GetSetting folds both into the caller's fallback.
 */
#include "runtime/core/settings_store.h"

#include <windows.h>
#include "runtime/core/handles.h"

namespace rt {
namespace {

// Values beyond this size are not settings any program of the suite writes.
constexpr DWORD kMaxSettingBytes = 1u << 20;

std::wstring SectionPath(std::wstring_view application, std::wstring_view section) {
    std::wstring path = L"Software\\VB and VBA Program Settings\\";
    path += application;
    path += L'\\';
    path += section;
    return path;
}

bool NamesGiven(std::wstring_view application, std::wstring_view section) {
    return !application.empty() && !section.empty();
}

// Empty names are reported as ERROR_FILE_NOT_FOUND without asking the registry, so ReadSetting
// calls them Missing; another failure, such as denied access, becomes Unreadable.
UniqueKey OpenSection(std::wstring_view application, std::wstring_view section, REGSAM access, LONG* result = nullptr) {
    HKEY key = nullptr;
    const LONG opened = NamesGiven(application, section)
                            ? ::RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0, access, &key)
                            : ERROR_FILE_NOT_FOUND;
    if (result) *result = opened;
    return opened == ERROR_SUCCESS ? UniqueKey(key) : UniqueKey();
}

}  // namespace

SettingValue ReadSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key) {
    using State = SettingValue::State;
    LONG opened = ERROR_SUCCESS;
    UniqueKey sectionKey = OpenSection(application, section, KEY_QUERY_VALUE, &opened);
    if (!sectionKey) return {opened == ERROR_FILE_NOT_FOUND ? State::Missing : State::Unreadable, {}};
    const std::wstring name(key);
    DWORD type = 0, size = 0;
    // Without a buffer this gives only the type and the size in bytes, so a value of another type
    // or too large is refused before memory is taken for it.
    const LONG asked = ::RegQueryValueExW(sectionKey.get(), name.c_str(), nullptr, &type, nullptr, &size);
    if (asked == ERROR_FILE_NOT_FOUND) return {};
    if (asked != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size > kMaxSettingBytes)
        return {State::Unreadable, {}};
    // One character more than the size holds, which also covers an odd byte count: 7 bytes give 3
    // + 1 characters, room for 8 bytes. A value that has outgrown this by the second query fails
    // there and counts as Unreadable.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const LONG read =
        ::RegQueryValueExW(sectionKey.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got);
    if (read == ERROR_FILE_NOT_FOUND) return {};
    // Changed between the two questions into something that is not a setting's text.
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {State::Unreadable, {}};
    // `got` now holds the bytes really read: "abc" stored with its zero gives 8 bytes, so 4
    // characters, and the cut at the zero leaves 3.
    text.resize(got / sizeof(wchar_t));
    // Written with or without its terminating zero; the text ends at the first zero either way.
    const size_t zero = text.find(L'\0');
    if (zero != std::wstring::npos) text.resize(zero);
    return {State::Text, std::move(text)};
}

std::wstring GetSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key,
                        std::wstring_view fallback) {
    SettingValue stored = ReadSetting(application, section, key);
    // A stored empty text is still State::Text, so it is returned as it is and does not give way
    // to the fallback.
    return stored.state == SettingValue::State::Text ? std::move(stored.text) : std::wstring(fallback);
}

bool SaveSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key,
                 std::wstring_view value) {
    // An empty value name would write the registry key's default value, so it is refused.
    if (!NamesGiven(application, section) || key.empty()) return false;
    HKEY raw = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                          nullptr, &raw, nullptr) != ERROR_SUCCESS)
        return false;
    UniqueKey sectionKey(raw);
    std::wstring name(key), text(value);
    // The size is in bytes and includes the terminating zero, as REG_SZ wants: "abc" gives (3 + 1)
    // * 2 = 8.
    DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(sectionKey.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            bytes) == ERROR_SUCCESS;
}

bool DeleteSetting(std::wstring_view application, std::wstring_view section, std::wstring_view key) {
    UniqueKey sectionKey = OpenSection(application, section, KEY_SET_VALUE);
    if (!sectionKey || key.empty()) return false;
    return ::RegDeleteValueW(sectionKey.get(), std::wstring(key).c_str()) == ERROR_SUCCESS;
}

bool DeleteSetting(std::wstring_view application, std::wstring_view section) {
    // With an empty section the path would stop at the application's key, and the tree delete is
    // recursive, so both names must be there first.
    if (!NamesGiven(application, section)) return false;
    return ::RegDeleteTreeW(HKEY_CURRENT_USER, SectionPath(application, section).c_str()) == ERROR_SUCCESS;
}

}  // namespace rt
