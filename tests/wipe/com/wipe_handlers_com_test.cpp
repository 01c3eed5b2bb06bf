// A caller's event handlers, and other programs, acting while a wipe of the class runs on the
// harness's drive W:: a stop while a file is renamed, and a handler that changes the settings of
// the request it is in.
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
