// Path, text and size helpers, and the numbered-file slots.
#include <gtest/gtest.h>

#include "harness/harness.h"
#include "runtime/core/handles.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/number_text.h"
#include "wipe/base/numbered_files.h"
#include "wipe/base/path_utils.h"

namespace {

// QualifyPath and UnQualifyPath trim blanks, but GetFolderPart keeps the leading one, as the first
// row shows. UnQualifyPath removes a single backslash, so a doubled one leaves one behind, and a
// drive root turns into a bare "C:", which Windows reads as the current folder of that drive. An
// empty path qualifies to a lone backslash.
TEST(PathText, QualifyUnqualifyAndFolderPart) {
    struct Case {
        const wchar_t* path;
        const wchar_t* qualified;
        const wchar_t* unqualified;
        const wchar_t* folder;
    } cases[] = {
        {L" C:\\Temp ", L"C:\\Temp\\", L"C:\\Temp", L" C:\\"},
        {L"C:\\Temp\\", L"C:\\Temp\\", L"C:\\Temp", L"C:\\Temp\\"},
        {L"C:\\Temp\\\\", L"C:\\Temp\\\\", L"C:\\Temp\\", L"C:\\Temp\\\\"},
        {L"C:\\", L"C:\\", L"C:", L"C:\\"},
        {L"", L"\\", L"", L""},
        {L"C:\\a\\b.txt", L"C:\\a\\b.txt\\", L"C:\\a\\b.txt", L"C:\\a\\"},
        {L"b.txt", L"b.txt\\", L"b.txt", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wipe::QualifyPath(c.path), c.qualified) << c.path;
        EXPECT_EQ(wipe::UnQualifyPath(c.path), c.unqualified) << c.path;
        EXPECT_EQ(wipe::GetFolderPart(c.path), c.folder) << c.path;
    }
}

TEST(PathText, RootsAndNulls) {
    EXPECT_TRUE(wipe::IsRootPath(L"C:\\"));
    EXPECT_TRUE(wipe::IsRootPath(L"\\"));
    EXPECT_TRUE(wipe::IsRootPath(L"\\\\server\\share"));
    EXPECT_FALSE(wipe::IsRootPath(L"C:\\Temp"));
    // The explicit length keeps the embedded null in the string; built from the literal alone it
    // would already end at "abc". The cut is at the first null, and whatever follows it is
    // dropped.
    EXPECT_EQ(wipe::TrimNulls(std::wstring(L"abc\0def", 7)), L"abc");
    EXPECT_EQ(wipe::TrimNulls(L"abc"), L"abc");
    EXPECT_EQ(wipe::TrimNulls(std::wstring(L"\0x", 2)), L"");
}

TEST(PathTests, FilesAndFoldersAreToldApart) {
    harness::ScratchFolder dir(L"pathtests");
    std::wstring file = dir.WriteFile(L"a.txt", "x");
    EXPECT_TRUE(wipe::IsPathAFile(file));
    EXPECT_FALSE(wipe::IsPathAFolder(file));
    EXPECT_TRUE(wipe::IsPathAFolder(dir.path()));
    EXPECT_FALSE(wipe::IsPathAFile(dir.path()));
    // A missing path is neither a file nor a folder, so a false answer from one test does not
    // imply the other.
    EXPECT_FALSE(wipe::IsPathAFile(dir / L"missing"));
    EXPECT_FALSE(wipe::IsPathAFolder(dir / L"missing"));
}

// The expected text with the user's separators in place of "." and ",".
std::wstring Localised(std::wstring text) {
    // The defaults stay in place if the system gives no separator.
    wchar_t dec[8] = L".", grp[8] = L",";
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, dec, 8);
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, grp, 8);
    std::wstring out;
    // One pass over the original text, because the separators may be swapped: "1,023.0" becomes
    // "1.023,0" under German settings. Two replacements in a row would change some characters
    // twice.
    for (wchar_t c : text) {
        if (c == L'.') out += dec;
        else if (c == L',') out += grp;
        else out += c;
    }
    return out;
}

TEST(FormatByteSize, UnitsAndDecimals) {
    // Sizes of zero or less give an empty text. The decimals are held between 1 and 4: asking for
    // 9 gives "1.5000 KB" and asking for 0 gives "1.5 KB". The unit changes at exactly 1024, so
    // 1023 is still shown in bytes.
    struct Case {
        int64_t bytes;
        int decimals;
        const wchar_t* expected;
    } cases[] = {
        {0, 1, L""},
        {-5, 1, L""},
        {500, 1, L"500.0 Bytes"},
        {1023, 1, L"1,023.0 Bytes"},
        {1024, 1, L"1.0 KB"},
        {1536, 1, L"1.5 KB"},
        {1048576, 1, L"1.0 MB"},
        {1099511627776LL, 2, L"1.00 TB"},
        {1536, 9, L"1.5000 KB"},
        {1536, 0, L"1.5 KB"},
        {5LL * 1024 * 1024 * 1024 + 512LL * 1024 * 1024, 2, L"5.50 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wipe::FormatByteSize(c.bytes, c.decimals), Localised(c.expected)) << c.bytes << " " << c.decimals;
}

TEST(GetLongPathName, ShortComponentsComeBackLongInTheirStoredCase) {
    harness::ScratchFolder dir(L"longpath");
    std::wstring folder = dir / L"A Folder With A Long Name";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring file = folder + L"\\Some Long File Name.Text";
    { rt::UniqueFile f(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)); ASSERT_TRUE(f); }
    wchar_t shortPath[MAX_PATH];
    ASSERT_NE(::GetShortPathNameW(file.c_str(), shortPath, MAX_PATH), 0u);
    // On a volume that keeps no short names the short path would equal the long one, and the
    // comparison below would prove nothing.
    ASSERT_NE(std::wstring(shortPath), file) << "the system gave no short form";
    EXPECT_EQ(wipe::GetLongPathName(shortPath), file);
    EXPECT_EQ(wipe::GetLongPathName(folder + L"\\"), folder);
    // A trailing backslash is dropped even from a root, so the result needs qualifying before it
    // is used as a folder.
    EXPECT_EQ(wipe::GetLongPathName(L"C:\\"), L"C:");
    EXPECT_EQ(wipe::GetLongPathName(L"   "), L"");
    // An empty result stands for failure here: a single missing component loses the whole path,
    // including the part that exists.
    EXPECT_EQ(wipe::GetLongPathName(folder + L"\\missing\\x.txt"), L"");
}

TEST(ShrinkToFit, LongPathsLoseTheirMiddleAndKeepTheirDrive) {
    std::wstring shortPath = L"C:\\Folder\\Sub\\file-name.txt";
    EXPECT_EQ(wipe::ShrinkToFit(L"  " + shortPath + L"  ", 40), shortPath);
    std::wstring longPath = L"C:\\";
    // Eleven folders bring the path to 92 characters and the file name adds 14, so 106 have to
    // shrink to 40.
    for (int i = 0; i < 11; ++i) longPath += L"folder" + std::to_wstring(i) + L"\\";
    longPath += L"final-file.dat";
    ASSERT_GT(longPath.size(), 100u);
    std::wstring shrunk = wipe::ShrinkToFit(longPath, 40);
    EXPECT_LE(shrunk.size(), 40u);
    EXPECT_EQ(shrunk.substr(0, 3), L"C:\\");
    EXPECT_NE(shrunk.find(L"..."), std::wstring::npos);
    EXPECT_EQ(shrunk.substr(shrunk.size() - 14), L"final-file.dat");
    // A limit beyond the system's path buffer is served without overrunning it.
    std::wstring veryLong = L"C:\\" + std::wstring(400, L'x') + L"\\y.txt";
    // 300 is above MAX_PATH (260). The check allows up to three characters more than the limit.
    EXPECT_LE(wipe::ShrinkToFit(veryLong, 300).size(), 303u);
}

TEST(NumberedFiles, CloseAllFilesWorksDownFromTheLowestFreeNumber) {
    harness::ScratchFolder dir(L"numbered");
    int a = wipe::OpenForOutput(dir / L"1.txt", L"test");
    int b = wipe::OpenForOutput(dir / L"2.txt", L"test");
    int c = wipe::OpenForOutput(dir / L"3.txt", L"test");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(wipe::FreeFile(), 4);
    // Starts just below the lowest free number, here 4, and closes 3, 2 and 1. The case below has
    // 1 free, so there is nothing beneath it to close and file 2 stays open.
    wipe::CloseAllFiles();
    EXPECT_EQ(wipe::FreeFile(), 1);
    EXPECT_FALSE(wipe::IsFileNumberOpen(3));

    // With 1 free and 2 open nothing closes.
    wipe::OpenForOutput(dir / L"1.txt", L"test");
    wipe::OpenForOutput(dir / L"2.txt", L"test");
    wipe::CloseFileNumber(1);
    wipe::CloseAllFiles();
    EXPECT_TRUE(wipe::IsFileNumberOpen(2));
    EXPECT_EQ(wipe::FreeFile(), 1);
    // Numbers are shared by the whole process, so a file left open here would upset later tests
    // that expect 1 to be free.
    wipe::CloseFileNumber(2);
    EXPECT_FALSE(wipe::IsFileNumberOpen(2));
}

TEST(NumberedFiles, AFailedOpenRaisesTheRuntimeError) {
    harness::ScratchFolder dir(L"numbered-fail");
    try {
        wipe::OpenForOutput(dir / L"no\\such\\folder\\x.txt", L"CreateBigFile");
        ADD_FAILURE() << "no error raised";
    } catch (const wipe::LibraryError& e) {
        // The source is the name passed in by the caller, so the error points to the routine that
        // wanted the file.
        EXPECT_EQ(e.source(), L"CreateBigFile");
        EXPECT_EQ(e.description(), L"Path not found");
    }
    // A failed open must not keep its number occupied.
    EXPECT_EQ(wipe::FreeFile(), 1);
}

TEST(NumberText, GroupedAndHexadecimal) {
    // The magnitude, 2147483648, does not fit in a signed 32-bit number, so the sign cannot be
    // dropped in 32 bits.
    EXPECT_EQ(wipe::FormatGrouped(-2147483648LL), Localised(L"-2,147,483,648"));
    EXPECT_EQ(wipe::FormatGrouped(32767), Localised(L"32,767"));
    EXPECT_EQ(wipe::FormatGrouped(0), L"0");
    // Negative values show their 32-bit two's complement pattern; others get no leading zeros.
    EXPECT_EQ(wipe::HexOf(-1), L"FFFFFFFF");
    EXPECT_EQ(wipe::HexOf(0x1A2B), L"1A2B");
    EXPECT_EQ(wipe::HexOf(0), L"0");
}

}  // namespace
