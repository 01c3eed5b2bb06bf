// The built DLL as COM callers meet it: its exports, its class factories, the type library it
// carries (every member's DISPID, kind and slot, the enumerations, help texts), its identifier
// resources and version block, and the counts behind unloading.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "harness/harness.h"
#include "runtime/core/handles.h"

namespace {

// The tests load the library by full path from the suite's folder, so they need no registration
// and cannot pick up a copy from elsewhere.
std::wstring DllPath() { return harness::SuiteFolder() + L"\\Hollowmark.dll"; }

template <typename F>
F Export(HMODULE module, const char* name) {
    // Goes through a plain function pointer first, because compilers may warn about a direct cast
    // from FARPROC to an unrelated signature. A name that is not exported stays null, which the
    // callers have to check.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

// Loads the DLL for each test and talks to it through its exports, without the registry or
// CoCreateInstance. Objects a test creates are locals of its body and are released before the
// fixture lets go of the module, whose code they still need for that.
class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    void SetUp() override {
        // GetLastError in the message below is only meaningful directly after this call, so
        // nothing should be placed between them.
        dll_.reset(::LoadLibraryW(DllPath().c_str()));
        ASSERT_TRUE(dll_) << "LoadLibrary failed: " << ::GetLastError();
        getClassObject_ = Export<decltype(getClassObject_)>(dll_.get(), "DllGetClassObject");
        canUnloadNow_ = Export<decltype(canUnloadNow_)>(dll_.get(), "DllCanUnloadNow");
        ASSERT_TRUE(getClassObject_ && canUnloadNow_);
    }
    // Follows the path COM itself takes: class object first, then an instance asked for as
    // IDispatch. Any failure leaves the pointer empty, so callers must test it before use.
    rt::ComPtr<IDispatch> Create(REFCLSID clsid) {
        rt::ComPtr<IClassFactory> factory;
        rt::ComPtr<IDispatch> object;
        if (SUCCEEDED(getClassObject_(clsid, IID_IClassFactory, factory.put_void())))
            factory->CreateInstance(nullptr, IID_IDispatch, object.put_void());
        return object;
    }
    rt::UniqueModule dll_;
    // Raw addresses inside the module, valid only while dll_ holds it loaded.
    HRESULT(STDAPICALLTYPE* getClassObject_)(REFCLSID, REFIID, void**) = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow_)() = nullptr;
};

TEST_F(ServerTest, ExportsTheFourServerEntryPoints) {
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        EXPECT_NE(::GetProcAddress(dll_.get(), name), nullptr) << name;
    rt::ComPtr<IUnknown> none;
    // An interface identifier stands in for an unknown class, so the request must be refused even
    // though the GUID itself is a well-known one.
    EXPECT_EQ(getClassObject_(IID_IDispatch, IID_IClassFactory, none.put_void()), CLASS_E_CLASSNOTAVAILABLE);
}

// Objects and server locks are counted separately from the class factory. The factory stays alive
// from its creation to the end, yet the DLL reports itself unloadable whenever there is neither an
// object nor a lock.
TEST_F(ServerTest, UnloadsOnlyWithoutObjectsAndLocks) {
    // The starting point needs both counts at zero, so an object leaked by a test that shares this
    // module would make it fail.
    EXPECT_EQ(canUnloadNow_(), S_OK);
    rt::ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject_(CLSID_cBigFiles, IID_IClassFactory, factory.put_void()), S_OK);
    rt::ComPtr<IDispatch> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.put_void()), S_OK);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    object.reset();
    EXPECT_EQ(canUnloadNow_(), S_OK);
    // With the object gone, this lock alone has to keep the DLL in memory. The matching FALSE must
    // bring the count back to zero.
    factory->LockServer(TRUE);
    EXPECT_EQ(canUnloadNow_(), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(canUnloadNow_(), S_OK);
}

// Members of an interface in slot order: "name kind dispid" with kind g (get), p (put), m (method).
struct InterfaceCase {
    const IID* iid;
    const CLSID* clsid;
    // One text for the whole interface, so a member that is missing, added, renamed or moved shows
    // up in a single comparison.
    std::wstring members;
};

// Walks the functions in the order the type description stores them. For a vtable interface that
// is the slot order, which early-bound clients depend on. A failure to read the attributes gives a
// text that can match no expected list.
std::wstring MembersOf(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return L"<no attributes>";
    std::wostringstream out;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(info->GetFuncDesc(i, &f))) continue;
        rt::UniqueBstr name;
        info->GetDocumentation(f->memid, name.put(), nullptr, nullptr, nullptr);
        // Everything that is neither a get nor a plain put is marked m, so a put by reference
        // would appear as a method.
        wchar_t kind = f->invkind == INVOKE_PROPERTYGET ? L'g' : f->invkind == INVOKE_PROPERTYPUT ? L'p' : L'm';
        if (i) out << L' ';
        // The identifiers are printed in hexadecimal without a prefix, as in the expected lists.
        // The cast makes the signed MEMBERID print as its bit pattern.
        out << name.get() << L' ' << kind << L' ' << std::hex << std::uppercase << static_cast<unsigned>(f->memid);
        // Each FUNCDESC has to go back to the type info that supplied it. The attributes follow
        // only after the loop, because their cFuncs field bounds it.
        info->ReleaseFuncDesc(f);
    }
    info->ReleaseTypeAttr(attr);
    return out.str();
}

// Builds the list instead of spelling it out, because its read-only properties are numbered
// without gaps. The order of the names matters: moving one shifts the identifiers of those between
// its old and new place.
std::wstring OperSystemMembers() {
    const wchar_t* names[] = {
        L"VersionName", L"VersionNumber", L"BuildNumber", L"VersionData", L"ServicePack", L"PlatformID",
        L"bWinNT4orNewer", L"bWin2000", L"bWin2000Workstation", L"bWin2000Server", L"bWin2000DataCenterSvr",
        L"bWin2000AdvancedSvr", L"bWin2000orNewer", L"bWinXP", L"bWinXPSP2", L"bWinXPHomeEdition",
        L"bWinXPProfessional", L"bWinXPMediaCenter", L"bWinXPStarter", L"bWinXPTabletPC", L"bWinXPEmbedded",
        L"bWinXPorNewer", L"bWin2003", L"bWinServer2003", L"bWin2003ServerR2", L"bComputeClusterServer", L"bWinVista",
        L"bWinVistaSP1", L"bWinVistaHomeBasic", L"bWinVistaHomeEdition", L"bWinVistaHomePremium",
        L"bWinVistaHomeServer", L"bWinVistaUltimate", L"bWinVistaBusiness", L"bWinVistaEnterprise",
        L"bWinVistaWorkstation", L"bWinServer2008", L"bWinVistaOrNewer", L"bWinLonghornServer", L"bBackOfficeServer",
        L"bBladeServer", L"bDomainController", L"bEnterpriseServer", L"bSmallBusinessServer",
        L"bSmallBusinessRestrictedServer", L"bTerminalServer", L"bWinVista64", L"bWinXPProfessional64",
        L"bDatacenterItanium64", L"bEnterpriseItanium64", L"bDatacenter64", L"bEnterprise64", L"bStandard64",
        L"bComputeServer64", L"bDatacenterServer64", L"bEnterpriseServer64", L"bWebBladeServer64",
        L"bStandardServer64"};
    std::wostringstream out;
    // Counts down by one for each name. The 58 names run from 68030039 for VersionName to 68030000
    // for bStandardServer64.
    unsigned id = 0x68030039;
    for (const wchar_t* n : names) out << n << L" g " << std::hex << std::uppercase << id-- << L' ';
    // The method has its own number range and is not part of the countdown. The space written
    // after the last property separates it from this text.
    out << L"RemoveTrailingNulls m 60030065";
    return out.str();
}

// Checks each class from two sides: the type description seen by early-bound clients, and the name
// lookup used by late-bound ones. Both must yield the same identifiers.
TEST_F(ServerTest, EveryInterfaceHasItsMembersInSlotOrderWithTheirDispids) {
    // A property that can be both written and read appears twice with one DISPID, for example
    // StopProcessing as p and as g. The two accessors occupy separate slots, so their order is
    // part of the expectation.
    const InterfaceCase cases[] = {
        {&IID__cWipe, &CLSID_cWipe,
         L"Version g 68030014 StopProcessing p 68030013 StopProcessing g 68030013 WipePath p 68030012 "
         L"WipePath g 68030012 LogData p 68030011 CurrentPattern p 68030010 VerifyData p 6803000F "
         L"DisplayMsgs p 6803000E FloppyDrive p 6803000D FloppyDrive g 6803000D USB_Drive p 6803000C "
         L"USB_Drive g 6803000C FlashDrive p 6803000B FlashDrive g 6803000B SectorSize p 6803000A "
         L"SectorSize g 6803000A WipeFreeSpace p 68030009 WipeFreeSpace g 68030009 DoFolders p 68030008 "
         L"DoFolders g 68030008 KeepDirStructure p 68030007 DoSubFolders p 68030006 RemoveTopFolder p 68030005 "
         L"WipePatterns p 68030004 Passes p 68030003 ZeroLastWrite p 68030002 TypeTarget p 68030001 "
         L"TypeTarget g 68030001 WipeMethod p 68030000 WipeMethod g 68030000 BeginProcessing m 60030015 "
         L"WipeTheFreeSpace m 60030016 FolderCleanUp m 60030017"},
        {&IID__cBigFiles, &CLSID_cBigFiles,
         L"OpenReadOnly m 60030000 OpenReadWrite m 60030001 CalcFileSize m 60030002 API_ReadFile m 60030003 "
         L"API_WriteFile m 60030004 API_SetEndOfFile m 60030005 API_CloseFile m 60030006 CreateBigFile m 60030007 "
         L"LoadWithNullValues m 60030008"},
        {&IID__cDiskInfo, &CLSID_cDiskInfo,
         L"StopProcessing p 68030000 StopProcessing g 68030000 GetDriveInfo m 60030001 GetDriveDescription m 60030002 "
         L"IsCDRomDrive m 60030003 GetClusterSize m 60030004 GetVolumeInfo m 60030005 SpecificTypeOfDrive m 60030006 "
         L"GetDiskSpaceInfo m 60030007 GetMediaInfo m 60030008 IsDeviceReady m 60030009 DeviceLock m 6003000A "
         L"GetMfrInfo m 6003000B DisplayNumber m 6003000C CreateDirStructure m 6003000D"},
        {&IID__cFileDate, &CLSID_cFileDate,
         L"StopProcessing p 68030008 StopProcessing g 68030008 SelectedDateField p 68030007 PathFileName p 68030006 "
         L"PathFileName g 68030006 TimeStamp p 68030005 TimeStamp g 68030005 LongDateFormat g 68030004 "
         L"ShortDateFormat g 68030003 TimeFormat g 68030002 DateSeparator g 68030001 TimeSeparator g 68030000 "
         L"GetSystemDateInfo m 60030009 GetPathFileDateInfo m 6003000A SetPathFileDate m 6003000B"},
        {&IID__cPrng, &CLSID_cPrng,
         L"StopProcessing p 68030000 StopProcessing g 68030000 BuildRndData m 60030001 BuildWithinRange m 60030002 "
         L"RemoveDupes m 60030003 ReshuffleData m 60030004 NonRepeatingNbrs m 60030005 CombSort m 60030006 "
         L"CreateHash m 60030007 GetRndValue m 60030008 RndSeed m 60030009 LongToDouble m 6003000A "
         L"IsArrayInitialized m 6003000B"},
        {&IID__cOperSystem, &CLSID_cOperSystem, OperSystemMembers()},
    };
    for (const InterfaceCase& c : cases) {
        auto object = Create(*c.clsid);
        // An empty pointer here means that the class factory refused the class, and the rest of
        // the loop would dereference it.
        ASSERT_TRUE(object);
        rt::ComPtr<ITypeInfo> info;
        ASSERT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()), S_OK);
        // The dual interface's own description, whose functions follow the seven of IDispatch.
        HREFTYPE ref = 0;
        rt::ComPtr<ITypeInfo> vtable;
        // Index -1 is the documented way to get from the dispatch view of a dual interface to its
        // vtable view. The call fails for an interface that is not dual.
        if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref))) info->GetRefTypeInfo(ref, vtable.put());
        ASSERT_TRUE(vtable);
        EXPECT_EQ(MembersOf(vtable.get()), c.members);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->guid, *c.iid);
        // The mask limits the comparison to these four flags, so other flags may be present
        // without failing the test.
        EXPECT_EQ(attr->wTypeFlags & (TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION),
                  TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION);
        vtable->ReleaseTypeAttr(attr);
        // Names resolve to the same identifiers through IDispatch.
        std::wistringstream tokens(c.members);
        std::wstring member, kind;
        unsigned id = 0;
        // Reads three tokens at a time, such as "Version g 68030014", and stops when the text runs
        // out. The base stays hexadecimal for the stream, which does not affect the two words. A
        // property with both accessors is simply looked up twice.
        while (tokens >> member >> kind >> std::hex >> id)
            EXPECT_EQ(static_cast<unsigned>(IdOf(object.get(), member.c_str())), id) << member;
    }
}

// A method as the type library describes it: "Name(param, optional=default, optional-without?)".
std::wstring Signature(ITypeInfo* info, const std::wstring& member) {
    // Searches for a method by name and writes it the way the expectations are written. If none
    // matches, the text set before the loop survives, so a failed comparison names the absent
    // member.
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return L"<no attributes>";
    std::wstring out = member + L" <missing>";
    for (UINT i = 0; i < attr->cFuncs; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(info->GetFuncDesc(i, &f))) continue;
        BSTR names[16] = {};
        UINT count = 0;
        // The first name is the member itself and the parameters follow, so parameter p is found
        // at names[p + 1]. Sixteen entries allow for fifteen parameters; the longest methods
        // listed here have six.
        info->GetNames(f->memid, names, 16, &count);
        // Only real methods count, so a property accessor with the same name is passed over.
        if (count > 0 && member == names[0] && f->invkind == INVOKE_FUNC) {
            out = member + L"(";
            bool first = true;
            for (SHORT p = 0; p < f->cParams; ++p) {
                const PARAMDESC& d = f->lprgelemdescParam[p].paramdesc;
                // The return value is declared as a last parameter in the vtable view, but callers
                // see it as the result, so it is left out of the list.
                if (d.wParamFlags & PARAMFLAG_FRETVAL) continue;
                out += first ? L"" : L", ";
                first = false;
                out += static_cast<UINT>(p + 1) < count && names[p + 1] ? names[p + 1] : L"<unnamed>";
                // Tested before the plain optional flag, because a parameter with a default
                // carries both. One with a default prints as name=value, one without as name
                // followed by a question mark.
                if (d.wParamFlags & PARAMFLAG_FHASDEFAULT) {
                    rt::UniqueVariant text;
                    ::VariantChangeType(&text, &d.pparamdescex->varDefaultValue, 0, VT_BSTR);
                    // Converting to text makes defaults of every type comparable. A Boolean True
                    // becomes -1, which is why the lists contain entries such as blnAscending=-1.
                    // A default that cannot be converted shows as a question mark.
                    out += L"=" + std::wstring(text.vt == VT_BSTR ? text.bstrVal : L"?");
                } else if (d.wParamFlags & PARAMFLAG_FOPT) {
                    out += L"?";
                }
            }
            out += L")";
        }
        // GetNames hands over ownership of the strings, so they are freed for every function and
        // not just for the one that matched.
        for (UINT n = 0; n < count; ++n) ::SysFreeString(names[n]);
        info->ReleaseFuncDesc(f);
    }
    info->ReleaseTypeAttr(attr);
    return out;
}

// Parameter names, optional parameters and their defaults are part of the interface: scripts pass
// arguments by name and leave optional ones out.
TEST_F(ServerTest, MethodsCarryTheirParameterNamesAndDefaults) {
    rt::ComPtr<ITypeLib> library;
    // REGKIND_NONE reads the type library from the DLL without registering it, so the test leaves
    // the machine's registry alone.
    ASSERT_EQ(::LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library.put()), S_OK);
    struct Case {
        const GUID* iid;
        // Names are written exactly as the library has them, including unusual spellings. A script
        // that passes arguments by name depends on each letter, so changing one would break
        // callers.
        std::vector<std::wstring> signatures;
    } cases[] = {
        {&IID__cBigFiles,
         {L"OpenReadOnly(strFilename, hFile)", L"OpenReadWrite(strFilename, hFile)",
          L"CalcFileSize(strFilename, curFilesize, strBitsInHex=)", L"API_ReadFile(hFile, curPosition, abytData)",
          L"API_WriteFile(hFile, curPosition, abytData)", L"API_SetEndOfFile(hFile, curPosition)", L"API_CloseFile(hFile)",
          L"CreateBigFile(strFilename, curFilesize)", L"LoadWithNullValues(hFile, curFilesize)"}},
        {&IID__cPrng,
         {L"BuildRndData(lngDataLength, lngReturnFormat=3)",
          L"BuildWithinRange(lngDataLength, lngLow=0, lngHigh=255, lngReturnFormat=3)",
          L"RemoveDupes(avntData, blnCaseSenitive=-1, lngDupeCnt=0)", L"ReshuffleData(avntData, lngMixCount=20)",
          L"NonRepeatingNbrs(lngReturnQty, lngMinValue, lngMaxValue, lngStep=1, blnSortData=-1, blnAscending=-1)",
          L"CombSort(avntData, blnAscending=-1)", L"CreateHash(strIncomingData, lngHashType=2, blnReturnAsHex=-1)",
          L"GetRndValue(curLow, curHigh)", L"RndSeed()", L"LongToDouble(lngValue)", L"IsArrayInitialized(avntData)"}},
        {&IID__cWipe,
         {L"BeginProcessing(avntList)", L"WipeTheFreeSpace(strDrive, blnAlternate)",
          L"FolderCleanUp(strPath, blnRemoveFolder=0)"}},
        {&IID__cDiskInfo,
         {L"GetDriveInfo(strDrive)", L"GetVolumeInfo(strDrive, strVolName, strFileSysType, strVolSN)",
          L"SpecificTypeOfDrive(strDrive, lngTypeNeeded)", L"GetDiskSpaceInfo(strDrive, lngChoice=0)",
          L"GetMediaInfo(strDrive, lngBytesPerSector)", L"DeviceLock(strDrive, blnLockDevice)",
          L"GetMfrInfo(strHDSerial, strHDModel, strHDFirmWare, lngDrvNumber=0)",
          L"DisplayNumber(dblCapacity, lngDecimals=1)", L"CreateDirStructure(strPath)"}},
        {&IID__cFileDate,
         {L"GetSystemDateInfo(strDateStamp, strTimeStamp, blnUseShortdate=-1)",
          L"GetPathFileDateInfo(strDateStamp, strTimeStamp, blnUseShortdate=-1, lngDateField=2)", L"SetPathFileDate()"}},
        {&IID__cOperSystem, {L"RemoveTrailingNulls(strData)"}},
        {&DIID___cWipe,
         {L"CountTotals(strPathFile, curFileCount, curByteCount, curFilesize, blnCountOnly, blnTempFiles)",
          L"TimeRemaining(strTimeRemaining, strTransferRate)", L"WipingFolders(blnStarted)"}},
    };
    for (const Case& c : cases) {
        rt::ComPtr<ITypeInfo> info;
        ASSERT_EQ(library->GetTypeInfoOfGuid(*c.iid, info.put()), S_OK);
        // A dual interface's own description holds the parameters as declared.
        HREFTYPE ref = 0;
        rt::ComPtr<ITypeInfo> vtable;
        if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref))) info->GetRefTypeInfo(ref, vtable.put());
        // The event interface is a plain dispatch interface with no vtable half, so the lookup
        // above finds nothing and its own description is used instead.
        ITypeInfo* described = vtable ? vtable.get() : info.get();
        // The part before the bracket is the name to look up; the whole text is then the expected
        // result. "RndSeed()" searches for RndSeed and expects empty brackets.
        for (const std::wstring& expected : c.signatures)
            EXPECT_EQ(Signature(described, expected.substr(0, expected.find(L'('))), expected);
    }
}

// One parameter as the type library describes it: type, name, direction, optional, default.
std::wstring ParameterText(ITypeInfo* info, const FUNCDESC& f, SHORT p, const wchar_t* name) {
    const ELEMDESC& e = f.lprgelemdescParam[p];
    std::wstring type;
    const TYPEDESC* t = &e.tdesc;
    std::wstring pointers;
    // Each pointer level is peeled off and remembered as one star, so a text passed by reference,
    // a pointer to a BSTR, is written as BSTR*.
    for (; t->vt == VT_PTR; t = t->lptdesc) pointers += L"*";
    // Types other than the three named ones appear as vt and their number, so an unexpected type
    // is still readable in a failure message.
    type = (t->vt == VT_BSTR ? L"BSTR" : t->vt == VT_VARIANT ? L"VARIANT" : t->vt == VT_CY ? L"CURRENCY" : L"vt" + std::to_wstring(t->vt)) + pointers;
    const USHORT flags = e.paramdesc.wParamFlags;
    std::wstring text = type + L" " + name;
    if (flags & PARAMFLAG_FIN) text += L" in";
    if (flags & PARAMFLAG_FOUT) text += L" out";
    if (flags & PARAMFLAG_FOPT) text += L" optional";
    // The flag says that a default exists, and the pointer says where it is. Both are checked
    // before the value is read.
    if ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex) {
        const VARIANT& d = e.paramdesc.pparamdescex->varDefaultValue;
        // A null string and an empty one mean the same for a BSTR, and both are printed as an
        // empty text between the quotes.
        text += L" default " + std::wstring(d.vt == VT_BSTR ? L"text '" + std::wstring(d.bstrVal ? d.bstrVal : L"") + L"'"
                                                            : L"vt" + std::to_wstring(d.vt));
    }
    (void)info;
    return text;
}

// A client bound to the vtable passes a text by reference; a late-bound one may leave it out.
TEST_F(ServerTest, TheHexTextOfCalcFileSizeIsAnOptionalTextByReferenceWithAnEmptyDefault) {
    rt::ComPtr<ITypeLib> library;
    ASSERT_EQ(::LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library.put()), S_OK);
    rt::ComPtr<ITypeInfo> dispatch, vtable;
    ASSERT_EQ(library->GetTypeInfoOfGuid(IID__cBigFiles, dispatch.put()), S_OK);
    HREFTYPE ref = 0;
    ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref), S_OK);
    ASSERT_EQ(dispatch->GetRefTypeInfo(ref, vtable.put()), S_OK);
    // The vtable and the dispatch view are described by separate type infos, so both are checked
    // against the same text.
    for (ITypeInfo* info : {vtable.get(), dispatch.get()}) {
        MEMBERID id = 0;
        LPOLESTR name[] = {const_cast<LPOLESTR>(L"CalcFileSize")};
        ASSERT_EQ(info->GetIDsOfNames(name, 1, &id), S_OK);
        TYPEATTR* attr = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        std::wstring described;
        for (UINT i = 0; i < attr->cFuncs; ++i) {
            FUNCDESC* f = nullptr;
            ASSERT_EQ(info->GetFuncDesc(i, &f), S_OK);
            // Found by identifier and not by position, because the dispatch view also lists the
            // members of IDispatch and its indexes differ from those of the vtable view.
            if (f->memid == id) {
                described = std::to_wstring(f->cParams) + L" parameters, " + std::to_wstring(f->cParamsOpt) + L" optional: ";
                const wchar_t* names[] = {L"strFilename", L"curFilesize", L"strBitsInHex"};
                // The second limit keeps p inside the three names above, should the method ever
                // gain a parameter. The count in the text would then reveal the change.
                for (SHORT p = 0; p < f->cParams && p < 3; ++p) described += ParameterText(info, *f, p, names[p]) + L"; ";
            }
            info->ReleaseFuncDesc(f);
        }
        info->ReleaseTypeAttr(attr);
        EXPECT_EQ(described, L"3 parameters, 1 optional: BSTR strFilename in; CURRENCY* curFilesize in out; "
                             L"BSTR* strBitsInHex in out optional default text ''; ");
    }
}

TEST_F(ServerTest, TheTypeLibraryCarriesTheEventsEnumerationsAndHelpTexts) {
    rt::ComPtr<ITypeLib> library;
    ASSERT_EQ(::LoadTypeLibEx(DllPath().c_str(), REGKIND_NONE, library.put()), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_Erasmith);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    // 0x409 is the locale identifier of US English.
    EXPECT_EQ(attr->lcid, 0x409u);
    library->ReleaseTLibAttr(attr);
    rt::UniqueBstr name;
    // Member -1 asks for the documentation of the library itself instead of one of its types.
    library->GetDocumentation(-1, name.put(), nullptr, nullptr, nullptr);
    EXPECT_STREQ(name.get(), L"Erasmith");

    rt::ComPtr<ITypeInfo> events;
    ASSERT_EQ(library->GetTypeInfoOfGuid(DIID___cWipe, events.put()), S_OK);
    // Events are numbered from 1 and printed in hexadecimal, so the tenth to twelfth appear as A,
    // B and C. A sink receives only these numbers, so they must stay as they are.
    EXPECT_EQ(MembersOf(events.get()),
              L"CountTotals m 1 CurrentProgress m 2 OverallProgress m 3 CountPasses m 4 WaitMsg m 5 FileProgress m 6 "
              L"TotalProgress m 7 ElapsedTime m 8 TimeRemaining m 9 UpdateLogData m A WipingFolders m B "
              L"CurrentPattern m C");

    struct Enum {
        const wchar_t* name;
        // Values and order are both compared. Clients compile these numbers into their code, so a
        // member must keep its value even when others are added.
        std::wstring members;
    } enums[] = {
        {L"enumWipeMethod", L"WIPE_ZEROES=1 WIPE_RANDOM=2 WIPE_DOD_SHORT=3 WIPE_DOD_LONG=4 WIPE_NATO=5 WIPE_VSITR=6 "
                            L"WIPE_BRUCE=7 WIPE_GUTMANN=8 WIPE_ENCRYPT=9 WIPE_CUSTOM=10"},
        {L"enumDiskSpace", L"enuFreespace=0 enuTotalSize=1 enuUsedSpace=2 enuAvailSpace=3"},
        {L"enumDriveType", L"enuUnknown=0 enuBadRoot=1 enuRemovable=2 enuFixed=3 enuNetwork=4 enuCDRom=5 enuRamdisk=6"},
        {L"enumMediaSize", L"enuUnknownMedia=0 enuF5_1Pt2_512=1 enuF3_1Pt44_512=2 enuF3_2Pt88_512=3 enuF3_20Pt8_512=4 "
                           L"enuF3_720_512=5 enuF5_360_512=6 enuF5_320_512=7 enuF5_320_1024=8 enuF5_180_512=9 "
                           L"enuF5_160_512=10 enuRemovableMedia=11 enuFixedMedia=12"},
        {L"enumSTATUS_FLAGS", L"enuPRE_FAILURE_WARRANTY=1 enuON_LINE_COLLECTION=2 enuPERFORMANCE_ATTRIBUTE=4 "
                              L"enuERROR_RATE_ATTRIBUTE=8 enuEVENT_COUNT_ATTRIBUTE=16 enuSELF_PRESERVING_ATTRIBUTE=32"},
        {L"enumIDE_DRIVE_NUMBER", L"enuPRIMARY_MASTER=0 enuPRIMARY_SLAVE=1 enuSECONDARY_MASTER=2 enuSECONDARY_SLAVE=3 "
                                  L"enuTERTIARY_MASTER=4 enuTERTIARY_SLAVE=5 enuQUARTIARY_MASTER=6 enuQUARTIARY_SLAVE=7"},
        {L"enumDATE_PROPERTIES", L"CREATE_DATE=0 LAST_ACCESSED=1 LAST_MODIFIED=2 LAST_2_DATES=3 ALL_3_DATES=4"},
        {L"enumReturnFormat", L"PRNG_RET_ASCII=0 PRNG_RET_HEX=1 PRNG_RET_HEX_ARRAY=2 PRNG_RET_BYTE_ARRAY=3 "
                              L"PRNG_RET_LONG_ARRAY=4 PRNG_RET_DBL_ARRAY=5"},
        {L"enumPrngHashType", L"PRNG_MD2=0 PRNG_MD4=1 PRNG_MD5=2 PRNG_SHA1=3"},
    };
    for (const Enum& e : enums) {
        rt::ComPtr<ITypeInfo> info;
        MEMBERID id = 0;
        // On the way in this is the most matches wanted, on the way out the number found. It is
        // therefore set again for each enumeration.
        USHORT found = 1;
        // FindName takes a writable buffer and may change the letter case in it, so it works on a
        // copy and not on the literal.
        std::wstring n = e.name;
        ASSERT_EQ(library->FindName(n.data(), 0, info.put(), &id, &found), S_OK) << e.name;
        ASSERT_EQ(found, 1) << e.name;
        TYPEATTR* t = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&t), S_OK);
        EXPECT_EQ(t->typekind, TKIND_ENUM);
        std::wostringstream out;
        for (UINT i = 0; i < t->cVars; ++i) {
            VARDESC* v = nullptr;
            info->GetVarDesc(i, &v);
            rt::UniqueBstr member, help;
            info->GetDocumentation(v->memid, member.put(), help.put(), nullptr, nullptr);
            // Enumeration members are constants, so their value is held in the description itself,
            // and no instance is needed to read it.
            out << (i ? L" " : L"") << member.get() << L'=' << v->lpvarValue->lVal;
            // Each member's help text is its own name.
            if (!help.get() || std::wstring(help.get()) != member.get()) out << L"(help: " << (help.get() ? help.get() : L"none") << L")";
            info->ReleaseVarDesc(v);
        }
        info->ReleaseTypeAttr(t);
        EXPECT_EQ(out.str(), e.members);
    }

    struct Help {
        const IID* iid;
        const wchar_t* member;
        // Compared character for character, so the odd spellings in this table belong to the
        // expectation and must change together with the type library or not at all.
        const wchar_t* text;
    } helps[] = {
        {&IID__cPrng, L"StopProcessing", L"Switch that designates if the user opts to stop processing."},
        {&IID__cWipe, L"WipePatterns", L"Type of wiping pattern9s) to be used such as an array of data."},
        {&IID__cWipe, L"BeginProcessing",
         L"Begin processing the request to either wipe a file, files within a folder, or a complete folder and it's subfolders."},
        {&DIID___cWipe, L"ElapsedTime", L"Raises the Elapsed time snce the process started."},
        {&IID__cOperSystem, L"bEnterpriseServer", L"Output - Boolean - True if this PC is a Enterprise Server."},
        {&IID__cFileDate, L"SelectedDateField", L"Select which date field to be updated as per enumDateField."},
        {&IID__cDiskInfo, L"GetDriveDescription", L"Capture the volume description.  Example:  Physical hard drive"},
    };
    for (const Help& h : helps) {
        rt::ComPtr<ITypeInfo> info;
        ASSERT_EQ(library->GetTypeInfoOfGuid(*h.iid, info.put()), S_OK);
        MEMBERID id = 0;
        // The lookup takes a non-const array of names. The cast only satisfies that signature.
        LPOLESTR names[] = {const_cast<LPOLESTR>(h.member)};
        ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK) << h.member;
        rt::UniqueBstr text;
        info->GetDocumentation(id, nullptr, text.put(), nullptr, nullptr);
        EXPECT_STREQ(text.get(), h.text) << h.member;
    }
}

TEST_F(ServerTest, ResourcesHoldTheInterfaceIdentifiersAndTheVersion) {
    struct Case {
        const wchar_t* type;
        const IID* iid;
    } cases[] = {{L"_IID_COPERSYSTEM", &IID__cOperSystem}, {L"_IID_CWIPE", &IID__cWipe},
                 {L"_IID_CBIGFILES", &IID__cBigFiles},     {L"_IID_CDISKINFO", &IID__cDiskInfo},
                 {L"_IID_CFILEDATE", &IID__cFileDate},     {L"_IID_CPRNG", &IID__cPrng},
                 {L"_SRCIID_CWIPE", &DIID___cWipe}};
    for (const Case& c : cases) {
        // The type name varies, while the resource number is 1 and the language neutral in each
        // case. An entry stored under another language would not be found by this exact search.
        HRSRC found = ::FindResourceExW(dll_.get(), c.type, MAKEINTRESOURCEW(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
        ASSERT_TRUE(found) << c.type;
        // 4 bytes of length followed by the 16 bytes of the identifier make 20.
        ASSERT_EQ(::SizeofResource(dll_.get(), found), 20u);
        const auto* bytes = static_cast<const unsigned char*>(::LockResource(::LoadResource(dll_.get(), found)));
        uint32_t length = 0;
        // Copied instead of read through a cast pointer, which makes no assumption about the
        // alignment of the resource data.
        std::memcpy(&length, bytes, 4);
        EXPECT_EQ(length, 16u);
        EXPECT_EQ(std::memcmp(bytes + 4, c.iid, 16), 0) << c.type;
    }

    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeW(DllPath().c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(DllPath().c_str(), 0, size, block.data()));
    // The query returns a pointer into block and copies nothing, so block has to stay alive and
    // unchanged while fixed is used.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word holds the major and the low word the minor number, so 1 and 5 give 0x00010005.
    // With the 158 checked next, the binary version is 1.5.0.158.
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 5u);
    EXPECT_EQ(fixed->dwFileVersionLS, 158u);
    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT n = 0;
        // The key names the string table by language and code page: 0409 is US English, and 04b0
        // is 1200, Unicode. Strings stored under another table would not be found.
        std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
        // A missing entry gives a marker text, so it cannot be mistaken for an entry that is
        // present but empty.
        return ::VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &n) ? std::wstring(value)
                                                                                                  : std::wstring(L"<none>");
    };
    // The text form pads its numbers with zeros and has three parts, so it is checked separately
    // from the binary version above, and both must be changed together.
    EXPECT_EQ(text(L"FileVersion"), L"1.05.0158");
    EXPECT_EQ(text(L"InternalName"), L"Hollowmark");
    EXPECT_EQ(text(L"OriginalFilename"), L"Hollowmark.dll");
    EXPECT_EQ(text(L"OLESelfRegister"), L"");
}

}  // namespace
