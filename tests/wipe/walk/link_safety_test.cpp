// Links inside a wipe target: the walkers never descend into one and never act through one.
// The session's setup made, below the scratch folder, "links\target" holding a folder link and
// a file link that lead to "links\outside" (Unix symbolic links, which Windows code sees as a
// reparse-point folder and, for the file, as an ordinary-looking file).
#include <gtest/gtest.h>

#include "request_fixture.h"
#include "wipe/walk/wipe_request.h"

namespace {

// True when the file opens as itself, every part of its path checked.
bool Itself(const std::wstring& file) {
    wipe::OpenRefusal why = wipe::OpenRefusal::None;
    return wipe::OpenTargetPath(file, wipe::EntryKind::File, wipe::EntryAccess::Look, why).has_value();
}

// Runs first: the tree test below removes what it can of the target.
TEST(LinkSafety, ListedNamesNeverLeadThroughAFolderLink) {
    const std::wstring root = harness::ScratchRoot() + L"\\links";
    const std::wstring target = root + L"\\target";
    if (!Exists(target + L"\\jump")) GTEST_SKIP() << "the session made no links";
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({target, L"jump\\keep.txt", L"jump\\deeper\\also.txt", L""});
    EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get())) << "nothing of the target was named";
    EXPECT_TRUE(rig.overwriter.paths.empty());
    EXPECT_EQ(harness::ReadFileBytes(root + L"\\outside\\keep.txt"), std::string("keep\n"));
    EXPECT_EQ(harness::ReadFileBytes(root + L"\\outside\\deeper\\also.txt"), std::string("also\n"));
}

// Past the ordinary path length some systems cannot name where an open file leads; the walk must
// still tell a file link from the file itself there.
TEST(LinkSafety, AFileLinkBelowALongPathKeepsItsDestination) {
    const std::wstring root = harness::ScratchRoot() + L"\\links";
    std::wstring deep = root + L"\\longtarget";
    for (wchar_t c : {L'd', L'e', L'f', L'g'}) deep += L"\\" + std::wstring(70, c);
    if (!Exists(deep + L"\\filelink")) GTEST_SKIP() << "the session made no links";
    ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_FALSE(Itself(deep + L"\\filelink"));

    RequestRig rig;
    EXPECT_FALSE(rig.WipeWholeTree(root + L"\\longtarget")) << "the link could not be removed as a link";
    EXPECT_TRUE(rig.overwriter.paths.empty());
    EXPECT_EQ(harness::ReadFileBytes(root + L"\\outside\\keep.txt"), std::string("keep\n"));
    EXPECT_TRUE(rig.logged(L"ERROR:  " + deep + L"\\filelink not removed"));
}

TEST(LinkSafety, LinksInsideATargetNeverLoseTheirDestination) {
    const std::wstring root = harness::ScratchRoot() + L"\\links";
    const std::wstring target = root + L"\\target";
    const std::wstring outside = root + L"\\outside";
    if (!Exists(target + L"\\jump")) GTEST_SKIP() << "the session made no links";
    ASSERT_TRUE(wipe::IsLinkAttributes(wipe::EntryAttributes(target + L"\\jump")));
    EXPECT_FALSE(Itself(target + L"\\filelink")) << "a link to a file resolves elsewhere";
    EXPECT_TRUE(Itself(target + L"\\own.txt"));

    RequestRig rig;
    const bool result = rig.WipeWholeTree(target);

    // The destination and everything in it stay as they were.
    EXPECT_EQ(harness::ReadFileBytes(outside + L"\\keep.txt"), std::string("keep\n"));
    EXPECT_EQ(harness::ReadFileBytes(outside + L"\\deeper\\also.txt"), std::string("also\n"));
    EXPECT_EQ(NamesIn(outside), (std::set<std::wstring>{L"keep.txt", L"deeper"}));
    // Only the target's own file was overwritten; nothing through a link.
    ASSERT_EQ(rig.overwriter.paths.size(), 1u);
    EXPECT_EQ(rig.overwriter.paths[0], target + L"\\own.txt");
    EXPECT_FALSE(Exists(target + L"\\own.txt"));
    // A link the system could not remove without following it stays, and the request says so.
    const bool linksLeft = Exists(target + L"\\jump") || Exists(target + L"\\filelink");
    EXPECT_EQ(result, !linksLeft);
    if (linksLeft) {
        EXPECT_TRUE(Exists(target));
        EXPECT_TRUE(rig.loggedStart(L"ERROR:  " + target));
        EXPECT_TRUE(rig.logged(L"ABENDED:  Processing aborted"));
    }
}

}  // namespace
