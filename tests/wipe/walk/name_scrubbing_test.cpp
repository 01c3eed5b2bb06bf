// Renaming through the letter names, random past dates, and the folder list's order.
#include <gtest/gtest.h>

#include "request_fixture.h"
#include "runtime/core/dates.h"
#include "wipe/walk/file_dates.h"
#include "wipe/walk/name_scrubbing.h"
#include "wipe/walk/walk_services.h"

namespace {

// Each character except the last dot becomes the letter, earlier dots included: a.b.c has its last
// dot at index 3, which gives ZZZ.Z. A name without a dot is replaced whole, and a leading dot
// that is also the last one stays, as in .hidden.
TEST(NameScrubbing, LetterNamesKeepLengthAndLastDot) {
    const struct {
        const wchar_t* name;
        wchar_t letter;
        const wchar_t* expected;
    } cases[] = {{L"report.doc", L'Z', L"ZZZZZZ.ZZZ"}, {L"README", L'Z', L"ZZZZZZ"}, {L"a.b.c", L'Z', L"ZZZ.Z"},
                 {L"\u0416\u4e2d.txt", L'A', L"AA.AAA"}, {L".hidden", L'B', L".BBBBBB"}};
    for (const auto& c : cases) EXPECT_EQ(wipe::LetterName(c.name, c.letter), c.expected) << c.name;
}

// A file opened as the walkers open it, with the folder that holds it.
struct OpenedFile {
    // Filled by OpenTargetPath through its last argument, because GetNewName needs the holding
    // folder as well as the file.
    wipe::OpenEntry folder;
    wipe::OpenEntry file;
    explicit OpenedFile(const std::wstring& path) {
        wipe::OpenRefusal why = wipe::OpenRefusal::None;
        auto opened = wipe::OpenTargetPath(path, wipe::EntryKind::File, wipe::EntryAccess::Content, why, &folder);
        // A failed open is recorded without ending the test, and file then keeps its default
        // state.
        EXPECT_TRUE(opened) << "cannot open the test file";
        if (opened) file = std::move(*opened);
    }
};

TEST(NameScrubbing, RenamingEndsAtZOrAtATakenNameAndLeavesThatEntryAlone) {
    harness::ScratchFolder dir(L"rename");
    {
        // The read-only attribute must not stop the renaming. The inner block ends the life of the
        // opened entries before the content is read back by name.
        OpenedFile report(MakeFile(dir / L"report.doc", "content", FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(wipe::GetNewName(report.file, report.folder, false), wipe::Renaming::Done);
        // The entry's own path follows the rename, so later steps that ask it for a path get the
        // current name.
        EXPECT_EQ(report.file.path(), dir / L"ZZZZZZ.ZZZ");
        EXPECT_EQ(NamesIn(dir.path()), std::set<std::wstring>{L"ZZZZZZ.ZZZ"});
        EXPECT_EQ(wipe::GetNewName(report.file, report.folder, true), wipe::Renaming::Done);
        EXPECT_EQ(report.file.path(), dir / L"ZZZZZZ.ZZZ") << "no renaming on a floppy disk";
    }
    EXPECT_EQ(harness::ReadFileBytes(dir / L"ZZZZZZ.ZZZ"), std::string("content"));

    // second.txt has six characters, a dot and three more, so its name in the letter A is exactly
    // this file's name.
    MakeFile(dir / L"AAAAAA.AAA", "other");
    const std::wstring second = MakeFile(dir / L"second.txt", "2nd");
    {
        OpenedFile opened(second);
        EXPECT_EQ(wipe::GetNewName(opened.file, opened.folder, false), wipe::Renaming::NameTaken)
            << "the taken name AAAAAA.AAA ends the renaming";
        // After a refused rename the entry must still report the name it really has on disk.
        EXPECT_EQ(opened.file.path(), second);
    }
    EXPECT_EQ(harness::ReadFileBytes(dir / L"AAAAAA.AAA"), std::string("other"));
    EXPECT_EQ(harness::ReadFileBytes(second), std::string("2nd"));
}

TEST(NameScrubbing, RandomStampsStayInTheRangesAndLandOnAllThreeTimes) {
    // Draws of 0 give the low end of each range, and for the year the latest one allowed: 2026 - 1
    // = 2025.
    SYSTEMTIME low = wipe::RandomPastStamp({0, 0, 0, 0, 0, 0}, 2026);
    EXPECT_EQ(std::vector<int>({low.wHour, low.wMinute, low.wSecond, low.wDay, low.wMonth, low.wYear}),
              std::vector<int>({0, 0, 0, 1, 1, 2025}));
    // A draw just below 1 gives the other end: hour 22, minute and second 58, day 27, month 11 and
    // year 2026 - 19 = 2007. Day 27 exists in every month, so no drawn date can be invalid.
    const double top = 0.999999999;
    SYSTEMTIME high = wipe::RandomPastStamp({top, top, top, top, top, top}, 2026);
    EXPECT_EQ(std::vector<int>({high.wHour, high.wMinute, high.wSecond, high.wDay, high.wMonth, high.wYear}),
              std::vector<int>({22, 58, 58, 27, 11, 2007}));

    harness::ScratchFolder dir(L"dates");
    const std::wstring file = MakeFile(dir / L"f.txt", "");
    OpenedFile opened(file);
    wipe::Prng prng;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // The dates are random, so several rounds are checked against the ranges instead of fixed
    // values.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(wipe::SetRandomDates(opened.file, prng));
        // Asking for attributes only lets this second handle open while the entry above still
        // holds the file.
        rt::UniqueFile h(::CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME c{}, a{}, w{};
        ASSERT_TRUE(::GetFileTime(h.get(), &c, &a, &w));
        EXPECT_EQ(CompareFileTime(&c, &w), 0);
        EXPECT_EQ(CompareFileTime(&a, &w), 0);
        // The ranges hold for local time, so the stored time is converted before its parts are
        // compared with the local year.
        auto local = rt::SystemTimeFromDate(wipe::LocalDateOfFileTime(w).value_or(0));
        ASSERT_TRUE(local);
        EXPECT_LT(local->wYear, now.wYear);
        EXPECT_GE(local->wYear, now.wYear - 19);
        EXPECT_LT(local->wMonth, 12);
        EXPECT_LT(local->wMinute, 59);
    }
}

TEST(NameScrubbing, FolderListSortsParentsFirstAndFillFilesAreCapped) {
    // The order goes by character code: B comes before a, and D:\B stays a separate entry from
    // D:\b. A parent is a prefix of its subfolder's path, so D:\a sorts ahead of D:\a\x.
    std::vector<std::wstring> folders = {L"D:\\b", L"D:\\c", L"D:\\a", L"D:\\a\\x", L"D:\\B"};
    wipe::SortFolderList(folders);
    EXPECT_EQ(folders, (std::vector<std::wstring>{L"D:\\B", L"D:\\a", L"D:\\a\\x", L"D:\\b", L"D:\\c"}));
    // Exactly 2^30 bytes passes unchanged, 2^31 - 1 drops to 2^30, and 5000000000 drops to 2^31,
    // so the cap depends on the size asked for. Small sizes such as 1000 are left alone.
    EXPECT_EQ(wipe::LimitTempFileSize(1073741824LL), 1073741824LL);
    EXPECT_EQ(wipe::LimitTempFileSize(2147483647LL), 1073741824LL);
    EXPECT_EQ(wipe::LimitTempFileSize(5000000000LL), 2147483648LL);
    EXPECT_EQ(wipe::LimitTempFileSize(1000), 1000);
}

}  // namespace
