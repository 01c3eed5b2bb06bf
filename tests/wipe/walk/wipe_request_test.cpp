// The wipe request end to end on real files in the scratch folder: folder trees with names
// outside the ANSI code page, long paths, read-only files and a pre-existing sibling named
// ZZZZZZZZ; the folder phase's options; failing files; passes; the refusals of bad input.
#include <gtest/gtest.h>

#include "request_fixture.h"
#include "wipe/walk/file_walk.h"
#include "wipe/base/library_errors.h"
#include "wipe/walk/wipe_request.h"

namespace {

using wipe::BeginProcessing;

// Cuts each path the overwriter was handed down to its last component and sorts the result, so a
// check does not depend on the order of the walk. A vector rather than a set: a file handed over
// twice appears twice and fails the comparison.
std::vector<std::wstring> HandedNames(const RecordingOverwriter& o) {
    std::vector<std::wstring> names;
    for (const auto& p : o.paths) names.push_back(p.substr(p.rfind(L'\\') + 1));
    std::sort(names.begin(), names.end());
    return names;
}

// One request over a tree that mixes the hard cases. The sibling folder and its file must come
// through unchanged, and the totals in the question, the log and the overwriter's list must all
// agree on the same five files.
TEST(WipeRequest, TreeWithForeignNamesLongPathsAndReadOnlyFilesGoesAndNothingBesideIt) {
    harness::ScratchFolder dir(L"tree");
    const std::wstring top = dir / L"top";
    MakeFolder(top);
    MakeFolder(dir / L"ZZZZZZZZ");
    MakeFile(dir / L"ZZZZZZZZ\\mine.txt", "keep");
    MakeFile(top + L"\\a.txt", std::string(100, 'a'));
    const std::wstring foreign = top + L"\\\u0416\u4e2d\u00e9.bin";
    MakeFile(foreign, std::string(5000, 'x'));
    MakeFolder(top + L"\\sub");
    MakeFile(top + L"\\sub\\ro.txt", "readonly", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    MakeFile(top + L"\\sub\\empty.txt", "");
    std::wstring deep = top + L"\\sub";
    // Runs for d, e, f and g, so four nested folders of 70 characters each are made. With their
    // separators they add 4 x 71 = 284 characters, more than MAX_PATH (260) on their own, wherever
    // the scratch folder lies.
    for (wchar_t c = L'd'; c < L'h'; ++c) {
        deep += L"\\" + std::wstring(70, c);
        MakeFolder(deep);
    }
    // If the path were short enough for the ordinary file calls, the test would pass without
    // trying long paths at all.
    ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
    MakeFile(deep + L"\\\u00fcber.dat", std::string(3000, 'y'));

    RequestRig rig;
    EXPECT_TRUE(rig.WipeWholeTree(top));

    EXPECT_FALSE(Exists(top));
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::wstring>{L"ZZZZZZZZ"}) << "no copy or temporary name is left";
    EXPECT_EQ(harness::ReadFileBytes(dir / L"ZZZZZZZZ\\mine.txt"), std::string("keep"));
    EXPECT_EQ(HandedNames(rig.overwriter),
              (std::vector<std::wstring>{L"a.txt", L"ro.txt", L"\u00fcber.dat", L"\u0416\u4e2d\u00e9.bin"}))
        << "every file with content is overwritten once, the empty one not at all";

    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    const auto& question = rig.boxes.shown()[0];
    EXPECT_EQ(question.title, L"Erasmith DLL");
    // The low four bits of a message box's flags hold its button set; the icon and default-button
    // bits above them are left out of the comparison.
    EXPECT_EQ(question.flags & 0xF, static_cast<UINT>(MB_OKCANCEL));
    // The 6 folders are top, sub and the four long ones. The 5 files include the empty one, and
    // the bytes are 100 + 5,000 + 8 + 0 + 3,000 = 8,108.
    EXPECT_NE(question.text.find(L"Are you sure you want to wipe \r\n" + top + L"\r\n\r\nConsisting of:\r\n"
                                 L"          6 folders\r\n          5 files\r\n          Totaling 8,108 bytes"),
              std::wstring::npos)
        << question.text;
    EXPECT_TRUE(rig.logged(L"     File:  " + foreign + L" (5,000 bytes)"));
    EXPECT_TRUE(rig.loggedStart(L"FINISHED:  6 folders, 5 files (8,108 bytes ("));
    EXPECT_TRUE(rig.logged(L"     Folder removed:  " + top));
    EXPECT_TRUE(rig.logged(L"STARTED   1 Pass using Zeroes"));
    EXPECT_GT(rig.events.count(L"FileProgress"), 0u);
    EXPECT_EQ(rig.events.count(L"WipingFolders 1"), 1u);
    // A run that succeeds ends by clearing the wait message; a run that fails ends with the
    // ABENDED log line instead, as the failing-file test below expects.
    EXPECT_EQ(rig.events.lines.back(), L"WaitMsg ");
    EXPECT_EQ(rig.events.count(L"UpdateLogData ABENDED"), 0u);
}

// A drive of its own: the checks that keep the walkers off links resolve its entries to itself.
TEST(WipeRequest, ATreeOnTheWipeDriveGoesWhole) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    const std::wstring top = *drive + L"\\request-tree";
    MakeFolder(top);
    MakeFolder(top + L"\\sub");
    MakeFile(top + L"\\sub\\one.bin", std::string(2000, '1'));
    MakeFile(top + L"\\two.bin", std::string(10, '2'));
    RequestRig rig;
    EXPECT_TRUE(rig.WipeWholeTree(top));
    EXPECT_EQ(rig.overwriter.paths.size(), 2u);
    EXPECT_FALSE(Exists(top));
}

// Each row wipes a fresh copy of the same small tree: x.txt in the top folder, y.txt in s1, and s2
// with nothing in it. That separates a folder emptied by the wipe from one that was empty from the
// start.
TEST(WipeRequest, FolderPhaseRemovesOnlyEmptiedFoldersItWasAskedFor) {
    // The first three fields are the options set, the last five the outcome expected. All are bool
    // and filled by position, so a field added or moved here shifts every row without a compile
    // error.
    struct Case {
        bool removeTop, keepStructure, subFolders;
        bool topStays, s1Stays, s2Stays, yWiped, result;
    };
    // In the first row only the top folder stays, because its removal was not asked for. In the
    // second KeepDirStructure outranks RemoveTopFolder: both files are wiped, all three folders
    // stay, and that counts as success.
    const Case cases[] = {
        {false, false, true, true, false, false, true, true},
        {true, true, true, true, true, true, true, true},
        // Without subfolders s1's file is not wiped, so neither it nor the top folder is deleted:
        // the top folder asked to be removed stays, and the run says so.
        {true, false, false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.removeTop << c.keepStructure << c.subFolders);
        harness::ScratchFolder dir(L"phase");
        const std::wstring top = dir / L"top";
        MakeFolder(top);
        MakeFile(top + L"\\x.txt", "xx");
        MakeFolder(top + L"\\s1");
        MakeFile(top + L"\\s1\\y.txt", "yy");
        MakeFolder(top + L"\\s2");
        RequestRig rig;
        auto& o = rig.state.options;
        o.TypeTarget = 2;
        o.DoFolders = true;
        o.DoSubFolders = c.subFolders;
        o.RemoveTopFolder = c.removeTop;
        o.KeepDirStructure = c.keepStructure;
        TargetListVariant list({top, L""});
        EXPECT_EQ(BeginProcessing(rig.state, list.get()), c.result);
        EXPECT_FALSE(Exists(top + L"\\x.txt"));
        EXPECT_EQ(Exists(top), c.topStays);
        EXPECT_EQ(Exists(top + L"\\s1"), c.s1Stays);
        EXPECT_EQ(Exists(top + L"\\s2"), c.s2Stays);
        EXPECT_EQ(!Exists(top + L"\\s1\\y.txt"), c.yWiped);
        // Only the third row gets here: removal of the top folder was asked for and the structure
        // was not to be kept, yet the folder is still there. In the other rows its staying is what
        // the options ask for, so no error line is expected.
        if (c.topStays && c.removeTop && !c.keepStructure) {
            EXPECT_TRUE(rig.logged(L"ERROR:  " + top + L" not removed"));
        }
        // Looks at the parent folder, so a top folder that was given another name and then not
        // removed would show up here.
        EXPECT_EQ(NamesIn(dir.path()), c.topStays ? std::set<std::wstring>{L"top"} : std::set<std::wstring>{});
    }
}

TEST(WipeRequest, AFileTheEngineFailsOnStaysIsLoggedAndMakesTheRequestFalse) {
    harness::ScratchFolder dir(L"engine");
    MakeFile(dir / L"a.txt", "aaaa");
    const std::wstring failing = MakeFile(dir / L"fail.txt", "precious");
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    // Element 0 is the folder and the elements after it are names inside it. missing.txt does not
    // exist and is passed over: the question counts 2 files, and FailedEntries ends at 1, for
    // fail.txt alone.
    TargetListVariant list({dir.path(), L"a.txt", L"fail.txt", L"missing.txt", L""});
    EXPECT_FALSE(BeginProcessing(rig.state, list.get()));
    EXPECT_FALSE(Exists(dir / L"a.txt"));
    EXPECT_EQ(harness::ReadFileBytes(failing), std::string("precious")) << "not renamed, cut or deleted";
    EXPECT_EQ(rig.state.FailedEntries, 1);
    // An engine failure takes two lines of the log in one entry: the file's path, then the error
    // code indented by 23 blanks.
    EXPECT_TRUE(rig.loggedStart(L"     File:  " + failing + L"\r\n" + std::wstring(23, L' ') + L"ERROR:  -2147220991  "));
    EXPECT_EQ(rig.events.count(L"UpdateLogData FINISHED"), 0u);
    EXPECT_EQ(rig.events.lines.back(), L"UpdateLogData ABENDED:  Processing aborted");
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"          2 files\r\n"), std::wstring::npos);
}

// Held by another program that lets no one read it: it is counted, but it cannot be opened for
// overwriting, so it is left whole and the request says so, instead of being renamed and cut
// unwritten.
TEST(WipeRequest, AFileNoOneMayReadIsNeitherTakenAsEmptyNorCut) {
    harness::ScratchFolder dir(L"unreadable");
    const std::wstring file = MakeFile(dir / L"held.bin", std::string(3000, 'h'));
    // The handle shares writing and deleting but not reading. Windows would therefore still allow
    // the file to be renamed and cut, so only the wipe's own order of steps, opening for
    // overwriting first, keeps the data whole.
    rt::UniqueFile holder(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({file, L""});
    EXPECT_FALSE(BeginProcessing(rig.state, list.get()));
    // The handle has to be closed before the contents are compared below, because while it is open
    // this test could not read the file either.
    holder.reset();
    EXPECT_TRUE(rig.overwriter.paths.empty());
    EXPECT_TRUE(rig.loggedStart(L"     File:  " + file + L"\r\n"));
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::wstring>{L"held.bin"}) << "not renamed";
    EXPECT_EQ(harness::ReadFileBytes(file), std::string(3000, 'h'));
    ASSERT_FALSE(rig.boxes.shown().empty());
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"Totaling 3,000 bytes"), std::wstring::npos);
}

// A verbatim target names its entry to the letter: a name ending in a blank is not the name
// without it, which the ordinary form would make of it.
TEST(WipeRequest, AVerbatimTargetIsNeverTakenForAnotherEntry) {
    harness::ScratchFolder dir(L"verbatim");
    const std::wstring plain = MakeFile(dir / L"a.txt", "plain");
    MakeFile(dir / L"a.txt ", "blank");
    // Proves that both names exist side by side. Had the blank been dropped on creation, there
    // would be one file only and the checks below would say nothing about telling the two apart.
    ASSERT_EQ(NamesIn(dir.path()).size(), 2u);
    // The second target has a "." component. The ordinary form would drop it and arrive at a.txt,
    // but after the verbatim prefix Windows takes it as a literal name, so it must not lead to the
    // plain file.
    for (const std::wstring& given : {L"\\\\?\\" + dir / L"a.txt ", L"\\\\?\\" + dir.path() + L"\\.\\a.txt"}) {
        SCOPED_TRACE(testing::Message() << given.size());
        RequestRig rig;
        rig.state.options.TypeTarget = 1;
        TargetListVariant list({given, L""});
        // The result is ignored on purpose: whether the request wipes the exact entry or refuses
        // it, the plain file has to survive.
        BeginProcessing(rig.state, list.get());
        for (const auto& p : rig.overwriter.paths) EXPECT_NE(p, plain);
        EXPECT_EQ(harness::ReadFileBytes(plain), std::string("plain"));
        EXPECT_TRUE(Exists(plain));
    }
}

// The folder "top" in `dir`, holding a.bin and the folder `sub`.
std::wstring TopWithAFileAndAFolder(const harness::ScratchFolder& dir, const wchar_t* sub) {
    const std::wstring top = dir / L"top";
    MakeFolder(top);
    MakeFile(top + L"\\a.bin", "aaaa");
    MakeFolder(top + L"\\" + sub);
    return top;
}

// A folder of the tree that cannot be read (another program holds it without sharing): its files
// are not wiped, so the run does not end as a success.
TEST(WipeRequest, AFolderThatCannotBeReadMakesTheRunFalse) {
    harness::ScratchFolder dir(L"unlisted");
    const std::wstring top = TopWithAFileAndAFolder(dir, L"held");
    const std::wstring inside = MakeFile(top + L"\\held\\in.bin", "inside");
    // Declared outside the block because the checks need the folder's handle closed first. It
    // starts as true so that only the request itself can make the final check pass.
    bool result = true;
    {
        // Windows opens a folder with CreateFileW only when FILE_FLAG_BACKUP_SEMANTICS is given. A
        // share mode of 0 then asks that other opens be turned away.
        rt::UniqueFile holder(::CreateFileW((top + L"\\held").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(holder);
        WIN32_FIND_DATAW found;
        // Tries the search the test relies on failing. Where it succeeds the folder is readable
        // after all, the case cannot be set up, and the test is skipped rather than failed.
        rt::UniqueFind probe(::FindFirstFileW((top + L"\\held\\*").c_str(), &found));
        if (probe) GTEST_SKIP() << "a held folder can still be searched here";
        RequestRig rig;
        auto& o = rig.state.options;
        o.TypeTarget = 2;
        o.DoSubFolders = true;
        o.KeepDirStructure = true;
        TargetListVariant list({top, L""});
        result = BeginProcessing(rig.state, list.get());
        EXPECT_TRUE(rig.logged(L"ERROR:  " + top + L"\\held\\ not read"));
    }
    EXPECT_FALSE(result);
    // One unreadable folder does not end the run: the file beside it is still wiped, and only the
    // result turns false.
    EXPECT_FALSE(Exists(top + L"\\a.bin"));
    EXPECT_EQ(harness::ReadFileBytes(inside), std::string("inside"));
}

// A tree deeper than the walkers enter: what lies below the limit stays whole and the run does
// not end as a success, rather than the walk spending the caller's stack.
TEST(WipeRequest, ATreeDeeperThanTheWalkEntersKeepsItsDepthsAndMakesTheRunFalse) {
    harness::ScratchFolder dir(L"deep");
    const std::wstring top = dir / L"top";
    MakeFolder(top);
    std::wstring folder = top;
    // Makes kMaxFolderDepth levels below top. The last one is the first folder the walk does not
    // enter, so its file stays, while near.bin, one level down, is wiped. Changing the constant
    // moves the boundary and the test with it.
    for (int level = 1; level <= wipe::kMaxFolderDepth; ++level) {
        folder += L"\\d";
        MakeFolder(folder);
    }
    const std::wstring shallow = MakeFile(top + L"\\d\\near.bin", "near");
    const std::wstring bottom = MakeFile(folder + L"\\bottom.bin", "bottom");

    RequestRig rig;
    auto& o = rig.state.options;
    o.TypeTarget = 2;
    o.DoSubFolders = true;
    o.KeepDirStructure = true;
    TargetListVariant list({top, L""});
    EXPECT_FALSE(BeginProcessing(rig.state, list.get()));
    EXPECT_TRUE(rig.logged(L"ERROR:  " + folder + L"\\ not read"));
    EXPECT_FALSE(Exists(shallow));
    // Each level adds two characters, so the path can outgrow MAX_PATH; the verbatim form can be
    // opened at that length too.
    EXPECT_EQ(harness::ReadFileBytes(wipe::VerbatimPath(bottom)), std::string("bottom"));
}

// A caller's handler that stops the run when the second file is about to be wiped.
struct StopAtSecondFile : RecordingEvents {
    // The paths already reported in the wiping phase. The same file may be reported more than
    // once, and the set makes it count once.
    std::set<std::wstring> files;
    void CountTotals(std::wstring_view p, int64_t f, int64_t b, int64_t size, bool countOnly, bool t) override {
        RecordingEvents::CountTotals(p, f, b, size, countOnly, t);
        // The order of these conditions matters. Reports from the counting phase must be turned
        // away before the insert, or the set would fill up there and the run would stop before any
        // file was wiped. The size is compared after the insert, so the stop is asked for exactly
        // when the second path first appears.
        if (!countOnly && size > 0 && files.insert(std::wstring(p)).second && files.size() == 2)
            wipe::SetStopProcessing(true);
    }
};

TEST(WipeRequest, AStopFromAHandlerEndsTheRunAndLeavesTheRestUntouched) {
    harness::ScratchFolder dir(L"stopping");
    for (const wchar_t* name : {L"a.bin", L"b.bin", L"c.bin"}) MakeFile(dir / name, "untouched");
    RequestRigOf<StopAtSecondFile> rig;
    EXPECT_FALSE(rig.WipeWholeTree(dir.path()));
    // The stop arrives in the report that comes before the second file is overwritten, so one file
    // has gone and two remain.
    EXPECT_EQ(rig.overwriter.paths.size(), 1u);
    const std::set<std::wstring> left = NamesIn(dir.path());
    EXPECT_EQ(left.size(), 2u);
    // The names come from the folder's listing, since the test does not assume which of the three
    // files the walk takes first.
    for (const auto& name : left) EXPECT_EQ(harness::ReadFileBytes(dir / name), std::string("untouched")) << name;
    EXPECT_TRUE(rig.logged(L"ABENDED:  Processing aborted"));
    EXPECT_EQ(rig.events.count(L"UpdateLogData FINISHED"), 0u);
}

// A caller's handler that starts a second request on the same object while the first one wipes.
struct RequestFromAHandler : RecordingEvents {
    // Not owned, and it has to be set before the run: the handler dereferences it without a check.
    wipe::RequestState* state = nullptr;
    std::wstring other;
    int inner = -1;  // the second request's result; -1 while it was not tried
    void CountTotals(std::wstring_view p, int64_t f, int64_t b, int64_t size, bool countOnly, bool t) override {
        RecordingEvents::CountTotals(p, f, b, size, countOnly, t);
        if (!countOnly && size > 0 && inner < 0) {
            // Set before the inner request starts. If that request were let through, its own
            // reports would come back to this handler, and a value still below 0 would start a
            // third request, and so on.
            inner = 0;
            TargetListVariant list({other, L""});
            inner = wipe::BeginProcessing(*state, list.get()) ? 1 : 0;
        }
    }
};

// The inner request shares the RequestState of the running one, so letting it in would replace the
// target halfway through. The checks cover both sides: the other folder keeps its file, and the
// first request still finishes and spares its top folder.
TEST(WipeRequest, ARequestStartedFromAnEventHandlerIsRefusedAndTheRunningOneKeepsItsTarget) {
    harness::ScratchFolder dir(L"reentry");
    const std::wstring top = TopWithAFileAndAFolder(dir, L"sub");
    MakeFolder(dir / L"other");
    const std::wstring kept = MakeFile(dir / L"other\\kept.bin", "kept");
    RequestRigOf<RequestFromAHandler> rig;
    rig.events.state = &rig.state;
    rig.events.other = dir / L"other";
    auto& o = rig.state.options;
    o.TypeTarget = 2;
    o.DoSubFolders = o.DoFolders = true;  // the top folder itself stays
    TargetListVariant list({top, L""});
    EXPECT_TRUE(BeginProcessing(rig.state, list.get()));
    // 0 means tried and refused. It would still be -1 if the handler had never been reached, so
    // this also proves that the attempt was made.
    EXPECT_EQ(rig.events.inner, 0);
    EXPECT_EQ(harness::ReadFileBytes(kept), std::string("kept"));
    EXPECT_TRUE(Exists(top)) << "still known as the top folder";
    EXPECT_EQ(NamesIn(top), std::set<std::wstring>{});
    // The one box is the first request's question; the refused request shows none.
    EXPECT_EQ(rig.boxes.shown().size(), 1u);
}

TEST(WipeRequest, PassesBelowOneCountAsOneAndEveryRunGivesTheProviderBack) {
    // The work is the file's 1,000 bytes times the passes after the lower limit is applied: 0 and
    // -5 both become 1 and give 1,000, and 3 gives 3,000.
    const struct {
        int32_t passes, seen;
        int64_t work;
        const wchar_t* started;
    } cases[] = {{0, 1, 1000, L"STARTED:  1 Pass using Zeroes"},
                 {-5, 1, 1000, L"STARTED:  1 Pass using Zeroes"},
                 {3, 3, 3000, L"STARTED:  3 Passes using Zeroes"}};
    for (const auto& c : cases) {
        harness::ScratchFolder dir(L"passes");
        const std::wstring file = MakeFile(dir / L"one.bin", std::string(1000, 'p'));
        RequestRig rig;
        rig.state.options.TypeTarget = 1;
        rig.state.options.Passes = c.passes;
        TargetListVariant list({file, L""});
        EXPECT_TRUE(BeginProcessing(rig.state, list.get()));
        EXPECT_FALSE(Exists(file));
        // A vector of one element: the overwriter is called once per file and told the number of
        // passes, not called once for each pass.
        EXPECT_EQ(rig.overwriter.passesSeen, std::vector<int32_t>{c.seen});
        EXPECT_EQ(rig.counters.RunWorkTotal, c.work);
        EXPECT_TRUE(rig.logged(c.started));
        // The release belongs to the run, not to the pass: with 3 passes it still happens once.
        EXPECT_EQ(rig.overwriter.releases, 1);
    }
}

// The largest pass count over a file of 5 GB (a sparse one; the overwriting step refuses it
// unread): the run's work is held at the largest amount instead of wrapping round.
TEST(WipeRequest, TheRunsWorkNeverWrapsRound) {
    harness::ScratchFolder dir(L"huge");
    const std::wstring file = dir / L"fail.bin";
    {
        // Moving the file pointer and setting the end gives the file its size without writing 5
        // GB. The block closes the handle, which shares nothing, before the request has to open
        // the file.
        rt::UniqueFile f(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        LARGE_INTEGER end;
        end.QuadPart = 5000000000LL;
        ASSERT_TRUE(f && ::SetFilePointerEx(f.get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(f.get()));
    }
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    rig.state.options.Passes = INT32_MAX;
    TargetListVariant list({file, L""});
    EXPECT_FALSE(BeginProcessing(rig.state, list.get()));
    EXPECT_EQ(rig.counters.RunByteTotal, 5000000000LL);
    // 5,000,000,000 x 2,147,483,647 is about 1.07e19, above the int64_t limit of about 9.22e18. A
    // file under roughly 4.29 GB would not reach the limit, which is why this one is so large. The
    // byte total is not multiplied and stays exact.
    EXPECT_EQ(rig.counters.RunWorkTotal, INT64_MAX);
}

TEST(WipeRequest, OneEmptyFileIsRenamedAndDeletedAndEventsOpenAndCloseTheRun) {
    harness::ScratchFolder dir(L"single");
    const std::wstring file = MakeFile(dir / L"report.doc", "");
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({file, L""});
    EXPECT_TRUE(BeginProcessing(rig.state, list.get()));
    EXPECT_TRUE(NamesIn(dir.path()).empty());
    EXPECT_TRUE(rig.overwriter.paths.empty());
    ASSERT_EQ(rig.boxes.shown().size(), 1u);
    EXPECT_NE(rig.boxes.shown()[0].text.find(L"          1 files\r\n          Totaling 0 bytes"), std::wstring::npos);
    // Has to be an ASSERT: the range built next reads five elements, and with fewer recorded it
    // would run past the end.
    ASSERT_GE(rig.events.lines.size(), 5u);
    EXPECT_EQ(std::vector<std::wstring>(rig.events.lines.begin(), rig.events.lines.begin() + 5),
              (std::vector<std::wstring>{L"WaitMsg Calculating folders and files", L"CurrentPattern Zeroes",
                                         L"WipingFolders 0", L"CountPasses 0 0", L"CountTotals  0 0 0 1 0"}));
    EXPECT_TRUE(rig.logged(L"FINISHED:  1 files (0 bytes ())"));
    EXPECT_EQ(rig.events.lines.back(), L"WaitMsg ");

    // A folder named as a single file, and a refused question: nothing happens, and False.
    const std::wstring kept = MakeFile(dir / L"kept.txt", "kept");
    RequestRig other;
    other.state.options.TypeTarget = 1;
    TargetListVariant folderAsFile({dir.path(), L""});
    EXPECT_FALSE(BeginProcessing(other.state, folderAsFile.get()));
    EXPECT_TRUE(other.boxes.shown().empty());
    // The stop flag is set through a free function and belongs to no rig, so a new rig alone does
    // not show it to be clear. It is cleared here so that the next refusal comes from the
    // cancelled question.
    wipe::SetStopProcessing(false);
    RequestRig cancelled;
    cancelled.state.options.TypeTarget = 1;
    cancelled.boxes.Answer(IDCANCEL);
    TargetListVariant keptList({kept, L""});
    EXPECT_FALSE(BeginProcessing(cancelled.state, keptList.get()));
    EXPECT_EQ(harness::ReadFileBytes(kept), std::string("kept"));
    EXPECT_TRUE(cancelled.logged(L"ABENDED:  Processing aborted"));
}

// Bad target lists and paths are refused before anything is touched.
TEST(WipeRequest, BadListsAndPathsAreRefusedAndTouchNothing) {
    harness::ScratchFolder dir(L"refusals");
    const std::wstring outside = MakeFile(dir / L"outside.txt", "outside");
    MakeFolder(dir / L"inner");
    MakeFile(dir / L"inner\\in.txt", "in");
    // Asked of the system because Windows need not be installed in the usual folder. The row that
    // uses it names a real folder that must be refused.
    wchar_t windows[MAX_PATH] = {};
    ::GetWindowsDirectoryW(windows, MAX_PATH);

    struct PathCase {
        int32_t type;
        std::vector<std::wstring> list;
        bool box;  // refused with a box; otherwise nothing was found to wipe
        std::wstring says = L"";  // part of the box's text
    };
    // The refused rows are a relative path, blanks, device names (CON even inside a real folder),
    // a device path, overlong paths, a drive root and the Windows folder. The folder path of 3 +
    // 31,998 = 32,001 characters is below Windows' own limit of 32,767 and still too long here. In
    // the row with several names, each tries to leave the given folder, by "..", by forward
    // slashes or by a drive-relative name, and none is taken.
    const std::vector<PathCase> paths = {
        {1, {L"inner\\in.txt", L""}, true},
        {1, {L"   ", L""}, true},
        {1, {L"NUL", L""}, true},
        {1, {dir / L"inner\\CON", L""}, true},
        {1, {L"\\\\.\\C:", L""}, true},
        {1, {L"C:\\" + std::wstring(40000, L'x'), L""}, true, L"The path is too long."},
        {2, {L"C:\\" + std::wstring(31998, L'x'), L""}, true, L"The path is too long."},
        {2, {L"C:\\", L""}, true},
        {2, {windows, L""}, true},
        {1, {dir / L"inner", L"..\\outside.txt", L"x/../../outside.txt", L"C:outside.txt", L""}, false},
        {5, {dir / L"inner", L""}, false},
        {2, {outside, L""}, false},  // a file named as the folder
    };
    for (const auto& c : paths) {
        // Cut to 60 characters so that a failure does not print a path of 40,000.
        SCOPED_TRACE(testing::Message() << c.list[0].substr(0, 60).c_str());
        RequestRig rig;
        rig.state.options.TypeTarget = c.type;
        TargetListVariant list(c.list);
        EXPECT_FALSE(BeginProcessing(rig.state, list.get()));
        EXPECT_EQ(rig.boxes.shown().size(), c.box ? 1u : 0u);
        if (c.box && !rig.boxes.shown().empty()) {
            // The mask leaves only the icon bits: a refusal carries the exclamation icon.
            EXPECT_EQ(rig.boxes.shown()[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_NE(rig.boxes.shown()[0].text.find(c.says), std::wstring::npos)
                << std::string(rig.boxes.shown()[0].text.begin(),
                               rig.boxes.shown()[0].text.begin() + std::min<size_t>(60, rig.boxes.shown()[0].text.size()));
        }
        EXPECT_TRUE(rig.overwriter.paths.empty());
    }

    {
        // A folder that does not exist counts as done and gives True without a question, whereas
        // the file named as a folder in the table above gives False.
        RequestRig gone;
        gone.state.options.TypeTarget = 2;
        TargetListVariant missing({dir / L"no such folder", L""});
        EXPECT_TRUE(BeginProcessing(gone.state, missing.get())) << "nothing there is nothing left";
        EXPECT_TRUE(gone.boxes.shown().empty());
    }

    // Lists that are no list of texts counted from 0.
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    rt::UniqueVariant empty;
    EXPECT_FALSE(BeginProcessing(rig.state, empty));
    EXPECT_TRUE(wipe::StopRequested()) << "no list stops the run";
    // Cleared by hand because the same rig and the same flag serve the next list.
    wipe::SetStopProcessing(false);
    rt::UniqueVariant none;
    none.vt = VT_ARRAY | VT_BSTR;
    // The arguments are the lower bound and then the number of elements, so this is a well-formed
    // array of text with nothing in it.
    none.parray = ::SafeArrayCreateVector(VT_BSTR, 0, 0);
    EXPECT_FALSE(BeginProcessing(rig.state, none));
    wipe::SetStopProcessing(false);
    // Each bound is a count followed by a lower bound: two dimensions of two elements, both
    // counted from 0. Only the number of dimensions is wrong.
    SAFEARRAYBOUND twoD[2] = {{2, 0}, {2, 0}};
    rt::UniqueVariant square;
    square.vt = VT_ARRAY | VT_BSTR;
    square.parray = ::SafeArrayCreate(VT_BSTR, 2, twoD);
    rt::UniqueVariant fromOne;
    fromOne.vt = VT_ARRAY | VT_BSTR;
    // A lower bound of 1 with two elements; the type and the single dimension are right, so the
    // starting index alone must cause the refusal.
    fromOne.parray = ::SafeArrayCreateVector(VT_BSTR, 1, 2);
    rt::UniqueVariant numbers;
    numbers.vt = VT_ARRAY | VT_I4;
    numbers.parray = ::SafeArrayCreateVector(VT_I4, 0, 2);
    // Empties the record so that the count below covers these three lists alone, one box for each.
    rig.boxes.clear();
    for (const VARIANT* v : {static_cast<const VARIANT*>(&square), static_cast<const VARIANT*>(&fromOne),
                             static_cast<const VARIANT*>(&numbers)}) {
        EXPECT_FALSE(BeginProcessing(rig.state, *v));
    }
    EXPECT_EQ(rig.boxes.shown().size(), 3u);
    rt::UniqueVariant notText;
    // An array of variants is not turned away for its type. Its new elements are still empty, so
    // reading element 0 as text throws instead of returning False.
    notText.vt = VT_ARRAY | VT_VARIANT;
    notText.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, 2);
    EXPECT_THROW(BeginProcessing(rig.state, notText), wipe::LibraryError) << "element 0 must be text";

    // Checked last so that it covers every request above, the names that try to climb out of the
    // inner folder included.
    EXPECT_EQ(harness::ReadFileBytes(outside), std::string("outside"));
    EXPECT_EQ(harness::ReadFileBytes(dir / L"inner\\in.txt"), std::string("in"));
}

}  // namespace
