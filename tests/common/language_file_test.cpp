// The language file format and the caption table, fed with bytes (no files).
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "common/language.h"
#include "common/caption_table_support.h"
#include "runtime/core/text.h"

namespace {

using common::LangText;
using common::LoadLanguageBytes;

#ifdef _WIN32
const common::LineDecoder kDecode = &rt::FromAnsi;
#else
// Maps each byte to the character of the same number, so E9 becomes U+00E9. The cast to unsigned
// char is needed because a plain char may be signed, and E9 would then widen from a negative value
// to a wrong character.
std::wstring Latin1(std::string_view bytes) {
    std::wstring out;
    for (char c : bytes) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}
const common::LineDecoder kDecode = &Latin1;
#endif

const std::string kHeader = language_test::HeaderLine();
using language_test::Filled;

// The filled entries of the table.
class LanguageBytesTest : public ::testing::Test {
protected:
    // Entries survive from one load to the next, so each test has to start from an emptied table.
    void SetUp() override { common::ResetCaptionTable(common::kLauncherCaptionBound); }
    // The result is 0 for a clean load. It is 1 when a line was refused or when entry 0 does not
    // hold the expected header afterwards.
    int16_t Load(const std::string& bytes) { return LoadLanguageBytes(bytes, kDecode); }
};

TEST_F(LanguageBytesTest, AFileWithHeaderCommentsAndBlankLinesFillsExactlyItsEntries) {
    // Blank lines, a line with only a TAB and comments, indented or not, are passed over without
    // marking the load. The header counts as an entry, so it appears in the expected table under
    // id 0.
    std::string file = kHeader + "\r\n; a comment\r\n\r\n   \r\n\t\r\n0001First\r\n   ;indented comment\r\n1600Last\r\n";
    EXPECT_EQ(Load(file), 0);
    std::map<int, std::wstring> want = {{0, std::wstring(common::kLanguageHeader)}, {1, L"First"}, {1600, L"Last"}};
    EXPECT_EQ(Filled(), want);
}

TEST_F(LanguageBytesTest, IdFieldAndTextOfEntryLines) {
    // The first four characters left after stripping are the id field, and the rest is the text.
    // In "12  A_B" the field is "12  " and the text "A_B", whose underscore becomes a carriage
    // return. An id of -1 marks a line that must be refused.
    const struct { const char* line; int id; const wchar_t* text; } cases[] = {
        {"12  A_B", 12, L"A\rB"},
        {"12   x   ", 12, L"x"},
        {"  12  x", 12, L"x"},          // stripped first: the id field is "12  "
        {"0007Seven", 7, L"Seven"},
        {"7   Seven", 7, L"Seven"},
        {"7Seven", -1, nullptr},        // "7Sev" is no number
        {"99  _lead_ and trail_", 99, L"\rlead\r and trail\r"},
        {"5   _ x _", 5, L"\r x \r"},
        {"8   \ta\t", 8, L"\ta\t"},      // TABs are not stripped
        {"+9  plus", 9, L"plus"},
        {"3   caf\xE9", 3, L"caf\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this reset an entry from the previous line would still be in the table and spoil
        // the exact comparison below.
        common::ResetCaptionTable(common::kLauncherCaptionBound);
        EXPECT_EQ(Load(kHeader + "\r\n" + c.line + "\r\n"), c.id < 0 ? 1 : 0);
        std::map<int, std::wstring> want = {{0, std::wstring(common::kLanguageHeader)}};
        if (c.id >= 0) want[c.id] = c.text;
        EXPECT_EQ(Filled(), want);
    }
}

TEST_F(LanguageBytesTest, EntryLinesOfFourCharactersOrLessStoreAnEmptyText) {
    for (const char* line : {"0007", "7   ", "   7", "7"}) {
        // The old text shows the difference between storing an empty text and skipping the line:
        // only a stored entry clears it.
        common::SetLangText(7, L"before");
        EXPECT_EQ(Load(kHeader + "\r\n" + line + "\r\n"), 0) << line;
        EXPECT_EQ(LangText(7), L"") << line;
    }
}

TEST_F(LanguageBytesTest, IdsOutsideTheTableOrNotNumbersMarkTheLoadAndStoreNothing) {
    const struct { const char* line; int16_t launcher, monitor; } cases[] = {
        {"1601 beyond the launcher", 1, 0},
        {"1800 last of the monitor", 1, 0},
        {"1801 beyond both", 1, 1},
        {"9999 largest field", 1, 1},
        {"99999 wider than the field", 1, 1},
        {"-1  negative", 1, 1},
        {"-327 negative", 1, 1},
        {"12ab not a number", 1, 1},
        {"1 2 split digits", 1, 1},
        {"1.5 fraction", 1, 1},
    };
    for (int bound : {common::kLauncherCaptionBound, common::kMonitorCaptionBound}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.line) + " bound " + std::to_string(bound));
            common::ResetCaptionTable(bound);
            ASSERT_TRUE(common::SetLangText(1, L"kept"));
            std::string file = kHeader + "\r\n0001kept\r\n" + c.line + "\r\n";
            int16_t want = bound == common::kLauncherCaptionBound ? c.launcher : c.monitor;
            EXPECT_EQ(Load(file), want);
            // A bad line neither lands on the entry before it nor anywhere else.
            std::map<int, std::wstring> filled = Filled();
            EXPECT_EQ(filled[1], L"kept");
            // An accepted line makes three entries: the header, id 1 and its own. A refused line
            // leaves the first two.
            EXPECT_EQ(filled.size(), want == 0 ? 3u : 2u);
        }
    }
}

TEST_F(LanguageBytesTest, TheNulLineCaseReallyHoldsNuls) {
    // The lengths are given because a string built from the bare literal would end at its first
    // NUL. Four NULs are no number, so the first line is refused. The second keeps the NUL inside
    // its text.
    std::string file = kHeader + "\r\n" + std::string("\0\0\0\0x", 5) + "\r\n" + std::string("0004a\0b", 7) + "\r\n";
    EXPECT_EQ(Load(file), 1);
    EXPECT_EQ(LangText(4), std::wstring(L"a\0b", 3));
}

TEST_F(LanguageBytesTest, TheHeaderDecidesTheResult) {
    // The result depends on entry 0 as it stands after the load, not on whether this file had a
    // header. That is why an empty file gives 0 after a good load and 1 on an empty table.
    const struct { std::string file; bool headerFirst; int16_t want; } cases[] = {
        {kHeader + "\r\n0001a\r\n", false, 0},
        {"0001a\r\n", false, 1},                         // no entry 0, table empty
        {"0001a\r\n", true, 0},                          // an earlier load left the header
        {"0000" + rt::ToUtf8(common::kLanguageHeader) + ".\r\n", false, 1},
        {"0000TIDEWELL\r\n", true, 1},                   // a different header replaces the good one
        {"", true, 0},
        {"", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        common::ResetCaptionTable(common::kLauncherCaptionBound);
        if (c.headerFirst) {
            ASSERT_EQ(Load(kHeader + "\r\n"), 0);
        }
        EXPECT_EQ(Load(c.file), c.want);
    }
    // A wrong header still loads the file's entries.
    EXPECT_EQ(Load("0000wrong\r\n0002two\r\n"), 1);
    EXPECT_EQ(LangText(2), L"two");
}

TEST_F(LanguageBytesTest, ALaterLoadOverwritesOnlyWhatItNames) {
    // When an id appears twice in one file, the later line wins.
    ASSERT_EQ(Load(kHeader + "\r\n0001A one\r\n0002A two\r\n0002A two again\r\n"), 0);
    EXPECT_EQ(LangText(2), L"A two again");
    // This file has no entry 0, and the load still succeeds because the header from the first load
    // is in the table.
    ASSERT_EQ(Load("0001B one\r\n"), 0);
    EXPECT_EQ(LangText(1), L"B one");
    EXPECT_EQ(LangText(2), L"A two again");
}

TEST_F(LanguageBytesTest, LinesEndAtCarriageReturnsAndAByteOrderMarkSpoilsTheFirstLine) {
    const std::wstring header(common::kLanguageHeader);
    // Lines are split at carriage returns, so the LF of a CR LF pair falls at the start of the
    // next line and is dropped there. An LF between other characters stays in the text. A UTF-8
    // mark stands before the first id, so that field is no number and entry 0 stays empty.
    const struct { const char* name; std::string file; int16_t want; std::map<int, std::wstring> entries; } cases[] = {
        {"CR LF", kHeader + "\r\n0001a\r\n0002b\r\n", 0, {{0, header}, {1, L"a"}, {2, L"b"}}},
        {"CR only", kHeader + "\r0001a\r0002b", 0, {{0, header}, {1, L"a"}, {2, L"b"}}},
        {"a lone LF line and empty lines between", kHeader + "\r\n\n\r\n0001a\r\r\n  \n  \r0002b", 0,
         {{0, header}, {1, L"a"}, {2, L"b"}}},
        {"LF inside a line stays in its text", kHeader + "\r\n0001a\nb\r\n", 0, {{0, header}, {1, L"a\nb"}}},
        // A file with LF line ends is one line: entry 0 takes all of it and is no header.
        {"LF only", kHeader + "\n0001a\n0002b\n", 1, {{0, header + L"\n0001a\n0002b\n"}}},
        {"UTF-8 mark", "\xEF\xBB\xBF" + kHeader + "\r\n0001a\r\n0002b\r\n", 1, {{1, L"a"}, {2, L"b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        common::ResetCaptionTable(common::kLauncherCaptionBound);
        EXPECT_EQ(Load(c.file), c.want);
        EXPECT_EQ(Filled(), c.entries);
    }
}

TEST_F(LanguageBytesTest, Utf16FilesAreNotRead) {
    std::string utf16 = "\xFF\xFE";
    // The braces build a string of two characters, the letter and a NUL. With parentheses the
    // letter would be taken as a count. The NULs between the digits keep every id field from being
    // a number.
    for (char c : kHeader + "\r\n0001a\r\n") utf16 += std::string{c, '\0'};
    EXPECT_EQ(Load(utf16), 1);
    EXPECT_TRUE(Filled().empty());
}

TEST_F(LanguageBytesTest, LongLinesAndManyLinesLoadWhole) {
    // One line carries 1,048,576 characters of text, and id 6 is then written 20,000 times. The
    // last of these lines has to win, so neither the line length nor the number of lines may be
    // cut.
    std::string text(1 << 20, 'x');
    std::string file = kHeader + "\r\n0005" + text + "\r\n";
    for (int i = 0; i < 20000; ++i) file += "0006line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(Load(file), 0);
    EXPECT_EQ(LangText(5).size(), text.size());
    EXPECT_EQ(LangText(6), L"line 19999");
}

TEST(CaptionTable, BoundsAndEntries) {
    for (int bound : {common::kLauncherCaptionBound, common::kMonitorCaptionBound}) {
        common::ResetCaptionTable(bound);
        EXPECT_EQ(common::CaptionTableBound(), bound);
        EXPECT_TRUE(common::IsCaptionId(0));
        // The bound itself is a valid id, so a table with bound 1600 holds 1601 entries, from 0 to
        // 1600.
        EXPECT_TRUE(common::IsCaptionId(bound));
        EXPECT_FALSE(common::IsCaptionId(bound + 1));
        EXPECT_FALSE(common::IsCaptionId(-1));
        EXPECT_TRUE(common::SetLangText(bound, L"last"));
        EXPECT_FALSE(common::SetLangText(bound + 1, L"beyond"));
        EXPECT_EQ(LangText(bound), L"last");
        EXPECT_EQ(LangText(bound + 1), L"");
        // Reading outside the table gives an empty text, however far out the id lies.
        EXPECT_EQ(LangText(INT64_MIN), L"");
    }
    // A negative bound is raised to 0, which leaves a table with entry 0 alone.
    common::ResetCaptionTable(-5);
    EXPECT_EQ(common::CaptionTableBound(), 0);
    common::ResetCaptionTable(common::kLauncherCaptionBound);
    EXPECT_EQ(LangText(1600), L"");  // a reset empties the table
}

TEST(LanguageSetting, OnlyBareFileNamesAreTaken) {
    for (const wchar_t* name : {L"English.lng", L"Deutsch.lng", L"My Language.lng", L"x"})
        EXPECT_TRUE(common::IsBareFileName(name)) << rt::ToUtf8(name);
    // These names are refused for a path separator, a colon, two dots in a row even inside a name,
    // or a Windows device name. The device names count in any letter case, with an extension, and
    // with a blank before the extension.
    for (const wchar_t* name :
         {L"", L"..", L"..\\English.lng", L"Lang\\English.lng", L"C:English.lng", L"C:\\suite\\Lang\\English.lng",
          L"a/b.lng", L"\\\\server\\share\\x.lng", L"English..lng", L"nul.lng", L"CON", L"Com1 .lng", L"con:x"})
        EXPECT_FALSE(common::IsBareFileName(name)) << rt::ToUtf8(name);
}

}  // namespace
