// A target changed under the running wipe, as an attacker would change it: at the moment an event
// (or the consent question) reports a step, a folder or file of the target is swapped for a
// symbolic link to a folder outside it, moved away, grown, or joined by entries Windows code
// cannot open. Nothing outside the target may change (its canaries are checked byte for byte and
// by date), and a run that leaves anything of its target in place must say so in its log and
// return False. Everything happens on the harness's own wipe drive; links are made by the host.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "harness/host_commands.h"
#include "request_fixture.h"
#include "wipe/base/open_entries.h"

namespace {

// Runs a shell command on the host; false when it could not run or failed.
bool Host(const std::string& script) { return harness::RunHost({"/bin/sh", "-c", script}); }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A fresh folder of its own on the wipe drive, removed with everything in it (links as links) at
// the end. Every destructive host command is checked to stay below the drive.
class DriveFolder {
public:
    DriveFolder(const std::wstring& drive, const std::wstring& name)
        : path_(drive + L"\\" + name + L"-" + std::to_wstring(::GetCurrentProcessId())),
          hostDrive_(harness::HostPath(drive + L"\\")) {
        host_ = harness::HostPath(path_);
        ok_ = Safe(host_) && Host("rm -rf " + Quoted(host_) + " && mkdir " + Quoted(host_));
    }
    ~DriveFolder() {
        if (Safe(host_)) Host("rm -rf " + Quoted(host_));
    }
    DriveFolder(const DriveFolder&) = delete;
    DriveFolder& operator=(const DriveFolder&) = delete;

    bool ok() const { return ok_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }
    // The host path of a part below this folder ("a/b").
    std::string Below(const std::string& part) const { return host_ + "/" + part; }
    // True when `hostPath` lies strictly below the wipe drive's own root.
    bool Safe(const std::string& hostPath) const {
        return !hostDrive_.empty() && hostPath.size() > hostDrive_.size() + 1 &&
               hostPath.compare(0, hostDrive_.size(), hostDrive_) == 0 && hostPath.find("..") == std::string::npos &&
               hostPath.find('\'') == std::string::npos;
    }
    // Swaps the entry `part` for a link to `target` (relative to the entry's folder): the entry
    // itself moves to `part` + ".moved".
    bool SwapForLink(const std::string& part, const std::string& target) const {
        const std::string at = Below(part);
        return Safe(at) && Host("mv " + Quoted(at) + " " + Quoted(at + ".moved") + " && ln -s " + Quoted(target) + " " + Quoted(at));
    }

private:
    std::wstring path_;
    std::string hostDrive_, host_;
    bool ok_ = false;
};

// A file outside the target with a date of its own; it must keep both.
struct Canary {
    std::wstring path;
    std::string bytes;
    FILETIME written{};

    Canary(std::wstring p, std::string b) : path(std::move(p)), bytes(std::move(b)) {
        MakeFile(path, bytes);
        SYSTEMTIME st{2001, 2, 0, 3, 4, 5, 6, 0};
        ::SystemTimeToFileTime(&st, &written);
        rt::UniqueFile f(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_TRUE(f && ::SetFileTime(f.get(), &written, &written, &written));
    }
    void ExpectIntact() const {
        EXPECT_EQ(harness::ReadFileBytes(path), bytes) << "the outside file changed";
        rt::UniqueFile f(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME created{}, accessed{}, lastWrite{};
        ASSERT_TRUE(f && ::GetFileTime(f.get(), &created, &accessed, &lastWrite));
        EXPECT_EQ(::CompareFileTime(&created, &written), 0) << "the outside file was given new dates";
        EXPECT_EQ(::CompareFileTime(&lastWrite, &written), 0) << "the outside file was given new dates";
    }
};

// A fresh folder on the drive holding the target folder "top" and, beside it, the folder "outside"
// with a canary of the given name (none when empty).
struct Scene {
    DriveFolder dir;
    std::wstring top;
    std::optional<Canary> keep;
    Scene(const std::wstring& drive, const std::wstring& name, const std::wstring& canary)
        : dir(drive, name), top(dir / L"top") {
        if (!dir.ok()) return;
        MakeFolder(dir / L"outside");
        MakeFolder(top);
        if (!canary.empty()) keep.emplace(dir / (L"outside\\" + canary), "outside " + std::string(canary.begin(), canary.end()));
    }
};

// Events that act at the moment they report something.
class ActingEvents : public RecordingEvents {
public:
    std::function<void(std::wstring_view path, bool countOnly)> onCountTotals;
    std::function<void(std::wstring_view line)> onLog;
    void CountTotals(std::wstring_view p, int64_t f, int64_t b, int64_t s, bool c, bool t) override {
        RecordingEvents::CountTotals(p, f, b, s, c, t);
        if (onCountTotals) onCountTotals(p, c);
    }
    void UpdateLogData(std::wstring_view line) override {
        RecordingEvents::UpdateLogData(line);
        if (onLog) onLog(line);
    }
};
using ActingRig = RequestRigOf<ActingEvents>;

// The consent question, answered OK after `act` ran while it was shown.
class ActingBoxes : public rt::RecordingMessageBoxes {
public:
    std::function<void()> act;
    int Show(const rt::MessageBoxRequest& request) override {
        if (act) std::exchange(act, nullptr)();
        return rt::RecordingMessageBoxes::Show(request);
    }
};

#define SKIP_WITHOUT_HOST_LINKS(folder)                                            \
    if (!(folder).ok()) GTEST_SKIP() << "the host cannot make the test's folder"

#define SCENE(scene, name, canary)                                                 \
    SKIP_WITHOUT_WIPE_DRIVE(drive);                                                \
    Scene scene(*drive, name, canary);                                             \
    SKIP_WITHOUT_HOST_LINKS(scene.dir);                                            \
    const DriveFolder& dir = scene.dir;                                            \
    const std::wstring& top = scene.top;                                           \
    (void)dir, (void)top

template <class Rig>
bool LoggedContaining(const Rig& rig, const std::wstring& part) {
    for (const auto& l : rig.events.lines)
        if (l.rfind(L"UpdateLogData ", 0) == 0 && l.find(part) != std::wstring::npos) return true;
    return false;
}

// A folder of the tree swapped for a link to an outside folder: when the walk is about to enter
// it (after it was opened and checked), or while the consent question is shown (before the walk
// reaches it). Either way nothing outside is listed, overwritten, renamed or deleted.
TEST(SwapSafety, AFolderSwappedForALinkIsNeverEnteredThroughIt) {
    for (bool atConsent : {false, true}) {
        SCOPED_TRACE(atConsent ? "swapped while the question is shown" : "swapped as the walk enters it");
        SCENE(scene, L"swap-folder", L"b.txt");
        MakeFile(top + L"\\a.txt", "aaaa");
        MakeFolder(top + L"\\sub");
        MakeFile(top + L"\\sub\\b.txt", "inside b");
        ActingRig rig;
        ActingBoxes boxes;
        rt::ScopedMessageBoxes scope(boxes);
        bool swapped = false;
        auto swap = [&] { swapped = dir.SwapForLink("top/sub", "../outside"); };
        if (atConsent) {
            boxes.act = swap;
        } else {
            // The walk reports the folder it is in as it enters one of its subfolders.
            rig.events.onCountTotals = [&](std::wstring_view path, bool countOnly) {
                if (!countOnly && !swapped && path == top + L"\\") swap();
            };
        }
        EXPECT_FALSE(rig.WipeWholeTree(top));
        ASSERT_TRUE(swapped);
        scene.keep->ExpectIntact();
        EXPECT_EQ(NamesIn(dir / L"outside"), std::set<std::wstring>{L"b.txt"});
        for (const auto& p : rig.overwriter.paths) EXPECT_EQ(p.find(L"outside"), std::wstring::npos) << "overwrote outside";
        EXPECT_FALSE(Exists(top + L"\\a.txt")) << "the rest of the target is wiped";
        EXPECT_TRUE(Exists(top + L"\\sub")) << "the link stays: it cannot be removed without following it";
        EXPECT_TRUE(rig.loggedStart(L"ERROR:  " + top));
        EXPECT_TRUE(rig.logged(L"ABENDED:  Processing aborted"));
    }
}

// The same swap of a folder a file list names a file through.
TEST(SwapSafety, AListedFileBehindASwappedFolderIsNeverTouched) {
    SCENE(scene, L"swap-list", L"b.txt");
    MakeFolder(top + L"\\sub");
    MakeFile(top + L"\\sub\\b.txt", "inside b");
    MakeFile(top + L"\\a.txt", "aaaa");
    ActingRig rig;
    ActingBoxes boxes;
    rt::ScopedMessageBoxes scope(boxes);
    bool swapped = false;
    boxes.act = [&] { swapped = dir.SwapForLink("top/sub", "../outside"); };
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({top, L"a.txt", L"sub\\b.txt", L""});
    EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
    ASSERT_TRUE(swapped);
    scene.keep->ExpectIntact();
    EXPECT_EQ(rig.overwriter.paths, std::vector<std::wstring>{top + L"\\a.txt"});
    EXPECT_TRUE(rig.loggedStart(L"     File:  " + top + L"\\sub\\b.txt\r\n"));
}

// A file swapped for a link to an outside file after its overwrite, before it is renamed, cut and
// deleted: the link's destination keeps its name, content and dates.
TEST(SwapSafety, AFileSwappedForALinkAfterItsOverwriteLeavesTheDestinationAlone) {
    SCENE(scene, L"swap-file", L"keep.txt");
    const std::wstring file = MakeFile(top + L"\\a.txt", "secret");
    ActingRig rig;
    bool swapped = false;
    // The log line that follows the overwrite, before the renaming.
    rig.events.onLog = [&](std::wstring_view line) {
        if (!swapped && line.find(L"File:  " + file + L" (") != std::wstring_view::npos)
            swapped = dir.SwapForLink("top/a.txt", "../outside/keep.txt");
    };
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({file, L""});
    EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
    ASSERT_TRUE(swapped);
    scene.keep->ExpectIntact();
    EXPECT_EQ(NamesIn(dir / L"outside"), std::set<std::wstring>{L"keep.txt"});
    EXPECT_EQ(harness::ReadFileBytes(file + L".moved"), std::string(6, '\0')) << "the file itself was overwritten";
    EXPECT_TRUE(LoggedContaining(rig, L"moved or replaced"));
}

// The top folder moved away, or replaced by a link, while the consent question is shown: nothing
// is wiped, nothing outside changes, and the run is no success; so for the folder of a file list.
TEST(SwapSafety, ATopFolderMovedOrReplacedDuringTheQuestionIsNotWiped) {
    for (int kind = 0; kind < 4; ++kind) {
        const bool byLink = kind % 2 == 1, fileList = kind >= 2;
        SCOPED_TRACE(testing::Message() << (byLink ? "replaced by a link" : "moved away") << (fileList ? ", a file list" : ""));
        SCENE(scene, L"swap-top", L"a.txt");
        MakeFile(top + L"\\a.txt", "inside a");
        ActingRig rig;
        ActingBoxes boxes;
        rt::ScopedMessageBoxes scope(boxes);
        bool changed = false;
        boxes.act = [&] {
            const std::string at = dir.Below("top");
            changed = byLink ? dir.SwapForLink("top", "outside") : Host("mv " + Quoted(at) + " " + Quoted(at + ".moved"));
        };
        if (fileList) {
            rig.state.options.TypeTarget = 1;
            TargetListVariant list({top, L"a.txt", L""});
            EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
        } else {
            EXPECT_FALSE(rig.WipeWholeTree(top));
        }
        ASSERT_TRUE(changed);
        scene.keep->ExpectIntact();
        EXPECT_TRUE(rig.overwriter.paths.empty());
        EXPECT_EQ(harness::ReadFileBytes(dir / L"top.moved\\a.txt"), std::string("inside a"));
        EXPECT_TRUE(LoggedContaining(rig, L"while the question was shown; nothing was wiped"));
    }
}

// Entries the walk lists but cannot open as files: a name Windows cannot use and a pipe. They stay,
// each is logged, and the run is no success; everything else is wiped.
TEST(SwapSafety, EntriesThatCannotBeOpenedAreLoggedAndFailTheRun) {
    SCENE(scene, L"unusable", L"");
    MakeFile(top + L"\\plain.txt", "plain");
    ASSERT_TRUE(Host("printf q > " + Quoted(dir.Below("top/q?.txt")) + " && mkfifo " + Quoted(dir.Below("top/pipe"))));
    RequestRig rig;
    rig.state.options.KeepDirStructure = true;
    EXPECT_FALSE(rig.WipeWholeTree(top));
    EXPECT_EQ(rig.overwriter.paths, std::vector<std::wstring>{top + L"\\plain.txt"});
    EXPECT_FALSE(Exists(top + L"\\plain.txt"));
    EXPECT_TRUE(Host("test -f " + Quoted(dir.Below("top/q?.txt")) + " && test -p " + Quoted(dir.Below("top/pipe"))));
    EXPECT_TRUE(rig.loggedStart(L"     File:  " + top + L"\\q?.txt\r\n"));
    EXPECT_TRUE(rig.loggedStart(L"     File:  " + top + L"\\pipe\r\n"));
    EXPECT_EQ(rig.state.FailedEntries, 2);
}

// A file that grows while it is overwritten (another program appends): its grown part was never
// overwritten, so it is not cut and deleted.
TEST(SwapSafety, AFileThatGrowsDuringItsOverwriteStays) {
    SCENE(scene, L"grow", L"");
    const std::wstring file = MakeFile(top + L"\\log.txt", "first");
    RequestRig rig;
    rig.overwriter.onOverwrite = [&](const std::wstring&) { Host("printf more >> " + Quoted(dir.Below("top/log.txt"))); };
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({file, L""});
    EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
    EXPECT_EQ(harness::ReadFileBytes(file), std::string(5, '\0') + "more");
    EXPECT_TRUE(LoggedContaining(rig, L"changed its length while it was overwritten"));
}

// A link in the middle of a target's path is not followed, whatever the target's last part is.
TEST(SwapSafety, ALinkInTheMiddleOfATargetPathIsRefused) {
    SCENE(scene, L"middle", L"");
    MakeFolder(dir / L"outside\\deeper");
    Canary keep(dir / L"outside\\deeper\\keep.txt", "keep");
    ASSERT_TRUE(Host("ln -s outside " + Quoted(dir.Below("jump"))));
    const struct {
        int32_t type;
        std::wstring target;
    } cases[] = {{1, dir / L"jump\\deeper\\keep.txt"}, {2, dir / L"jump\\deeper"}};
    for (const auto& c : cases) {
        RequestRig rig;
        if (c.type == 2) {
            EXPECT_FALSE(rig.WipeWholeTree(c.target));
        } else {
            rig.state.options.TypeTarget = c.type;
            TargetListVariant list({c.target, L""});
            EXPECT_FALSE(wipe::BeginProcessing(rig.state, list.get()));
        }
        EXPECT_TRUE(rig.overwriter.paths.empty());
        ASSERT_EQ(rig.boxes.shown().size(), 1u) << "refused, not asked about";
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"link"), std::wstring::npos);
    }
    keep.ExpectIntact();
}

// Names Windows handles specially: a file named CON inside a tree is that file, not the console;
// a target given by its short (8.3) name is the entry itself; a name listed twice in two letter
// cases is counted once.
TEST(SwapSafety, DeviceNamesShortNamesAndRepeatedNamesAreTheFilesThemselves) {
    SCENE(scene, L"names", L"");
    ASSERT_TRUE(Host("printf console > " + Quoted(dir.Below("top/CON"))));
    {
        RequestRig rig;
        EXPECT_TRUE(rig.WipeWholeTree(top));
        EXPECT_EQ(rig.overwriter.paths, std::vector<std::wstring>{top + L"\\CON"});
        EXPECT_FALSE(Exists(top));
    }

    MakeFolder(dir / L"Long Folder Name");
    const std::wstring file = MakeFile(dir / L"Long Folder Name\\a long file name.txt", "long");
    wchar_t shortPath[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(file.c_str(), shortPath, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortPath), file) << "the drive gives no short names";
    {
        RequestRig rig;
        rig.state.options.TypeTarget = 1;
        TargetListVariant list({shortPath, L""});
        EXPECT_TRUE(wipe::BeginProcessing(rig.state, list.get()));
        EXPECT_EQ(rig.overwriter.paths, std::vector<std::wstring>{file});
        EXPECT_FALSE(Exists(file));
    }

    MakeFile(dir / L"twice.txt", "12345");
    {
        RequestRig rig;
        rig.state.options.TypeTarget = 1;
        TargetListVariant list({dir / L"", L"twice.txt", L"TWICE.TXT", L""});
        EXPECT_TRUE(wipe::BeginProcessing(rig.state, list.get()));
        ASSERT_EQ(rig.boxes.shown().size(), 1u);
        EXPECT_NE(rig.boxes.shown()[0].text.find(L"          1 files\r\n          Totaling 5 bytes"), std::wstring::npos)
            << std::string(rig.boxes.shown()[0].text.begin(), rig.boxes.shown()[0].text.end());
        EXPECT_EQ(rig.overwriter.paths.size(), 1u);
    }
}

// The other names of a hard-linked file keep the overwritten content: the file is not cut to
// nothing while another name still shows it.
TEST(SwapSafety, AnotherNameOfAHardLinkedFileKeepsTheOverwrittenContent) {
    SCENE(scene, L"hardlink", L"");
    const std::wstring file = MakeFile(top + L"\\a.txt", "secret");
    ASSERT_TRUE(Host("ln " + Quoted(dir.Below("top/a.txt")) + " " + Quoted(dir.Below("other.txt"))));
    RequestRig rig;
    rig.state.options.TypeTarget = 1;
    TargetListVariant list({file, L""});
    EXPECT_TRUE(wipe::BeginProcessing(rig.state, list.get()));
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(harness::ReadFileBytes(dir / L"other.txt"), std::string(6, '\0'));
}

// A folder wipe leaves a file that also has a name outside the folder whole (not overwritten, not
// renamed, not deleted): its data belongs to that other name too, which the caller did not name. The
// file is logged, the folder holding it stays, and the request returns False. A file whose every
// name lies inside the folder is the folder's own: it is wiped and all its names go.
TEST(SwapSafety, AFolderWipeLeavesAFileWithANameOutsideTheFolderWhole) {
    SCENE(scene, L"hardlink-folder", L"");
    MakeFile(top + L"\\shared.txt", "shared with a name outside");
    MakeFile(top + L"\\own.txt", "own");
    MakeFolder(top + L"\\sub");
    MakeFile(top + L"\\sub\\twice.txt", "two names, both inside");
    ASSERT_TRUE(Host("ln " + Quoted(dir.Below("top/shared.txt")) + " " + Quoted(dir.Below("outside/other-name.txt"))));
    ASSERT_TRUE(Host("ln " + Quoted(dir.Below("top/sub/twice.txt")) + " " + Quoted(dir.Below("top/twice-again.txt"))));
    RequestRig rig;
    EXPECT_FALSE(rig.WipeWholeTree(top));
    EXPECT_EQ(harness::ReadFileBytes(dir / L"outside\\other-name.txt"), std::string("shared with a name outside"));
    EXPECT_EQ(NamesIn(top), std::set<std::wstring>{L"shared.txt"}) << "the rest of the folder is wiped";
    EXPECT_EQ(harness::ReadFileBytes(top + L"\\shared.txt"), std::string("shared with a name outside"));
    for (const auto& p : rig.overwriter.paths) EXPECT_EQ(p.find(L"shared"), std::wstring::npos) << "overwrote it";
    EXPECT_TRUE(LoggedContaining(rig, L"     File:  " + top + L"\\shared.txt\r\n"));
    EXPECT_TRUE(
        LoggedContaining(rig, L"The file has another name outside the folder: its data belongs to that name too."));
    EXPECT_TRUE(LoggedContaining(rig, L"ERROR:  " + top + L" not removed"));
}

}  // namespace
