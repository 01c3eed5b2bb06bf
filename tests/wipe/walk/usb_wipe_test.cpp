// The USB drive wipe on the harness's removable drive U: (a tmpfs the emulator reports as
// removable): a drive of root files, a drive with folders, a folder that cannot be removed, and
// every target that is not the root of a removable drive other than the system's, refused before
// anything is touched. The wipe deletes the drive's marker file too; it is written again after.
#include <gtest/gtest.h>

#include "drive_fixture.h"
#include "system/system_fakes.h"
#include "wipe/walk/usb_wipe.h"

namespace {

class UsbWipe : public DriveTest {
protected:
    UsbWipe() : DriveTest(harness::UsbDrive) {}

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

    // What is on the drive apart from the harness's files.
    std::set<std::wstring> Left() const {
        std::set<std::wstring> names = NamesIn(root());
        for (auto it = names.begin(); it != names.end();) it = it->rfind(L".suite-", 0) == 0 ? names.erase(it) : std::next(it);
        return names;
    }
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

TEST_F(UsbWipe, RootLevelFoldersGoWithTheirWholeTrees) {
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
}

TEST_F(UsbWipe, AFolderThatCannotBeEmptiedStopsTheWipeBeforeTheFill) {
    MakeFolder(root() + L"busy");
    const std::wstring held = MakeFile(root() + L"busy\\open.bin", "held by another program");
    MakeFile(root() + L"loose.txt", "loose");
    rt::UniqueFile other(::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other);
    RequestRig rig;
    EXPECT_FALSE(Request(rig, root()));
    other.reset();
    ASSERT_TRUE(harness::RemakeDriveMarker(drive_->drive()));
    EXPECT_EQ(harness::ReadFileBytes(held), std::string("held by another program"));
    EXPECT_FALSE(Exists(root() + L"DD_Temp")) << "no temporary files are made";
    EXPECT_TRUE(rig.overwriter.paths.empty());
    ASSERT_EQ(rig.boxes.shown().size(), 2u);
    EXPECT_EQ(rig.boxes.shown()[1].text.rfind(L"Some of the data on USB drive " + root() + L" could not be removed.\r\n\r\n"
                                              L"Stop this application and manually remove all data from USB drive " +
                                                  root() + L" .\r\n",
                                              0),
              0u);
    EXPECT_TRUE(rig.logged(L"ERROR:  " + root() + L"busy not removed"));
    EXPECT_TRUE(rig.logged(L"ABEND:  Wipe USB drive " + root() + L"   User may have opted to stop processing."));
    EXPECT_TRUE(rig.logged(L"ABENDED:  Processing aborted"));
    EXPECT_TRUE(wipe::StopRequested());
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
