// A caller's event handlers, and other programs, acting while a wipe of the class runs on the
// harness's drive W:: what the free-space wipe's extra pass and removal touch when entries appear,
// vanish or gain names inside its DD_Temp, a stop in the middle of that pass, a second free-space
// wipe started from a handler, and a handler that changes the settings of the request it is in.
// The caller is this program: the object made through its class factory, called by name, its
// events received by a sink.
#include <gtest/gtest.h>

#include <functional>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "harness/host_commands.h"
#include "system/system_fakes.h"
#include "walk/drive_fixture.h"
#include "wipe/base/number_text.h"
#include "wipe/com/wipe_object.h"

namespace {

// A caller's event handler object: the log lines it is sent, and a handler that may act from
// inside any event, given the event's first text (the log line for UpdateLogData).
class CallerSink : public WipeEventSink {
public:
    std::vector<std::wstring> log;
    std::function<void(DISPID id, const std::wstring& text)> onEvent;

    void OnEvent(DISPID id, const DISPPARAMS& p) override {
        const VARIANT* first = p.cArgs > 0 ? &p.rgvarg[p.cArgs - 1] : nullptr;
        const std::wstring text = first && first->vt == VT_BSTR && first->bstrVal ? first->bstrVal : L"";
        if (id == wipe::kEventUpdateLogData) log.push_back(text);
        if (onEvent) onEvent(id, text);
    }
    bool logged(const std::wstring& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // The log lines that start with `start`.
    std::vector<std::wstring> starting(const std::wstring& start) const {
        std::vector<std::wstring> found;
        for (const std::wstring& l : log)
            if (l.rfind(start, 0) == 0) found.push_back(l);
        return found;
    }
};

// The sink connected to the object's events for the scope.
class Connected {
public:
    Connected(IDispatch* object, CallerSink& sink) {
        rt::ComPtr<IConnectionPointContainer> container;
        EXPECT_EQ(object->QueryInterface(IID_IConnectionPointContainer, container.put_void()), S_OK);
        if (container) {
            EXPECT_EQ(container->FindConnectionPoint(DIID___cWipe, point_.put()), S_OK);
        }
        if (point_) {
            EXPECT_EQ(point_->Advise(&sink, &cookie_), S_OK);
        }
    }
    ~Connected() {
        if (point_) point_->Unadvise(cookie_);
    }
    Connected(const Connected&) = delete;
    Connected& operator=(const Connected&) = delete;

private:
    rt::ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

class CallerHandlers : public DriveTest {
protected:
    CallerHandlers() : DriveTest(harness::WipeDrive) {}
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    void SetUp() override {
        DriveTest::SetUp();
        if (IsSkipped()) return;
        // The drive reports 2 MiB free (it has more): one small fill file, quickly made and
        // overwritten.
        drives_.SetClusters(root()[0], {8, 512, 512, 16384});
        drives_.SetSpace(root()[0], {2 * kMiB, 64 * kMiB, 2 * kMiB});
    }
    void TearDown() override { wipe::SetStopProcessing(false); }

    static constexpr uint64_t kMiB = 1024 * 1024;

    std::wstring tempFolder() const { return root() + L"DD_Temp"; }

    static void Put(IDispatch* object, const wchar_t* name, VARIANT value) {
        CallResult r;
        CallById(object, IdOf(object, name), DISPATCH_PROPERTYPUT, {value}, r);
        EXPECT_EQ(r.hr, S_OK) << ::testing::PrintToString(std::wstring(name));
    }
    static bool BoolProperty(IDispatch* object, const wchar_t* name) {
        CallResult r;
        Call(object, name, {}, r, DISPATCH_PROPERTYGET);
        return r.hr == S_OK && r.value.vt == VT_BOOL && r.value.boolVal != VARIANT_FALSE;
    }
    // WipeTheFreeSpace of the harness's drive, checked to be that drive just before: the call's
    // result (false also when it failed).
    bool WipeFreeSpace(IDispatch* object, bool alternate) {
        if (!harness::IsHarnessDrive(root())) {
            ADD_FAILURE() << "not the harness's drive";
            return false;
        }
        rt::UniqueBstr drive(root().c_str());
        CallResult r;
        Call(object, L"WipeTheFreeSpace", {Text(drive.get()), Bool(alternate)}, r);
        EXPECT_EQ(r.hr, S_OK) << r.exceptionText;
        return r.hr == S_OK && r.value.vt == VT_BOOL && r.value.boolVal != VARIANT_FALSE;
    }
    // A request for a whole folder tree, the folder itself included, each file overwritten once
    // with zeros.
    static void FolderRequestSettings(IDispatch* object) {
        Put(object, L"TypeTarget", Long(2));
        Put(object, L"WipeMethod", Long(WIPE_ZEROES));
        Put(object, L"Passes", Long(1));
        Put(object, L"DoSubFolders", Bool(true));
        Put(object, L"DoFolders", Bool(true));
        Put(object, L"RemoveTopFolder", Bool(true));
    }
    // A new wipe object whose log reaches the caller.
    static rt::ComPtr<IDispatch> NewWipe() {
        rt::ComPtr<IDispatch> object = CreateInProcess(CLSID_cWipe);
        EXPECT_TRUE(object);
        if (object) Put(object.get(), L"LogData", Bool(true));
        return object;
    }

    FakeDrives drives_;
    wipe::ScopedDriveFacts facts_{drives_};
    FastPauseClock clock_;
    wipe::ScopedPauseClock pauses_{clock_};
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes scope_{boxes_};
};

// Runs a host command on the harness's drive; false when it could not run or failed.
bool Host(const std::vector<std::string>& words) { return harness::RunHost(words); }

// At the "Finished creating" line another program acts inside the fill's DD_Temp. The extra pass
// and the removal act only on the files the fill made, never write through a file that has another
// name, and leave everything else: a file outside the folder keeps every byte, and what is left is
// named in an ERROR line and fails the wipe.
TEST_F(CallerHandlers, TheAlternatePassAndTheRemovalActOnlyOnTheFilesTheFillMade) {
    const std::wstring owner = root() + L"owner", victim = owner + L"\\victim.txt";
    const std::string words = "the owner's own words, never to be overwritten";
    struct Case {
        const char* what;
        LONG typeTarget;
        // Acts in the folder; false when the system refused.
        std::function<bool(const std::wstring& folder)> act;
        bool refused;          // refused while the fill holds its files
        const wchar_t* named;  // the entry of the folder an ERROR line then names
        bool stays;            // and that entry stays (it is not the fill's)
    };
    auto replaceByWindows = [&](const std::wstring& folder) {
        return ::DeleteFileW((folder + L"\\dd000001.tmp").c_str()) &&
               ::CreateHardLinkW((folder + L"\\dd000001.tmp").c_str(), victim.c_str(), nullptr);
    };
    // The host is held to no sharing rule: the name is taken by the outside file whatever is open.
    auto replaceByHost = [&](const std::wstring& folder) {
        return Host({"ln", "-f", harness::HostPath(victim), harness::HostPath(folder + L"\\dd000001.tmp")});
    };
    auto linkToVictim = [&](const std::wstring& folder) {
        return ::CreateHardLinkW((folder + L"\\notes.txt").c_str(), victim.c_str(), nullptr) != FALSE;
    };
    auto writeKeep = [&](const std::wstring& folder) {
        MakeFile(folder + L"\\keep.txt", "kept by another program");
        return Exists(folder + L"\\keep.txt");
    };
    auto nameOutside = [&](const std::wstring& folder) {
        return ::CreateHardLinkW((owner + L"\\copy.tmp").c_str(), (folder + L"\\dd000001.tmp").c_str(), nullptr) !=
               FALSE;
    };
    const Case cases[] = {
        {"dd000001.tmp replaced by a link to the outside file, by a Windows program", 1, replaceByWindows, true, L"",
         false},
        {"dd000001.tmp replaced by a link to the outside file, by the host, TypeTarget 1", 1, replaceByHost, false,
         L"dd000001.tmp", true},
        {"dd000001.tmp replaced by a link to the outside file, by the host, TypeTarget 2", 2, replaceByHost, false,
         L"dd000001.tmp", true},
        {"notes.txt added as a link to the outside file", 2, linkToVictim, false, L"notes.txt", true},
        {"keep.txt written, TypeTarget 0", 0, writeKeep, false, L"keep.txt", true},
        {"keep.txt written, TypeTarget 2", 2, writeKeep, false, L"keep.txt", true},
        {"dd000001.tmp given a second name outside the folder", 2, nameOutside, false, L"dd000001.tmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wipe::SetStopProcessing(false);
        ASSERT_TRUE(harness::ClearHarnessDrive(drive_->drive()));
        MakeFolder(owner);
        MakeFile(victim, words);
        rt::ComPtr<IDispatch> wipe = NewWipe();
        Put(wipe.get(), L"TypeTarget", Long(c.typeTarget));
        CallerSink sink;
        bool acted = false, tried = false;
        sink.onEvent = [&](DISPID id, const std::wstring& line) {
            if (tried || id != wipe::kEventUpdateLogData || line.find(L"Finished creating") == std::wstring::npos)
                return;
            tried = true;
            acted = c.act(tempFolder());
        };
        bool result = false;
        {
            const Connected connection(wipe.get(), sink);
            result = WipeFreeSpace(wipe.get(), true);
        }
        ASSERT_TRUE(tried);
        EXPECT_EQ(harness::ReadFileBytes(victim), std::optional<std::string>(words)) << "the outside file is untouched";
        ASSERT_EQ(acted, !c.refused) << "the other program's act";
        if (c.refused) {
            EXPECT_TRUE(result);
            EXPECT_FALSE(Exists(tempFolder()));
            EXPECT_TRUE(sink.starting(L"ERROR").empty()) << ::testing::PrintToString(sink.log);
            continue;
        }
        EXPECT_FALSE(result);
        EXPECT_FALSE(sink.starting(L"ABEND:  Wipe free space on drive " + root()).empty());
        const std::wstring named = tempFolder() + L"\\" + c.named;
        bool logged = false;
        for (const std::wstring& l : sink.starting(L"ERROR:  ")) logged = logged || l.find(named) != std::wstring::npos;
        EXPECT_TRUE(logged) << "an ERROR line names " << ::testing::PrintToString(named) << ": "
                            << ::testing::PrintToString(sink.log);
        EXPECT_EQ(Exists(named), c.stays);
        if (std::wstring(c.named) == L"keep.txt") {
            EXPECT_EQ(harness::ReadFileBytes(named), std::optional<std::string>("kept by another program"));
            EXPECT_TRUE(sink.logged(L"     Removed 1 temp files from drive " + root()));
        }
        if (!c.stays) {
            // The fill's file with a name outside was not written through: that name keeps the
            // zeros, and the fill's own name of it goes with the folder.
            int64_t size = 0;
            EXPECT_TRUE(AllZero(owner + L"\\copy.tmp", size));
            EXPECT_GT(size, 0);
            EXPECT_FALSE(Exists(tempFolder()));
        }
    }
}

// The Stop button pressed at the extra pass's first "File:" line: the file the fill made, renamed
// by then, is removed all the same (it is the fill's by identity, whatever its name), so nothing is
// left behind and the next free-space wipe of the drive is not refused. When the stop comes while
// the file is being renamed, its new dates need a random seed that a stop withholds about every
// other time: then the "Type mismatch" error box shows as well.
TEST_F(CallerHandlers, AStopDuringTheAlternatePassLeavesNothingBehindAndDoesNotLockTheDrive) {
    rt::ComPtr<IDispatch> wipe = NewWipe();
    CallerSink sink;
    sink.onEvent = [&](DISPID id, const std::wstring& line) {
        if (id == wipe::kEventUpdateLogData && line.rfind(L"     File:  ", 0) == 0)
            Put(wipe.get(), L"StopProcessing", Bool(true));
    };
    {
        const Connected connection(wipe.get(), sink);
        EXPECT_FALSE(WipeFreeSpace(wipe.get(), true));
    }
    const std::wstring abend =
        L"ABEND:  Wipe free space on drive " + root() + L"   User may have opted to stop processing.";
    EXPECT_TRUE(sink.logged(abend));
    EXPECT_FALSE(Exists(tempFolder())) << "nothing of the fill is left: "
                                       << ::testing::PrintToString(NamesIn(tempFolder()));
    EXPECT_TRUE(sink.starting(L"ERROR").empty()) << ::testing::PrintToString(sink.log);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().text, abend);
    for (size_t i = 0; i + 1 < boxes_.shown().size(); ++i) {
        const std::wstring& text = boxes_.shown()[i].text;
        EXPECT_NE(text.find(L"Routine:\tWipeFile"), std::wstring::npos) << ::testing::PrintToString(text);
        EXPECT_NE(text.find(L"Type mismatch"), std::wstring::npos) << ::testing::PrintToString(text);
    }

    Put(wipe.get(), L"StopProcessing", Bool(false));
    boxes_.clear();
    EXPECT_TRUE(WipeFreeSpace(wipe.get(), false)) << "the drive is not locked";
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(Exists(tempFolder()));
}

// A folder wipe stopped while a file is being renamed leaves that file under its letter name, cut
// to nothing: the log names it as it is now.
TEST_F(CallerHandlers, AStoppedFolderWipeNamesTheFileItLeavesUnderItsLetterName) {
    const std::wstring tree = root() + L"tree";
    MakeFolder(tree);
    MakeFile(tree + L"\\a.txt", std::string(3000, 'a'));
    rt::ComPtr<IDispatch> wipe = NewWipe();
    FolderRequestSettings(wipe.get());
    CallerSink sink;
    sink.onEvent = [&](DISPID id, const std::wstring& line) {
        if (id == wipe::kEventUpdateLogData && line.rfind(L"     File:  ", 0) == 0)
            Put(wipe.get(), L"StopProcessing", Bool(true));
    };
    TargetListVariant list({tree, L""});
    CallResult r;
    {
        const Connected connection(wipe.get(), sink);
        Call(wipe.get(), L"BeginProcessing", {list.get()}, r);
    }
    ASSERT_EQ(r.hr, S_OK) << r.exceptionText;
    EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
    EXPECT_EQ(NamesIn(tree), std::set<std::wstring>{L"A.AAA"});
    EXPECT_TRUE(sink.logged(L"ERROR:  " + tree + L"\\A.AAA not removed")) << ::testing::PrintToString(sink.log);
    EXPECT_TRUE(sink.logged(L"ABENDED:  Processing aborted"));
    for (const auto& box : boxes_.shown()) {
        if (box.text.find(L"Are you sure") == 0) continue;
        EXPECT_NE(box.text.find(L"Type mismatch"), std::wstring::npos) << ::testing::PrintToString(box.text);
    }
}

// A second object's free-space wipe of the same drive, started from the first one's handler while
// the first fill's files wait for their pass: it is refused without touching the first fill's
// folder, which no program can delete or move meanwhile, and the refusal stops nothing. The first
// wipe then overwrites and removes its own file.
TEST_F(CallerHandlers, ASecondFreeSpaceWipeOfTheDriveNeverClearsARunningFill) {
    rt::ComPtr<IDispatch> first = NewWipe();
    CallerSink sink;
    bool tried = false, second = true, stopped = true, fileStayed = false, folderDeleted = true, folderMoved = true;
    CallerSink secondSink;
    sink.onEvent = [&](DISPID id, const std::wstring& line) {
        if (tried || id != wipe::kEventUpdateLogData || line.find(L"Finished creating") == std::wstring::npos) return;
        tried = true;
        rt::ComPtr<IDispatch> other = NewWipe();
        {
            const Connected connection(other.get(), secondSink);
            second = WipeFreeSpace(other.get(), false);
        }
        stopped = BoolProperty(first.get(), L"StopProcessing");
        fileStayed = Exists(tempFolder() + L"\\dd000001.tmp");
        folderDeleted = ::RemoveDirectoryW(tempFolder().c_str()) != FALSE;
        folderMoved = ::MoveFileW(tempFolder().c_str(), (root() + L"elsewhere").c_str()) != FALSE;
    };
    bool result = false;
    {
        const Connected connection(first.get(), sink);
        result = WipeFreeSpace(first.get(), true);
    }
    ASSERT_TRUE(tried);
    EXPECT_FALSE(second) << "the second wipe is refused";
    EXPECT_FALSE(stopped) << "the refusal sets no stop";
    EXPECT_TRUE(fileStayed) << "the first fill's file is not touched";
    EXPECT_FALSE(folderDeleted);
    EXPECT_FALSE(folderMoved);
    ASSERT_EQ(boxes_.shown().size(), 1u) << "the second wipe's refusal only";
    EXPECT_EQ(boxes_.shown()[0].text, L"This application will not wipe the free space on drive " + root() + L"\r\n" +
                                          tempFolder() + L" is in use by another wipe or program.");
    EXPECT_TRUE(secondSink.logged(L"ABEND:  Wipe free space on drive " + root() +
                                  L"   User may have opted to stop processing."));

    EXPECT_TRUE(result);
    EXPECT_TRUE(sink.logged(L"     File:  " + tempFolder() + L"\\dd000001.tmp (" +
                            wipe::FormatGrouped(static_cast<int64_t>(2 * kMiB - 16384)) + L" bytes)"))
        << ::testing::PrintToString(sink.log);
    EXPECT_TRUE(sink.logged(L"     Removed 1 temp files from drive " + root()));
    EXPECT_FALSE(Exists(tempFolder()));
    EXPECT_FALSE(Exists(root() + L"elsewhere"));
}

// A handler that changes TypeTarget when the request counts its first entry changes the next
// request, not this one: the folder is wiped as a folder. A file counted and then moved away by another program
// before its turn was not wiped: the request says so and returns False.
TEST_F(CallerHandlers, ARequestKeepsTheSettingsItBeganWithAndCountsOnlyWhatItWiped) {
    const std::wstring tree = root() + L"tree";
    for (const bool moveOne : {false, true}) {
        SCOPED_TRACE(moveOne ? "a counted file moved away" : "TypeTarget changed by a handler");
        wipe::SetStopProcessing(false);
        ASSERT_TRUE(harness::ClearHarnessDrive(drive_->drive()));
        MakeFolder(tree);
        MakeFile(tree + L"\\one.bin", std::string(30000, '1'));
        MakeFile(tree + L"\\two.bin", std::string(30000, '2'));
        rt::ComPtr<IDispatch> wipe = NewWipe();
        FolderRequestSettings(wipe.get());
        CallerSink sink;
        bool changed = false;
        std::wstring moved;
        sink.onEvent = [&](DISPID id, const std::wstring& text) {
            if (id != wipe::kEventCountTotals) return;
            // The first count of an entry of the tree.
            if (!moveOne && !changed && !text.empty()) {
                changed = true;
                Put(wipe.get(), L"TypeTarget", Long(1));
            }
            // The first file's turn: the other one goes elsewhere.
            if (moveOne && moved.empty() && text.rfind(tree + L"\\", 0) == 0 && text.size() > tree.size() + 1 &&
                sink.starting(L"STARTED").size() == 1) {
                const std::wstring other = text.find(L"one.bin") != std::wstring::npos ? L"two.bin" : L"one.bin";
                if (::MoveFileW((tree + L"\\" + other).c_str(), (root() + other).c_str())) moved = other;
            }
        };
        TargetListVariant list({tree, L""});
        CallResult r;
        {
            const Connected connection(wipe.get(), sink);
            Call(wipe.get(), L"BeginProcessing", {list.get()}, r);
        }
        ASSERT_EQ(r.hr, S_OK) << r.exceptionText;
        if (!moveOne) {
            ASSERT_TRUE(changed);
            EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
            EXPECT_FALSE(Exists(tree)) << "the folder was wiped as a folder";
            EXPECT_FALSE(sink.starting(L"FINISHED:  1 folders, 2 files (60,000 bytes").empty())
                << ::testing::PrintToString(sink.log);
            CallResult type;
            Call(wipe.get(), L"TypeTarget", {}, type, DISPATCH_PROPERTYGET);
            EXPECT_EQ(type.value.lVal, 1) << "the handler's value stays for the next request";
            continue;
        }
        ASSERT_FALSE(moved.empty()) << "a counted file was moved away";
        EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
        EXPECT_TRUE(sink.logged(L"ERROR:  " + tree + L"\\" + moved + L" was counted but not wiped"))
            << ::testing::PrintToString(sink.log);
        EXPECT_TRUE(sink.starting(L"FINISHED").empty());
        EXPECT_EQ(harness::ReadFileBytes(root() + moved),
                  std::optional<std::string>(std::string(30000, moved == L"one.bin" ? '1' : '2')));
    }
}

}  // namespace
