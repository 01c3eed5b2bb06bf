// The COM faces of the classes inside this process: calls through IDispatch by name and by
// DISPID (defaults, references, arrays), error information, class information, the events of the
// wipe class with a handler that stops the run, and the object counts behind unloading.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "harness/harness.h"
#include "runtime/core/message_box.h"
#include "wipe/com/class_table.h"
#include "wipe/com/com_module.h"
#include "wipe/base/stop_flag.h"
#include "wipe/com/wipe_object.h"

namespace {

class ComTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    void TearDown() override { wipe::SetStopProcessing(false); }
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(ComTest, MembersAnswerByNameAndByDispid) {
    auto prng = CreateInProcess(CLSID_cPrng);
    ASSERT_TRUE(prng);
    rt::UniqueBstr abc(L"abc");
    CallResult r;
    Call(prng.get(), L"CreateHash", {Text(abc.get())}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(TextOfResult(r.value), L"900150983CD24FB0D6963F7D28E17F72");

    CallById(prng.get(), 0x60030007, DISPATCH_METHOD, {Text(abc.get()), Long(PRNG_SHA1)}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(TextOfResult(r.value), L"A9993E364706816ABA3E25717850C26C9CD0D89D");

    Call(prng.get(), L"BuildRndData", {Long(16)}, r);
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_EQ(r.value.vt, VT_ARRAY | VT_UI1) << "the default format is the byte array";
    EXPECT_EQ(r.value.parray->rgsabound[0].cElements, 17u);

    Call(prng.get(), L"BuildRndData", {Long(16), Long(PRNG_RET_HEX)}, r);
    EXPECT_EQ(TextOfResult(r.value).size(), 32u);

    Call(prng.get(), L"NonRepeatingNbrs", {Long(5), Long(1), Long(10)}, r);
    ASSERT_EQ(r.value.vt, VT_ARRAY | VT_I4);
    EXPECT_EQ(r.value.parray->rgsabound[0].cElements, 6u);

    Call(prng.get(), L"GetRndValue", {Long(7), Long(7)}, r);
    ASSERT_EQ(r.value.vt, VT_I4);
    EXPECT_EQ(r.value.lVal, 7);

    Call(prng.get(), L"LongToDouble", {Long(0)}, r);
    EXPECT_DOUBLE_EQ(r.value.dblVal, -0.999999999999);
    EXPECT_TRUE(boxes_.shown().empty());
}

// What a caller receives for each return format: the Variant type, the array bounds 0 to N or
// the text length.
TEST_F(ComTest, RandomDataReachesTheCallerInEveryFormat) {
    auto prng = CreateInProcess(CLSID_cPrng);
    struct Case {
        LONG format;
        VARTYPE type;
        size_t size;  // elements of an array, characters of a text
    } cases[] = {
        {PRNG_RET_ASCII, VT_BSTR, 1000},           {PRNG_RET_HEX, VT_BSTR, 2000},
        {PRNG_RET_HEX_ARRAY, VT_ARRAY | VT_BSTR, 1001}, {PRNG_RET_BYTE_ARRAY, VT_ARRAY | VT_UI1, 1001},
        {PRNG_RET_LONG_ARRAY, VT_ARRAY | VT_I4, 1001},  {PRNG_RET_DBL_ARRAY, VT_ARRAY | VT_R8, 1001},
        {9, VT_BSTR, 16},
    };
    for (const Case& c : cases) {
        CallResult r;
        CallById(prng.get(), 0x60030001, DISPATCH_METHOD, {Long(1000), Long(c.format)}, r);
        ASSERT_EQ(r.hr, S_OK) << c.format;
        ASSERT_EQ(r.value.vt, c.type) << c.format;
        if (c.type == VT_BSTR) {
            EXPECT_EQ(::SysStringLen(r.value.bstrVal), c.size) << c.format;
            continue;
        }
        LONG lower = -1, upper = -1;
        ::SafeArrayGetLBound(r.value.parray, 1, &lower);
        ::SafeArrayGetUBound(r.value.parray, 1, &upper);
        EXPECT_EQ(lower, 0) << c.format;
        EXPECT_EQ(static_cast<size_t>(upper) + 1, c.size) << c.format;
        EXPECT_EQ(::SafeArrayGetDim(r.value.parray), 1u);
        // The caller owns the array and may resize it, as a script's ReDim Preserve does.
        SAFEARRAYBOUND larger{5000, 0};
        EXPECT_EQ(::SafeArrayRedim(r.value.parray, &larger), S_OK) << c.format;
    }
    // The byte formats are drawn straight into the caller's result: random, not the seed text or
    // the spaces around it.
    CallResult a, b;
    Call(prng.get(), L"BuildRndData", {Long(4096)}, a);
    Call(prng.get(), L"BuildRndData", {Long(4096), Long(PRNG_RET_ASCII)}, b);
    ASSERT_EQ(a.value.vt, VT_ARRAY | VT_UI1);
    ASSERT_EQ(b.value.vt, VT_BSTR);
    const auto* bytes = static_cast<const uint8_t*>(a.value.parray->pvData);
    EXPECT_LT(std::count(bytes, bytes + 4097, uint8_t{' '}), 64);
    EXPECT_LT(std::count(b.value.bstrVal, b.value.bstrVal + 4096, L' '), 64);
    EXPECT_TRUE(boxes_.shown().empty());

    // Refused and stopped requests give the caller an empty value.
    for (LONG format : {PRNG_RET_BYTE_ARRAY, PRNG_RET_ASCII, PRNG_RET_LONG_ARRAY}) {
        CallResult r;
        CallById(prng.get(), 0x60030001, DISPATCH_METHOD, {Long(0), Long(format)}, r);
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.value.vt, VT_EMPTY) << format;
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_NE(boxes_.shown()[0].text.find(L"The length of the return data must be greater than zero."), std::wstring::npos);
        boxes_.clear();
        ASSERT_TRUE(wipe::StopRequested());
        CallById(prng.get(), 0x60030001, DISPATCH_METHOD, {Long(8), Long(format)}, r);
        EXPECT_EQ(r.value.vt, VT_EMPTY) << format;
        EXPECT_TRUE(boxes_.shown().empty());
        wipe::SetStopProcessing(false);
    }
}

// A script's array variable: a Variant array the routines change in place through a reference.
TEST_F(ComTest, ArrayRoutinesChangeTheCallersVariable) {
    auto prng = CreateInProcess(CLSID_cPrng);
    rt::UniqueVariant list;
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, 6);
    const wchar_t* words[] = {L"pear", L"apple", L"apple", L"fig", L"date"};
    for (int i = 0; i < 5; ++i) {
        auto* slot = static_cast<VARIANT*>(list.parray->pvData) + i;
        slot->vt = VT_BSTR;
        slot->bstrVal = ::SysAllocString(words[i]);
    }
    CallResult r;
    Call(prng.get(), L"CombSort", {Ref(&list)}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    Call(prng.get(), L"RemoveDupes", {Ref(&list)}, r);
    ASSERT_EQ(r.hr, S_OK) << "the optional count may be left out";
    LONG count = -1;
    Call(prng.get(), L"RemoveDupes", {Ref(&list), Bool(true), LongRef(&count)}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(count, 0) << "nothing left to remove";
    ASSERT_EQ(list.parray->rgsabound[0].cElements, 5u);
    auto* slots = static_cast<VARIANT*>(list.parray->pvData);
    EXPECT_STREQ(slots[0].bstrVal, L"apple");
    EXPECT_STREQ(slots[1].bstrVal, L"date");
    EXPECT_STREQ(slots[2].bstrVal, L"fig");
    EXPECT_STREQ(slots[3].bstrVal, L"pear");
    Call(prng.get(), L"IsArrayInitialized", {list}, r);
    EXPECT_NE(r.value.lVal, 0);
}

TEST_F(ComTest, TheStopFlagIsSharedByTheClassesOfAThread) {
    auto prng = CreateInProcess(CLSID_cPrng);
    auto disk = CreateInProcess(CLSID_cDiskInfo);
    auto dates = CreateInProcess(CLSID_cFileDate);
    auto wipe = CreateInProcess(CLSID_cWipe);
    CallResult r;
    CallById(disk.get(), IdOf(disk.get(), L"StopProcessing"), DISPATCH_PROPERTYPUT, {Bool(true)}, r);
    ASSERT_EQ(r.hr, S_OK);
    for (IDispatch* object : {prng.get(), dates.get(), wipe.get()}) {
        Call(object, L"StopProcessing", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    }
    bool otherThread = true;
    std::thread([&] {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        {
            auto other = CreateInProcess(CLSID_cPrng);
            CallResult o;
            Call(other.get(), L"StopProcessing", {}, o, DISPATCH_PROPERTYGET);
            otherThread = o.value.boolVal != VARIANT_FALSE;
        }
        ::CoUninitialize();
    }).join();
    EXPECT_FALSE(otherThread);
}

// A window of the caller's whose posted message runs `action`: a caller's handler, run inside any
// call of the library that lets the caller's messages through.
struct PostedMessage {
    static constexpr UINT kRun = WM_APP + 13;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != kRun) return ::DefWindowProcW(hwnd, message, wParam, lParam);
        reinterpret_cast<PostedMessage*>(lParam)->action();
        return 0;
    }
    PostedMessage() {
        static ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"WipeComPostedMessage";
            return ::RegisterClassW(&wc);
        }();
        window.reset(::CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr));
    }
    void Post() { ::PostMessageW(window.get(), kRun, 0, reinterpret_cast<LPARAM>(this)); }
    std::function<void()> action;
    rt::UniqueWindow window;
};

// A caller's message handler gives up its only reference to an object while a call of that object
// runs: the object lives until the call has returned, then goes. Late-bound calls and calls
// through the dual interfaces alike (the IDispatch an object hands out is its dual interface), in
// every class whose calls let messages through.
TEST_F(ComTest, AnObjectReleasedDuringItsOwnCallGoesWhenTheCallReturns) {
    harness::ScratchFolder dir(L"com-released-in-call");
    const std::wstring dated = dir.WriteFile(L"dated.txt", "dated");
    rt::UniqueBstr bigFile((dir / L"big.bin").c_str()), datedPath(dated.c_str());
    struct Case {
        const char* what;
        CLSID clsid;
        std::function<void(IDispatch* object)> prepare;
        std::function<void(IDispatch* object)> call;  // the call in which the reference is given up
    } cases[] =
        {
            {"cPrng.BuildRndData, late-bound", CLSID_cPrng, nullptr,
             [](IDispatch* object) {
        CallResult r;
        Call(object, L"BuildRndData", {Long(16)}, r);
        EXPECT_EQ(r.hr, S_OK);
        ASSERT_EQ(r.value.vt, VT_ARRAY | VT_UI1);
        EXPECT_EQ(r.value.parray->rgsabound[0].cElements, 17u);
             }},
            {"cPrng.BuildRndData, through the dual interface", CLSID_cPrng, nullptr,
             [](IDispatch* object) {
        rt::UniqueVariant v;
        EXPECT_EQ(static_cast<_cPrng*>(object)->BuildRndData(16, PRNG_RET_BYTE_ARRAY, &v), S_OK);
        ASSERT_EQ(v.vt, VT_ARRAY | VT_UI1);
        EXPECT_EQ(v.parray->rgsabound[0].cElements, 17u);
             }},
      {"cBigFiles.CreateBigFile, through the dual interface", CLSID_cBigFiles, nullptr,
       [&](IDispatch* object) {
        VARIANT_BOOL made = VARIANT_FALSE;
        CY size{};
        size.int64 = 4096 * 10000;
        EXPECT_EQ(static_cast<_cBigFiles*>(object)->CreateBigFile(bigFile.get(), size, &made), S_OK);
        EXPECT_EQ(made, VARIANT_TRUE);
       }},
        {"cFileDate.SetPathFileDate, through the dual interface", CLSID_cFileDate,
         [&](IDispatch* object) {
        EXPECT_EQ(static_cast<_cFileDate*>(object)->put_PathFileName(datedPath.get()), S_OK);
         },
         [](IDispatch* object) {
        VARIANT_BOOL set = VARIANT_FALSE;
        EXPECT_EQ(static_cast<_cFileDate*>(object)->SetPathFileDate(&set), S_OK);
        EXPECT_EQ(set, VARIANT_TRUE);
        }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(wipe::ServerCanUnload());
        rt::ComPtr<IDispatch> object = CreateInProcess(c.clsid);
        ASSERT_TRUE(object);
        if (c.prepare) c.prepare(object.get());
        IDispatch* raw = object.get();
        PostedMessage handler;
        bool released = false, aliveInHandler = false;
        handler.action = [&] {
            released = true;
            object.reset();  // the caller's only reference
            aliveInHandler = !wipe::ServerCanUnload();
        };
        handler.Post();
        c.call(raw);
        EXPECT_TRUE(released);
        EXPECT_TRUE(aliveInHandler) << "the object went while its call still ran";
        EXPECT_TRUE(wipe::ServerCanUnload()) << "the object went when its call ended";
        EXPECT_TRUE(boxes_.shown().empty())
            << ::testing::PrintToString(boxes_.shown().empty() ? L"" : boxes_.shown()[0].text);
        boxes_.clear();
    }
}

// A stop the user asked for before a call began is seen by that call's first poll, even when the
// library dispatched messages a moment before in another call.
TEST_F(ComTest, AStopQueuedBeforeACallIsSeenAtItsFirstPoll) {
    auto prng = CreateInProcess(CLSID_cPrng);
    ASSERT_TRUE(prng);
    // The caller's Stop button: its message sets StopProcessing on the object.
    PostedMessage button;
    button.action = [&] {
        CallResult stop;
        CallById(prng.get(), IdOf(prng.get(), L"StopProcessing"), DISPATCH_PROPERTYPUT, {Bool(true)}, stop);
    };
    CallResult r;
    Call(prng.get(), L"GetRndValue", {Long(1), Long(9)}, r);
    ASSERT_EQ(r.hr, S_OK);
    ASSERT_EQ(r.value.vt, VT_I4) << "the first call drew a number";
    button.Post();
    Call(prng.get(), L"BuildRndData", {Long(16)}, r);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.vt, VT_EMPTY) << "the queued stop ends the draw before it starts";
    EXPECT_TRUE(wipe::StopRequested());
}

// Late-bound BuildRndData answers alike whether its arguments are whole numbers or texts that
// convert to them.
TEST_F(ComTest, BuildRndDataAnswersAlikeWhateverShapeItsArgumentsHave) {
    auto prng = CreateInProcess(CLSID_cPrng);
    ASSERT_TRUE(prng);
    rt::UniqueBstr sixteen(L"16"), zero(L"0"), hex(L"1");
    VARIANT shortSixteen = OfType(VT_I2);
    shortSixteen.iVal = 16;
    struct Way {
        const char* name;
        std::vector<VARIANT> ok, hexText, refused;
    } ways[] = {
        {"whole numbers", {shortSixteen}, {Long(16), Long(PRNG_RET_HEX)}, {Long(0)}},
        {"texts", {Text(sixteen.get())}, {Text(sixteen.get()), Text(hex.get())}, {Text(zero.get())}},
    };
    std::wstring refusalText;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        CallResult r;
        Call(prng.get(), L"BuildRndData", way.ok, r);
        ASSERT_EQ(r.hr, S_OK);
        ASSERT_EQ(r.value.vt, VT_ARRAY | VT_UI1);
        EXPECT_EQ(r.value.parray->rgsabound[0].cElements, 17u);
        Call(prng.get(), L"BuildRndData", way.hexText, r);
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(TextOfResult(r.value).size(), 32u);
        // A length below 1 is the routine's own error: a box, nothing drawn, the run stopped.
        boxes_.clear();
        Call(prng.get(), L"BuildRndData", way.refused, r);
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.value.vt, VT_EMPTY);
        EXPECT_TRUE(wipe::StopRequested());
        ASSERT_EQ(boxes_.shown().size(), 1u);
        if (refusalText.empty()) refusalText = boxes_.shown()[0].text;
        EXPECT_EQ(boxes_.shown()[0].text, refusalText);
        wipe::SetStopProcessing(false);
    }
}

TEST_F(ComTest, ErrorsThatReachTheCallerCarryErrorInformation) {
    auto prng = CreateInProcess(CLSID_cPrng);
    wipe::SetStopProcessing(true);
    CallResult r;
    Call(prng.get(), L"GetRndValue", {Long(1), Long(9)}, r);
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(r.exceptionCode, static_cast<HRESULT>(0x800A000D));
    EXPECT_EQ(r.exceptionText, L"Type mismatch");

    // A target list whose first element holds no text: the request lets the error reach its caller.
    auto wipe = CreateInProcess(CLSID_cWipe);
    rt::UniqueVariant list;
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, 2);
    static_cast<VARIANT*>(list.parray->pvData)[0].vt = VT_I4;
    Call(wipe.get(), L"BeginProcessing", {list}, r);
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(r.exceptionCode, static_cast<HRESULT>(0x800A000D));
    auto support = wipe.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID__cWipe), S_OK);

    // Called through the interface itself, the failure leaves its error object on the thread.
    auto dual = wipe.As<_cWipe>(IID__cWipe);
    VARIANT_BOOL done = VARIANT_TRUE;
    EXPECT_EQ(dual->BeginProcessing(list, &done), static_cast<HRESULT>(0x800A000D));
    EXPECT_EQ(done, VARIANT_FALSE);
    rt::ComPtr<IErrorInfo> info;
    ASSERT_EQ(::GetErrorInfo(0, info.put()), S_OK);
    rt::UniqueBstr source;
    info->GetSource(source.put());
    EXPECT_STREQ(source.get(), L"BeginProcessing");
}

TEST_F(ComTest, VersionOfTheWipeClass) {
    auto wipe = CreateInProcess(CLSID_cWipe);
    CallResult r;
    Call(wipe.get(), L"Version", {}, r, DISPATCH_PROPERTYGET);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(TextOfResult(r.value).rfind(L"Erasmith.dll (tm) v1.5.158", 0), 0u) << TextOfResult(r.value);
}

TEST_F(ComTest, FileCallsTakeHandlesSizesAndBuffersByReference) {
    harness::ScratchFolder dir(L"comfiles");
    std::wstring path = dir.WriteFile(L"five.bin", "12345");
    auto files = CreateInProcess(CLSID_cBigFiles);
    rt::UniqueBstr name(path.c_str());
    CallResult r;

    CY size{};
    Call(files.get(), L"CalcFileSize", {Text(name.get()), CurrencyRef(&size)}, r);
    ASSERT_EQ(r.hr, S_OK) << "the hexadecimal text is optional";
    EXPECT_EQ(size.int64, 5 * 10000);
    rt::UniqueVariant hex;
    hex.vt = VT_BSTR;
    hex.bstrVal = ::SysAllocString(L"");
    Call(files.get(), L"CalcFileSize", {Text(name.get()), CurrencyRef(&size), Ref(&hex)}, r);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(hex.vt, VT_BSTR);
    EXPECT_STREQ(hex.bstrVal, L"28") << "a script's variable";
    // A script variable of another type is refused, never taken for a text.
    for (VARTYPE type : {VT_I4, VT_EMPTY}) {
        rt::UniqueVariant other;
        other.vt = type;
        other.lVal = 7;
        Call(files.get(), L"CalcFileSize", {Text(name.get()), CurrencyRef(&size), Ref(&other)}, r);
        EXPECT_EQ(r.hr, DISP_E_TYPEMISMATCH) << type;
        EXPECT_EQ(other.vt, type);
    }
    rt::UniqueBstr typed(L"");
    VARIANT typedRef = OfType(VT_BYREF | VT_BSTR);
    typedRef.pbstrVal = typed.put();
    *typedRef.pbstrVal = ::SysAllocString(L"");
    Call(files.get(), L"CalcFileSize", {Text(name.get()), CurrencyRef(&size), typedRef}, r);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_STREQ(typed.get(), L"28") << "a compiled caller's text variable";
    // Bound to the vtable: the text by reference itself.
    auto early = files.As<_cBigFiles>(IID__cBigFiles);
    ASSERT_TRUE(early);
    rt::UniqueBstr bits(L"");
    CY measured{};
    EXPECT_EQ(early->CalcFileSize(name.get(), &measured, bits.put()), S_OK);
    EXPECT_EQ(measured.int64, 5 * 10000);
    EXPECT_STREQ(bits.get(), L"28");

    LONG handle = 0;
    Call(files.get(), L"OpenReadOnly", {Text(name.get()), LongRef(&handle)}, r);
    ASSERT_EQ(r.value.boolVal, VARIANT_TRUE);
    ASSERT_GT(handle, 0);

    rt::UniqueSafeArray buffer(::SafeArrayCreateVector(VT_UI1, 0, 3));
    SAFEARRAY* bufferSlot = buffer.get();
    VARIANT position;
    ::VariantInit(&position);
    position.vt = VT_CY;
    position.cyVal.int64 = 1 * 10000;
    Call(files.get(), L"API_ReadFile", {Long(handle), position, ByteArrayRef(&bufferSlot)}, r);
    ASSERT_EQ(r.value.boolVal, VARIANT_TRUE);
    EXPECT_EQ(std::string(static_cast<char*>(buffer.get()->pvData), 3), "234");

    // An array that does not start at element 0 is refused and the file closed.
    SAFEARRAYBOUND bound{3, 1};
    rt::UniqueSafeArray fromOne(::SafeArrayCreate(VT_UI1, 1, &bound));
    SAFEARRAY* fromOneSlot = fromOne.get();
    Call(files.get(), L"API_ReadFile", {Long(handle), position, ByteArrayRef(&fromOneSlot)}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_NE(boxes_.shown()[0].text.find(L"Subscript out of range"), std::wstring::npos);
    DWORD flags = 0;
    EXPECT_FALSE(::GetHandleInformation(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)), &flags));
}

TEST_F(ComTest, ObjectsAndLocksKeepTheServerLoaded) {
    ASSERT_TRUE(wipe::ServerCanUnload());
    {
        auto object = CreateInProcess(CLSID_cFileDate);
        EXPECT_FALSE(wipe::ServerCanUnload());
    }
    EXPECT_TRUE(wipe::ServerCanUnload());
    rt::ComPtr<IClassFactory> factory;
    ASSERT_EQ(wipe::GetClassObject(CLSID_cOperSystem, IID_IClassFactory, factory.put_void()), S_OK);
    factory->LockServer(TRUE);
    EXPECT_FALSE(wipe::ServerCanUnload());
    factory->LockServer(FALSE);
    EXPECT_TRUE(wipe::ServerCanUnload());
    rt::ComPtr<IUnknown> none;
    EXPECT_EQ(wipe::GetClassObject(IID_IDispatch, IID_IClassFactory, none.put_void()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory.get()), IID_IUnknown, none.put_void()),
              CLASS_E_NOAGGREGATION);
}

// An event sink as a caller writes one: records every event, and may act inside a handler.
class RecordingSink : public IDispatch {
public:
    std::vector<std::wstring> events;
    std::function<void(DISPID, DISPPARAMS*)> onEvent;

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != DIID___cWipe) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return --refs_; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
        std::wstring line = std::to_wstring(id);
        for (UINT i = p->cArgs; i-- > 0;) line += L" " + Describe(p->rgvarg[i]);
        events.push_back(line);
        if (onEvent) onEvent(id, p);
        return S_OK;
    }
    ULONG refs() const { return refs_; }

private:
    static std::wstring Describe(const VARIANT& v) {
        switch (v.vt) {
            case VT_BSTR: return L"'" + std::wstring(v.bstrVal) + L"'";
            case VT_I4: return L"l" + std::to_wstring(v.lVal);
            case VT_CY: return L"c" + std::to_wstring(v.cyVal.int64 / 10000);
            case VT_BOOL: return v.boolVal == VARIANT_TRUE ? L"True" : L"False";
            default: return L"vt" + std::to_wstring(v.vt);
        }
    }
    ULONG refs_ = 1;
};

class EventsTest : public ComTest {
protected:
    void SetUp() override {
        object_ = new wipe::WipeObject();
        wipe_ = rt::ComPtr<IDispatch>::Attach(static_cast<_cWipe*>(object_));
        auto container = wipe_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
        ASSERT_TRUE(container);
        ASSERT_EQ(container->FindConnectionPoint(DIID___cWipe, point_.put()), S_OK);
        ASSERT_EQ(point_->Advise(&sink_, &cookie_), S_OK);
    }
    // A request for files by name, each overwritten once with zeros.
    void FileRequestSettings() {
        wipe::RequestOptions& o = object_->request().options;
        o.TypeTarget = 1;
        o.WipeMethod = WIPE_ZEROES;
        o.Passes = 1;
    }
    // BeginProcessing of the list, through the interface's own slot (early) or by name; its result.
    VARIANT_BOOL Begin(const VARIANT& list, bool early) {
        VARIANT_BOOL result = VARIANT_FALSE;
        if (early) {
            EXPECT_EQ(static_cast<_cWipe*>(object_)->BeginProcessing(list, &result), S_OK);
            return result;
        }
        CallResult r;
        Call(wipe_.get(), L"BeginProcessing", {list}, r);
        EXPECT_EQ(r.hr, S_OK) << r.exceptionText;
        return r.hr == S_OK ? r.value.boolVal : VARIANT_FALSE;
    }
    wipe::WipeObject* object_ = nullptr;
    rt::ComPtr<IDispatch> wipe_;
    rt::ComPtr<IConnectionPoint> point_;
    RecordingSink sink_;
    DWORD cookie_ = 0;
};

TEST_F(EventsTest, EveryEventReachesTheSinkWithItsArguments) {
    wipe::WipeEvents& events = *object_;
    events.CountTotals(L"C:\\x.txt", 1, 2, 3, true, false);
    events.CurrentProgress(10, 20);
    events.OverallProgress(30, 40);
    events.CountPasses(1, 3);
    events.WaitMsg(L"Calculating folders and files");
    events.FileProgress(5);
    events.TotalProgress(6);
    events.ElapsedTime(L"10 sec");
    events.TimeRemaining(L"20 sec", L"1.0 MB per sec");
    events.UpdateLogData(L"STARTED:  1 Pass using x");
    events.WipingFolders(true);
    events.CurrentPattern(L"Random");
    EXPECT_EQ(sink_.events, (std::vector<std::wstring>{
                                L"1 'C:\\x.txt' c1 c2 c3 True False", L"2 c10 c20", L"3 c30 c40", L"4 l1 l3",
                                L"5 'Calculating folders and files'", L"6 l5", L"7 l6", L"8 '10 sec'",
                                L"9 '20 sec' '1.0 MB per sec'", L"10 'STARTED:  1 Pass using x'", L"11 True",
                                L"12 'Random'"}));
    ASSERT_EQ(point_->Unadvise(cookie_), S_OK);
    events.FileProgress(9);
    EXPECT_EQ(sink_.events.size(), 12u);
    EXPECT_EQ(point_->Unadvise(cookie_), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(sink_.refs(), 1u) << "the point gave its reference back";
}

TEST_F(EventsTest, AHandlerThatSetsStopProcessingEndsTheRun) {
    // The handler stops the run at 30 %, through the object's own property, as a caller would.
    sink_.onEvent = [&](DISPID id, DISPPARAMS* p) {
        if (id == wipe::kEventTotalProgress && p->rgvarg[0].lVal >= 30) {
            CallResult r;
            CallById(wipe_.get(), IdOf(wipe_.get(), L"StopProcessing"), DISPATCH_PROPERTYPUT, {Bool(true)}, r);
        }
    };
    int chunks = 0;
    for (int64_t done = 1; done <= 100; ++done) {
        object_->progress().UpdateProgress(done, 100, true);
        ++chunks;
        if (wipe::StopRequested()) break;
    }
    EXPECT_EQ(chunks, 30);
    EXPECT_EQ(sink_.events.back(), L"7 l30");
}

// A handler may give up the caller's last reference while the call that raised its event runs: the
// object stays until that call has returned, then goes.
TEST_F(EventsTest, ReleasingTheLastReferenceFromAHandlerEndsTheObjectAfterTheCall) {
    _cWipe* dual = static_cast<_cWipe*>(object_);
    bool released = false, aliveInHandler = false;
    sink_.onEvent = [&](DISPID id, DISPPARAMS*) {
        if (id != wipe::kEventWaitMsg || released) return;
        released = true;
        point_.reset();
        wipe_.reset();  // the caller's last reference
        aliveInHandler = !wipe::ServerCanUnload();
    };
    rt::UniqueVariant noList;
    VARIANT_BOOL result = VARIANT_TRUE;
    EXPECT_EQ(dual->BeginProcessing(noList, &result), S_OK);
    EXPECT_EQ(result, VARIANT_FALSE);
    ASSERT_TRUE(released);
    EXPECT_TRUE(aliveInHandler) << "the object went while its call still ran";
    EXPECT_TRUE(wipe::ServerCanUnload()) << "the object went when its call ended";
    EXPECT_EQ(sink_.refs(), 1u) << "and gave the sink back";
}

// A script's list variable of texts, counted from 0.
void FillTextList(VARIANT& list, const std::vector<std::wstring>& items) {
    ::VariantClear(&list);
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        auto* slot = static_cast<VARIANT*>(list.parray->pvData) + i;
        slot->vt = VT_BSTR;
        slot->bstrVal = ::SysAllocString(items[i].c_str());
    }
}

// The target list handed to BeginProcessing as the caller's variable (by reference, into a
// parameter declared by value) is the list the call was given: a handler that changes the
// variable before the list is read, one element in place or the whole variable emptied and
// filled anew, redirects nothing.
TEST_F(EventsTest, AListGivenAsTheCallersVariableIsTheValueTheCallBeganWith) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "the variable emptied and filled anew" : "one element changed in place");
        harness::ScratchFolder dir(L"com-list-by-reference");
        const std::wstring named = dir.WriteFile(L"named.txt", "named");
        const std::wstring other = dir.WriteFile(L"OTHER.txt", "another file");
        FileRequestSettings();
        rt::UniqueVariant list;
        FillTextList(list, {dir.path(), L"named.txt", L""});
        bool changed = false;
        sink_.onEvent = [&](DISPID id, DISPPARAMS*) {
            if (id != wipe::kEventWaitMsg || changed) return;
            changed = true;
            if (emptied) {
                FillTextList(list, {dir.path(), L"OTHER.txt", L""});
                return;
            }
            VARIANT element = OfType(VT_BSTR);
            element.bstrVal = ::SysAllocString(L"OTHER.txt");
            LONG at = 1;
            ::SafeArrayPutElement(list.parray, &at, &element);
            ::VariantClear(&element);
        };
        CallResult r;
        Call(wipe_.get(), L"BeginProcessing", {Ref(&list)}, r);
        ASSERT_TRUE(changed);
        EXPECT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
        EXPECT_FALSE(harness::ReadFileBytes(named)) << "the file the call was given is wiped";
        EXPECT_EQ(harness::ReadFileBytes(other), std::optional<std::string>("another file"));
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_NE(boxes_.shown()[0].text.find(L"          1 files\r\n"), std::wstring::npos)
            << "the question counts one file";
        boxes_.clear();
    }
}

// The list is read into texts of the request's own when the call begins, before its first event,
// whether the call comes by name or through the interface's own slot: a handler that changes the
// caller's variable an element refers to, or the element itself, redirects nothing. The question
// and the wipe name the file the call was given.
TEST_F(EventsTest, TheListIsReadWhenTheCallBeginsWhateverAHandlerChanges) {
    enum class Change { ReferredVariable, ElementInPlace };
    const struct {
        const char* what;
        bool early;
        Change change;
    } cases[] = {
        {"by name, the variable an element refers to", false, Change::ReferredVariable},
        {"through the slot, the variable an element refers to", true, Change::ReferredVariable},
        {"through the slot, element 0 in place", true, Change::ElementInPlace},
        {"by name, element 0 in place", false, Change::ElementInPlace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness::ScratchFolder dir(L"com-list-read-once");
        const std::wstring named = dir.WriteFile(L"named.txt", "named");
        const std::wstring other = dir.WriteFile(L"OTHER.txt", "another file");
        FileRequestSettings();
        // The caller's text variable, and a list whose element 0 is that variable or a text.
        rt::UniqueBstr variable(named.c_str());
        BSTR slot = variable.release();
        rt::UniqueVariant list;
        FillTextList(list, {named, L""});
        if (c.change == Change::ReferredVariable) {
            VARIANT* first = static_cast<VARIANT*>(list.parray->pvData);
            ::VariantClear(first);
            first->vt = VT_BYREF | VT_BSTR;
            first->pbstrVal = &slot;
        }
        bool changed = false;
        sink_.onEvent = [&](DISPID, DISPPARAMS*) {
            if (changed) return;
            changed = true;
            if (c.change == Change::ReferredVariable) {
                ::SysFreeString(slot);
                slot = ::SysAllocString(other.c_str());
                return;
            }
            VARIANT element = OfType(VT_BSTR);
            element.bstrVal = ::SysAllocString(other.c_str());
            LONG at = 0;
            ::SafeArrayPutElement(list.parray, &at, &element);
            ::VariantClear(&element);
        };
        const VARIANT_BOOL result = Begin(list, c.early);
        sink_.onEvent = nullptr;
        ASSERT_TRUE(changed);
        EXPECT_EQ(result, VARIANT_TRUE);
        EXPECT_FALSE(harness::ReadFileBytes(named)) << "the file the call was given is wiped";
        EXPECT_EQ(harness::ReadFileBytes(other), std::optional<std::string>("another file"));
        ASSERT_EQ(boxes_.shown().size(), 1u);
        EXPECT_NE(boxes_.shown()[0].text.find(named), std::wstring::npos) << "the question names the file given";
        EXPECT_EQ(boxes_.shown()[0].text.find(other), std::wstring::npos);
        boxes_.clear();
        // The list no longer refers to the variable before the variable goes.
        if (c.change == Change::ReferredVariable) static_cast<VARIANT*>(list.parray->pvData)->vt = VT_EMPTY;
        ::SysFreeString(slot);
    }
}

// A list element that refers to itself, or two elements that refer to each other, make no list of
// texts: the request refuses the list at once, by name and through the interface's own slot, and
// wipes nothing.
TEST_F(EventsTest, AListWhoseElementsReferToThemselvesIsRefusedAtOnce) {
    harness::ScratchFolder dir(L"com-list-circle");
    const std::wstring kept = dir.WriteFile(L"kept.txt", "kept");
    FileRequestSettings();
    for (const bool pair : {false, true}) {
        for (const bool early : {false, true}) {
            SCOPED_TRACE(std::string(pair ? "elements 1 and 2 refer to each other" : "element 0 refers to itself") +
                         (early ? ", through the slot" : ", by name"));
            rt::UniqueVariant list;
            FillTextList(list, {dir.path(), L"kept.txt", L"kept.txt", L""});
            auto* slots = static_cast<VARIANT*>(list.parray->pvData);
            auto refer = [&](size_t from, size_t to) {
                ::VariantClear(&slots[from]);
                slots[from].vt = VT_BYREF | VT_VARIANT;
                slots[from].pvarVal = &slots[to];
            };
            if (pair) {
                refer(1, 2);
                refer(2, 1);
            } else {
                refer(0, 0);
            }
            EXPECT_EQ(Begin(list, early), VARIANT_FALSE);
            ASSERT_EQ(boxes_.shown().size(), 1u) << "the refusal, and no question";
            EXPECT_EQ(
                boxes_.shown()[0].text,
                L"This application will not wipe this target list.\r\nIt must be a list of texts counted from 0.");
            EXPECT_EQ(harness::ReadFileBytes(kept), std::optional<std::string>("kept"));
            EXPECT_FALSE(wipe::StopRequested());
            boxes_.clear();
            // References own nothing: the list is cleared as plain elements.
            for (size_t i = 0; i < 4; ++i)
                if (slots[i].vt == (VT_BYREF | VT_VARIANT)) slots[i].vt = VT_EMPTY;
        }
    }
}

TEST_F(EventsTest, ClassInformationNamesTheEventInterface) {
    auto info = wipe_.As<IProvideClassInfo2>(IID_IProvideClassInfo2);
    ASSERT_TRUE(info);
    GUID source{};
    ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, DIID___cWipe);
    rt::ComPtr<ITypeInfo> coclass;
    ASSERT_EQ(info->GetClassInfo(coclass.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    EXPECT_EQ(attr->guid, CLSID_cWipe);
    coclass->ReleaseTypeAttr(attr);

    auto container = wipe_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    rt::ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(points.put()), S_OK);
    IConnectionPoint* found[2] = {};
    ULONG fetched = 0;
    EXPECT_EQ(points->Next(2, found, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    IID iid{};
    found[0]->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, DIID___cWipe);
    found[0]->Release();
    rt::ComPtr<IConnectionPoint> none;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, none.put()), CONNECT_E_NOCONNECTION);

    auto prng = CreateInProcess(CLSID_cPrng).As<IProvideClassInfo2>(IID_IProvideClassInfo2);
    ASSERT_EQ(prng->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, GUID_NULL);
    EXPECT_FALSE(CreateInProcess(CLSID_cPrng).As<IConnectionPointContainer>(IID_IConnectionPointContainer));
}

}  // namespace
