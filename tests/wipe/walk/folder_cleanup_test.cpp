// The folder clean-up on the harness's drive W:, with the system's temporary folder moved there
// for the test: the ".tmp" files of a tree (letter case counting), the forced removal of a whole
// tree, roots, paths that are no folder, and links (made by a setup step as Unix symbolic links,
// which the emulator shows as links to folders).
#include <gtest/gtest.h>

#include "drive_fixture.h"
#include "wipe/walk/folder_cleanup.h"

namespace {

class FolderCleanUpTest : public DriveTest {
protected:
    FolderCleanUpTest() : DriveTest(harness::WipeDrive) {}
    void SetUp() override {
        DriveTest::SetUp();
        if (IsSkipped()) return;
        // The library's own temporary files go to the system's temporary folder: one on W: here.
        temp_ = root() + L"cleanup-temp";
        moved_.emplace(temp_);
    }

    void CleanUp(RequestRig& rig, const std::wstring& path, bool remove) {
        ASSERT_HARNESS_DRIVE(path.substr(0, 2));
        wipe::FolderCleanUp(rig.state, path, remove);
    }

    std::wstring temp_;
    std::optional<TempFolderMoved> moved_;
};

TEST_F(FolderCleanUpTest, WithoutRemovalOnlyTmpFilesInLowerCaseGoAndTheLibrarysOwnTemporaryFiles) {
    const std::wstring folder = root() + L"clean";
    MakeFolder(folder);
    MakeFolder(folder + L"\\sub");
    // Names differ in more than letter case: the system finds a name whatever its case.
    for (const wchar_t* name : {L"x.tmp", L"UPPER.TMP", L"keep.txt", L"sub\\y.tmp"})
        MakeFile(folder + L"\\" + name, "data");
    MakeFile(folder + L"\\ro.tmp", "read-only", FILE_ATTRIBUTE_READONLY);
    MakeFile(temp_ + L"\\~vo1A2B.tmp", "");
    MakeFile(temp_ + L"\\~VO1A2C.TMP", "");
    MakeFile(temp_ + L"\\note.txt", "other program's");

    RequestRig rig;
    CleanUp(rig, folder, false);
    EXPECT_EQ(NamesIn(folder), (std::set<std::wstring>{L"UPPER.TMP", L"keep.txt", L"sub"}));
    // The search descends only into folders whose names match the mask.
    EXPECT_EQ(NamesIn(folder + L"\\sub"), std::set<std::wstring>{L"y.tmp"});
    // Every "~vo" file, the one this clean-up made included, is gone; nothing else there.
    EXPECT_EQ(NamesIn(temp_), (std::set<std::wstring>{L"~VO1A2C.TMP", L"note.txt"}));
    EXPECT_TRUE(rig.boxes.shown().empty());
}

TEST_F(FolderCleanUpTest, ARootIsLeftUnlessAFloppyAndEvenThenOnlyItsTmpFilesGo) {
    MakeFile(root() + L"x.tmp", "root tmp");
    MakeFile(root() + L"keep.txt", "root file");
    MakeFolder(root() + L"sub");
    MakeFile(root() + L"sub\\y.tmp", "deeper tmp");
    MakeFile(temp_ + L"\\~vo0001.tmp", "");
    const std::set<std::wstring> all = NamesIn(root());
    for (const std::wstring& given : {drive_->drive(), root()}) {
        for (bool remove : {false, true}) {
            RequestRig rig;
            CleanUp(rig, given, remove);
            EXPECT_EQ(NamesIn(root()), all) << "FloppyDrive False, removal " << remove;
            EXPECT_EQ(NamesIn(temp_), std::set<std::wstring>{L"~vo0001.tmp"}) << "nothing more is done";
        }
    }
    // A floppy's root: its ".tmp" files go, but the root itself is never removed.
    RequestRig floppy;
    floppy.state.options.FloppyDrive = true;
    CleanUp(floppy, root(), true);
    EXPECT_EQ(NamesIn(root()), all);
    CleanUp(floppy, root(), false);
    EXPECT_FALSE(Exists(root() + L"x.tmp"));
    EXPECT_TRUE(Exists(root() + L"sub\\y.tmp"));
    EXPECT_EQ(harness::ReadFileBytes(root() + L"keep.txt"), std::string("root file"));
    EXPECT_TRUE(NamesIn(temp_).empty());
    ASSERT_TRUE(harness::IsHarnessDrive(root())) << "the marker file stays";
}

TEST_F(FolderCleanUpTest, APathThatIsNoFolderMakesNoTemporaryFile) {
    MakeFile(root() + L"plain.txt", "a file");
    for (const std::wstring& path : {root() + L"missing", root() + L"plain.txt", root() + L"missing\\deeper"}) {
        for (bool remove : {false, true}) {
            RequestRig rig;
            CleanUp(rig, path, remove);
            EXPECT_TRUE(NamesIn(temp_).empty()) << ::testing::PrintToString(path);
        }
    }
    EXPECT_EQ(harness::ReadFileBytes(root() + L"plain.txt"), std::string("a file"));
}

TEST_F(FolderCleanUpTest, ForcedRemovalTakesTheWholeTreeAndNothingBesideIt) {
    const std::wstring top = root() + L"tree";
    MakeFolder(top);
    MakeFolder(top + L"\\a");
    MakeFolder(top + L"\\a\\b");
    MakeFile(top + L"\\a\\b\\deep.bin", std::string(5000, 'd'), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    MakeFile(top + L"\\top.txt", "top");
    MakeFolder(top + L"\\empty");
    ::SetFileAttributesW((top + L"\\a").c_str(), FILE_ATTRIBUTE_READONLY);
    MakeFolder(root() + L"tree-sibling");
    MakeFile(root() + L"tree-sibling\\keep.txt", "keep");
    MakeFile(temp_ + L"\\~vo77.tmp", "");

    RequestRig rig;
    CleanUp(rig, top + L"\\", true);
    EXPECT_FALSE(Exists(top));
    EXPECT_EQ(harness::ReadFileBytes(root() + L"tree-sibling\\keep.txt"), std::string("keep"));
    EXPECT_TRUE(NamesIn(temp_).empty());
    EXPECT_TRUE(rig.overwriter.paths.empty()) << "a clean-up deletes, it does not overwrite";
}

// W:\.suite-cleanup-links holds tree\own.txt, tree\sub\deep.txt, tree\sub\jump -> outside and
// linked -> outside, with outside\keep.txt and outside\bait.tmp.
TEST_F(FolderCleanUpTest, ForcedRemovalNeverActsThroughALink) {
    const std::wstring links = root() + L".suite-cleanup-links";
    const std::wstring outside = links + L"\\outside";
    if (!Exists(links + L"\\tree\\sub\\jump")) GTEST_SKIP() << "the session made no links";
    ASSERT_TRUE(wipe::IsLinkAttributes(wipe::EntryAttributes(links + L"\\linked")));

    RequestRig rig;
    // A link named as the folder: no folder of its own, nothing is done, through it or to it.
    CleanUp(rig, links + L"\\linked", true);
    EXPECT_TRUE(Exists(links + L"\\linked"));
    CleanUp(rig, links + L"\\linked\\", false);
    EXPECT_EQ(NamesIn(outside), (std::set<std::wstring>{L"keep.txt", L"bait.tmp"}));

    // A link inside the tree goes as a link, or stays when the system cannot remove it as one;
    // what it leads to stays either way.
    CleanUp(rig, links + L"\\tree", true);
    EXPECT_EQ(harness::ReadFileBytes(outside + L"\\keep.txt"), std::string("keep\n"));
    EXPECT_EQ(NamesIn(outside), (std::set<std::wstring>{L"keep.txt", L"bait.tmp"}));
    EXPECT_FALSE(Exists(links + L"\\tree\\own.txt"));
    EXPECT_FALSE(Exists(links + L"\\tree\\sub\\deep.txt"));
    if (Exists(links + L"\\tree")) {
        EXPECT_EQ(NamesIn(links + L"\\tree\\sub"), std::set<std::wstring>{L"jump"});
    }
}

}  // namespace
