/*
 * Exercises the registry helpers from pure text functions up to the startup entry. The path and
 * hive-name tests touch no registry. The fixture tests work under one test key, whose hive and
 * path they pass as the last arguments, so that a call with "s" and "k" reaches root\s\k. Values
 * planted with WriteRaw or SetRegValue are read back through the component or the Windows API. The
 * startup test instead redirects whole hives below the same key, because AddToStartup takes a hive
 * but no root.
 */
#include <gtest/gtest.h>
#include "harness/harness.h"
#include "monitor/registry_component.h"
#include "monitor/registry_places.h"
#include "runtime/core/app_info.h"
#include "runtime/core/handles.h"

namespace {

using monitor::GetRegValue;
using rt::Variant;

TEST(RegistryPathTest, JoinsAndNormalisesPaths) {
    struct Case {
        const wchar_t *first, *second, *third, *joined;
    };
    // Slashes turn into backslashes, runs of separators shrink to one, and an empty part adds no
    // separator of its own. A trailing backslash in the last part that has text survives, as in
    // SOFTWARE\x\.
    const Case cases[] = {
        {L"SOFTWARE\\", L"davevev", L"1", L"SOFTWARE\\davevev\\1"},
        {L"a/b", L"", L"c", L"a\\b\\c"},
        {L"", L"", L"", L""},
        {L"", L"Quillmoor", L"Free Ram", L"Quillmoor\\Free Ram"},
        {L"SOFTWARE", L"\\\\x\\", L"", L"SOFTWARE\\x\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monitor::JoinRegPath(c.first, c.second, c.third), c.joined) << c.first << "|" << c.second;
}

TEST(RegistryPathTest, HiveNamesBothWays) {
    EXPECT_EQ(monitor::HiveFromName(L"hkey_local_machine"), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(monitor::HiveFromName(L"HKEY_Current_User"), HKEY_CURRENT_USER);
    // Matching ignores case but wants the full name of a supported hive. Abbreviations and other
    // HKEY_ names give nullptr, which callers must check for.
    EXPECT_EQ(monitor::HiveFromName(L"HKEY_DYN_DATA"), nullptr);
    EXPECT_EQ(monitor::HiveFromName(L"HKLM"), nullptr);
    for (HKEY hive : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG})
        EXPECT_EQ(monitor::HiveFromName(monitor::HiveToName(hive)), hive);
    EXPECT_EQ(monitor::HiveToName(HKEY_PERFORMANCE_DATA), L"");
}

class RegistryComponentTest : public ::testing::Test {
protected:
    // Must stay the first member: hive and root are initialised from it, in order of declaration.
    harness::TestRegistryKey key{L"registry-component"};
    HKEY hive = key.root();
    std::wstring root = key.subKey();

    bool KeyExists(const std::wstring& sub) {
        rt::UniqueKey k;
        bool exists = ::RegOpenKeyExW(hive, (root + L"\\" + sub).c_str(), 0, KEY_READ, k.put()) == ERROR_SUCCESS;
        // A failed open leaves no key to close, so k gives up whatever it holds before its
        // destructor runs.
        if (!exists) k.release();
        return exists;
    }
};

TEST_F(RegistryComponentTest, ReadsEveryTypeOrFallsBackToTheDefault) {
    const BYTE binary[] = {10, 255, 0};
    const DWORD number = 1234;
    // The sizes are byte counts of narrow strings: 4 takes in the terminator of "abc", 3 leaves it
    // out. The 5 bytes of the multi string count the literal's own final zero, which ends the
    // list.
    key.WriteRaw(L"s\\k", L"text", REG_SZ, "abc", 4);
    key.WriteRaw(L"s\\k", L"unterminated", REG_SZ, "abc", 3);
    key.WriteRaw(L"s\\k", L"expand", REG_EXPAND_SZ, "%TEMP%", 7);
    key.WriteRaw(L"s\\k", L"blanks", REG_SZ, "   ", 4);
    key.WriteRaw(L"s\\k", L"binary", REG_BINARY, binary, sizeof binary);
    key.WriteRaw(L"s\\k", L"number", REG_DWORD, &number, sizeof number);
    key.WriteRaw(L"s\\k", L"multi", REG_MULTI_SZ, "a\0b\0", 5);
    struct Case {
        const wchar_t* name;
        Variant expected;
    };
    // A string of blanks counts as no value and gives the default, as does a type the component
    // cannot convert. Expandable strings come back unexpanded, and bytes become two-digit hex
    // separated by blanks, so 10, 255, 0 reads "0A FF 00".
    const Case cases[] = {
        {L"text", Variant(L"abc")},         {L"unterminated", Variant(L"abc")}, {L"expand", Variant(L"%TEMP%")},
        {L"blanks", Variant(L"dflt")},      {L"binary", Variant(L"0A FF 00")},  {L"number", Variant(1234)},
        {L"multi", Variant(L"dflt")},       {L"absent", Variant(L"dflt")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRegValue(L"s", L"k", c.name, L"dflt", hive, root), c.expected) << c.name;
    EXPECT_EQ(GetRegValue(L"s", L"nokey", L"text", L"dflt", hive, root), Variant(L"dflt"));
    EXPECT_EQ(GetRegValue(L"s", L"k", L"text", L"dflt", hive, root, true), Variant(L"abc"));
}

TEST_F(RegistryComponentTest, RawReadReportsTypeAndResult) {
    key.WriteRaw(L"", L"multi", REG_MULTI_SZ, "a\0b\0", 5);
    key.WriteRaw(L"", L"empty", REG_SZ, "", 0);
    rt::UniqueKey k;
    ASSERT_EQ(::RegOpenKeyExW(hive, root.c_str(), 0, KEY_READ, k.put()), ERROR_SUCCESS);
    // Starts as 7 so that the empty text after the unsupported read proves that the output was
    // overwritten.
    Variant value(7);
    DWORD type = 0;
    EXPECT_EQ(monitor::ReadRawValue(k.get(), L"multi", value, type), monitor::kUnsupportedValueType);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(value, Variant(L""));
    EXPECT_EQ(monitor::ReadRawValue(k.get(), L"absent", value, type), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, Variant(L""));
    // A value of zero bytes is a successful read of empty text; only the return code tells it from
    // an absent value.
    EXPECT_EQ(monitor::ReadRawValue(k.get(), L"empty", value, type), ERROR_SUCCESS);
    EXPECT_EQ(value, Variant(L""));
}

TEST_F(RegistryComponentTest, WritesCreateKeysAndRoundTrip) {
    EXPECT_TRUE(monitor::SetRegValue(L"Quillmoor", L"Free Ram", L"AutoFree", L"3", hive, root, REG_SZ));
    // The text "-2" is stored as a 32-bit number and read back signed, not as 4294967294.
    EXPECT_TRUE(monitor::SetRegValue(L"Quillmoor", L"Free Ram", L"Count", L"-2", hive, root, REG_DWORD));
    EXPECT_EQ(GetRegValue(L"Quillmoor", L"Free Ram", L"AutoFree", L"", hive, root), Variant(L"3"));
    EXPECT_EQ(GetRegValue(L"Quillmoor", L"Free Ram", L"Count", L"", hive, root), Variant(-2));
    // A binary write writes nothing and still counts as done, as the component always did.
    EXPECT_TRUE(monitor::SetRegValue(L"Quillmoor", L"Free Ram", L"Raw", L"00", hive, root, REG_BINARY));
    EXPECT_EQ(GetRegValue(L"Quillmoor", L"Free Ram", L"Raw", L"none", hive, root), Variant(L"none"));
    // A key that cannot be made is reported.
    EXPECT_FALSE(monitor::SetRegValue(L"x", L"y", L"v", L"1", nullptr, L"nowhere", REG_SZ));
}

TEST_F(RegistryComponentTest, DeletesValuesAndWholeSubtrees) {
    // Subkeys at two depths: Windows refuses to delete a key that still has subkeys with a plain
    // RegDeleteKey, so the component has to clear the tree beneath it.
    key.WriteRaw(L"tree\\a\\deep", L"v", REG_SZ, "1", 2);
    key.WriteRaw(L"tree\\b", L"v", REG_SZ, "1", 2);
    key.WriteRaw(L"tree", L"v", REG_SZ, "1", 2);
    EXPECT_TRUE(monitor::DeleteRegEntry(L"tree", L"", L"v", hive, root));
    EXPECT_FALSE(monitor::DeleteRegEntry(L"tree", L"", L"v", hive, root));
    // An empty value name means the key itself with everything below it. Deleting what is already
    // gone returns false, for a value as for a key.
    EXPECT_TRUE(monitor::DeleteRegEntry(L"tree", L"", L"", hive, root));
    EXPECT_FALSE(KeyExists(L"tree"));
    EXPECT_FALSE(monitor::DeleteRegEntry(L"tree", L"", L"", hive, root));
    // An empty path would name the hive itself.
    EXPECT_FALSE(monitor::DeleteRegEntry(L"", L"", L"", hive, L""));
}

TEST_F(RegistryComponentTest, ListsSubkeysWithTheirChildren) {
    key.WriteRaw(L"list\\one\\inner", L"v", REG_SZ, "1", 2);
    key.WriteRaw(L"list\\two", L"v", REG_SZ, "1", 2);
    monitor::RegKeyList list = monitor::EnumRegKeys(L"HKEY_CURRENT_USER", root + L"/list", true);
    ASSERT_EQ(list.names, (std::vector<std::wstring>{L"one", L"two"}));
    // Runs parallel to names: "one" holds "inner", "two" holds only a value. Without the flag the
    // list stays empty, so it must not be indexed by name position.
    EXPECT_EQ(list.hasChildren, (std::vector<bool>{true, false}));
    EXPECT_TRUE(monitor::EnumRegKeys(L"HKEY_CURRENT_USER", root + L"\\list", false).hasChildren.empty());
    EXPECT_TRUE(monitor::EnumRegKeys(L"HKLM", root, false).names.empty());
}

TEST_F(RegistryComponentTest, StartupEntryGoesWhereThePlacesSay) {
    // Declared before the scope that refers to it, so the scope ends first and the redirection
    // outlives its use.
    monitor::RedirectedRegistry redirect(hive, root);
    monitor::ScopedRegistryPlaces scope(redirect);
    monitor::AddToStartup(L"/min", HKEY_LOCAL_MACHINE);
    const std::wstring expected = L"\"" + rt::ProgramFolder() + L"\\" + rt::ProgramName() + L".exe\" /min";
    wchar_t data[MAX_PATH * 2] = {};
    // RegGetValueW counts this size in bytes, not characters.
    DWORD size = sizeof data;
    const std::wstring run = root + L"\\HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // Read with the plain API at the full redirected path, so the check does not lean on the
    // redirection it is testing.
    ASSERT_EQ(::RegGetValueW(hive, run.c_str(), rt::ProgramTitle().c_str(), RRF_RT_REG_SZ, nullptr, data, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(data), expected);
    EXPECT_EQ(monitor::ResolveKeyPath(HKEY_LOCAL_MACHINE, L"SOFTWARE\\x"),
              L"HKEY_CURRENT_USER\\" + root + L"\\HKEY_LOCAL_MACHINE\\SOFTWARE\\x");
    monitor::RemoveFromStartup(HKEY_LOCAL_MACHINE);
    // This read names HKEY_LOCAL_MACHINE and goes through the redirection, so the default "gone"
    // shows that the entry was removed from the test key.
    EXPECT_EQ(GetRegValue(L"CurrentVersion", L"Run", rt::ProgramTitle(), L"gone", HKEY_LOCAL_MACHINE,
                          L"Software\\Microsoft\\Windows"),
              Variant(L"gone"));
}

}  // namespace
