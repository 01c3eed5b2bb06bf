// Self-registration: exactly the keys a COM caller needs, written by the export and by regsvr32
// and removed again; classes created by ProgID in this program and from a script.
#include <gtest/gtest.h>

#include <map>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "harness/harness.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "wipe/com/class_table.h"
#include "wipe/com/registration.h"

namespace {

// Compares the registry keys the DLL writes about itself with a table built in the code. Dump
// flattens the keys under the paths from Roots into a KeyDump, Expected builds a map of the same
// shape from a DLL path, and ExpectExactly reports differences in both directions. The fixture
// loads the DLL, looks up its two registration exports and insists on empty roots before a test
// starts. The tests then register through the exports or through regsvr32, and create the classes
// in this process or from a script. They share one registry, so two of them must not run at the
// same time.
std::wstring DllPath() { return harness::SuiteFolder() + L"\\Hollowmark.dll"; }

using KeyDump = std::map<std::wstring, std::wstring>;

// Every text value below HKCR\<path>, as "<path>\sub|value name" -> data.
void Dump(const std::wstring& path, KeyDump& out) {
    rt::UniqueKey key;
    // A key that cannot be opened adds nothing, so absent roots give an empty map; the checks that
    // everything is gone rest on this. HKEY_CLASSES_ROOT merges per-machine and per-user classes,
    // so leftovers of either kind show up.
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
    // The marker makes a key without values visible. Otherwise an empty key such as 1.0\0 under
    // the type library could be missing or left behind unnoticed.
    out[path + L"|<key>"] = L"";
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // RegEnumValueW takes the buffer capacity in nameLength and returns the name's length in
        // it, so both sizes must be set again on each pass.
        DWORD nameLength = 256, type = 0;
        BYTE data[2048];
        DWORD size = sizeof data;
        if (::RegEnumValueW(key.get(), i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        // A key's default value has an empty name, so its entry ends in the bar, as "path|". A
        // value of another type is stored as its type number, for example "<type 4>" for a
        // REG_DWORD, and so cannot match an expected text.
        out[path + L"|" + name] = type == REG_SZ ? std::wstring(reinterpret_cast<wchar_t*>(data)) : L"<type " + std::to_wstring(type) + L">";
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        if (::RegEnumKeyExW(key.get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        Dump(path + L"\\" + name, out);
    }
}

// The list follows the library's own class and interface tables, while Expected spells its names
// out. A class added to the tables and registered therefore shows up as unexpected until Expected
// has a row for it. Keys outside these roots are not looked at.
std::vector<std::wstring> Roots() {
    std::vector<std::wstring> roots{L"TypeLib\\" + wipe::GuidText(LIBID_Erasmith)};
    for (size_t i = 0; i < wipe::kClassCount; ++i) {
        roots.push_back(wipe::ProgIdOf(wipe::Classes()[i].name));
        roots.push_back(L"CLSID\\" + wipe::GuidText(*wipe::Classes()[i].clsid));
    }
    for (size_t i = 0; i < wipe::kInterfaceCount; ++i) roots.push_back(L"Interface\\" + wipe::GuidText(*wipe::Interfaces()[i].iid));
    return roots;
}

KeyDump DumpAll() {
    KeyDump out;
    for (const auto& root : Roots()) Dump(root, out);
    return out;
}

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(::towlower(c));
    return s;
}

// What registration must leave: the ProgIDs, the classes with their server and threading model,
// the interfaces with their marshaller, and the type library.
KeyDump Expected(const std::wstring& dll) {
    const std::wstring lib = wipe::GuidText(LIBID_Erasmith);
    const std::wstring folder = dll.substr(0, dll.find_last_of(L'\\'));
    // The DLL is loaded into this process, so the pointer size here is also the DLL's.
    const std::wstring platform = sizeof(void*) == 8 ? L"win64" : L"win32";
    KeyDump e;
    // Writes entries in the form Dump produces: key(L"X", L"v") gives "X|<key>" with empty data
    // and "X|" with "v". With no value only the marker is added, which stands for a key that must
    // exist without a default value.
    auto key = [&](const std::wstring& path, const std::wstring& value = {}, const wchar_t* name = L"") {
        e[path + L"|<key>"] = L"";
        if (!value.empty()) e[path + L"|" + name] = value;
    };
    key(L"TypeLib\\" + lib);
    key(L"TypeLib\\" + lib + L"\\1.0", L"Erasmith");
    key(L"TypeLib\\" + lib + L"\\1.0\\0");
    // Paths go in as lower case because WithLowerPaths folds the found ones the same way; both
    // sides must change together.
    key(L"TypeLib\\" + lib + L"\\1.0\\0\\" + platform, Lower(dll));
    key(L"TypeLib\\" + lib + L"\\1.0\\FLAGS", L"0");
    key(L"TypeLib\\" + lib + L"\\1.0\\HELPDIR", Lower(folder));
    const struct {
        const IID* iid;
        const wchar_t* name;
        const wchar_t* marshaller;
    } interfaces[] = {
        {&IID__cOperSystem, L"_cOperSystem", L"{00020424-0000-0000-C000-000000000046}"},
        {&IID__cWipe, L"_cWipe", L"{00020424-0000-0000-C000-000000000046}"},
        {&IID__cBigFiles, L"_cBigFiles", L"{00020424-0000-0000-C000-000000000046}"},
        {&IID__cDiskInfo, L"_cDiskInfo", L"{00020424-0000-0000-C000-000000000046}"},
        {&IID__cFileDate, L"_cFileDate", L"{00020424-0000-0000-C000-000000000046}"},
        {&IID__cPrng, L"_cPrng", L"{00020424-0000-0000-C000-000000000046}"},
        {&DIID___cWipe, L"__cWipe", L"{00020420-0000-0000-C000-000000000046}"},
    };
    // The event interface differs from the other six only in its marshaller; the rest of the
    // layout is shared.
    for (const auto& i : interfaces) {
        std::wstring k = L"Interface\\" + wipe::GuidText(*i.iid);
        key(k, i.name);
        key(k + L"\\ProxyStubClsid32", i.marshaller);
        key(k + L"\\TypeLib", lib);
        // Version is a second value in a key whose marker is already there, so it is assigned
        // directly.
        e[k + L"\\TypeLib|Version"] = L"1.0";
    }
    const struct {
        const CLSID* clsid;
        const wchar_t* progId;
    } classes[] = {{&CLSID_cOperSystem, L"Erasmith.cOperSystem"}, {&CLSID_cWipe, L"Erasmith.cWipe"},
                   {&CLSID_cBigFiles, L"Erasmith.cBigFiles"},     {&CLSID_cDiskInfo, L"Erasmith.cDiskInfo"},
                   {&CLSID_cFileDate, L"Erasmith.cFileDate"},     {&CLSID_cPrng, L"Erasmith.cPrng"}};
    // The ProgID key leads to the CLSID and the CLSID key leads back, so both directions are
    // checked for each class.
    for (const auto& c : classes) {
        std::wstring clsid = wipe::GuidText(*c.clsid);
        key(c.progId, c.progId);
        key(std::wstring(c.progId) + L"\\CLSID", clsid);
        key(L"CLSID\\" + clsid, c.progId);
        key(L"CLSID\\" + clsid + L"\\InprocServer32", Lower(dll));
        e[L"CLSID\\" + clsid + L"\\InprocServer32|ThreadingModel"] = L"Apartment";
        key(L"CLSID\\" + clsid + L"\\ProgID", c.progId);
        key(L"CLSID\\" + clsid + L"\\TypeLib", lib);
    }
    return e;
}

// Paths compared without regard to case (the system may hand back either).
KeyDump WithLowerPaths(KeyDump d, const std::wstring& dll) {
    // Only data equal to the DLL's path or its folder is folded. Other text keeps its case, so a
    // ProgID written in the wrong case still fails. The path passed in must be spelled as it was
    // registered, apart from case.
    for (auto& entry : d)
        if (Lower(entry.second) == Lower(dll) || Lower(entry.second) == Lower(dll.substr(0, dll.find_last_of(L'\\'))))
            entry.second = Lower(entry.second);
    return d;
}

// Uses non-fatal failures throughout, so one run lists each missing, differing and unexpected
// entry instead of stopping at the first.
void ExpectExactly(const KeyDump& found, const KeyDump& expected) {
    for (const auto& entry : expected) {
        auto it = found.find(entry.first);
        if (it == found.end()) ADD_FAILURE() << "missing " << rt::ToUtf8(entry.first);
        else EXPECT_EQ(it->second, entry.second) << rt::ToUtf8(entry.first);
    }
    for (const auto& entry : found)
        if (!expected.count(entry.first)) ADD_FAILURE() << "unexpected " << rt::ToUtf8(entry.first);
}

class RegistrationTest : public ::testing::Test {
protected:
    // CoCreateInstance needs COM initialised on the test's thread. A single-threaded apartment
    // suits the "Apartment" threading model, so the objects are made on this thread without a
    // proxy.
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    void SetUp() override {
        dll_.reset(::LoadLibraryW(DllPath().c_str()));
        ASSERT_TRUE(dll_);
        wchar_t loaded[MAX_PATH];
        ::GetModuleFileNameW(dll_.get(), loaded, MAX_PATH);
        // The path as the loader reports it, which the first test expects in the registry; it may
        // be spelled differently from DllPath().
        loadedPath_ = loaded;
        // The step through void (*)() lets the pointer change its function type without the cast
        // warnings some compilers give.
        unregister_ = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void (*)()>(::GetProcAddress(dll_.get(), "DllUnregisterServer")));
        register_ = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void (*)()>(::GetProcAddress(dll_.get(), "DllRegisterServer")));
        ASSERT_TRUE(register_ && unregister_);
        // Removes what an interrupted run may have left. The result is not checked, because the
        // empty dump demanded next is what counts.
        unregister_();
        ASSERT_TRUE(DumpAll().empty()) << "left over from an earlier run";
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, when the export may not
        // have been looked up yet.
        if (unregister_) unregister_();
    }
    // Both function pointers point into this module, so it has to stay loaded until TearDown has
    // made its last call.
    rt::UniqueModule dll_;
    std::wstring loadedPath_;
    HRESULT(STDAPICALLTYPE* register_)() = nullptr;
    HRESULT(STDAPICALLTYPE* unregister_)() = nullptr;
};

TEST_F(RegistrationTest, TheExportsWriteAndRemoveExactlyTheExpectedKeys) {
    ASSERT_EQ(register_(), S_OK);
    ExpectExactly(WithLowerPaths(DumpAll(), loadedPath_), Expected(loadedPath_));
    ASSERT_EQ(unregister_(), S_OK);
    EXPECT_TRUE(DumpAll().empty());
    EXPECT_EQ(unregister_(), S_OK) << "removing what is already gone is fine";
}

TEST_F(RegistrationTest, Regsvr32RegistersTheClassesForCreationByProgId) {
    std::wstring dll = DllPath();
    // The /s switch suppresses the message box that would otherwise wait for a user. regsvr32 is
    // given DllPath(), so that path, not loadedPath_, is the one expected below.
    ASSERT_EQ(harness::RunProgram(L"regsvr32.exe /s \"" + dll + L"\""), 0u);
    ExpectExactly(WithLowerPaths(DumpAll(), dll), Expected(dll));
    for (size_t i = 0; i < wipe::kClassCount; ++i) {
        std::wstring progId = wipe::ProgIdOf(wipe::Classes()[i].name);
        CLSID clsid{};
        ASSERT_EQ(::CLSIDFromProgID(progId.c_str(), &clsid), S_OK) << rt::ToUtf8(progId);
        EXPECT_EQ(clsid, *wipe::Classes()[i].clsid);
        rt::ComPtr<IDispatch> object;
        // Both steps go through the registry, unlike CreateInProcess, which asks the class factory
        // directly.
        EXPECT_EQ(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void()), S_OK)
            << rt::ToUtf8(progId);
    }
    {
        // Each class, made from its ProgID, answers a member by name and another by DISPID.
        auto make = [](const wchar_t* progId) {
            rt::ComPtr<IDispatch> object;
            CLSID clsid{};
            if (SUCCEEDED(::CLSIDFromProgID(progId, &clsid)))
                ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void());
            return object;
        };
        // For members whose answer depends on the machine, such as the cluster size: only the
        // success of the call is checked, not the value.
        auto reached = [](const CallResult& r, const wchar_t* member) {
            if (r.hr != S_OK) ADD_FAILURE() << rt::ToUtf8(member) << " answered " << std::hex << r.hr;
            return r.hr == S_OK;
        };
        // One result serves all the calls: CallById clears the value and overwrites hr each time,
        // so an earlier answer cannot pass for a new one.
        CallResult r;
        auto wipe = make(L"Erasmith.cWipe");
        Call(wipe.get(), L"Version", {}, r, DISPATCH_PROPERTYGET);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and the rest of the version text is free.
        EXPECT_EQ(TextOfResult(r.value).rfind(L"Erasmith.dll (tm) v1.5.158", 0), 0u);
        // Calling by number skips GetIDsOfNames and so pins the DISPID itself, which callers
        // compiled against the type library carry with them.
        CallById(wipe.get(), 0x68030013, DISPATCH_PROPERTYGET, {}, r);
        EXPECT_EQ(r.value.vt, VT_BOOL) << "StopProcessing";

        auto prng = make(L"Erasmith.cPrng");
        rt::UniqueBstr abc(L"abc");
        // Arguments are listed first to last and CallById reverses them for Invoke. Text only
        // borrows the string, so abc must outlive the call.
        Call(prng.get(), L"CreateHash", {Text(abc.get()), Long(PRNG_MD4)}, r);
        EXPECT_EQ(TextOfResult(r.value), L"A448017AAF21D8525FC10AE87AA6729D");
        CallById(prng.get(), 0x6003000A, DISPATCH_METHOD, {Long(-1)}, r);
        EXPECT_EQ(r.value.vt, VT_R8);
        // The tolerance is four units in the last place, so a result of 1.0 would fail here.
        EXPECT_DOUBLE_EQ(r.value.dblVal, 0.999999999999) << "LongToDouble";

        auto files = make(L"Erasmith.cBigFiles");
        rt::UniqueBstr missing(L"C:\\no such folder\\no such file.bin");
        // Neither 0 nor -1, so a callee that writes a usual failure value through the reference is
        // noticed.
        LONG handle = 7;
        Call(files.get(), L"OpenReadOnly", {Text(missing.get()), LongRef(&handle)}, r);
        EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
        EXPECT_EQ(handle, 7) << "a missing file leaves the handle alone";
        handle = -1;
        CallById(files.get(), 0x60030006, DISPATCH_METHOD, {LongRef(&handle)}, r);
        EXPECT_EQ(r.hr, S_OK) << "API_CloseFile";

        auto disk = make(L"Erasmith.cDiskInfo");
        CallById(disk.get(), 0x68030000, DISPATCH_PROPERTYGET, {}, r);
        EXPECT_EQ(r.value.vt, VT_BOOL) << "StopProcessing";
        rt::UniqueBstr drive(L"C:\\");
        Call(disk.get(), L"GetClusterSize", {Text(drive.get())}, r);
        EXPECT_TRUE(reached(r, L"GetClusterSize"));

        auto dates = make(L"Erasmith.cFileDate");
        CallById(dates.get(), 0x68030008, DISPATCH_PROPERTYGET, {}, r);
        EXPECT_EQ(r.value.vt, VT_BOOL) << "StopProcessing";
        Call(dates.get(), L"TimeSeparator", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_TRUE(reached(r, L"TimeSeparator"));

        auto system = make(L"Erasmith.cOperSystem");
        Call(system.get(), L"VersionName", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_TRUE(reached(r, L"VersionName"));
        CallById(system.get(), 0x60030065, DISPATCH_METHOD, {Text(abc.get())}, r);
        EXPECT_TRUE(reached(r, L"RemoveTrailingNulls"));
    }

    // The block above has ended, so its object pointers are already released when the classes are
    // unregistered.
    ASSERT_EQ(harness::RunProgram(L"regsvr32.exe /u /s \"" + dll + L"\""), 0u);
    EXPECT_TRUE(DumpAll().empty());
}

TEST_F(RegistrationTest, AScriptCreatesTheRandomDataClassByProgId) {
    // Registration is done in this process, but cscript.exe is a separate one and finds the class
    // only through the registry.
    ASSERT_EQ(register_(), S_OK);
    harness::ScratchFolder dir(L"script");
    // The script prints its result; an error it meets would end it silently.
    std::wstring script = dir.WriteFile(L"md5.vbs",
                                        "Set prng = CreateObject(\"Erasmith.cPrng\")\r\n"
                                        "WScript.Echo \"MD5=\" & prng.CreateHash(\"abc\")\r\n"
                                        "WScript.Echo \"SHA1=\" & prng.CreateHash(\"abc\", 3)\r\n");
    std::string output;
    EXPECT_EQ(harness::RunProgram(L"cscript.exe //nologo \"" + script + L"\"", &output), 0u);
    // The first call leaves out the second argument and must give MD5, the second passes 3 and
    // must give SHA-1, so the default is tested along with the explicit choice.
    EXPECT_NE(output.find("MD5=900150983CD24FB0D6963F7D28E17F72"), std::string::npos) << output;
    EXPECT_NE(output.find("SHA1=A9993E364706816ABA3E25717850C26C9CD0D89D"), std::string::npos) << output;
}

}  // namespace
