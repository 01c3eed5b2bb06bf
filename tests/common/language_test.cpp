// Loading language files from disk, the start-up choice of the file, and the shipped English file.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include "common/advanced_registry.h"
#include "common/language.h"
#include "common/caption_table_support.h"
#include "harness/harness.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"

namespace {

using common::LangText;
using common::LoadLanguage;

const std::string kHeader = language_test::HeaderLine();
using language_test::Filled;

// Keeps real files in a scratch folder and starts with an otherwise empty table.
class LanguageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::ResetCaptionTable(common::kLauncherCaptionBound);
        // This text marks an untouched table: tests in which nothing may load check that it is
        // still there.
        common::SetLangText(1, L"earlier");
    }
    harness::ScratchFolder folder{L"language"};
};

// The worked cases and the bad files, each written as a real file and loaded under both programs'
// bounds into an empty table, or into one that an earlier file (`before`) filled.
TEST_F(LanguageFileTest, FilesOnDiskUnderBothBounds) {
    const std::wstring H(common::kLanguageHeader);
    const std::string earlier = kHeader + "\r\n0001A one\r\n0002A two\r\n";
    const std::string longText(1 << 20, 'x');
    std::string utf16 = "\xFF\xFE";
    for (char c : kHeader + "\r\n0001a\r\n") utf16 += std::string{c, '\0'};
    // The two numbers are the results expected under the launcher's and the monitor's bound. A
    // case with an empty `before` starts from an empty table, while the others load that file
    // first and so show which entries survive.
    const struct {
        const char* name;
        std::string before, bytes;
        int16_t launcher, monitor;
        std::map<int, std::wstring> entries;  // ids beyond the bound are left out for the launcher
    } cases[] = {
        {"header, comments, blank and TAB lines", "", kHeader + "\r\n; comment\r\n\r\n\t\r\n0001one\r\n1600last\r\n", 0, 0,
         {{0, H}, {1, L"one"}, {1600, L"last"}}},
        {"ids of the monitor", "", kHeader + "\r\n1601Tray\r\n1800End\r\n", 1, 0, {{0, H}, {1601, L"Tray"}, {1800, L"End"}}},
        {"id beyond both", "", kHeader + "\r\n1801x\r\n", 1, 1, {{0, H}}},
        {"negative id", "", kHeader + "\r\n-1  minus\r\n", 1, 1, {{0, H}}},
        {"id wider than its field", "", kHeader + "\r\n99999 wide\r\n", 1, 1, {{0, H}}},
        {"line break", "", kHeader + "\r\n12  A_B\r\n", 0, 0, {{0, H}, {12, L"A\rB"}}},
        {"spaces around the text", "", kHeader + "\r\n12   x   \r\n", 0, 0, {{0, H}, {12, L"x"}}},
        {"stripped before the id field", "", kHeader + "\r\n  12  x\r\n", 0, 0, {{0, H}, {12, L"x"}}},
        // Not a number: skipped, so its text does not replace the entry before it.
        {"id field not a number", "", kHeader + "\r\n0001one\r\n12abx\r\n", 1, 1, {{0, H}, {1, L"one"}}},
        {"same id twice", "", kHeader + "\r\n0002first\r\n0002second\r\n", 0, 0, {{0, H}, {2, L"second"}}},
        {"no entry 0, empty table", "", "0002two\r\n", 1, 1, {{2, L"two"}}},
        {"no entry 0 after a header", earlier, "0002two\r\n", 0, 0, {{0, H}, {1, L"A one"}, {2, L"two"}}},
        {"a later file names fewer ids", earlier, kHeader + "\r\n0001B one\r\n", 0, 0,
         {{0, H}, {1, L"B one"}, {2, L"A two"}}},
        {"a wrong header", earlier, "0000Another engine\r\n0001B one\r\n", 1, 1,
         {{0, L"Another engine"}, {1, L"B one"}, {2, L"A two"}}},
        {"ANSI text", "", kHeader + "\r\n0002Fran\xE7" "ais\r\n", 0, 0, {{0, H}, {2, L"Fran\u00E7ais"}}},
        {"LF line ends", "", kHeader + "\n0002two\n", 1, 1, {{0, H + L"\n0002two\n"}}},
        {"byte-order mark", "", "\xEF\xBB\xBF" + kHeader + "\r\n0002two\r\n", 1, 1, {{2, L"two"}}},
        {"NUL bytes", "", kHeader + "\r\n" + std::string("\0\0\0\0x\r\n0004a\0b\r\n", 15), 1, 1,
         {{0, H}, {4, std::wstring(L"a\0b", 3)}}},
        {"a line of a mebibyte", "", kHeader + "\r\n0005" + longText + "\r\n", 0, 0,
         {{0, H}, {5, std::wstring(longText.begin(), longText.end())}}},
        {"UTF-16", "", utf16, 1, 1, {}},
    };
    for (int bound : {common::kLauncherCaptionBound, common::kMonitorCaptionBound}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", bound " + std::to_string(bound));
            // This clears what the previous case left, including the text that SetUp stored, since
            // the comparison below covers the whole table.
            common::ResetCaptionTable(bound);
            if (!c.before.empty()) LoadLanguage(folder.WriteFile(L"before.lng", c.before));
            std::wstring path = folder.WriteFile(L"case.lng", c.bytes);
            EXPECT_EQ(LoadLanguage(path), bound == common::kLauncherCaptionBound ? c.launcher : c.monitor);
            std::map<int, std::wstring> want = c.entries;
            // Drops the expected entries that the current bound cannot hold, such as 1601 and 1800
            // for the launcher. Erasing returns the next position, so the loop header has no step
            // of its own.
            for (auto it = want.begin(); it != want.end();) it = it->first > bound ? want.erase(it) : std::next(it);
            EXPECT_EQ(Filled(), want);
        }
    }
}

TEST_F(LanguageFileTest, FilesThatCannotBeReadLeaveTheTableAlone) {
    std::wstring good = folder.WriteFile(L"good.lng", kHeader + "\r\n0001new\r\n");
    ASSERT_TRUE(::CreateDirectoryW((folder / L"Folder.lng").c_str(), nullptr));
    // The filler alone is as long as the limit, so the header and the entry push the file over it.
    // Its content is otherwise valid, which leaves the size as the reason for refusal.
    std::wstring big = folder.WriteFile(L"big.lng", kHeader + "\r\n0001new\r\n" + std::string(common::kMaxLanguageFileBytes, ';'));
    // A share mode of 0 makes every other attempt to open the file fail while this handle is open.
    rt::UniqueFile lock(::CreateFileW(good.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);

    // Windows can take names such as CON or nul.lng for devices even behind a folder path, so the
    // loader has to refuse them like files that cannot be read.
    const struct { const char* what; std::wstring path; } cases[] = {
        {"empty path", L""},
        {"missing file", folder / L"missing.lng"},
        {"missing folder", folder / L"nowhere\\English.lng"},
        {"folder named like a language file", folder / L"Folder.lng"},
        {"file held open without sharing", good},
        {"file beyond the size limit", big},
        {"a device name with an extension", folder / L"nul.lng"},
        {"a device name", folder / L"CON"},
    };
    for (const auto& c : cases) {
        // The failure result is the same 1 that a file with bad lines gives, so the kept text is
        // what shows that nothing was stored.
        EXPECT_EQ(LoadLanguage(c.path), 1) << c.what;
        EXPECT_EQ(LangText(1), L"earlier") << c.what;
    }
    // The same file loads once the handle is closed, which shows that the lock alone had stood in
    // the way.
    lock.reset();
    EXPECT_EQ(LoadLanguage(good), 0);
    EXPECT_EQ(LangText(1), L"new");
}

// Adds a stored language choice and an installation folder to the file tests. The test key takes
// the place of the program's own key, and the scratch folder takes the place of the folder that
// holds Lang.
class StartupLanguageTest : public LanguageFileTest {
protected:
    void SetUp() override {
        // This override hides the base version, which has to run first to reset the table and
        // store the "earlier" text.
        LanguageFileTest::SetUp();
        // Lang must exist before Lang\sub, because CreateDirectoryW makes only the last level of a
        // path.
        ASSERT_TRUE(::CreateDirectoryW((folder / L"Lang").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((folder / L"Lang\\sub").c_str(), nullptr));
        // Every file gives entry 1 a different text, so reading that one entry tells which file
        // was loaded.
        folder.WriteFile(L"Lang\\English.lng", kHeader + "\r\n0001English\r\n");
        folder.WriteFile(L"Lang\\Other.lng", kHeader + "\r\n0001Other\r\n");
        // Files that a value reaching outside the Lang folder would load.
        folder.WriteFile(L"Outside.lng", kHeader + "\r\n0001outside\r\n");
        // This file is inside Lang but one level down, so it tests that a choice cannot name a
        // subfolder either.
        folder.WriteFile(L"Lang\\sub\\Inner.lng", kHeader + "\r\n0001inner\r\n");
    }
    // A value that was never written reads as an empty string, the same as a stored empty choice.
    std::wstring Stored() { return registry.GetStringValue(key.keyPath(), L"Language").AsString(); }
    // A failed ASSERT in a helper leaves the helper only, so the calling test would go on after
    // reporting the failure.
    void Store(const std::wstring& name) { ASSERT_EQ(registry.SetStringValue(key.keyPath(), L"Language", name), rt::Variant(true)); }
    void Start() { common::LoadStartupLanguageFrom(key.keyPath(), folder.path()); }

    harness::TestRegistryKey key{L"language"};
    common::AdvancedRegistryCM registry;
};

TEST_F(StartupLanguageTest, AnEmptyOrMissingChoiceBecomesEnglish) {
    // Nothing has been stored yet, so this covers the missing value. The second half of the test
    // covers an empty one.
    Start();
    EXPECT_EQ(Stored(), L"English.lng");
    EXPECT_EQ(LangText(1), L"English");

    // Entry 1 already holds "English" from the first start, and without this line the second start
    // could do nothing and still pass.
    common::SetLangText(1, L"earlier");
    Store(L"");
    Start();
    EXPECT_EQ(Stored(), L"English.lng");
    EXPECT_EQ(LangText(1), L"English");
}

TEST_F(StartupLanguageTest, AFreshInstallationGetsTheProductKeyWithTheDefault) {
    // No installer makes the product key: the start-up default write must.
    const std::wstring fresh = key.keyPath() + L"\\SOFTWARE\\Quillmoor\\Tidewell 6";
    // Three levels are missing below the test key. SetStringValue fails on a missing key, so the
    // start-up code has to create the key before it can store the default.
    common::LoadStartupLanguageFrom(fresh, folder.path());
    EXPECT_EQ(registry.GetStringValue(fresh, L"Language").AsString(), L"English.lng");
    EXPECT_EQ(LangText(1), L"English");
}

TEST_F(StartupLanguageTest, TheChosenFileLoadsFromTheLangFolder) {
    Store(L"Other.lng");
    Start();
    EXPECT_EQ(LangText(1), L"Other");
    // A choice that loads is left as it was stored.
    EXPECT_EQ(Stored(), L"Other.lng");
}

TEST_F(StartupLanguageTest, AChoiceThatGivesNoCaptionStartsInEnglishAndStays) {
    const std::wstring outside = folder / L"Outside.lng";
    // These three files exist in Lang and still give no caption. The first is over the size limit.
    // The second has no carriage return, so it is a single line that goes to entry 0 as a wrong
    // header. The third stores nothing at all.
    folder.WriteFile(L"Lang\\Huge.lng", kHeader + "\r\n0001huge\r\n" + std::string(common::kMaxLanguageFileBytes, ';'));
    folder.WriteFile(L"Lang\\LineFeeds.lng", kHeader + "\n0001lines\n0002feeds\n");
    folder.WriteFile(L"Lang\\Comments.lng", "; only a comment\r\n\r\n");
    // The names reach outside Lang, into a subfolder, to a device, to a missing file or to one of
    // the files above. Had a path been followed, entry 1 would read "outside" or "inner".
    for (const std::wstring& name :
         {std::wstring(L"Missing.lng"), std::wstring(L"..\\Outside.lng"), std::wstring(L"sub\\Inner.lng"),
          std::wstring(L"sub/Inner.lng"), outside, std::wstring(L".."), std::wstring(L"x:..\\..\\Outside.lng"),
          std::wstring(L"CON"), std::wstring(L"nul.lng"), std::wstring(L"Huge.lng"), std::wstring(L"LineFeeds.lng"),
          std::wstring(L"Comments.lng")}) {
        SCOPED_TRACE(rt::ToUtf8(name));
        // Each round sets this again, because the "English" left by the round before would
        // otherwise satisfy the check.
        common::SetLangText(1, L"earlier");
        Store(name);
        Start();
        EXPECT_EQ(LangText(1), L"English");
        // English is loaded for this start without being stored, unlike the case of an empty
        // choice, where the default is written to the registry.
        EXPECT_EQ(Stored(), name) << "the choice stays";
    }
}

TEST_F(StartupLanguageTest, AChoiceWithSomeBadLinesKeepsItsOwnCaptions) {
    // The bad line makes the load return 1, but entry 2 is stored. The fallback must therefore
    // depend on whether the file gave any caption and not on the load result alone.
    folder.WriteFile(L"Lang\\Partial.lng", kHeader + "\r\n12abx\r\n0002partial\r\n");
    Store(L"Partial.lng");
    Start();
    // The English file would have set entry 1, so the old text shows that it was not loaded to
    // fill the gaps.
    EXPECT_EQ(LangText(1), L"earlier");
    EXPECT_EQ(LangText(2), L"partial");
}

TEST_F(StartupLanguageTest, WithoutEnglishTheTableStaysAsItWas) {
    ASSERT_TRUE(::DeleteFileW((folder / L"Lang\\English.lng").c_str()));
    // The first name falls back to English, which is gone. The second is English itself in other
    // letter case, so there is nothing left to fall back to.
    for (const wchar_t* name : {L"Missing.lng", L"english.LNG"}) {
        Store(name);
        Start();
        EXPECT_EQ(LangText(1), L"earlier") << rt::ToUtf8(name);
    }
}

// The language file that ships in the installation folder.
class ShippedLanguageTest : public ::testing::Test {
protected:
    std::wstring path = harness::SuiteFolder() + L"\\Lang\\English.lng";
};

TEST_F(ShippedLanguageTest, LoadsCleanlyIntoTheMonitorsTable) {
    // The quoted ids 1755 and 1763 need this larger table. A result of 0 then means that no line
    // was refused and the header is right.
    common::ResetCaptionTable(common::kMonitorCaptionBound);
    ASSERT_EQ(LoadLanguage(path), 0);
    EXPECT_EQ(LangText(0), common::kLanguageHeader);
    // A sample of ids with their exact texts. It would show entries that had slipped to a
    // neighbouring id, which a check for non-empty texts could miss.
    const struct { int id; const wchar_t* text; } quoted[] = {
        {600, L"Cleaning Tools"},   {601, L"Tuning Tools"},        {1360, L"Clean up windows"},
        {1361, L"Increase performance"}, {1364, L"Hardware information"}, {1366, L"Start Page"},
        {1367, L"Please check the status of the Maintenance"}, {1368, L"Start Scan"}, {1405, L"Easy Mode |"},
        {1410, L"All Services"},    {1329, L"Optimize Ram (Memory)"}, {1328, L"Open Tidewell 6"},
        {741, L"Optimize Now"},     {1755, L"Your current CPU temperature is"},
        {1763, L"Load automatically on Windows startup"},
    };
    for (const auto& q : quoted) EXPECT_EQ(LangText(q.id), q.text) << q.id;
}

TEST_F(ShippedLanguageTest, GivesTheLauncherEveryEntryItsWindowsUse) {
    common::ResetCaptionTable(common::kLauncherCaptionBound);
    // The file also carries the monitor's ids above 1600, which the launcher's table cannot hold.
    EXPECT_EQ(LoadLanguage(path), 1);
    EXPECT_EQ(LangText(0), common::kLanguageHeader);
    // An id without an entry reads as an empty text and would give a blank caption on screen, so
    // each of these must be filled even though the load as a whole returned 1.
    const int ids[] = {13,  24,  29,  90,  108, 156, 306, 316, 576, 600, 601, 602, 603, 604, 605, 607,
                       611, 628, 997, 998, 999, 1284, 1317, 1320, 1331, 1332, 1337, 1339, 1340, 1345, 1359,
                       1370, 1374, 1375, 1382, 1383, 1400, 1421, 1450};
    for (int id : ids) EXPECT_FALSE(LangText(id).empty()) << id;
    // Loading turns underscores into line breaks, so none may be left in any entry the launcher
    // can hold.
    for (int id = 0; id <= common::kLauncherCaptionBound; ++id)
        EXPECT_EQ(LangText(id).find(L'_'), std::wstring::npos) << id;
}

}  // namespace
