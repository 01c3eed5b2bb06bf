/*
 * Checks the settings store against the current user's real registry. Values go in through one
 * side, the store or plain registry calls, and are read through the other, so the shared location
 * and value types are pinned and not just a round trip. Each run works under an application name
 * of its own, and the fixture deletes that key after each test, so tests do not see each other's
 * values.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "runtime/core/settings_store.h"

namespace {

// Where Visual Basic's own SaveSetting and GetSetting keep their values; the application and
// section names follow as subkeys.
const std::wstring kStore = L"Software\\VB and VBA Program Settings\\";

class SettingsStoreTest : public ::testing::Test {
protected:
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, (kStore + app).c_str()); }

    // The value as another program sees it in the registry.
    std::wstring RawValue(const std::wstring& section, const std::wstring& key) const {
        wchar_t buf[256] = {};
        DWORD size = sizeof buf;
        // Only a REG_SZ value is accepted, so "<missing>" also stands for a value of another type,
        // or one too long for the buffer.
        if (::RegGetValueW(HKEY_CURRENT_USER, (kStore + app + L"\\" + section).c_str(), key.c_str(), RRF_RT_REG_SZ,
                           nullptr, buf, &size) != ERROR_SUCCESS)
            return L"<missing>";
        return buf;
    }

    // Stores exactly the given bytes under any type, to make values that SaveSetting would not
    // write.
    void WriteRaw(const std::wstring& section, const std::wstring& key, DWORD type, const void* data, DWORD size) const {
        HKEY k = nullptr;
        // Creates the missing keys of the path too. If it fails, the assertion leaves this helper
        // before the null key is used.
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (kStore + app + L"\\" + section).c_str(), 0, nullptr, 0,
                                    KEY_SET_VALUE, nullptr, &k, nullptr), ERROR_SUCCESS);
        ::RegSetValueExW(k, key.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        ::RegCloseKey(k);
    }

    // The process id keeps two runs at the same time from sharing, and deleting, one key.
    std::wstring app = L"SuiteTests-settings-" + std::to_wstring(::GetCurrentProcessId());
};

TEST_F(SettingsStoreTest, SavedTextsReadBackFromTheSharedLocationWithoutRegardToCase) {
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"LS", L"3/15/2003, 10:20:30"}, {L"updatever", L"603"}, {L"Lang", L""}, {L"Long", L"x y z \u00e9"}};
    for (const auto& [key, text] : values) {
        ASSERT_TRUE(rt::SaveSetting(app, L"LastScan", key, text)) << key;
        // For "Lang" this expects an empty text and not "<missing>": saving an empty text keeps
        // the value.
        EXPECT_EQ(RawValue(L"LastScan", key), text) << key;
    }
    EXPECT_EQ(rt::GetSetting(app, L"lastscan", L"ls"), L"3/15/2003, 10:20:30");
    EXPECT_EQ(rt::GetSetting(L"SUITETESTS-SETTINGS-" + std::to_wstring(::GetCurrentProcessId()), L"LASTSCAN", L"UPDATEVER"), L"603");
    // Other letter case still means the same value, so this replaces it and adds no second one.
    ASSERT_TRUE(rt::SaveSetting(app, L"LASTSCAN", L"ls", L"replaced"));
    EXPECT_EQ(rt::GetSetting(app, L"LastScan", L"LS"), L"replaced");
}

TEST_F(SettingsStoreTest, MissingOrForeignValuesGiveTheDefault) {
    DWORD number = 610;
    WriteRaw(L"Tdwell", L"dword", REG_DWORD, &number, sizeof number);
    // Six bytes without a closing zero, which the registry allows for REG_SZ. The reader has to
    // end the text itself to get "610".
    const wchar_t noZero[] = {L'6', L'1', L'0'};
    WriteRaw(L"Tdwell", L"nozero", REG_SZ, noZero, sizeof noZero);
    const struct { const wchar_t *section, *key, *want; } cases[] = {
        {L"Tdwell", L"absent", L"dflt"},
        {L"Nowhere", L"updatever", L"dflt"},
        {L"Tdwell", L"dword", L"dflt"},
        {L"Tdwell", L"nozero", L"610"},
        {L"", L"updatever", L"dflt"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::GetSetting(app, c.section, c.key, L"dflt"), c.want) << c.key;
    // Without a default of the caller's, a missing value reads as an empty text.
    EXPECT_EQ(rt::GetSetting(app, L"Tdwell", L"absent"), L"");
    EXPECT_EQ(rt::GetSetting(L"", L"Tdwell", L"nozero", L"dflt"), L"dflt");
    EXPECT_FALSE(rt::SaveSetting(L"", L"Tdwell", L"k", L"v"));
    EXPECT_FALSE(rt::SaveSetting(app, L"", L"k", L"v"));
    EXPECT_FALSE(rt::SaveSetting(app, L"Tdwell", L"", L"v"));
}

TEST_F(SettingsStoreTest, AValueThatIsThereButNotTextIsToldFromAMissingOne) {
    using State = rt::SettingValue::State;
    const DWORD number = 610;
    const wchar_t text[] = L"610";
    // Two literals, because in a single one the \0 and the following 10 would be read as one octal
    // escape.
    const wchar_t list[] = L"6\0" L"10\0";
    // 524289 characters and the closing zero take 1048580 bytes, four more than 1 MB; a value of
    // this size is reported as unreadable, not cut short.
    const std::wstring huge((1u << 19) + 1, L'6');
    WriteRaw(L"Tdwell", L"dword", REG_DWORD, &number, sizeof number);
    // The same bytes as the readable value below: the type decides, not the content.
    WriteRaw(L"Tdwell", L"binary", REG_BINARY, text, sizeof text);
    WriteRaw(L"Tdwell", L"list", REG_MULTI_SZ, list, sizeof list);
    WriteRaw(L"Tdwell", L"huge", REG_SZ, huge.c_str(), static_cast<DWORD>((huge.size() + 1) * sizeof(wchar_t)));
    WriteRaw(L"Tdwell", L"expand", REG_EXPAND_SZ, text, sizeof text);
    WriteRaw(L"Tdwell", L"text", REG_SZ, text, sizeof text);
    const struct { const wchar_t *section, *key; State state; const wchar_t* text; } cases[] = {
        {L"Tdwell", L"dword", State::Unreadable, L""},   {L"Tdwell", L"binary", State::Unreadable, L""},
        {L"Tdwell", L"list", State::Unreadable, L""},    {L"Tdwell", L"huge", State::Unreadable, L""},
        {L"Tdwell", L"expand", State::Text, L"610"},     {L"Tdwell", L"text", State::Text, L"610"},
        {L"Tdwell", L"absent", State::Missing, L""},     {L"Nowhere", L"text", State::Missing, L""},
    };
    for (const auto& c : cases) {
        const rt::SettingValue s = rt::ReadSetting(app, c.section, c.key);
        EXPECT_EQ(s.state, c.state) << c.key;
        EXPECT_EQ(s.text, c.text) << c.key;
    }
}

TEST_F(SettingsStoreTest, DeleteRemovesAKeyOrAWholeSection) {
    ASSERT_TRUE(rt::SaveSetting(app, L"Marrowfen2007", L"Lang", L"English.lng"));
    ASSERT_TRUE(rt::SaveSetting(app, L"Marrowfen2007", L"KlmatAlSar", L"secret"));
    ASSERT_TRUE(rt::SaveSetting(app, L"Tdwell", L"updatever", L"603"));

    EXPECT_TRUE(rt::DeleteSetting(app, L"marrowfen2007", L"LANG"));
    EXPECT_EQ(rt::GetSetting(app, L"Marrowfen2007", L"Lang", L"gone"), L"gone");
    EXPECT_EQ(rt::GetSetting(app, L"Marrowfen2007", L"KlmatAlSar"), L"secret");
    // The value went with the first deletion, so there is nothing left to delete and the answer is
    // false.
    EXPECT_FALSE(rt::DeleteSetting(app, L"Marrowfen2007", L"Lang"));

    EXPECT_TRUE(rt::DeleteSetting(app, L"MARROWFEN2007"));
    EXPECT_EQ(rt::GetSetting(app, L"Marrowfen2007", L"KlmatAlSar", L"gone"), L"gone");
    // Deleting one section leaves its neighbours alone.
    EXPECT_EQ(rt::GetSetting(app, L"Tdwell", L"updatever"), L"603");
    EXPECT_FALSE(rt::DeleteSetting(app, L"Marrowfen2007"));
    // An empty section is refused; as a path it would name the application's whole key.
    EXPECT_FALSE(rt::DeleteSetting(app, L""));
}

}  // namespace
