// File dates on real files and folders: which times are written, attributes kept, reading with
// attribute access only, and local times converted by the rules of their own date (this test
// runs in a zone with daylight saving time).
#include <gtest/gtest.h>

#include "request_fixture.h"
#include "runtime/core/dates.h"
#include "wipe/walk/file_dates.h"

namespace {

// The numbers are taken as they stand, without a zone conversion here; the tests treat the result
// as local time.
double Date(int y, int m, int d, int h, int mi, int s) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    return rt::DateFromSystemTime(st).value();
}

// A member is -1 when its file time could not be converted to a local date.
struct LocalTimes {
    double created, accessed, written;
};

// Reads the times straight from the system, not through the class under test, so a mistake in its
// reading cannot hide one in its writing.
LocalTimes TimesOf(const std::wstring& path) {
    // Backup semantics are needed to open a folder, which one of the tests passes here; attribute
    // access is enough for GetFileTime and also works on a read-only file.
    rt::UniqueFile h(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILETIME c{}, a{}, w{};
    EXPECT_TRUE(h && ::GetFileTime(h.get(), &c, &a, &w));
    return {wipe::LocalDateOfFileTime(c).value_or(-1), wipe::LocalDateOfFileTime(a).value_or(-1),
            wipe::LocalDateOfFileTime(w).value_or(-1)};
}

// The order of the members matters: `scope_` refers to `boxes_`, so the recorder has to be built
// before it and destroyed after it.
class FileDates : public ::testing::Test {
protected:
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes scope_{boxes_};
    harness::ScratchFolder dir_{L"filedates"};
};

// A read-only file normally refuses to be opened for writing, so this checks both that the dates
// get through and that the attributes are the same afterwards.
TEST_F(FileDates, AllThreeDatesOnAReadOnlyHiddenFileKeepItsAttributes) {
    const std::wstring file = MakeFile(dir_ / L"ro.txt", "x", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    wipe::FileDate dates;
    // The spaces around the path are there on purpose: the next check expects the property to give
    // it back trimmed.
    dates.SetPathFileName(L"  " + file + L" ");
    EXPECT_EQ(dates.PathFileName(), file);
    dates.SetSelectedDateField(wipe::kAll3Dates);
    const double stamp = Date(2003, 3, 15, 10, 20, 30);
    dates.SetTimeStamp(stamp);
    EXPECT_TRUE(dates.SetPathFileDate());
    EXPECT_EQ(dates.TimeStamp(), 0.0) << "the stamp is consumed";
    LocalTimes t = TimesOf(file);
    // Exact comparison of doubles works because the stamp is a whole second and has to survive the
    // way to a file time and back unchanged.
    EXPECT_EQ(t.created, stamp);
    EXPECT_EQ(t.accessed, stamp);
    EXPECT_EQ(t.written, stamp);
    EXPECT_EQ(::GetFileAttributesW(file.c_str()), attributes);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Each case first gives a new folder the base date in all three times, then writes another stamp
// through one field. A time that was not selected must still show the base, so a write that
// reaches too far is noticed.
TEST_F(FileDates, EachFieldWritesItsTimesAndTheResultChecksThoseTimes) {
    const double base = Date(2001, 1, 2, 3, 4, 5), stamp = Date(2010, 6, 7, 8, 9, 10);
    const struct {
        int32_t field;
        // Field 3 selects two times at once, and field 7 is expected to act like field 2, writing
        // the last-modified time alone.
        bool created, accessed, written;
    } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true},
                 {3, false, true, true}, {7, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::wstring folder = dir_ / (L"f" + std::to_wstring(c.field));
        MakeFolder(folder);
        wipe::FileDate dates;
        dates.SetPathFileName(folder);  // folders take dates like files
        dates.SetSelectedDateField(wipe::kAll3Dates);
        dates.SetTimeStamp(base);
        ASSERT_TRUE(dates.SetPathFileDate());
        dates.SetSelectedDateField(c.field);
        // The stamp has to be set again for each write, since the call before consumed it.
        dates.SetTimeStamp(stamp);
        const bool result = dates.SetPathFileDate();
        LocalTimes t = TimesOf(folder);
        EXPECT_EQ(t.accessed, c.accessed ? stamp : base);
        EXPECT_EQ(t.written, c.written ? stamp : base);
        // Some file systems keep no creation time of their own: the result then tells the truth.
        if (c.created) {
            // Compares the result with what the file system really kept, so the case holds both
            // where creation times can be set and where they cannot.
            EXPECT_EQ(result, t.created == stamp);
        } else {
            EXPECT_TRUE(result);
        }
    }
    // Without a stamp the entry's own last-access time is written into the selected times.
    const std::wstring file = MakeFile(dir_ / L"again.txt", "");
    wipe::FileDate dates;
    dates.SetPathFileName(file);
    dates.SetSelectedDateField(wipe::kLastAccessed);
    dates.SetTimeStamp(stamp);
    // Puts the stamp into the last-access time and consumes it, which leaves the next write
    // without one.
    ASSERT_TRUE(dates.SetPathFileDate());
    dates.SetSelectedDateField(wipe::kLastModified);
    EXPECT_TRUE(dates.SetPathFileDate());
    // The file was made just now, so a last-modified time in 2010 can only have been copied from
    // the last-access time.
    EXPECT_EQ(TimesOf(file).written, stamp);
}

// A stamp the file cannot take (before the file times begin, or an instant that is no whole
// second of any day) is refused: the result is False and the file keeps its dates.
TEST_F(FileDates, AStampThatIsRefusedChangesNoDate) {
    const std::wstring file = MakeFile(dir_ / L"kept.txt", "");
    wipe::FileDate dates;
    dates.SetPathFileName(file);
    dates.SetSelectedDateField(wipe::kAll3Dates);
    const double base = Date(2005, 6, 7, 8, 9, 10);
    dates.SetTimeStamp(base);
    ASSERT_TRUE(dates.SetPathFileDate());
    // 1e-300 is tiny but differs from the 0.0 that a consumed stamp reads as; the last two values
    // lie far outside the range of file times on either side.
    for (double stamp : {-1.0, 1e-300, -700000.0, 1e300}) {
        SCOPED_TRACE(stamp);
        dates.SetTimeStamp(stamp);
        const bool result = dates.SetPathFileDate();
        LocalTimes t = TimesOf(file);
        // Either outcome is accepted as long as result and file agree: True needs the stamp
        // written exactly, False needs all three dates still at the base written before the loop.
        if (result) {
            EXPECT_EQ(t.written, stamp) << "taken, so written as given";
        } else {
            EXPECT_EQ(t.created, base);
            EXPECT_EQ(t.accessed, base);
            EXPECT_EQ(t.written, base);
        }
    }
}

// The two times lie years apart, so reporting the wrong one cannot pass. The second write must
// also leave the last-access time of the first alone.
TEST_F(FileDates, ReadingReportsTheAskedTime) {
    const std::wstring file = MakeFile(dir_ / L"two.txt", "");
    wipe::FileDate dates;
    dates.SetPathFileName(file);
    const double accessed = Date(2004, 5, 6, 7, 8, 9), written = Date(2011, 12, 13, 14, 15, 16);
    dates.SetSelectedDateField(wipe::kLastAccessed);
    dates.SetTimeStamp(accessed);
    ASSERT_TRUE(dates.SetPathFileDate());
    dates.SetSelectedDateField(wipe::kLastModified);
    dates.SetTimeStamp(written);
    ASSERT_TRUE(dates.SetPathFileDate());
    for (auto [field, expected] : {std::pair{wipe::kLastAccessed, accessed}, std::pair{wipe::kLastModified, written}}) {
        std::wstring date, time;
        EXPECT_TRUE(dates.GetPathFileDateInfo(date, time, false, field));
        // The expected texts come from the library's own formatters, so this checks which time is
        // read and not how a date is laid out.
        EXPECT_EQ(date, wipe::FormatDateText(expected, false));
        EXPECT_EQ(time, wipe::FormatTimeText(expected));
    }
}

// Noon in January is 11:00 UTC (one hour ahead) and noon in July is 10:00 UTC (two hours ahead).
// Using today's offset for both dates would get one of them wrong in any season. The hours hold
// just for a Central European zone.
TEST_F(FileDates, LocalTimesFollowTheZoneRulesOfTheirOwnDate) {
    const struct {
        double local;
        int utcHour;
    } cases[] = {{Date(2020, 1, 15, 12, 0, 0), 11}, {Date(2020, 7, 15, 12, 0, 0), 10}};
    for (const auto& c : cases) {
        auto ft = wipe::FileTimeOfLocalDate(c.local);
        ASSERT_TRUE(ft);
        SYSTEMTIME utc{};
        ASSERT_TRUE(::FileTimeToSystemTime(&*ft, &utc));
        EXPECT_EQ(utc.wHour, c.utcHour) << "winter and summer time of Central Europe";
        // The way back must apply the same date's rules, so the original local time returns
        // exactly.
        EXPECT_EQ(wipe::LocalDateOfFileTime(*ft), c.local);
    }
}

TEST_F(FileDates, ReadingNeedsOnlyAttributeAccessAndRefusalsAreReported) {
    const std::wstring file = MakeFile(dir_ / L"held.txt", "held", FILE_ATTRIBUTE_HIDDEN);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    // With a share mode of 0, any later open that asks to read or write the data fails with a
    // sharing violation; one that asks for attributes alone is still let through.
    rt::UniqueFile holder(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder) << "another program holds the file without sharing";
    wipe::FileDate dates;
    dates.SetPathFileName(file);
    std::wstring date, time;
    EXPECT_TRUE(dates.GetPathFileDateInfo(date, time));
    EXPECT_FALSE(date.empty());
    EXPECT_FALSE(time.empty());
    EXPECT_EQ(::GetFileAttributesW(file.c_str()), attributes);
    EXPECT_TRUE(boxes_.shown().empty());

    dates.SetPathFileName(L"  " + (dir_ / L"missing.txt") + L"  ");
    // A path that does not exist is not kept: the property reads empty, and that is what makes the
    // write below fail.
    EXPECT_EQ(dates.PathFileName(), L"");
    dates.SetTimeStamp(Date(2003, 3, 15, 0, 0, 0));
    EXPECT_FALSE(dates.SetPathFileDate());
    // A refused write consumes the stamp as well, so it cannot leak into a later call.
    EXPECT_EQ(dates.TimeStamp(), 0.0);
    // No box had been shown up to the missing path, so this single one belongs to the refusal; the
    // size is asserted first because the checks below index into the list.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].text.find(L"A folder or file name has not been passed to the appropriate property."),
              std::wstring::npos);
    EXPECT_NE(boxes_.shown()[0].text.find(L"clsFileDate"), std::wstring::npos);
}

}  // namespace
