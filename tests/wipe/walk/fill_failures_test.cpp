// How the free-space wipe (on the harness's drive W:) and the USB drive wipe (on the removable
// drive U:) end when their own temporary files do not go as planned: a numbered file or the
// temporary folder held by another program, the folder renamed away (and another made in its
// place) after the fill, the fill's buffer not to be had. Each gives False with its log line, and leaves
// no temporary folder but what could not be removed.
#include <gtest/gtest.h>

#include <new>

#include "drive_fixture.h"
#include "harness/host_commands.h"
#include "wipe/base/stop_flag.h"
#include "wipe/walk/free_space_wipe.h"
#include "wipe/walk/zero_fill.h"

namespace {

enum class Kind { FreeSpace, Usb };

struct Wipe {
    Kind kind;
    const char* name;
    std::optional<std::wstring> (*find)(std::string* why);
};

const Wipe kWipes[] = {{Kind::FreeSpace, "free-space wipe", harness::WipeDrive},
                       {Kind::Usb, "USB wipe", harness::UsbDrive}};

// One wipe of a harness drive: the free space (with the extra pass when asked), or the whole USB
// drive, confirmed. The drive is checked to be the harness's just before.
bool RunWipe(HookedRig& rig, const Wipe& wipe, const std::wstring& root, bool alternate = false) {
    if (!harness::IsHarnessDrive(root)) {
        ADD_FAILURE() << "not a drive of the harness: " << ::testing::PrintToString(root);
        return false;
    }
    if (wipe.kind == Kind::FreeSpace) return wipe::WipeTheFreeSpace(rig.state, root, alternate);
    rig.state.options.TypeTarget = 3;
    TargetListVariant list({root, L""});
    const bool result = wipe::BeginProcessing(rig.state, list.get());
    harness::RemakeDriveMarker(root.substr(0, 2));
    return result;
}

// The run ended as a failure: its closing ABEND line, and no FINISHED line.
void ExpectFailedRun(const HookedRig& rig, const Wipe& wipe, const std::wstring& root) {
    EXPECT_TRUE(rig.loggedStart(wipe.kind == Kind::FreeSpace ? L"ABEND:  Wipe free space on drive " + root
                                                             : L"ABEND:  Wipe USB drive " + root));
    EXPECT_EQ(rig.events.count(L"UpdateLogData FINISHED"), 0u);
}

// Runs `body` for each wipe with the drive it works on, where the session has that drive; the stop
// flag a failed run sets is cleared after each.
template <class Body>
void ForEachWipe(Body body) {
    for (const Wipe& wipe : kWipes) {
        std::string why;
        const std::optional<std::wstring> drive = wipe.find(&why);
        if (!drive) {
            std::printf("%s left out: %s\n", wipe.name, why.c_str());
            continue;
        }
        SCOPED_TRACE(wipe.name);
        body(wipe, *drive);
        wipe::SetStopProcessing(false);
    }
}

class FillFailures : public ::testing::Test {
protected:
    FastPauseClock clock_;
    wipe::ScopedPauseClock pauses_{clock_};
};

// Another program opens one of the library's numbered files, or its temporary folder, once the
// fill has made them (without letting anyone delete it): every file that can go goes, what stays
// is logged by name, and the wipe fails.
TEST_F(FillFailures, AFileOrTheFolderOfTheFillHeldByAnotherProgramIsLoggedAndFails) {
    ForEachWipe([](const Wipe& wipe, const std::wstring& drive) {
        for (const bool folderHeld : {false, true}) {
            SCOPED_TRACE(folderHeld ? "the folder held" : "a file held");
            DriveInUse use(drive);
            const std::wstring folder = use.root() + L"DD_Temp";
            const std::wstring held = folderHeld ? folder : folder + L"\\dd000001.tmp";
            HookedRig rig;
            rt::UniqueFile holder;
            rig.events.onLog = [&](std::wstring_view line) {
                if (holder || line.find(L"Finished creating") == std::wstring_view::npos) return;
                holder.reset(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            };
            EXPECT_FALSE(RunWipe(rig, wipe, use.root()));
            ASSERT_TRUE(holder) << "the other program's handle";
            EXPECT_TRUE(rig.logged(L"ERROR:  " + held + L" not removed"));
            ExpectFailedRun(rig, wipe, use.root());
            ASSERT_TRUE(Exists(folder));
            EXPECT_EQ(NamesIn(folder), folderHeld ? std::set<std::wstring>{} : std::set<std::wstring>{L"dd000001.tmp"});
            holder.reset();
            wipe::SetStopProcessing(false);
        }
    });
}

// When a wipe's temporary folder is moved away from an event handler: after the plain fill, or
// just before the pass that overwrites its files (the alternate pass, whatever TypeTarget an
// earlier request left, or the USB wipe's). The line logged at that moment, and the wipe.
struct Moment {
    const char* what;
    const Wipe& wipe;
    bool alternate;
    int32_t typeTarget;
    std::wstring (*line)(const std::wstring& root);
};

std::wstring AfterTheFill(const std::wstring& root) { return L"     Finished creating 1 temp files on drive " + root; }
std::wstring BeforeTheAlternatePass(const std::wstring&) {
    return L"     Using pattern US DoD 5220.22-M  (Ignore space messages)";
}
std::wstring BeforeTheUsbPass(const std::wstring& root) { return L"     Wipe USB drive " + root; }

const Moment kMoments[] = {
    {"free-space wipe, after the fill", kWipes[0], false, 0, AfterTheFill},
    {"free-space wipe, before the alternate pass, TypeTarget 0", kWipes[0], true, 0, BeforeTheAlternatePass},
    {"free-space wipe, before the alternate pass, TypeTarget 1", kWipes[0], true, 1, BeforeTheAlternatePass},
    {"free-space wipe, before the alternate pass, TypeTarget 2", kWipes[0], true, 2, BeforeTheAlternatePass},
    {"USB wipe, before its pass", kWipes[1], false, 3, BeforeTheUsbPass},
};

// The fill's folder renamed away (by the host: a Windows program cannot while the fill holds it), and
// with `replaced` a folder of the same name made in its place (holding another program's file where
// the drive has room for one): the folder the fill made is followed through its handle and removed
// where it is now; the one in its place is never entered. Nothing the fill made is
// overwritten after the move, and the wipe fails with the line that says where its folder went.
TEST_F(FillFailures, TheFillsFolderMovedAwayIsRemovedWhereItIsAndOneInItsPlaceIsNeverEntered) {
    for (const bool replaced : {false, true}) {
        for (const Moment& m : kMoments) {
            SCOPED_TRACE(std::string(m.what) + (replaced ? ", a folder made in its place" : ", renamed away"));
            std::string why;
            const std::optional<std::wstring> drive = m.wipe.find(&why);
            if (!drive) {
                std::printf("%s left out: %s\n", m.what, why.c_str());
                continue;
            }
            DriveInUse use(*drive);
            const std::wstring folder = use.root() + L"DD_Temp", moved = use.root() + L"moved";
            const int64_t freeBefore = FreeBytes(use.root());
            HookedRig rig;
            rig.state.options.TypeTarget = m.typeTarget;
            const std::wstring at = m.line(use.root());
            // The USB fill leaves 512 bytes free, room for no file: there the folder made in the
            // fill's place stays empty.
            const bool withFile = m.wipe.kind == Kind::FreeSpace;
            bool done = false, refused = false;
            rig.events.onLog = [&](std::wstring_view line) {
                if (done || line != at) return;
                // No Windows program can move the folder while the fill holds it; the host, which
                // no such rule binds, can.
                refused = !::MoveFileW(folder.c_str(), moved.c_str());
                done = refused && harness::RunHost({"mv", harness::HostPath(folder), harness::HostPath(moved)});
                if (done && replaced) {
                    MakeFolder(folder);
                    if (withFile) MakeFile(folder + L"\\keep.txt", "another program's");
                }
            };
            EXPECT_FALSE(RunWipe(rig, m.wipe, use.root(), m.alternate));
            EXPECT_TRUE(refused) << "a Windows program moved the held folder";
            ASSERT_TRUE(done) << "the folder was moved";
            EXPECT_TRUE(rig.logged(L"ERROR:  " + folder + L" was moved to " + moved + L" during the wipe"));
            EXPECT_FALSE(Exists(moved)) << "the fill's folder is removed where it is now";
            EXPECT_GE(FreeBytes(use.root()), freeBefore - 65536) << "and the drive is not left full";
            EXPECT_TRUE(rig.overwriter.paths.empty()) << "nothing is overwritten after the move";
            if (m.alternate || m.wipe.kind == Kind::Usb) {
                EXPECT_TRUE(rig.logged(L"ERROR:  " + folder + L"\\ not read"));
            }
            for (const std::wstring& line : LogLines(rig))
                EXPECT_EQ(line.find(L"question"), std::wstring::npos)
                    << "no question was asked: " << ::testing::PrintToString(line);
            if (replaced) {
                ASSERT_TRUE(Exists(folder)) << "the folder in the fill's place stays";
                EXPECT_EQ(NamesIn(folder), withFile ? std::set<std::wstring>{L"keep.txt"} : std::set<std::wstring>{});
                if (withFile) {
                    EXPECT_EQ(harness::ReadFileBytes(folder + L"\\keep.txt"),
                              std::optional<std::string>("another program's"));
                }
            } else {
                EXPECT_FALSE(Exists(folder));
            }
            ExpectFailedRun(rig, m.wipe, use.root());
            wipe::SetStopProcessing(false);
        }
    }
}

// The fill's buffer of zeros, allocated anew for every file, can be had `allowed` times.
class ScarceChunks : public wipe::ZeroChunks {
public:
    explicit ScarceChunks(int allowed) : allowed_(allowed) {}
    std::vector<char> Allocate(size_t bytes) override {
        if (++calls > allowed_) throw std::bad_alloc();
        return std::vector<char>(bytes);
    }
    int calls = 0;

private:
    int allowed_;
};

// Memory runs out in the middle of the first fill: the files it made by then go all the same.
TEST_F(FillFailures, MemoryRunningOutInTheFillLeavesNoTemporaryFiles) {
    ForEachWipe([](const Wipe& wipe, const std::wstring& drive) {
        DriveInUse use(drive);
        // Files of 10 MiB: the removable drive takes two, the wipe drive more.
        const int allowed = wipe.kind == Kind::FreeSpace ? 2 : 1;
        ScarceChunks chunks(allowed);
        wipe::ScopedZeroChunks scope(chunks);
        HookedRig rig;
        rig.state.options.FlashDrive = true;
        bool madeSome = false;
        rig.events.onCountTotals = [&](std::wstring_view, int64_t files, bool countOnly, bool tempFiles) {
            if (tempFiles && !countOnly && files >= 1) madeSome = Exists(use.root() + L"DD_Temp\\dd000001.tmp");
        };
        EXPECT_FALSE(RunWipe(rig, wipe, use.root()));
        EXPECT_TRUE(madeSome);
        EXPECT_GT(chunks.calls, allowed) << "the allocation failed";
        EXPECT_FALSE(Exists(use.root() + L"DD_Temp"));
        ExpectFailedRun(rig, wipe, use.root());
        if (wipe.kind == Kind::FreeSpace) {
            EXPECT_TRUE(rig.logged(L"ABEND:  Wipe free space on drive " + use.root() + L"  Out of memory"));
        } else {
            ASSERT_GE(rig.boxes.shown().size(), 2u);
            EXPECT_NE(rig.boxes.shown()[1].text.find(L"Out of memory"), std::wstring::npos);
        }
    });
}

}  // namespace
