// What a late-bound caller may hand the classes and what it gets back: the omitted-argument
// marker however it arrives, arrays passed by value that stay the caller's, values of another
// type in by-reference parameters that cost no memory, and texts holding a NUL that name nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "harness/harness.h"
#include "harness/heap_watch.h"
#include "runtime/core/message_box.h"
#include "wipe/base/stop_flag.h"

namespace {
// Each test runs on a thread that has joined a single-threaded apartment for the whole suite, with
// message boxes going to a recorder. The library's error boxes therefore become data a test can
// inspect.
class ArgumentsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    // This runs after the locals of the test body are gone, so the heap check also covers what
    // their destructors released. The stop flag is reached through a free function and not through
    // an object, so a value left behind by one test would carry over into the next.
    void TearDown() override {
        wipe::SetStopProcessing(false);
        EXPECT_TRUE(heapwatch::HeapsValid());
    }
    // Must be declared before scope_, which is built from a reference to it. Members are destroyed
    // in reverse order, so the scope ends while the recorder still exists.
    rt::RecordingMessageBoxes boxes_;
    rt::ScopedMessageBoxes scope_{boxes_};
};

// The three ways a caller says "left out": the marker itself, a reference to its code, and a
// reference to a Variant holding it.
struct OmittedShape {
    const char* name;
    // The returned VARIANT may point into holder or code, so the caller must keep both alive until
    // the call that uses it has ended. Each shape writes only the storage it needs: by value
    // neither, by reference the code, and the third the holder.
    VARIANT (*make)(VARIANT& holder, SCODE& code);
};
const OmittedShape kOmittedShapes[] =
    {
        {"by value",
         [](VARIANT&, SCODE&) {
    // The marker is an error Variant whose code is DISP_E_PARAMNOTFOUND, which is the Automation
    // convention for an argument left out.
    VARIANT v = OfType(VT_ERROR);
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
         }},
        {"by reference",
         [](VARIANT&, SCODE& code) {
    code = DISP_E_PARAMNOTFOUND;
    VARIANT v = OfType(VT_BYREF | VT_ERROR);
    v.pscode = &code;
    return v;
         }},
                   {"inside a Variant reference",
                    [](VARIANT& holder, SCODE&) {
    // Two levels deep: the argument is a reference, and only the Variant behind it carries the
    // error type. Code that looks at the outer type alone would not see the marker.
    holder = OfType(VT_ERROR);
    holder.scode = DISP_E_PARAMNOTFOUND;
    return Ref(&holder);
                    }},
    };

// Runs the same calls once for each of the three shapes. The expected values are those of the
// declared defaults, so an omitted argument that was coerced to a number or a text would show up
// as a different result.
TEST_F(ArgumentsTest, TheOmittedMarkerMeansTheDefaultWhereverItArrives) {
    harness::ScratchFolder dir(L"omitted");
    rt::UniqueBstr name(dir.WriteFile(L"five.bin", "12345").c_str()), missing((dir / L"none").c_str());
    rt::UniqueBstr abc(L"abc");
    auto files = CreateInProcess(CLSID_cBigFiles);
    auto prng = CreateInProcess(CLSID_cPrng);
    auto disk = CreateInProcess(CLSID_cDiskInfo);
    auto dates = CreateInProcess(CLSID_cFileDate);
    auto wipe = CreateInProcess(CLSID_cWipe);
    for (const OmittedShape& shape : kOmittedShapes) {
        SCOPED_TRACE(shape.name);
        // One holder and one code for each position, because a single call may omit up to three
        // arguments and each reference needs storage of its own. They live in the loop body and so
        // outlast the calls made there.
        VARIANT h1, h2, h3;
        SCODE c1, c2, c3;
        auto omitted1 = [&] { return shape.make(h1, c1); };
        auto omitted2 = [&] { return shape.make(h2, c2); };
        auto omitted3 = [&] { return shape.make(h3, c3); };
        CallResult r;

        CY size{};
        Call(files.get(), L"CalcFileSize", {Text(name.get()), CurrencyRef(&size), omitted1()}, r);
        ASSERT_EQ(r.hr, S_OK);
        // A CY is an integer scaled by 10000, so the five bytes of "12345" come back as 50000.
        EXPECT_EQ(size.int64, 5 * 10000);

        VARIANT capacity = OfType(VT_R8);
        // 1536 / 1024 is 1.5, a value that shows exactly one decimal, so a default of zero or two
        // decimals would give another text.
        capacity.dblVal = 1536;
        Call(disk.get(), L"DisplayNumber", {capacity, omitted1()}, r);
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(TextOfResult(r.value), L"1.5 KB") << "one decimal by default";

        Call(prng.get(), L"CreateHash", {Text(abc.get()), omitted1(), omitted2()}, r);
        ASSERT_EQ(r.hr, S_OK);
        // This is the well-known MD5 digest of "abc": 16 bytes written as 32 digits. It confirms
        // two defaults at once, the choice of hash and the hexadecimal form.
        EXPECT_EQ(TextOfResult(r.value), L"900150983CD24FB0D6963F7D28E17F72") << "MD5 as hexadecimal digits";

        Call(prng.get(), L"BuildWithinRange", {Long(4), omitted1(), omitted2(), omitted3()}, r);
        ASSERT_EQ(r.hr, S_OK);
        ASSERT_EQ(r.value.vt, VT_ARRAY | VT_UI1);
        // A requested length of 4 yields five elements, so the length acts as the upper bound of a
        // zero-based array and not as the element count.
        EXPECT_EQ(r.value.parray->rgsabound[0].cElements, 5u);

        // Five different numbers out of the range 1 to 5 can only be the whole range. The result
        // is therefore predictable in spite of the random source, and only its order depends on
        // the omitted arguments.
        Call(prng.get(), L"NonRepeatingNbrs", {Long(5), Long(1), Long(5), omitted1(), omitted2(), omitted3()}, r);
        ASSERT_EQ(r.hr, S_OK);
        ASSERT_EQ(r.value.vt, VT_ARRAY | VT_I4);
        const auto* numbers = static_cast<const LONG*>(r.value.parray->pvData);
        EXPECT_EQ(std::vector<LONG>(numbers, numbers + 5), (std::vector<LONG>{1, 2, 3, 4, 5})) << "sorted, ascending";

        // Both start as texts with no string yet and are passed as references to Variants, so the
        // member can write its date and time into them.
        rt::UniqueVariant date, time;
        date.vt = time.vt = VT_BSTR;
        Call(dates.get(), L"GetSystemDateInfo", {Ref(&date), Ref(&time), omitted1()}, r);
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);

        rt::UniqueBstr serial(L""), model(L""), firmware(L"");
        // m and f are copied while s holds only its type. Each then gets a pointer to its own
        // string, so the three outputs do not share a target.
        VARIANT s = OfType(VT_BYREF | VT_BSTR), m = s, f = s;
        s.pbstrVal = serial.put();
        m.pbstrVal = model.put();
        f.pbstrVal = firmware.put();
        Call(disk.get(), L"GetMfrInfo", {s, m, f, omitted1()}, r);
        // Only the success of the call is checked, because serial, model and firmware depend on
        // the machine that runs the test.
        ASSERT_EQ(r.hr, S_OK);

        // The path was never created, so the call has nothing to remove even if the omitted
        // argument were misread as a request to delete the folder.
        Call(wipe.get(), L"FolderCleanUp", {Text(missing.get()), omitted1()}, r);
        ASSERT_EQ(r.hr, S_OK);

        // A parameter that is not optional cannot be left out.
        Call(prng.get(), L"CreateHash", {omitted1()}, r);
        EXPECT_EQ(r.hr, DISP_E_PARAMNOTFOUND);
        Call(files.get(), L"CalcFileSize", {Text(name.get()), omitted1(), omitted2()}, r);
        EXPECT_EQ(r.hr, DISP_E_PARAMNOTFOUND);
    }
    // Too few arguments, and too many.
    CallResult r;
    // A wrong count is reported differently from a marker in a required place:
    // DISP_E_BADPARAMCOUNT here, DISP_E_PARAMNOTFOUND above.
    Call(prng.get(), L"CreateHash", {}, r);
    EXPECT_EQ(r.hr, DISP_E_BADPARAMCOUNT);
    // CreateHash takes at most three arguments, so the fourth one is the surplus.
    Call(prng.get(), L"CreateHash", {Text(abc.get()), Long(2), Bool(true), Long(0)}, r);
    EXPECT_EQ(r.hr, DISP_E_BADPARAMCOUNT);
}

// A list of texts handed by value, as a compiled caller keeps and frees its own copy.
void MakePatternList(VARIANT& list) {
    list.vt = VT_ARRAY | VT_BSTR;
    // The new vector is zero-filled, so the three slots not written below stay null strings.
    list.parray = ::SafeArrayCreateVector(VT_BSTR, 0, 4);
    // The string is stored straight into the array's data, which makes the array its owner:
    // destroying the array frees it.
    static_cast<BSTR*>(list.parray->pvData)[0] = ::SysAllocString(L"");
}

// Covers three kinds of array parameter: a property put, the in/out arrays of the random-number
// class, and a read buffer. Each part remembers the SAFEARRAY pointer before the call and compares
// it afterwards, which tells an untouched array from one that was freed, replaced or moved out.
TEST_F(ArgumentsTest, AnArrayPassedByValueStaysTheCallers) {
    auto wipe = CreateInProcess(CLSID_cWipe);
    const DISPID patterns = IdOf(wipe.get(), L"WipePatterns");
    // The argument slot of the call itself, as the caller keeps it.
    rt::UniqueVariant slot;
    MakePatternList(slot);
    SAFEARRAY* const given = slot.parray;
    // A property put passes the new value as a named argument with this reserved DISPID. params
    // therefore has one argument and one named argument.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{&slot, &put, 1, 1};
    EXCEPINFO info{};
    UINT argError = 0;
    // Invoked directly, so that the VARIANT examined afterwards is the very one the object was
    // handed.
    EXPECT_EQ(wipe->Invoke(patterns, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, &argError), S_OK);
    ASSERT_EQ(slot.vt, VT_ARRAY | VT_BSTR);
    ASSERT_EQ(slot.parray, given) << "the caller's argument slot was changed";
    EXPECT_EQ(slot.parray->rgsabound[0].cElements, 4u);
    EXPECT_STREQ(static_cast<BSTR*>(slot.parray->pvData)[0], L"");
    EXPECT_TRUE(heapwatch::HeapsValid());

    // By reference the array is the caller's variable, which the property empties.
    rt::UniqueVariant variable;
    MakePatternList(variable);
    VARIANT byRef = OfType(VT_BYREF | VT_ARRAY | VT_BSTR);
    // The reference points at the parray field itself, so the property can take the array and set
    // the caller's pointer to null. The assertion below expects exactly that.
    byRef.pparray = &variable.parray;
    CallResult r;
    CallById(wipe.get(), patterns, DISPATCH_PROPERTYPUT, {byRef}, r);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(variable.parray, nullptr);

    // The array routines work on a copy of an array passed by value.
    auto prng = CreateInProcess(CLSID_cPrng);
    rt::UniqueVariant words;
    words.vt = VT_ARRAY | VT_VARIANT;
    // Four slots for three texts: the last one stays an empty Variant, so the routines also meet
    // an element that holds no text.
    words.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, 4);
    // Unsorted and with one duplicate, so sorting or removing duplicates in place would visibly
    // change the caller's array.
    const wchar_t* texts[] = {L"pear", L"fig", L"fig"};
    for (int i = 0; i < 3; ++i) {
        auto* slot = static_cast<VARIANT*>(words.parray->pvData) + i;
        slot->vt = VT_BSTR;
        slot->bstrVal = ::SysAllocString(texts[i]);
    }
    SAFEARRAY* const wordsGiven = words.parray;
    for (const wchar_t* member : {L"CombSort", L"RemoveDupes", L"ReshuffleData"}) {
        // The same array goes through all three routines in turn. A change made by one would
        // therefore also spoil the checks after the next.
        Call(prng.get(), member, {words}, r);
        EXPECT_EQ(r.hr, S_OK) << member;
        ASSERT_EQ(words.parray, wordsGiven) << member;
        ASSERT_EQ(words.parray->rgsabound[0].cElements, 4u) << member;
        const auto* slots = static_cast<const VARIANT*>(words.parray->pvData);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(slots[i].bstrVal, texts[i]) << member;
    }

    // A buffer passed by value is read into a copy: the caller's bytes stay as they were.
    harness::ScratchFolder dir(L"byvalue");
    rt::UniqueBstr name(dir.WriteFile(L"abc.bin", "abc").c_str());
    auto files = CreateInProcess(CLSID_cBigFiles);
    LONG handle = 0;
    Call(files.get(), L"OpenReadOnly", {Text(name.get()), LongRef(&handle)}, r);
    ASSERT_GT(handle, 0);
    rt::UniqueVariant buffer;
    buffer.vt = VT_ARRAY | VT_UI1;
    // Three zero bytes, the same length as the file's content. A read into this array instead of a
    // copy would replace them.
    buffer.parray = ::SafeArrayCreateVector(VT_UI1, 0, 3);
    SAFEARRAY* const bufferGiven = buffer.parray;
    VARIANT start = OfType(VT_CY);
    Call(files.get(), L"API_ReadFile", {Long(handle), start, buffer}, r);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    ASSERT_EQ(buffer.parray, bufferGiven);
    // Both strings are built with an explicit length because the expected content is nothing but
    // NULs, which a zero-terminated comparison would treat as empty.
    EXPECT_EQ(std::string(static_cast<char*>(buffer.parray->pvData), 3), std::string(3, '\0'));
    // The handle is passed by reference here, unlike in the read above, which took its value.
    Call(files.get(), L"API_CloseFile", {LongRef(&handle)}, r);
}

// Counts the library's boxes and answers them without keeping them.
class CountingBoxes : public rt::MessageBoxes {
public:
    // Answers at once, so no call waits for a user. Nothing is stored, because a kept request
    // would add heap memory on every call and look like a leak in the measurement below.
    int Show(const rt::MessageBoxRequest&) override {
        ++shown;
        return IDOK;
    }
    size_t shown = 0;
};

// Every type of value passed by value for an in/out text leaves nothing behind: the text made from
// it, and whatever the member put in its place, are freed when the call ends.
TEST_F(ArgumentsTest, CoercedInOutArgumentsCostNoMemory) {
    CountingBoxes counting;
    // Takes the place of the fixture's recorder for this test only. Being a local, it ends before
    // the fixture's own scope does.
    rt::ScopedMessageBoxes quiet(counting);
    auto disk = CreateInProcess(CLSID_cDiskInfo);
    auto dates = CreateInProcess(CLSID_cFileDate);
    rt::UniqueBstr drive(L"x"), t1(L""), t2(L""), t3(L"");
    VARIANT r1 = OfType(VT_BYREF | VT_BSTR), r2 = r1, r3 = r1;
    r1.pbstrVal = t1.put();
    r2.pbstrVal = t2.put();
    r3.pbstrVal = t3.put();
    // None of these is a text, so every one has to be converted before the member can use it as an
    // in/out string.
    VARIANT values[7] = {Long(0),    OfType(VT_R8),  OfType(VT_CY),     OfType(VT_DATE),
                         Bool(true), OfType(VT_UI1), OfType(VT_DECIMAL)};
    values[1].dblVal = 2.5;
    values[2].cyVal.int64 = 12345;
    values[3].date = 40000.5;
    values[5].bVal = 7;
    values[6].decVal.Lo64 = 99;
    // In a VARIANT, a DECIMAL overlays the whole structure including the type tag, so the tag is
    // set after the value.
    values[6].vt = VT_DECIMAL;
    struct Case {
        const char* name;
        // Puts the value under test in one in/out position and real references or fixed texts in
        // the others, so any growth can be traced to that one parameter.
        std::function<void(const VARIANT&, CallResult&)> call;
    } cases[] =
        {
            {"GetVolumeInfo",
             [&](const VARIANT& v, CallResult& r) {
        Call(disk.get(), L"GetVolumeInfo", {Text(drive.get()), v, r2, r3}, r);
             }},
            {"GetMfrInfo",
             [&](const VARIANT& v, CallResult& r) {
        Call(disk.get(), L"GetMfrInfo", {r1, v, r3}, r);
             }},
      {"GetSystemDateInfo",
       [&](const VARIANT& v, CallResult& r) {
        Call(dates.get(), L"GetSystemDateInfo", {v, r2}, r);
       }},
        {"GetPathFileDateInfo",
         [&](const VARIANT& v, CallResult& r) {
        Call(dates.get(), L"GetPathFileDateInfo", {r1, v}, r);
         }},
        };
    constexpr int kCalls = 1000;
    for (const Case& c : cases) {
        for (const VARIANT& value : values) {
            CallResult r;
            // Warm-up: memory that is allocated once and then kept is in place before the first
            // reading, so it does not count as growth.
            for (int i = 0; i < 100; ++i) c.call(value, r);
            EXPECT_EQ(r.hr, S_OK) << c.name << " type " << value.vt;
            const int64_t before = heapwatch::HeapBytesInUse();
            for (int i = 0; i < kCalls; ++i) c.call(value, r);
            const int64_t grown = heapwatch::HeapBytesInUse() - before;
            // The limit is 4 bytes a call, 4000 in total. A string lost on each call would take at
            // least 6 bytes, a 4-byte length and a 2-byte terminator, or 6000 in total. A few
            // stray allocations still pass.
            EXPECT_LT(grown, kCalls * 4) << c.name << " type " << value.vt << ": " << grown << " bytes after " << kCalls
                                         << " calls";
        }
    }
}

// A text with a NUL inside: "<prefix>" NUL "tail", as a caller's buffer may hold it.
rt::UniqueBstr WithNul(const std::wstring& prefix) {
    const std::wstring text = prefix + std::wstring(1, L'\0') + L"tail";
    // The length is given explicitly because SysAllocString would stop at the NUL. For "C:" the
    // string has 7 characters, yet code that reads it as zero-terminated sees just "C:".
    return rt::UniqueBstr(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// The size and last-write time of an entry, to see that nothing touched it.
std::wstring Fingerprint(const std::wstring& path) {
    // The text also includes the last-access time and the attributes. A path that does not exist
    // gives "missing", which lets the same function prove that nothing was created.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return L"missing";
    // The low halves are enough, since the values are only compared for equality with an earlier
    // reading of the same entry.
    return std::to_wstring(data.nFileSizeLow) + L"/" + std::to_wstring(data.ftLastWriteTime.dwLowDateTime) + L"/" +
           std::to_wstring(data.ftLastAccessTime.dwLowDateTime) + L"/" + std::to_wstring(data.dwFileAttributes);
}

// A path, drive or file text holding a NUL names nothing: each member refuses it the way it
// refuses its other arguments, and leaves the entry named by the part before the NUL alone.
TEST_F(ArgumentsTest, TextsHoldingANulNameNothing) {
    harness::ScratchFolder dir(L"nul");
    const std::wstring file = dir.WriteFile(L"kept.bin", "keep these bytes");
    const std::wstring folder = dir / L"keptdir";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    // Gives the folder content, so a clean-up that went ahead would have something to delete.
    dir.WriteFile(L"keptdir\\inside.tmp", "x");
    // Never created by the test itself. It must still be missing after each case.
    const std::wstring fresh = dir / L"fresh";
    ::SetCurrentDirectoryW(dir.path().c_str());
    auto files = CreateInProcess(CLSID_cBigFiles);
    auto disk = CreateInProcess(CLSID_cDiskInfo);
    auto dates = CreateInProcess(CLSID_cFileDate);
    auto wipe = CreateInProcess(CLSID_cWipe);
    rt::UniqueBstr nulFile = WithNul(file), nulFolder = WithNul(folder), nulFresh = WithNul(fresh);
    rt::UniqueBstr nulDrive = WithNul(L"C:"), nulFreshDir = WithNul(fresh + L"\\sub");
    LONG handle = 0;
    CY size{};
    // A non-zero start, so that the zero expected after the refused CalcFileSize must have been
    // written by the member.
    size.int64 = 7;
    rt::UniqueBstr a(L"a"), b(L"b"), c(L"c");
    VARIANT ra = OfType(VT_BYREF | VT_BSTR), rb = ra, rc = ra;
    ra.pbstrVal = a.put();
    rb.pbstrVal = b.put();
    rc.pbstrVal = c.put();
    *ra.pbstrVal = ::SysAllocString(L"");
    *rb.pbstrVal = ::SysAllocString(L"");
    *rc.pbstrVal = ::SysAllocString(L"");
    rt::UniqueVariant list;
    list.vt = VT_ARRAY | VT_BSTR;
    list.parray = ::SafeArrayCreateVector(VT_BSTR, 0, 2);
    // release() hands the string over to the array, which frees it. The second slot stays null.
    static_cast<BSTR*>(list.parray->pvData)[0] = WithNul(file).release();

    // Box: the member's error box; Question: the wipe class's refusal; Nothing: the clean-up does
    // nothing for a path that names no folder, as for any other.
    enum Refusal { Box, Question, Nothing };
    struct Case {
        // Doubles as the routine name expected in the error box, so it must match what the library
        // prints there.
        const wchar_t* member;
        const wchar_t* module;  // of the error box
        Refusal refusal;
        std::function<void(CallResult&)> call;
        // May be empty when a case has nothing to verify beyond the box and the fingerprints.
        std::function<void(const CallResult&)> check;
    } cases[] =
        {
            {L"OpenReadOnly", L"clsBigFiles", Box,
             [&](CallResult& r) {
        Call(files.get(), L"OpenReadOnly", {Text(nulFile.get()), LongRef(&handle)}, r);
             },
             [&](const CallResult& r) {
        EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
        EXPECT_EQ(handle, 0);
            }},
      {L"OpenReadWrite", L"clsBigFiles", Box,
       [&](CallResult& r) {
        // Uses the path that does not exist, since opening for writing is where a file could be
        // created by mistake.
        Call(files.get(), L"OpenReadWrite", {Text(nulFresh.get()), LongRef(&handle)}, r);
       },
       [&](const CallResult& r) {
        EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
        EXPECT_EQ(handle, 0);
      }},
      {L"CalcFileSize", L"clsBigFiles", Box,
       [&](CallResult& r) {
        Call(files.get(), L"CalcFileSize", {Text(nulFile.get()), CurrencyRef(&size)}, r);
       },
       [&](const CallResult&) { EXPECT_EQ(size.int64, 0); }},
        {L"CreateBigFile", L"clsBigFiles", Box,
         [&](CallResult& r) {
        Call(files.get(), L"CreateBigFile", {Text(nulFile.get()), OfType(VT_CY)}, r);
         },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"GetDriveInfo", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"GetDriveInfo", {Text(nulDrive.get())}, r); }, nullptr},
        {L"GetDriveDescription", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"GetDriveDescription", {Text(nulDrive.get())}, r); },
         [&](const CallResult& r) { EXPECT_EQ(TextOfResult(r.value), L""); }},
        {L"IsCDRomDrive", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"IsCDRomDrive", {Text(nulDrive.get())}, r); },
         [&](const CallResult& r) { EXPECT_EQ(r.value.lVal, 0); }},
        {L"GetClusterSize", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"GetClusterSize", {Text(nulDrive.get())}, r); },
         [&](const CallResult& r) { EXPECT_EQ(r.value.lVal, 0); }},
        {L"GetVolumeInfo", L"clsDiskInfo", Box,
         [&](CallResult& r) {
        Call(disk.get(), L"GetVolumeInfo", {Text(nulDrive.get()), ra, rb, rc}, r);
         },
         nullptr},
        {L"SpecificTypeOfDrive", L"clsDiskInfo", Box,
         [&](CallResult& r) {
        // Asks for a fixed drive because C: normally is one, so a member that ignored the tail
        // would tend to answer True.
        Call(disk.get(), L"SpecificTypeOfDrive", {Text(nulDrive.get()), Long(DRIVE_FIXED)}, r);
         },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"GetDiskSpaceInfo", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"GetDiskSpaceInfo", {Text(nulDrive.get())}, r); },
         [&](const CallResult& r) { EXPECT_EQ(r.value.cyVal.int64, 0); }},
        {L"GetMediaInfo", L"clsDiskInfo", Box,
         [&](CallResult& r) {
        Call(disk.get(), L"GetMediaInfo", {Text(nulDrive.get()), LongRef(&handle)}, r);
         },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"IsDeviceReady", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"IsDeviceReady", {Text(nulDrive.get())}, r); },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"DeviceLock", L"clsDiskInfo", Box,
         [&](CallResult& r) {
        Call(disk.get(), L"DeviceLock", {Text(nulDrive.get()), Bool(false)}, r);
         },
         nullptr},
        {L"CreateDirStructure", L"clsDiskInfo", Box,
         [&](CallResult& r) { Call(disk.get(), L"CreateDirStructure", {Text(nulFreshDir.get())}, r); },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"SetPathFileDate", L"clsFileDate", Box,
         [&](CallResult& r) {
        // Three steps: the put succeeds without a box, the get shows that no path was kept, and
        // only SetPathFileDate complains. The loop accepts exactly one box for the whole case, so
        // the put must stay silent.
        CallById(dates.get(), IdOf(dates.get(), L"PathFileName"), DISPATCH_PROPERTYPUT, {Text(nulFile.get())}, r);
        ASSERT_EQ(r.hr, S_OK);
        Call(dates.get(), L"PathFileName", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_EQ(TextOfResult(r.value), L"") << "the path names nothing, so none is kept";
        Call(dates.get(), L"SetPathFileDate", {}, r);
         },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"BeginProcessing", nullptr, Question,
         [&](CallResult& r) {
        CallById(wipe.get(), IdOf(wipe.get(), L"TypeTarget"), DISPATCH_PROPERTYPUT, {Long(1)}, r);
        Call(wipe.get(), L"BeginProcessing", {list}, r);
         },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"WipeTheFreeSpace", nullptr, Question,
         [&](CallResult& r) {
        Call(wipe.get(), L"WipeTheFreeSpace", {Text(nulDrive.get()), Bool(false)}, r);
         },
         [&](const CallResult& r) { EXPECT_EQ(r.value.boolVal, VARIANT_FALSE); }},
        {L"FolderCleanUp", nullptr, Nothing,
         [&](CallResult& r) {
        // Asks for the folder itself to be removed too, the most destructive form of the call, so
        // a path cut at the NUL would make the kept folder disappear.
        Call(wipe.get(), L"FolderCleanUp", {Text(nulFolder.get()), Bool(true)}, r);
         },
         nullptr},
        };
    // Taken after all the setup, since writing the inner file changes the folder's own times.
    const std::wstring fileBefore = Fingerprint(file), folderBefore = Fingerprint(folder);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::string(k.member, k.member + wcslen(k.member)));
        // Boxes, handle and result start afresh for each case, so the count of one and the zero
        // handle belong to the case being run.
        boxes_.clear();
        handle = 0;
        CallResult r;
        k.call(r);
        if (k.refusal == Nothing) {
            EXPECT_EQ(r.hr, S_OK);
            EXPECT_TRUE(boxes_.shown().empty());
        } else {
            EXPECT_EQ(r.hr, S_OK);
            ASSERT_EQ(boxes_.shown().size(), 1u);
            const std::wstring& text = boxes_.shown()[0].text;
            if (k.refusal == Box) {
                // Position 0 means the text has to begin with this header, for example the module
                // clsBigFiles followed by the routine OpenReadOnly, each ended by a carriage
                // return.
                EXPECT_EQ(text.find(std::wstring(L"Module: \t") + k.module + L"\rRoutine:\t" + k.member + L"\r"), 0u)
                    << std::string(text.begin(), text.end());
            } else {
                EXPECT_EQ(text.find(L"This application will not wipe"), 0u) << std::string(text.begin(), text.end());
            }
            // A file-date object keeps no such path, and says so when asked to use it.
            if (!k.module || k.module != std::wstring(L"clsFileDate"))
                EXPECT_NE(text.find(L"NUL"), std::wstring::npos) << "the box says why";
        }
        if (k.check) k.check(r);
        EXPECT_EQ(Fingerprint(file), fileBefore);
        EXPECT_EQ(Fingerprint(folder), folderBefore);
        EXPECT_EQ(Fingerprint(fresh), L"missing");
        // A flag left set by one member would otherwise influence the next case.
        wipe::SetStopProcessing(false);
    }
    // The fingerprints do not look at content, so the bytes themselves are compared once at the
    // end.
    EXPECT_EQ(harness::ReadFileBytes(file), std::optional<std::string>("keep these bytes"));
    ::SetCurrentDirectoryW(harness::ScratchRoot().c_str());
}

}  // namespace
