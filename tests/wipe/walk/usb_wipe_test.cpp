// The USB drive wipe on the harness's removable drive U: (a tmpfs the emulator reports as
// removable): a drive of root files, a drive with folders, and every target that is not the root
// of a removable drive other than the system's, refused before anything is touched. On the loop
// drive V: (removable too, an ext2 image that can be read back) every combination of the options
// an earlier request may leave set, with and without a file that cannot be removed. The wipe
// deletes the drive's marker file too; it is written again after. The walkers' pauses end at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "drive_fixture.h"
#include "system/system_fakes.h"
#include "wipe/walk/usb_wipe.h"

namespace {

// What is on the drive at `root` apart from the harness's files.
std::set<std::wstring> LeftOn(const std::wstring& root) {
    std::set<std::wstring> names = NamesIn(root);
    for (auto it = names.begin(); it != names.end();)
        it = it->rfind(L".suite-", 0) == 0 ? names.erase(it) : std::next(it);
    return names;
}

class UsbWipe : public DriveTest {
protected:
    UsbWipe() : DriveTest(harness::UsbDrive) {}

    FastPauseClock clock_;
    wipe::ScopedPauseClock pauses_{clock_};

    // A USB request for `target`, made only while the removable drive is the harness's.
    template <class Rig>
    bool Request(Rig& rig, const std::wstring& target) {
        if (!harness::IsHarnessDrive(root())) {
            ADD_FAILURE() << "the removable drive is not the harness's";
            return false;
        }
        rig.state.options.TypeTarget = 3;
        rig.state.options.USB_Drive = true;
        TargetListVariant list({target, L""});
        return wipe::BeginProcessing(rig.state, list.get());
    }

    std::set<std::wstring> Left() const { return LeftOn(root()); }
};

TEST_F(UsbWipe, ADriveHoldingOnlyRootFilesIsEmptiedAndItsFreeSpaceOverwritten) {
    MakeFile(root() + L"a.bin", std::string(100000, 'a'));
    MakeFile(root() + L"b.txt", "b", FILE_ATTRIBUTE_READONLY);
    RequestRig rig;
    EXPECT_TRUE(Request(rig, drive_->drive()));
    EXPECT_FALSE(Exists(root() + L".suite-usb-drive")) << "everything on the drive goes, its marker too";
    ASSERT_TRUE(harness::RemakeDriveMarker(drive_->drive()));
    EXPECT_TRUE(Left().empty());

    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    const std::wstring& question = rig.boxes.shown()[0].text;
    EXPECT_EQ(question.rfind(L"Are you sure you want to wipe USB drive \r\n" + root() + L"\r\n\r\nConsisting of:\r\n"
                             L"          0 root level folders\r\n          3 root level files\r\n          Totaling ",
                             0),
              0u)
        << question;
    EXPECT_NE(question.find(L" bytes\r\n                    including subfolder files"), std::wstring::npos);
    // The free space, now covering the deleted files, was filled and every fill file overwritten.
    ASSERT_EQ(rig.overwriter.paths.size(), 1u);
    EXPECT_EQ(rig.overwriter.paths[0], root() + L"DD_Temp\\dd000001.tmp");
    const std::wstring drive = root();
    for (const std::wstring& line : {L"STARTED:  Wiping all data from USB drive " + drive,
                                     L"     Removing folders and files from root level of USB drive " + drive,
                                     L"     Creating files filled with binary 0's on drive " + drive,
                                     L"     Finished creating 1 temp files on drive " + drive,
                                     L"     Wipe USB drive " + drive, L"FINISHED:  Wipe USB drive " + drive})
        EXPECT_TRUE(rig.logged(line)) << ::testing::PrintToString(line);
    // The request's closing line carries the amount the free-space stage overwrote.
    EXPECT_TRUE(rig.loggedStart(L"FINISHED:  Amount overwritten:  "));
    EXPECT_EQ(rig.events.count(L"CountTotals Preparing USB drive " + drive), 3u);
    EXPECT_EQ(rig.events.count(L"UpdateLogData ABEND"), 0u);
}

// A drive using less than the 16,384-byte margin is shown as 0 bytes, not a negative amount.
TEST_F(UsbWipe, ANearlyEmptyDriveShowsNoNegativeAmountAndCancelTouchesNothing) {
    RequestRig rig;
    rig.boxes.fallback = IDCANCEL;
    EXPECT_FALSE(Request(rig, root()));
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"          Totaling 0 bytes\r\n"), std::wstring::npos)
        << rig.boxes.shown()[0].text;
    EXPECT_TRUE(harness::IsHarnessDrive(root()));
    EXPECT_EQ(rig.events.count(L"UpdateLogData STARTED"), 0u);
}

// The folders go without the public clean-up's steps in the system's temporary folder: a file there
// that matches the clean-up's own pattern may be another program's, and stays. (The temporary
// folder is this test's own, through TMP, so no other test's clean-up can take the file.)
TEST_F(UsbWipe, RootLevelFoldersGoWithTheirWholeTrees) {
    harness::ScratchFolder temp(L"usb-wipe-temp");
    const std::wstring others = temp.WriteFile(L"~vo1234.tmp", "another program's");
    const std::wstring tempPath = temp.path() + L"\\";
    struct RestoreTmp {
        wchar_t was[MAX_PATH + 1] = {};
        const bool had = ::GetEnvironmentVariableW(L"TMP", was, MAX_PATH + 1) != 0;
        ~RestoreTmp() { ::SetEnvironmentVariableW(L"TMP", had ? was : nullptr); }
    } restore;
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TMP", tempPath.c_str()));
    wchar_t seen[MAX_PATH + 1] = {};
    ASSERT_EQ(std::wstring(seen, ::GetTempPathW(MAX_PATH + 1, seen)), tempPath);
    MakeFolder(root() + L"photos");
    MakeFolder(root() + L"photos\\2019");
    MakeFile(root() + L"photos\\2019\\a.jpg", std::string(3000, 'j'));
    MakeFolder(root() + L"docs");
    MakeFile(root() + L"docs\\x.txt", "x", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    RequestRig rig;
    EXPECT_TRUE(Request(rig, root()));
    ASSERT_TRUE(harness::RemakeDriveMarker(drive_->drive()));
    EXPECT_TRUE(Left().empty());
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"          2 root level folders\r\n          1 root level files\r\n"),
              std::wstring::npos);
    EXPECT_TRUE(rig.loggedStart(L"FINISHED:  Amount overwritten:  "));
    EXPECT_EQ(harness::ReadFileBytes(others), std::optional<std::string>("another program's"));
}

// The removable drive whose blocks can be read back: the loop drive where the session has one,
// the removable tmpfs otherwise.
std::optional<std::wstring> RemovableDriveToReadBack(std::string* why) {
    if (std::optional<std::wstring> loop = harness::LoopDrive(why)) return loop;
    return harness::UsbDrive(why);
}

class WholeUsbDrive : public DriveTest {
protected:
    WholeUsbDrive() : DriveTest(RemovableDriveToReadBack) {}

    FastPauseClock clock_;
    wipe::ScopedPauseClock pauses_{clock_};
};

// Whatever the options an earlier request left set, and with or without a file another program
// holds, a USB wipe overwrites the free space that now holds every file it deleted. On the loop
// drive the image shows that no record of a deleted file is left on the disk; on either drive the
// fill's files are read back, all zeros, while they cover the whole free space. Only a drive that
// holds nothing afterwards gives True; a held file gives the box, its log lines and False.
TEST_F(WholeUsbDrive, NothingDeletedStaysReadableWhateverOptionsAreLeftSet) {
    std::string why;
    const std::optional<std::wstring> loop = harness::LoopDrive(&why);
    const bool image = loop && *loop == drive_->drive();
    if (!image) std::printf("no loop drive (%s): only the fill's files are read back\n", why.c_str());
    const std::string gone = "USB-GONE-RECORD-", kept = "USB-HELD-RECORD-";
    const std::wstring heldPath = root() + L"docs\\deep\\held.bin";
    for (int bits = 0; bits < 16; ++bits) {
        const bool usb = bits & 1, sub = bits & 2, keep = bits & 4, held = bits & 8;
        SCOPED_TRACE("USB_Drive " + std::to_string(usb) + ", DoSubFolders " + std::to_string(sub) +
                     ", KeepDirStructure " + std::to_string(keep) + ", a file held " + std::to_string(held));
        ASSERT_TRUE(harness::RemakeDriveMarker(drive_->drive()));
        ASSERT_TRUE(harness::ClearHarnessDrive(drive_->drive()));
        MakeFolder(root() + L"docs");
        MakeFolder(root() + L"docs\\deep");
        MakeFolder(root() + L"photos");
        ASSERT_NO_FATAL_FAILURE(WriteRecords(root() + L"a.bin", gone, 0, 16));
        ASSERT_NO_FATAL_FAILURE(WriteRecords(root() + L"docs\\b.bin", gone, 16, 16));
        ASSERT_NO_FATAL_FAILURE(WriteRecords(root() + L"docs\\deep\\c.bin", gone, 32, 16));
        ASSERT_NO_FATAL_FAILURE(WriteRecords(root() + L"photos\\d.bin", gone, 48, 16));
        rt::UniqueFile holder;
        if (held) {
            ASSERT_NO_FATAL_FAILURE(WriteRecords(heldPath, kept, 0, 16));
            holder.reset(::CreateFileW(heldPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(holder);
        }
        if (image) {
            ASSERT_EQ(CountInLoopImage(gone), 64) << "the files are on the disk before the wipe";
        }

        HookedRig rig;
        wipe::RequestOptions& o = rig.state.options;
        o.TypeTarget = 3;
        o.USB_Drive = usb;
        o.DoSubFolders = sub;
        o.KeepDirStructure = keep;
        int64_t filled = 0;
        rig.events.onLog = [&](std::wstring_view line) {
            if (line != L"     Wipe USB drive " + root()) return;
            // The free space, with the deleted files' blocks, is now the fill's: zeros to the end.
            EXPECT_LE(FreeBytes(root()), 65536);
            for (const std::wstring& name : NamesIn(root() + L"DD_Temp")) {
                int64_t size = 0;
                EXPECT_TRUE(AllZero(root() + L"DD_Temp\\" + name, size)) << ::testing::PrintToString(name);
                filled += size;
            }
        };
        TargetListVariant list({root(), L""});
        ASSERT_HARNESS_DRIVE(root());
        const bool result = wipe::BeginProcessing(rig.state, list.get());
        ASSERT_TRUE(harness::RemakeDriveMarker(drive_->drive()));

        EXPECT_GT(filled, 0) << "the free space was filled";
        EXPECT_FALSE(rig.overwriter.paths.empty()) << "and the fill's files overwritten with the selected method";
        EXPECT_FALSE(Exists(root() + L"DD_Temp"));
        if (image) {
            EXPECT_EQ(CountInLoopImage(gone), 0);
            if (held) {
                EXPECT_EQ(CountInLoopImage(kept), 16) << "the held file stays whole";
            }
        }
        EXPECT_EQ(result, !held);
        EXPECT_EQ(o.USB_Drive, usb);
        EXPECT_EQ(o.DoSubFolders, sub);
        EXPECT_EQ(o.KeepDirStructure, keep);
        if (!held) {
            EXPECT_TRUE(LeftOn(root()).empty());
            EXPECT_EQ(rig.boxes.shown().size(), 1u);
            EXPECT_TRUE(rig.logged(L"FINISHED:  Wipe USB drive " + root()));
            EXPECT_TRUE(rig.loggedStart(L"FINISHED:  Amount overwritten:  "));
            continue;
        }
        EXPECT_EQ(LeftOn(root()), std::set<std::wstring>{L"docs"});
        EXPECT_EQ(NamesIn(root() + L"docs"), std::set<std::wstring>{L"deep"});
        EXPECT_EQ(NamesIn(root() + L"docs\\deep"), std::set<std::wstring>{L"held.bin"});
        ASSERT_EQ(rig.boxes.shown().size(), 2u);
        EXPECT_EQ(
            rig.boxes.shown()[1].text.rfind(L"Some of the data on USB drive " + root() +
                                                L" could not be removed.\r\n\r\n"
                                                L"Stop this application and manually remove all data from USB drive " +
                                                root() + L" .\r\n",
                                            0),
            0u);
        EXPECT_TRUE(rig.logged(L"ERROR:  " + root() + L"docs not removed"));
        // The held file is logged once, by the deletion that tried it (no overwrite was tried).
        const std::vector<std::wstring> lines = LogLines(rig);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::wstring& l) { return l.find(heldPath) != std::wstring::npos; }),
                  1)
            << ::testing::PrintToString(lines);
        EXPECT_TRUE(rig.logged(L"ERROR:  " + heldPath + L" not removed"));
        EXPECT_TRUE(rig.logged(L"ABEND:  Wipe USB drive " + root() + L"   User may have opted to stop processing."));
        EXPECT_TRUE(rig.logged(L"ABENDED:  Processing aborted"));
        EXPECT_EQ(rig.events.count(L"UpdateLogData FINISHED"), 0u);
        EXPECT_TRUE(wipe::StopRequested());
        wipe::SetStopProcessing(false);
        holder.reset();
        EXPECT_EQ(harness::ReadFileBytes(heldPath).value_or("").substr(0, kept.size()), kept);
    }
}

// A stop asked for while a USB wipe deletes a folder's files ends the deletion after the file being
// deleted: the rest stay as they were, nothing is filled, and the log says that what was deleted
// stays readable in the drive's free space until that is wiped (the image shows it does).
TEST_F(WholeUsbDrive, AStopDuringTheDeletionEndsItBetweenTwoFilesAndSaysWhatStaysReadable) {
    std::string why;
    const std::optional<std::wstring> loop = harness::LoopDrive(&why);
    const bool image = loop && *loop == drive_->drive();
    if (!image) std::printf("no loop drive (%s): the image is not read\n", why.c_str());
    // A mark of this run's own: the records of an earlier run's deleted files may still lie in the
    // image's free blocks.
    const std::string mark =
        "USB-STOPPED-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount64()) + "-";
    constexpr int kFiles = 6, kRecords = 8;
    MakeFolder(root() + L"docs");
    for (int i = 0; i < kFiles; ++i)
        ASSERT_NO_FATAL_FAILURE(
            WriteRecords(root() + L"docs\\f" + std::to_wstring(i) + L".bin", mark, i * kRecords, kRecords));
    HookedRig rig;
    rig.state.options.TypeTarget = 3;
    // The first report of deleted bytes: the Stop button pressed while the first file has gone.
    rig.events.onOverallProgress = [](int64_t done, int64_t) {
        if (done > 0) wipe::SetStopProcessing(true);
    };
    TargetListVariant list({root(), L""});
    ASSERT_HARNESS_DRIVE(root());
    EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
    ASSERT_TRUE(harness::RemakeDriveMarker(drive_->drive()));

    EXPECT_EQ(NamesIn(root() + L"docs").size(), static_cast<size_t>(kFiles - 1)) << "one file deleted, then the stop";
    EXPECT_FALSE(Exists(root() + L"DD_Temp"));
    EXPECT_TRUE(rig.overwriter.paths.empty());
    EXPECT_EQ(rig.events.count(L"UpdateLogData      Creating files"), 0u) << "nothing is filled after a stop";
    EXPECT_TRUE(rig.logged(L"     The data of the files already deleted from USB drive " + root() +
                           L" stays in its free space until that free space is wiped."));
    EXPECT_TRUE(rig.logged(L"ABEND:  Wipe USB drive " + root() + L"   User may have opted to stop processing."));
    EXPECT_EQ(rig.events.count(L"UpdateLogData ERROR"), 0u) << "a stop is no failure to remove";
    if (image) {
        EXPECT_EQ(CountInLoopImage(mark), kFiles * kRecords) << "the deleted file's records are still on the disk";
    }
}

// A USB wipe empties a whole drive: only the root of a removable drive other than the one Windows
// runs from is taken. Every other target is refused before anything is counted or deleted.
TEST_F(UsbWipe, TargetsThatAreNoRemovableRootAreRefusedWithNothingTouched) {
    std::string why;
    const std::optional<std::wstring> fixed = harness::WipeDrive(&why);
    MakeFolder(root() + L"sub");
    MakeFile(root() + L"sub\\keep.txt", "keep");
    struct Case {
        std::wstring target;
        std::wstring why;
    };
    std::vector<Case> cases = {
        {root() + L"sub", L"Only a whole USB drive is wiped this way: name its root, for example E:\\."},
        {root() + L"sub\\", L"Only a whole USB drive is wiped this way: name its root, for example E:\\."},
        {drive_->drive() + L"sub", L"Only a whole USB drive is wiped this way: name its root, for example E:\\."},
        {L"", L"Only a whole USB drive is wiped this way: name its root, for example E:\\."},
    };
    if (fixed) cases.push_back({*fixed + L"\\", L"It is not a removable drive."});
    for (const Case& c : cases) {
        RequestRig rig;
        rig.boxes.fallback = IDCANCEL;  // no question may be asked; if one were, nothing would go
        EXPECT_FALSE(Request(rig, c.target)) << ::testing::PrintToString(c.target);
        ASSERT_EQ(rig.boxes.shown().size(), 1u) << ::testing::PrintToString(c.target);
        EXPECT_EQ(rig.boxes.shown()[0].text.substr(rig.boxes.shown()[0].text.find(L"\r\n") + 2), c.why);
        EXPECT_TRUE(harness::IsHarnessDrive(root())) << "the marker is still there";
        if (fixed) {
            EXPECT_TRUE(harness::IsHarnessDrive(*fixed));
        }
        EXPECT_EQ(harness::ReadFileBytes(root() + L"sub\\keep.txt"), std::string("keep"));
        EXPECT_TRUE(rig.logged(L"ABENDED:  Processing aborted"));
    }
    if (!fixed) std::printf("the fixed drive case was left out: %s\n", why.c_str());

    // The drive Windows runs from, reported as removable: refused for what it is.
    FakeDrives drives;
    drives.types[L"C:\\"] = DRIVE_REMOVABLE;
    wipe::ScopedDriveFacts scope(drives);
    RequestRig rig;
    rig.boxes.fallback = IDCANCEL;
    rig.state.options.TypeTarget = 3;
    TargetListVariant list({L"C:\\", L""});
    EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_EQ(rig.boxes.shown()[0].text, L"This application will not wipe C:\\\r\nWindows runs from this drive.");
}

}  // namespace
