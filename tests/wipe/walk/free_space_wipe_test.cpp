// The free-space wipe on the harness's own drive W: (a tmpfs, which keeps a file whose end was
// only moved sparse, so every byte the fill claims must really be written): the fill, the whole
// wipe with its passes, log lines and events, a flash drive's small files, the alternate pass,
// what is refused (a folder of the library's name holding foreign files, a floppy, texts that name
// no drive) and how a stop, a short fill, a full disk and too little space end.
#include <gtest/gtest.h>

#include <algorithm>

#include "drive_fixture.h"
#include "system/system_fakes.h"
#include "wipe/base/number_text.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/fill_plan.h"
#include "wipe/walk/free_space_fill.h"
#include "wipe/walk/free_space_wipe.h"
#include "wipe/walk/temp_folder.h"
#include "wipe/walk/wipe_request.h"

namespace {

constexpr wchar_t kZeroPattern[] = L"Binary 0's  (Ignore space messages)";

class FreeSpaceWipe : public DriveTest {
protected:
    FreeSpaceWipe() : DriveTest(harness::WipeDrive) {}

    std::wstring tempFolder() const { return root() + L"DD_Temp"; }

    // The alternate pass's folder phase pauses by the wall clock: ended at once.
    FastPauseClock clock_;
    wipe::ScopedPauseClock pauses_{clock_};

    // The fill of the harness's drive, with the rig's options as a request's settings, checked to
    // be that drive just before.
    template <class Rig>
    bool Fill(Rig& rig, wipe::TempFill& fill) {
        if (!harness::IsHarnessDrive(root())) {
            ADD_FAILURE() << "not the harness's drive";
            return false;
        }
        rig.state.TakeSettings();
        return wipe::FillWithTempFiles(rig.state, root(), fill);
    }

    // The whole wipe of the harness's drive, named as `text` (its root when empty).
    template <class Rig>
    bool Wipe(Rig& rig, bool alternate, std::wstring text = {}) {
        if (!harness::IsHarnessDrive(root())) {
            ADD_FAILURE() << "not the harness's drive";
            return false;
        }
        return wipe::WipeTheFreeSpace(rig.state, text.empty() ? root() : text, alternate);
    }
};

TEST_F(FreeSpaceWipe, TheFillWritesTheWholeFreeSpaceLessItsMarginWithZeros) {
    RequestRig rig;
    const int64_t before = FreeBytes(root());
    wipe::TempFill fill;
    ASSERT_TRUE(Fill(rig, fill));

    // One file (less than 1 GiB free), then the spare element of a target list.
    ASSERT_EQ(fill.list, (std::vector<std::wstring>{tempFolder() + L"\\", L"dd000001.tmp", L""}));
    const DWORD attributes = ::GetFileAttributesW(tempFolder().c_str());
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN));
    // A file whose end was only moved takes no space here: the free space would stay as it was.
    const int64_t after = FreeBytes(root());
    EXPECT_LE(after, 16384 + 65536) << "free before " << before;
    int64_t size = 0;
    EXPECT_TRUE(AllZero(tempFolder() + L"\\dd000001.tmp", size));
    EXPECT_EQ(size, before - 16384);
    EXPECT_EQ(rig.counters.ByteCount, before - 16384);
    EXPECT_EQ(rig.counters.FileCount, 1);
    const std::wstring message = L"Wipe free space on drive " + root();
    EXPECT_EQ(rig.events.count(L"CountTotals " + message + L" 1 " + std::to_wstring(before - 16384) + L" 0 1 1"), 1u);
    EXPECT_EQ(LogLines(rig), (std::vector<std::wstring>{L"     Creating files filled with binary 0's on drive " + root(),
                                                        L"     Finished creating 1 temp files on drive " + root()}));
    EXPECT_TRUE(rig.boxes.shown().empty());

    EXPECT_TRUE(wipe::RemoveFillFiles(rig.state, fill));
    EXPECT_FALSE(fill.made());
    EXPECT_FALSE(Exists(tempFolder()));
}

TEST_F(FreeSpaceWipe, PassesRefillTheDriveAndEachLeavesNothingBehind) {
    RequestRig rig;
    rig.state.options.Passes = 2;
    rig.state.options.WipePath = L"shown at the end";
    const int64_t before = FreeBytes(root());
    EXPECT_TRUE(Wipe(rig, false));

    EXPECT_FALSE(Exists(tempFolder()));
    EXPECT_GE(FreeBytes(root()), before - 4096);
    const std::wstring drive = root();
    const std::vector<std::wstring> lines = LogLines(rig);
    const std::vector<std::wstring> opening{L"STARTED:   Wipe free space on drive " + drive,
                                            L"     Using pattern " + std::wstring(kZeroPattern),
                                            L"     Creating files filled with binary 0's on drive " + drive,
                                            L"     Finished creating 1 temp files on drive " + drive,
                                            L"     Removed 1 temp files from drive " + drive,
                                            L"     Pass 2 of 2 using pattern " + std::wstring(kZeroPattern),
                                            L"     Creating files filled with binary 0's on drive " + drive,
                                            L"     Finished creating 1 temp files on drive " + drive,
                                            L"     Removed 1 temp files from drive " + drive};
    ASSERT_EQ(lines.size(), opening.size() + 1);
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), lines.begin()));
    EXPECT_EQ(lines.back().rfind(L"FINISHED:  Wipe free space on drive " + drive + L"   Amount overwritten:  " +
                                     wipe::FormatGrouped(before - 16384) + L" bytes (",
                                 0),
              0u)
        << lines.back();
    EXPECT_EQ(rig.events.count(L"CountPasses 1 2"), 1u);
    EXPECT_EQ(rig.events.count(L"CountPasses 2 2"), 1u);
    EXPECT_EQ(rig.events.count(L"CurrentPattern " + std::wstring(kZeroPattern)), 1u);
    EXPECT_EQ(rig.events.lines.back(), L"WaitMsg shown at the end");
    EXPECT_EQ(rig.state.options.Passes, 2);
    EXPECT_EQ(rig.state.options.CurrentPattern, kZeroPattern) << "the property is overwritten";
    EXPECT_TRUE(rig.boxes.shown().empty());
    EXPECT_TRUE(rig.overwriter.paths.empty()) << "the plain fill overwrites with its zeros only";
}

TEST_F(FreeSpaceWipe, AFlashDriveGetsTenMiBFilesAndOnePassWhateverPassesSays) {
    RequestRig rig;
    rig.state.options.FlashDrive = true;
    rig.state.options.Passes = 3;
    const int64_t amount = FreeBytes(root()) - 512;
    wipe::TempFill fill;
    ASSERT_TRUE(Fill(rig, fill));
    const std::vector<std::wstring>& list = fill.list;
    const std::vector<int64_t> sizes = wipe::TempFileSizes(amount, true);
    ASSERT_GE(sizes.size(), 3u);
    ASSERT_EQ(list.size(), sizes.size() + 2);
    for (size_t i = 1; i <= sizes.size(); ++i) {
        EXPECT_EQ(list[i], wipe::TempFileName(static_cast<int64_t>(i)));
        int64_t size = 0;
        EXPECT_TRUE(AllZero(list[0] + list[i], size)) << list[i];
        EXPECT_EQ(size, i < sizes.size() ? 10485760 : amount - 10485760 * static_cast<int64_t>(sizes.size() - 1));
    }
    EXPECT_EQ(list[1], L"dd000001.tmp");
    EXPECT_EQ(list.back(), L"");
    ASSERT_TRUE(wipe::RemoveFillFiles(rig.state, fill));

    RequestRig whole;
    whole.state.options.FlashDrive = true;
    whole.state.options.Passes = 3;
    EXPECT_TRUE(Wipe(whole, false, drive_->drive()));
    const std::wstring count = std::to_wstring(sizes.size());
    const std::vector<std::wstring> lines = LogLines(whole);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], L"     Finished creating " + count + L" temp files on drive " + root());
    EXPECT_EQ(lines[4], L"     Removed " + count + L" temp files from drive " + root());
    EXPECT_EQ(whole.events.count(L"CountPasses "), 1u);
    EXPECT_EQ(whole.events.count(L"CountPasses 1 1"), 1u);
    EXPECT_EQ(whole.state.options.Passes, 3);
    EXPECT_FALSE(Exists(tempFolder()));
}

// The extra DoD pass walks the temporary files like any target list, whatever TypeTarget an
// earlier request left: every file, the last one too, is overwritten once more.
TEST_F(FreeSpaceWipe, TheAlternatePassOverwritesEveryTemporaryFileAndRestoresTheOptions) {
    for (int32_t type : {1, 2, 3, 0}) {
        HookedRig rig;
        wipe::RequestOptions& o = rig.state.options;
        o.TypeTarget = type;
        o.FlashDrive = true;  // several files
        o.Passes = 3;
        o.WipeMethod = WIPE_RANDOM;
        std::vector<int32_t> methods;
        rig.overwriter.onOverwrite = [&](const std::wstring&) { methods.push_back(rig.settings.WipeMethod); };
        int64_t made = 0;
        rig.events.onLog = [&](std::wstring_view line) {
            if (line.find(L"Finished creating") != std::wstring_view::npos) made = rig.counters.FileCount;
        };
        EXPECT_TRUE(Wipe(rig, true)) << "TypeTarget " << type;
        EXPECT_GE(made, 3) << "TypeTarget " << type;
        EXPECT_EQ(static_cast<int64_t>(rig.overwriter.paths.size()), made) << "TypeTarget " << type;
        EXPECT_EQ(methods, std::vector<int32_t>(static_cast<size_t>(made), WIPE_DOD_SHORT));
        EXPECT_EQ(rig.overwriter.passesSeen, std::vector<int32_t>(static_cast<size_t>(made), 1));
        EXPECT_EQ(o.Passes, 3);
        EXPECT_EQ(o.WipeMethod, WIPE_RANDOM);
        EXPECT_EQ(rig.settings.WipeMethod, WIPE_RANDOM);
        EXPECT_TRUE(o.DoFolders && o.RemoveTopFolder);
        EXPECT_TRUE(rig.state.AlternatePass);
        EXPECT_EQ(o.CurrentPattern, L"US DoD 5220.22-M  (Ignore space messages)");
        EXPECT_TRUE(rig.logged(L"     Using pattern US DoD 5220.22-M  (Ignore space messages)"));
        EXPECT_EQ(rig.events.count(L"UpdateLogData STARTED   "), 0u) << "the extra pass opens no run of its own";
        EXPECT_EQ(rig.events.count(L"CountPasses "), 1u);
        EXPECT_FALSE(Exists(tempFolder())) << "TypeTarget " << type;
        EXPECT_TRUE(rig.boxes.shown().empty());
    }
}

// A folder of the library's name that holds anything it did not make is someone's: nothing in it
// is touched, and nothing is filled.
TEST_F(FreeSpaceWipe, AForeignTemporaryFolderIsRefusedAndLeftWhole) {
    const struct {
        const char* what;
        std::function<void(const std::wstring& folder)> make;
    } cases[] = {
        {"a foreign file beside a numbered one", [](const std::wstring& f) {
             MakeFolder(f);
             MakeFile(f + L"\\holiday.jpg", "mine");
             MakeFile(f + L"\\dd000001.tmp", "also mine");
         }},
        {"a subfolder", [](const std::wstring& f) {
             MakeFolder(f);
             MakeFolder(f + L"\\dd000001.tmp");
         }},
        {"a name with too few digits", [](const std::wstring& f) {
             MakeFolder(f);
             MakeFile(f + L"\\dd0001.tmp", "mine");
         }},
        {"a file of that name", [](const std::wstring& f) { MakeFile(f, "a file named DD_Temp"); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(harness::ClearHarnessDrive(drive_->drive()));
        c.make(tempFolder());
        const std::set<std::wstring> before = NamesIn(tempFolder());
        RequestRig rig;
        EXPECT_FALSE(Wipe(rig, false)) << c.what;
        ASSERT_EQ(rig.boxes.shown().size(), 2u) << c.what;
        EXPECT_EQ(rig.boxes.shown()[0].text, L"This application will not wipe the free space on drive " + root() +
                                                 L"\r\n" + tempFolder() +
                                                 L" already exists and holds files this application did not make.");
        EXPECT_EQ(rig.boxes.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(rig.boxes.shown()[1].text.rfind(L"ABEND:  Wipe free space on drive ", 0), 0u);
        EXPECT_TRUE(Exists(tempFolder())) << c.what;
        EXPECT_EQ(NamesIn(tempFolder()), before) << c.what;
        EXPECT_TRUE(wipe::StopRequested());
        wipe::SetStopProcessing(false);
    }
    EXPECT_EQ(harness::ReadFileBytes(tempFolder()), std::string("a file named DD_Temp"));
}

TEST_F(FreeSpaceWipe, ATemporaryFolderLeftByAnEarlierRunIsRemovedFirst) {
    MakeFolder(tempFolder());
    MakeFile(tempFolder() + L"\\dd000001.tmp", "left by a stopped run", FILE_ATTRIBUTE_READONLY);
    MakeFile(tempFolder() + L"\\DD000002.TMP", "");
    RequestRig rig;
    wipe::TempFill fill;
    EXPECT_TRUE(Fill(rig, fill));
    EXPECT_EQ(NamesIn(tempFolder()), std::set<std::wstring>{L"dd000001.tmp"});
    int64_t size = 0;
    EXPECT_TRUE(AllZero(tempFolder() + L"\\dd000001.tmp", size));
    EXPECT_GT(size, 0);
}

TEST_F(FreeSpaceWipe, AFloppyAndTextsThatNameNoDriveAreRefusedUntouched) {
    {
        RequestRig rig;
        rig.state.options.FloppyDrive = true;
        EXPECT_FALSE(Wipe(rig, false));
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_EQ(rig.boxes.shown()[0].text, L"This application will not wipe the freespace on a floppy disk.");
        EXPECT_TRUE(wipe::StopRequested());
        EXPECT_FALSE(Exists(tempFolder()));
    }
    for (const std::wstring& text : std::vector<std::wstring>{L"", L" ", drive_->drive().substr(0, 1), root() + L"sub", drive_->drive() + L"/",
                                    L" " + drive_->drive(), std::wstring(L"\\\\?\\") + root()}) {
        RequestRig rig;
        EXPECT_FALSE(wipe::WipeTheFreeSpace(rig.state, text, false)) << ::testing::PrintToString(text);
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_EQ(rig.boxes.shown()[0].text.rfind(L"This application will not wipe the free space of \"" + text + L"\"", 0),
                  0u);
        EXPECT_FALSE(wipe::StopRequested()) << "a refused text is no stop";
        EXPECT_TRUE(LogLines(rig).empty());
        EXPECT_FALSE(Exists(tempFolder()));
    }
}

TEST_F(FreeSpaceWipe, AStopDuringTheFillEndsWithTheAbendAndNoTemporaryFolder) {
    HookedRig rig;
    rig.state.options.Passes = 2;
    rig.state.options.FlashDrive = true;
    const int32_t method = rig.state.options.WipeMethod;
    rig.events.onCountTotals = [](std::wstring_view, int64_t files, bool countOnly, bool tempFiles) {
        if (tempFiles && !countOnly && files == 2) wipe::SetStopProcessing(true);
    };
    EXPECT_FALSE(Wipe(rig, true));
    EXPECT_FALSE(Exists(tempFolder()));
    const std::wstring abend =
        L"ABEND:  Wipe free space on drive " + root() + L"   User may have opted to stop processing.";
    EXPECT_EQ(LogLines(rig).back(), abend);
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_EQ(rig.boxes.shown()[0].text, abend);
    EXPECT_TRUE(rig.overwriter.paths.empty()) << "no alternate pass after the stop";
    EXPECT_EQ(rig.state.options.Passes, 2);
    EXPECT_EQ(rig.state.options.WipeMethod, method);

    // The flag stays set: the next wipe ends at once, making nothing.
    RequestRig next;
    EXPECT_FALSE(Wipe(next, false));
    EXPECT_FALSE(Exists(tempFolder()));
    EXPECT_EQ(next.events.count(L"UpdateLogData      Creating"), 0u);
}

// A file that cannot be made (here a folder took its name meanwhile) ends the fill short of its
// amount: that is a failure, not a finished wipe.
TEST_F(FreeSpaceWipe, AFillThatEndsShortForAnotherReasonThanAFullDiskFails) {
    HookedRig rig;
    rig.state.options.FlashDrive = true;
    rig.events.onCountTotals = [&](std::wstring_view, int64_t files, bool countOnly, bool tempFiles) {
        if (tempFiles && !countOnly && files == 1) ::CreateDirectoryW((tempFolder() + L"\\dd000002.tmp").c_str(), nullptr);
    };
    EXPECT_FALSE(Wipe(rig, false));
    const std::vector<std::wstring> lines = LogLines(rig);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::wstring& l) {
        return l.rfind(L"ERROR:  " + tempFolder() + L"\\dd000002.tmp could not be written:  ", 0) == 0;
    }));
    EXPECT_EQ(lines.back().rfind(L"ABEND:  Wipe free space on drive ", 0), 0u);
    EXPECT_EQ(rig.events.count(L"UpdateLogData FINISHED"), 0u);
    ASSERT_EQ(rig.boxes.shown().size(), 2u);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"CreateNullFile"), std::wstring::npos);
    // The files the wipe made are gone; what it did not make stays.
    EXPECT_EQ(NamesIn(tempFolder()), std::set<std::wstring>{L"dd000002.tmp"});
}

// The system reports far more free space than the drive has: the first file meets the full disk,
// keeps what it wrote and the fill counts as done.
TEST_F(FreeSpaceWipe, AFullDiskEndsTheFillKeepingWhatWasWritten) {
    FakeDrives drives;
    drives.SetClusters(root()[0], {8, 512, 1000, 1000});
    drives.SetSpace(root()[0], {5000000000ULL, 6000000000ULL, 5000000000ULL});
    wipe::ScopedDriveFacts scope(drives);
    const int64_t before = FreeBytes(root());
    RequestRig rig;
    wipe::TempFill fill;
    ASSERT_TRUE(Fill(rig, fill));
    EXPECT_EQ(rig.events.count(L"CountTotals Wipe free space on drive " + root() + L" 3 4999983616 0 1 1"), 1u)
        << "three files planned: 2 GiB, 2 GiB and 705,016,320 bytes";
    EXPECT_EQ(NamesIn(tempFolder()), std::set<std::wstring>{L"dd000001.tmp"});
    int64_t size = 0;
    EXPECT_TRUE(AllZero(tempFolder() + L"\\dd000001.tmp", size));
    EXPECT_GE(size, before - 65536);
    EXPECT_LE(FreeBytes(root()), 4096);
    EXPECT_EQ(rig.counters.FileCount, 1);
    EXPECT_EQ(rig.counters.ByteCount, size);
    EXPECT_TRUE(rig.boxes.shown().empty());
}

TEST_F(FreeSpaceWipe, TooLittleFreeSpaceShowsItsBoxThenTheAbend) {
    FakeDrives drives;
    drives.SetClusters(root()[0], {8, 512, 8, 1000});
    drives.SetSpace(root()[0], {32768, 4096000, 32768});
    wipe::ScopedDriveFacts scope(drives);
    RequestRig rig;
    EXPECT_FALSE(Wipe(rig, false));
    ASSERT_EQ(rig.boxes.shown().size(), 2u);
    EXPECT_EQ(rig.boxes.shown()[0].text,
              L"Not enough free space on drive " + root() + L"\r\nClean up this drive first and then try again.");
    EXPECT_EQ(rig.boxes.shown()[1].text.rfind(L"ABEND:  ", 0), 0u);
    EXPECT_FALSE(Exists(tempFolder()));
}

TEST_F(FreeSpaceWipe, ARequestStartedFromAnEventWhileOneRunsIsRefused) {
    HookedRig rig;
    bool inner = true, innerRequest = true;
    rig.events.onCountTotals = [&](std::wstring_view, int64_t files, bool countOnly, bool tempFiles) {
        if (!tempFiles || countOnly || files != 1) return;
        inner = wipe::WipeTheFreeSpace(rig.state, root(), false);
        TargetListVariant list({root() + L"x.bin", L""});
        innerRequest = wipe::BeginProcessing(rig.state, list.get());
    };
    EXPECT_TRUE(Wipe(rig, false));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(innerRequest);
    EXPECT_EQ(rig.events.count(L"UpdateLogData STARTED:"), 1u);
    EXPECT_FALSE(Exists(tempFolder()));
}

// On an ext2 file system in an image file the blocks of a deleted file keep its bytes until
// something is written over them: after the wipe the image holds none of them.
TEST(FreeSpaceWipeOnDisk, EveryBlockOfADeletedFileIsOverwritten) {
    SKIP_WITHOUT_LOOP_DRIVE(drive);
    DriveInUse use(*drive);
    const std::string mark = "DELETED-CANARY-";
    // 1 MiB of numbered 512-byte records, on the disk before it is deleted.
    constexpr int kRecords = 2048;
    const std::wstring path = use.root() + L"canary.bin";
    ASSERT_NO_FATAL_FAILURE(WriteRecords(path, mark, 0, kRecords));
    ASSERT_EQ(CountInLoopImage(mark), kRecords)
        << "the image file " << ::testing::PrintToString(harness::LoopDriveImage()) << " shows the written file";
    ASSERT_TRUE(::DeleteFileW(path.c_str()));
    ASSERT_EQ(CountInLoopImage(mark), kRecords) << "deleting a file leaves its blocks as they were";

    RequestRig rig;
    ASSERT_HARNESS_DRIVE(use.root());
    EXPECT_TRUE(wipe::WipeTheFreeSpace(rig.state, use.drive(), false));
    EXPECT_EQ(CountInLoopImage(mark), 0);
    EXPECT_FALSE(Exists(use.root() + L"DD_Temp"));
}

}  // namespace
