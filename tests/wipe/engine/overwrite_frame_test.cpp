// What every overwrite engine shares, on real files in the scratch folder: the bytes at the end of
// a file, the pass count, read-back and write failures, a stop from an event handler, progress
// amounts, and paths the engine must refuse.
#include <gtest/gtest.h>

#include <windows.h>

#include "Erasmith.h"
#include "engine_fakes.h"
#include "harness/harness.h"
#include "wipe/engine/overwrite_frame.h"

namespace {

using enginetest::EngineRig;
using enginetest::Filled;

// Runs the engine on real scratch files to check behaviour that is not tied to one wipe method. A
// test writes a file, fills a new rig's settings, may script a fault or a stop, and then
// overwrites; the rig builds its engine at the first overwrite, so the settings come first.
// Results are read from the bytes on disk, the recorded writes and reads, and the recorded events
// and boxes. The stop flag lives outside the rig, which clears it when built and when destroyed,
// so a stopped run does not affect the next test. The final tests call the path and error-number
// helpers directly.
class OverwriteFrameTest : public ::testing::Test {
protected:
    harness::ScratchFolder dir_{L"overwrite-frame"};
};

TEST_F(OverwriteFrameTest, EveryByteIsOverwrittenIncludingAOneByteTail) {
    // Sizes whose last chunk is a single byte, and a file of one byte.
    for (size_t size : {size_t{61441}, size_t{4097}, size_t{1}, size_t{3}}) {
        SCOPED_TRACE(size);
        std::wstring path = dir_.WriteFile(L"tail.bin", Filled(size, 'A'));
        EngineRig rig;
        rig.settings.WipeMethod = WIPE_ZEROES;
        ASSERT_TRUE(rig.Overwrite(path));
        EXPECT_EQ(harness::ReadFileBytes(path), std::string(size, '\0'));
    }
}

TEST_F(OverwriteFrameTest, PassesBelowOneStillWriteOnePass) {
    for (int32_t passes : {0, -3}) {
        std::wstring path = dir_.WriteFile(L"passes.bin", Filled(5000, 'A'));
        EngineRig rig;
        rig.settings.WipeMethod = WIPE_ZEROES;
        rig.settings.Passes = passes;
        ASSERT_TRUE(rig.Overwrite(path));
        EXPECT_EQ(rig.files.writes.size(), 2u);  // chunks 4,096 and 904
        EXPECT_EQ(harness::ReadFileBytes(path), std::string(5000, '\0'));
        // The event carries the corrected pass count, 1 of 1, not the stored 0 or -3.
        EXPECT_EQ(rig.events.count(L"CountPasses 1 1"), 1u);
    }
}

TEST_F(OverwriteFrameTest, AReadBackMismatchFailsTheFileEvenWhenNothingIsReported) {
    std::wstring path = dir_.WriteFile(L"verify.bin", Filled(5000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ZEROES;
    rig.settings.VerifyData = true;
    // Flips one bit in the first byte of each read, while the data on disk stays as written.
    rig.files.spoilReads = true;
    EXPECT_FALSE(rig.Overwrite(path));
    // The rest of the file is still overwritten; nothing is shown or logged.
    EXPECT_EQ(harness::ReadFileBytes(path), std::string(5000, '\0'));
    // One read per chunk: the second chunk is still written and checked after the first has
    // already failed.
    EXPECT_EQ(rig.files.reads, 2);
    EXPECT_TRUE(rig.boxes.shown().empty());
    EXPECT_EQ(rig.events.count(L"UpdateLogData"), 0u);
    // A mismatch fails this file only. A failed write, by contrast, also raises the stop flag.
    EXPECT_FALSE(wipe::StopRequested());
}

TEST_F(OverwriteFrameTest, ReadBackHappensOnTheLastPassOnlyAndMatchingDataPasses) {
    std::wstring path = dir_.WriteFile(L"verify.bin", Filled(100000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_BRUCE;
    rig.settings.Passes = 2;
    rig.settings.VerifyData = true;
    EXPECT_TRUE(rig.Overwrite(path));
    // 100,000 bytes make four chunks and the method writes seven patterns, so one verified pass
    // reads 28 times; checking both passes would read 56 times.
    EXPECT_EQ(rig.files.reads, 7 * 4);  // every pattern of every chunk, in the second pass only
}

TEST_F(OverwriteFrameTest, AFailedWriteStopsTheRunAndFailsTheFile) {
    std::wstring path = dir_.WriteFile(L"write.bin", Filled(100000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_DOD_SHORT;
    rig.settings.LogData = true;
    // The file layer records a write before failing it, so the fifth is counted too, and a sixth
    // record would mean that the engine had gone on.
    rig.files.failWriteNumber = 5;
    EXPECT_FALSE(rig.Overwrite(path));
    EXPECT_EQ(rig.files.writes.size(), 5u);
    EXPECT_TRUE(wipe::StopRequested());
    EXPECT_EQ(rig.events.logLines(),
              std::vector<std::wstring>{L"ABEND:  DoD file wipe on " + path + L"   User may have opted to stop processing."});
}

TEST_F(OverwriteFrameTest, AFileThatCannotBeOpenedFailsWithoutWrites) {
    std::wstring path = dir_.WriteFile(L"open.bin", Filled(100, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_GUTMANN;
    // Only the open fails; the other calls of the file layer still reach the real file.
    rig.files.failOpen = true;
    EXPECT_FALSE(rig.Overwrite(path));
    EXPECT_TRUE(rig.files.writes.empty());
    EXPECT_EQ(harness::ReadFileBytes(path), Filled(100, 'A'));
}

TEST_F(OverwriteFrameTest, ALockedFileEndsTheRunUntouched) {
    std::wstring path = dir_.WriteFile(L"locked.bin", Filled(100, 'A'));
    // Share mode 0 keeps every other open out for as long as this handle lives.
    rt::UniqueFile lock(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ZEROES;
    rig.settings.LogData = true;
    EXPECT_FALSE(rig.Overwrite(path));
    EXPECT_TRUE(wipe::StopRequested());
    EXPECT_TRUE(rig.files.writes.empty());
    EXPECT_TRUE(rig.boxes.shown().empty());
    EXPECT_EQ(rig.events.logLines(),
              std::vector<std::wstring>{L"ABEND:  Misc file wipe on " + path + L"   User may have opted to stop processing."});
    // The lock has to go first, or the check below could not open the file either.
    lock.reset();
    EXPECT_EQ(harness::ReadFileBytes(path), Filled(100, 'A'));
}

TEST_F(OverwriteFrameTest, AStopFromAPassHandlerEndsBeforeThatPassWrites) {
    std::wstring path = dir_.WriteFile(L"stop.bin", Filled(5000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_ZEROES;
    rig.settings.Passes = 3;
    rig.settings.LogData = true;
    // The handler raises the stop flag while pass 2 is being announced, which comes before that
    // pass writes anything.
    rig.events.stopAtPass = 2;
    EXPECT_FALSE(rig.Overwrite(path));
    EXPECT_EQ(rig.files.writes.size(), 2u);  // the first pass only
    EXPECT_EQ(rig.events.count(L"CountPasses 3"), 0u);
    EXPECT_EQ(rig.events.logLines(),
              std::vector<std::wstring>{L"ABEND:  Misc file wipe on " + path + L"   User may have opted to stop processing."});
    // The file was closed: it can be opened without sharing.
    rt::UniqueFile exclusive(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(exclusive);
}

TEST_F(OverwriteFrameTest, TheFileCountsOnceTowardTheRunAndEveryPassTowardTheWork) {
    std::wstring path = dir_.WriteFile(L"progress.bin", Filled(10000, 'A'));
    EngineRig rig;
    rig.settings.WipeMethod = WIPE_RANDOM;
    rig.settings.Passes = 3;
    rig.counters.RunByteTotal = 10000;
    // The work total counts each pass: 10,000 bytes times 3. The byte total counts the file once.
    rig.counters.RunWorkTotal = 30000;
    ASSERT_TRUE(rig.Overwrite(path));
    EXPECT_EQ(rig.counters.RunBytesDone, 10000);
    EXPECT_EQ(rig.counters.RunWorkDone, 30000);
    std::vector<std::wstring> overall;
    for (const auto& line : rig.events.lines)
        if (line.rfind(L"OverallProgress", 0) == 0) overall.push_back(line);
    ASSERT_FALSE(overall.empty());
    // The overall bar is reported in file bytes, not in work, so it ends at 10,000 although 30,000
    // bytes were written.
    EXPECT_EQ(overall.back(), L"OverallProgress 10000 10000");
    // Each pass starts its file bar at 0 and ends it full.
    EXPECT_EQ(rig.events.count(L"CurrentProgress 0 10000"), 3u);
    EXPECT_EQ(rig.events.count(L"CurrentProgress 10000 10000"), 3u * 2u + 1u);  // last chunk and end of each pass, end of call
    EXPECT_EQ(rig.events.lines.back(), L"FileProgress 100");
}

TEST_F(OverwriteFrameTest, FoldersMissingFilesAndUnknownMethodsAreRefused) {
    std::wstring file = dir_.WriteFile(L"kept.bin", Filled(100, 'A'));
    struct Case {
        std::wstring path;
        int32_t method;
    } cases[] = {{dir_.path(), WIPE_ZEROES}, {dir_ / L"missing.bin", WIPE_ZEROES}, {file, 0}, {file, -2}};
    for (const Case& c : cases) {
        EngineRig rig;
        rig.settings.WipeMethod = c.method;
        rig.settings.LogData = true;
        EXPECT_FALSE(rig.Overwrite(c.path)) << c.method;
        EXPECT_TRUE(rig.files.writes.empty());
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"ERROR File:  " + c.path + L"\r\n"), std::wstring::npos);
        ASSERT_EQ(rig.events.logLines().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The error text after the indent is left open because it differs between the cases.
        EXPECT_EQ(rig.events.logLines()[0].rfind(L"     File:  " + c.path + L"\r\n" + std::wstring(23, L' '), 0), 0u);
    }
    EXPECT_EQ(harness::ReadFileBytes(file), Filled(100, 'A'));
}

TEST_F(OverwriteFrameTest, ReadOnlyNonAnsiAndLongPathsAreOverwritten) {
    // The name mixes several scripts, so a conversion to an ordinary ANSI code page on the way to
    // the file would lose characters.
    std::wstring readOnly = dir_.WriteFile(L"\u0416\u00e9\u4e2d-\u263a.bin", Filled(3000, 'A'));
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // A path of more than MAX_PATH characters, made through the extended-length form.
    std::wstring deep = dir_.path();
    // CreateDirectoryW makes only the last folder of a path, so the tree grows one level at a
    // time, by 61 characters, until it is well past MAX_PATH (260).
    while (deep.size() < 300) {
        deep += L"\\" + std::wstring(60, L'd');
        ASSERT_TRUE(::CreateDirectoryW(wipe::ExtendedLengthPath(deep).c_str(), nullptr));
    }
    std::wstring longFile = deep + L"\\long.bin";
    {
        // Opened without sharing, so the enclosing block must close the handle before the engine
        // opens the file.
        rt::UniqueFile f(::CreateFileW(wipe::ExtendedLengthPath(longFile).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(f);
        std::string bytes = Filled(3000, 'A');
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(f.get(), bytes.data(), 3000, &written, nullptr));
    }
    for (const std::wstring& path : {readOnly, longFile}) {
        EngineRig rig;
        rig.settings.WipeMethod = WIPE_VSITR;
        rig.settings.VerifyData = true;
        EXPECT_TRUE(rig.Overwrite(path));
        // 3,000 bytes fit in one chunk, so each of the method's seven patterns is one write.
        EXPECT_EQ(rig.files.writes.size(), 7u);
        EXPECT_TRUE(rig.boxes.shown().empty());
    }
    // 'U' is 0x55, the byte that the last pattern leaves behind.
    EXPECT_EQ(harness::ReadFileBytes(readOnly), Filled(3000, 'U'));
    // Both attributes are gone afterwards: the engine clears them to write and does not put them
    // back.
    EXPECT_EQ(::GetFileAttributesW(readOnly.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
}

TEST(ExtendedLengthPath, OnlyLongFullPathsGetThePrefix) {
    const std::wstring longTail(300, L'x');
    EXPECT_EQ(wipe::ExtendedLengthPath(L"C:\\short\\a.txt"), L"C:\\short\\a.txt");
    EXPECT_EQ(wipe::ExtendedLengthPath(L"C:\\" + longTail), L"\\\\?\\C:\\" + longTail);
    // Windows does not resolve ".." behind the prefix, so the path has to be made plain before the
    // prefix is added.
    EXPECT_EQ(wipe::ExtendedLengthPath(L"C:\\a\\..\\" + longTail), L"\\\\?\\C:\\" + longTail);
    // For a network path the two leading backslashes give way to the UNC form of the prefix.
    EXPECT_EQ(wipe::ExtendedLengthPath(L"\\\\server\\share\\" + longTail), L"\\\\?\\UNC\\server\\share\\" + longTail);
    // A path that already has the prefix comes back unchanged, not prefixed twice.
    EXPECT_EQ(wipe::ExtendedLengthPath(L"\\\\?\\C:\\" + longTail), L"\\\\?\\C:\\" + longTail);
}

TEST(ErrorNumberText, RuntimeErrorsByTheirOwnNumber) {
    // 0x800A marks a runtime error and the low 16 bits hold its number: 0x000D is 13. Other codes,
    // as in the next case, are printed whole as signed decimals.
    EXPECT_EQ(wipe::ErrorNumberText(static_cast<HRESULT>(0x800A000D)), L"13");
    EXPECT_EQ(wipe::ErrorNumberText(static_cast<HRESULT>(0x80040201)), L"-2147220991");
    EXPECT_EQ(wipe::ErrorNumberText(0), L"0");
}

}  // namespace
