// Deleting the files of a tree that match a mask, the name comparison behind it, and the
// library's temporary file names.
#include <gtest/gtest.h>

#include "request_fixture.h"
#include "wipe/walk/file_walk.h"
#include "wipe/walk/walk_services.h"

namespace {

// Case counts, so X.TMP does not match *.tmp. A # stands for one digit, a ? for exactly one
// character (ac fails a?c), and [!a-c] for one character outside the range. A bracket that is
// never closed matches nothing instead of raising an error.
TEST(MatchingDeletion, NamesCompareAsTheFormsRuntimeComparesThem) {
    const struct {
        const wchar_t *name, *mask;
        bool match;
    } cases[] = {{L"x.tmp", L"*.tmp", true},       {L"X.TMP", L"*.tmp", false},   {L"~vo1A.tmp", L"~vo*.tmp", true},
                 {L"vo1A.tmp", L"~vo*.tmp", false}, {L"a1.txt", L"a#.txt", true},  {L"ab.txt", L"a#.txt", false},
                 {L"b.txt", L"[a-c].txt", true},   {L"d.txt", L"[a-c].txt", false}, {L"d.txt", L"[!a-c].txt", true},
                 {L"abc", L"a?c", true},           {L"ac", L"a?c", false},        {L"a.b.tmp", L"*.tmp", true},
                 {L"", L"*", true},                {L"x", L"[", false}};
    for (const auto& c : cases) EXPECT_EQ(wipe::NameMatches(c.name, c.mask), c.match) << c.name << L" " << c.mask;
}

TEST(MatchingDeletion, MatchingFilesGoUnwipedAndEverythingElseStays) {
    harness::ScratchFolder dir(L"matching");
    MakeFile(dir / L"x.tmp", "x");
    MakeFile(dir / L"upper.TMP", "upper");
    // A read-only file must go as well: r.tmp is missing from the names expected after the first
    // call.
    MakeFile(dir / L"r.tmp", "r", FILE_ATTRIBUTE_READONLY);
    MakeFile(dir / L"keep.txt", "k");
    // The mask picks folders to search as well as files to delete. sub.tmp matches, so y.tmp
    // inside it goes while the folder itself stays.
    MakeFolder(dir / L"sub.tmp");
    MakeFile(dir / L"sub.tmp\\y.tmp", "y");
    MakeFile(dir / L"sub.tmp\\a.txt", "a");
    MakeFolder(dir / L"other");
    MakeFile(dir / L"other\\z.tmp", "z");
    RequestRig rig;
    wipe::FileWalker walker(rig.state);
    walker.DeleteMatchingFiles(dir.path(), L"*.tmp");
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::wstring>{L"upper.TMP", L"keep.txt", L"sub.tmp", L"other"}));
    EXPECT_EQ(NamesIn(dir / L"sub.tmp"), std::set<std::wstring>{L"a.txt"});
    EXPECT_EQ(NamesIn(dir / L"other"), std::set<std::wstring>{L"z.tmp"}) << "a folder the search does not match";
    EXPECT_TRUE(rig.overwriter.paths.empty());

    // This second call also reaches into other, which the first one passed over, and both folders
    // outlive it.
    walker.DeleteMatchingFiles(dir.path(), L"");
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::wstring>{L"sub.tmp", L"other"}));
    EXPECT_TRUE(NamesIn(dir / L"other").empty());
}

TEST(MatchingDeletion, TemporaryNamesAreNewEmptyFilesInTheGivenFolder) {
    harness::ScratchFolder dir(L"tempnames");
    // The folder is a variable, not a temporary, because the call changes it: it comes back ending
    // in a backslash.
    std::wstring folder = dir.path();
    const std::wstring made = wipe::CreateTempFileName(L"~vo", folder);
    EXPECT_EQ(folder, dir.path() + L"\\");
    ASSERT_TRUE(Exists(made));
    EXPECT_EQ(harness::ReadFileBytes(made), std::string());
    // The mask has to match from the first character, so the folder part is cut off before
    // comparing.
    const std::wstring name = made.substr(made.rfind(L'\\') + 1);
    EXPECT_TRUE(wipe::NameMatches(name, L"~vo*.tmp")) << name;
    EXPECT_EQ(wipe::GetLongName(dir / L"nothing\\x.tmp"), L"") << "a missing component";
}

}  // namespace
