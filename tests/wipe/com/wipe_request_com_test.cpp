// The wipe and file-date classes as a script drives them: properties and members by name through
// IDispatch, a whole folder request with its events reaching a connected sink, the free-space wipe
// and the clean-up, custom patterns refused when written, and file dates set and read.
#include <gtest/gtest.h>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "walk/drive_fixture.h"
#include "wipe/com/wipe_object.h"

namespace {

// A caller's event handler object: each event as "<dispid> <first text argument>".
class EventLog : public WipeEventSink {
public:
    // Entries stand in order of arrival. A handler's own calls can add more entries while the
    // outer event is still being delivered.
    std::vector<std::wstring> lines;
    std::function<void(DISPID id)> onEvent;  // a handler's own calls, made from inside the event
    void OnEvent(DISPID id, const DISPPARAMS& p) override {
        // DISPPARAMS holds its arguments in reverse, so the first one is at cArgs - 1. An event
        // without arguments, or whose first argument isn't text, is logged as its bare number.
        std::wstring line = std::to_wstring(id);
        if (p.cArgs > 0 && p.rgvarg[p.cArgs - 1].vt == VT_BSTR)
            line += L" " + std::wstring(p.rgvarg[p.cArgs - 1].bstrVal);
        lines.push_back(line);
        // The line is stored before the handler runs, so events raised by the handler's own calls
        // come after the event that caused them.
        if (onEvent) onEvent(id);
    }
    bool saw(const std::wstring& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Matches either the bare number or the number followed by a space. Without that space,
    // counting event 1 would also take in "10 STARTED" and "12 ...".
    size_t count(DISPID id) const {
        size_t n = 0;
        for (const auto& l : lines) n += l == std::to_wstring(id) || l.rfind(std::to_wstring(id) + L" ", 0) == 0;
        return n;
    }
};

class ScriptClient : public ::testing::Test {
protected:
    // The test thread stays in one single-threaded apartment for the whole suite. The tests keep
    // their COM pointers in locals, so these are gone before CoUninitialize runs.
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    // The stop flag is set through a free function, not on an object, so it can outlast the test
    // that raised it. Clearing it keeps the next test's run from starting already stopped.
    void TearDown() override { wipe::SetStopProcessing(false); }
    // A fatal assertion here leaves only this helper. The calling test is marked failed but
    // carries on with its next line.
    void Put(IDispatch* object, const wchar_t* name, VARIANT value) {
        CallResult r;
        CallById(object, IdOf(object, name), DISPATCH_PROPERTYPUT, {value}, r);
        ASSERT_EQ(r.hr, S_OK) << name;
    }
    // A request for one file, as a script makes it, on an object whose method the test has set.
    void WipeOneFile(IDispatch* wipe, const std::wstring& file, CallResult& r) {
        // The number chooses what the list names: 1 a file, 2 a folder tree, 3 a USB drive. As in
        // the other requests here, the list ends with an empty element after the path.
        Put(wipe, L"TypeTarget", Long(1));
        TargetListVariant list({file, L""});
        Call(wipe, L"BeginProcessing", {list.get()}, r);
    }
    // Must be declared before scope_, which is built from a reference to it. Members are destroyed
    // in reverse order, so the scope ends while the recorder still exists.
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(ScriptClient, AFolderRequestRunsByNameAndItsEventsReachTheSink) {
    harness::ScratchFolder dir(L"script");
    const std::wstring top = dir / L"top";
    MakeFolder(top);
    MakeFolder(top + L"\\sub");
    MakeFile(top + L"\\empty.txt", "");
    // A Cyrillic letter in the name shows that the path comes through to the event text without
    // passing through an ANSI code page.
    MakeFile(top + L"\\sub\\\u0416.log", "");
    // The only one of the three files with any bytes to overwrite.
    MakeFile(top + L"\\sub\\data.bin", std::string(70000, 'd'));
    auto wipe = CreateInProcess(CLSID_cWipe);
    ASSERT_TRUE(wipe);
    EventLog sink;
    rt::ComPtr<IConnectionPoint> point;
    auto container = wipe.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_EQ(container->FindConnectionPoint(DIID___cWipe, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    // This text is expected back word for word, alone in event 12 and inside the STARTED line of
    // event 10.
    rt::UniqueBstr pattern(L"1 write per sector [ 0x00 ]");
    Put(wipe.get(), L"TypeTarget", Long(2));
    Put(wipe.get(), L"WipeMethod", Long(WIPE_ZEROES));
    Put(wipe.get(), L"Passes", Long(1));
    Put(wipe.get(), L"LogData", Bool(true));
    Put(wipe.get(), L"CurrentPattern", Text(pattern.get()));
    Put(wipe.get(), L"DoSubFolders", Bool(true));
    Put(wipe.get(), L"DoFolders", Bool(true));
    Put(wipe.get(), L"RemoveTopFolder", Bool(true));
    CallResult r;
    Call(wipe.get(), L"TypeTarget", {}, r, DISPATCH_PROPERTYGET);
    EXPECT_EQ(r.value.lVal, 2);
    Call(wipe.get(), L"DoFolders", {}, r, DISPATCH_PROPERTYGET);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);

    TargetListVariant list({top, L""});
    Call(wipe.get(), L"BeginProcessing", {list.get()}, r);
    ASSERT_EQ(r.hr, S_OK) << r.exceptionText;
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    // The top folder itself must go because RemoveTopFolder is set. The empty scratch folder also
    // shows that nothing was left behind under another name.
    EXPECT_FALSE(Exists(top));
    EXPECT_TRUE(NamesIn(dir.path()).empty());
    ASSERT_EQ(boxes_.shown().size(), 1u) << "the consent question only";
    EXPECT_TRUE(sink.saw(L"5 Calculating folders and files"));
    EXPECT_TRUE(sink.saw(L"12 1 write per sector [ 0x00 ]"));
    EXPECT_TRUE(sink.saw(L"10 STARTED   1 Pass using 1 write per sector [ 0x00 ]"));
    EXPECT_TRUE(sink.saw(L"10      Folder removed:  " + top));
    EXPECT_TRUE(sink.saw(L"10      File:  " + top + L"\\sub\\\u0416.log (0 bytes)"));
    // Totals and file progress have only a lower bound, so their frequency may change. The folder
    // event is held to exactly three for this tree of two folders.
    EXPECT_GT(sink.count(wipe::kEventCountTotals), 4u);
    EXPECT_GT(sink.count(wipe::kEventFileProgress), 0u);
    EXPECT_EQ(sink.count(wipe::kEventWipingFolders), 3u);
    // The number, a space and an empty text: the run ends by blanking the message that earlier
    // read "Calculating folders and files". A bare "5" would mean an event without a text
    // argument.
    EXPECT_EQ(sink.lines.back(), L"5 ");
    // The sink is declared after the wipe object and is therefore destroyed before it, so the
    // connection has to be cut while both still exist.
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ScriptClient, AFileThatCannotBeOverwrittenIsNeverReportedWiped) {
    harness::ScratchFolder dir(L"scriptfile");
    const std::wstring file = MakeFile(dir / L"content.bin", std::string(5000, 'c'));
    auto wipe = CreateInProcess(CLSID_cWipe);
    Put(wipe.get(), L"WipeMethod", Long(0));  // no method: the file cannot be overwritten
    CallResult r;
    WipeOneFile(wipe.get(), file, r);
    // A failed wipe is not a COM error: the call returns S_OK and the result value carries
    // VARIANT_FALSE. A script has to look at the value.
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
    EXPECT_EQ(harness::ReadFileBytes(file), std::string(5000, 'c'));
    ASSERT_EQ(boxes_.shown().size(), 2u) << "the question and the error box";
    EXPECT_NE(boxes_.shown()[1].text.find(L"Invalid wipe method selected."), std::wstring::npos);

    // A USB request empties whole drives only: a file is refused, untouched.
    Put(wipe.get(), L"TypeTarget", Long(3));
    TargetListVariant list({file, L""});
    Call(wipe.get(), L"BeginProcessing", {list.get()}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
    EXPECT_EQ(harness::ReadFileBytes(file), std::string(5000, 'c'));
    // Boxes add up over the whole test: two from the first request and one now. The refusal
    // therefore comes without a second consent question.
    ASSERT_EQ(boxes_.shown().size(), 3u);
    EXPECT_EQ(boxes_.shown()[2].text, L"This application will not wipe " + file +
                                          L"\r\nOnly a whole USB drive is wiped this way: name its root, for example E:\\.");
}

// The free-space wipe and the clean-up by name on the harness's drive W:. While the wipe runs, a
// clean-up the caller's event handler asks for does nothing: it would take the fill's folder away.
TEST_F(ScriptClient, TheFreeSpaceWipeAndTheCleanUpRunByName) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    DriveInUse use(*drive);
    const TempFolderMoved temp(use.root() + L"script-temp");
    auto wipe = CreateInProcess(CLSID_cWipe);
    ASSERT_TRUE(wipe);
    EventLog sink;
    // The same folder that must be gone once the wipe has ended.
    rt::UniqueBstr fillFolder((use.root() + L"DD_Temp").c_str());
    // Runs inside WipeTheFreeSpace, which is still on the stack, and calls back into the same
    // object. The inner call must report S_OK even though it does nothing, and it has its own
    // result so that the outer one is not disturbed.
    sink.onEvent = [&](DISPID id) {
        if (id != wipe::kEventCountTotals) return;
        CallResult inner;
        Call(wipe.get(), L"FolderCleanUp", {Text(fillFolder.get()), Bool(true)}, inner);
        EXPECT_EQ(inner.hr, S_OK);
    };
    rt::ComPtr<IConnectionPoint> point;
    auto container = wipe.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_EQ(container->FindConnectionPoint(DIID___cWipe, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    Put(wipe.get(), L"LogData", Bool(true));
    rt::UniqueBstr root(use.root().c_str());
    CallResult r;
    // Placed directly before the call that fills the drive, so that a wrong root ends the test
    // before anything is written.
    ASSERT_HARNESS_DRIVE(use.root());
    Call(wipe.get(), L"WipeTheFreeSpace", {Text(root.get()), Bool(false)}, r);
    ASSERT_EQ(r.hr, S_OK) << r.exceptionText;
    // boolVal is only meaningful when the variant's type is VT_BOOL, so the type is checked first.
    EXPECT_EQ(r.value.vt, VT_BOOL);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    EXPECT_TRUE(sink.saw(L"10 STARTED:   Wipe free space on drive " + use.root()));
    EXPECT_FALSE(Exists(use.root() + L"DD_Temp"));
    // Unlike BeginProcessing, this call asks no consent question.
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(point->Unadvise(cookie), S_OK);

    // The remove-folder argument may be left out: then only the folder's ".tmp" files go.
    const std::wstring folder = use.root() + L"clean";
    MakeFolder(folder);
    MakeFile(folder + L"\\x.tmp", "x");
    MakeFile(folder + L"\\keep.txt", "keep");
    rt::UniqueBstr path(folder.c_str());
    // The first two characters are the drive and its colon: "W:\clean" gives "W:".
    ASSERT_HARNESS_DRIVE(folder.substr(0, 2));
    Call(wipe.get(), L"FolderCleanUp", {Text(path.get())}, r);
    ASSERT_EQ(r.hr, S_OK) << r.exceptionText;
    EXPECT_EQ(NamesIn(folder), std::set<std::wstring>{L"keep.txt"});
}

// The overwrite engines take the long form of a path when the ordinary one is too long.
TEST_F(ScriptClient, AFileBeyondTheOrdinaryPathLengthIsOverwrittenAndDeleted) {
    harness::ScratchFolder dir(L"scriptlong");
    std::wstring folder = dir.path();
    // Four folders, k to n, each add 60 letters and a separator, 244 characters in all. The file
    // adds 8 more, making 252, so any scratch path of 9 characters or more takes the total past
    // MAX_PATH, which is 260.
    for (wchar_t c = L'k'; c < L'o'; ++c) {
        folder += L"\\" + std::wstring(60, c);
        MakeFolder(folder);
    }
    const std::wstring file = MakeFile(folder + L"\\\u00e5\u0416\u4e2d.bin", std::string(100000, 'L'));
    // Guards the test's own premise: with a shorter path the long form would not be needed and a
    // pass would prove nothing.
    ASSERT_GT(file.size(), static_cast<size_t>(MAX_PATH));
    auto wipe = CreateInProcess(CLSID_cWipe);
    Put(wipe.get(), L"WipeMethod", Long(WIPE_DOD_SHORT));
    Put(wipe.get(), L"VerifyData", Bool(true));
    Put(wipe.get(), L"Passes", Long(1));
    CallResult r;
    WipeOneFile(wipe.get(), file, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    EXPECT_TRUE(NamesIn(folder).empty());
    EXPECT_EQ(boxes_.shown().size(), 1u) << "the consent question only";
    // The scratch folder's own clean-up takes ordinary paths only.
    for (; folder.size() > dir.path().size(); folder.resize(folder.rfind(L'\\')))
        ::RemoveDirectoryW(wipe::VerbatimPath(folder).c_str());
}

TEST_F(ScriptClient, ALockedFileStopsTheRunAndStaysWhole) {
    harness::ScratchFolder dir(L"scriptlocked");
    const std::wstring file = MakeFile(dir / L"locked.bin", std::string(3000, 'l'));
    {
        // A share mode of 0 makes Windows refuse every other attempt to open the file for reading,
        // writing or deletion while this handle is open.
        rt::UniqueFile holder(::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        auto wipe = CreateInProcess(CLSID_cWipe);
        Put(wipe.get(), L"WipeMethod", Long(WIPE_RANDOM));
        Put(wipe.get(), L"Passes", Long(2));
        CallResult r;
        WipeOneFile(wipe.get(), file, r);
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
    }
    // Read only after the block has closed the holder, since its exclusive handle would refuse
    // this read too.
    EXPECT_EQ(harness::ReadFileBytes(file), std::string(3000, 'l'));
}

TEST_F(ScriptClient, CustomPatternsAreCheckedWhenWritten) {
    auto wipe = CreateInProcess(CLSID_cWipe);
    auto texts = [](std::vector<const wchar_t*> items) {
        // The array owns its strings, so SafeArrayDestroy frees them along with it. It is new and
        // known only to this function, which is why pvData is filled without locking.
        SAFEARRAY* a = ::SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
        for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i)
            static_cast<BSTR*>(a->pvData)[i] = ::SysAllocString(items[i]);
        return a;
    };
    // The last element is a spare and isn't checked, which is why "85", "abc" is accepted while
    // "abc", "" is refused. With "Multiple" the second element is a repeat count: 2 and 3 pass,
    // 5000 does not. Pattern values above 255 and blanks are allowed; negative numbers and
    // fractions are not.
    const struct {
        std::vector<const wchar_t*> items;
        bool accepted;
    } cases[] = {{{L"0", L"255", L"300", L" ", L""}, true},   {{L"170", L"3", L"Multiple", L""}, true},
                 {{L"500", L"2", L"multiple", L""}, true},     {{L"85", L"abc"}, true},
                 {{L"abc", L""}, false},                      {{L"-1", L""}, false},
                 {{L"1.5", L""}, false},                      {{L"7", L"99999999999", L""}, false},
                 {{L"7", L"5000", L"Multiple", L""}, false},  {{L"x", L"2", L"Multiple", L""}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items[0]);
        SAFEARRAY* array = texts(c.items);
        VARIANT ref;
        ::VariantInit(&ref);
        // Passed by reference, so the property can free the array and set the caller's own pointer
        // to null.
        ref.vt = VT_BYREF | VT_ARRAY | VT_BSTR;
        ref.pparray = &array;
        CallResult r;
        CallById(wipe.get(), IdOf(wipe.get(), L"WipePatterns"), DISPATCH_PROPERTYPUT, {ref}, r);
        if (c.accepted) {
            EXPECT_EQ(r.hr, S_OK);
            EXPECT_EQ(array, nullptr) << "the caller's array is erased";
        } else {
            EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
            // The literal is unsigned, while an HRESULT is signed and negative for failures. The
            // cast makes the two comparable.
            EXPECT_EQ(r.exceptionCode, static_cast<HRESULT>(0x80040201));
            EXPECT_EQ(r.exceptionSource, L"WipePatterns");
        }
        // An accepted array has already been freed and its pointer is null. A refused one still
        // belongs to the test.
        if (array) ::SafeArrayDestroy(array);
    }
}

TEST_F(ScriptClient, FileDatesBySetAndReadByName) {
    harness::ScratchFolder dir(L"scriptdates");
    const std::wstring file = MakeFile(dir / L"dated.txt", "d");
    auto dates = CreateInProcess(CLSID_cFileDate);
    ASSERT_TRUE(dates);
    rt::UniqueBstr path(file.c_str());
    Put(dates.get(), L"PathFileName", Text(path.get()));
    Put(dates.get(), L"SelectedDateField", Long(ALL_3_DATES));
    // A DATE counts days from 30 December 1899, with the time as a fraction of a day:
    // 0.43090277778 x 86,400 is 37,230 seconds, or 10:20:30.
    DATE stamp = 37695.43090277778;  // 15 March 2003, 10:20:30
    VARIANT ref;
    ::VariantInit(&ref);
    ref.vt = VT_BYREF | VT_DATE;
    ref.pdate = &stamp;
    Put(dates.get(), L"TimeStamp", ref);
    CallResult r;
    Call(dates.get(), L"SetPathFileDate", {}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    Call(dates.get(), L"TimeStamp", {}, r, DISPATCH_PROPERTYGET);
    // Setting the file's dates uses up the time stamp, which then reads as zero. A caller has to
    // write it again before the next file.
    EXPECT_EQ(r.value.date, 0.0);

    rt::UniqueBstr dateText(L""), timeText(L"");
    // Plain copies of the pointers, because the call may free the strings and put new ones in the
    // slots.
    BSTR dateSlot = dateText.get(), timeSlot = timeText.get();
    VARIANT dateRef, timeRef;
    ::VariantInit(&dateRef);
    ::VariantInit(&timeRef);
    dateRef.vt = timeRef.vt = VT_BYREF | VT_BSTR;
    dateRef.pbstrVal = &dateSlot;
    timeRef.pbstrVal = &timeSlot;
    Call(dates.get(), L"GetPathFileDateInfo", {dateRef, timeRef, Bool(true), Long(LAST_MODIFIED)}, r);
    // The originals may already have been freed through the slots, so their first owners let go
    // without freeing. The slots' present contents then get new owners, and each string is freed
    // once.
    dateText.release();
    timeText.release();
    rt::UniqueBstr dateOut(dateSlot), timeOut(timeSlot);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    // The third field is the day of the week, which GetDateFormatW ignores, so 0 will do.
    // Formatting with the user's locale gives the right text under any regional setting.
    SYSTEMTIME st{2003, 3, 0, 15, 10, 20, 30, 0};
    wchar_t expected[64] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, expected, 64);
    EXPECT_STREQ(dateOut.get(), expected);
    // Only checked for being there, since no particular time format is assumed.
    EXPECT_NE(::SysStringLen(timeOut.get()), 0u);
    EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
