// Links inside a wipe target: the walkers never descend into one and never act through one.
// The session's setup made, below the scratch folder, "links\target" holding a folder link and
// a file link that lead to "links\outside" (Unix symbolic links, which Windows code sees as a
// reparse-point folder and, for the file, as an ordinary-looking file).
#include <gtest/gtest.h>

#include "request_fixture.h"
#include "wipe/wipe_request.h"

namespace {

TEST(LinkSafety, LinksInsideATargetNeverLoseTheirDestination) {
    const std::wstring root = harness::ScratchRoot() + L"\\links";
    const std::wstring target = root + L"\\target";
    const std::wstring outside = root + L"\\outside";
    if (!Exists(target + L"\\jump")) GTEST_SKIP() << "the session made no links";
    ASSERT_TRUE(wipe::IsLinkAttributes(wipe::EntryAttributes(target + L"\\jump")));
    EXPECT_FALSE(wipe::IsEntryItself(target + L"\\filelink")) << "a link to a file resolves elsewhere";
    EXPECT_TRUE(wipe::IsEntryItself(target + L"\\own.txt"));

    RequestRig rig;
    auto& o = rig.state.options;
    o.TypeTarget = 2;
    o.DoSubFolders = o.DoFolders = o.RemoveTopFolder = true;
    TargetListVariant list({target, L""});
    const bool result = wipe::BeginProcessing(rig.state, list.get());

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
