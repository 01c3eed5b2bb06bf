// How the free-space wipe (on the harness's drive W:) and the USB drive wipe (on the removable
// drive U:) end when their own temporary files do not go as planned: a numbered file or the
// temporary folder held by another program, the folder renamed away before its files are
// overwritten, the fill's buffer not to be had. Each gives False with its log line, and leaves
// no temporary folder but what could not be removed.
#include <gtest/gtest.h>

#include <new>

#include "drive_fixture.h"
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

// The temporary folder renamed away from an event handler after the fill, before the pass that
// overwrites its files: nothing could be overwritten, and that is a failure, not a finished wipe.
TEST_F(FillFailures, TheTemporaryFolderRenamedAwayBeforeItsOverwriteFails) {
    ForEachWipe([](const Wipe& wipe, const std::wstring& drive) {
        DriveInUse use(drive);
        const std::wstring folder = use.root() + L"DD_Temp";
        // The line logged just before the overwriting pass begins: the alternate pass's pattern, or
        // the USB wipe's own.
        const std::wstring before = wipe.kind == Kind::FreeSpace
                                        ? L"     Using pattern US DoD 5220.22-M  (Ignore space messages)"
                                        : L"     Wipe USB drive " + use.root();
        HookedRig rig;
        bool moved = false;
        rig.events.onLog = [&](std::wstring_view line) {
            if (line == before) moved = ::MoveFileW(folder.c_str(), (use.root() + L"moved").c_str()) != 0;
        };
        EXPECT_FALSE(RunWipe(rig, wipe, use.root(), true));
        ASSERT_TRUE(moved);
        EXPECT_TRUE(rig.logged(L"ERROR:  " + folder + L"\\ not read"));
        EXPECT_TRUE(rig.overwriter.paths.empty());
        ExpectFailedRun(rig, wipe, use.root());
        EXPECT_FALSE(Exists(folder));
    });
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
