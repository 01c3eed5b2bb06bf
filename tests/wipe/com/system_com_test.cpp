// The edition and disk classes through IDispatch, as a script or macro calls them: names,
// omitted optional arguments, typed references, results, and each flag getter wired to its flag.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Erasmith.h"
#include "dispatch_client.h"
#include "harness/harness.h"
#include "runtime/core/message_box.h"
#include "runtime/core/text.h"
#include "system/system_fakes.h"

namespace {

// Calls two of the library's classes by member name, the way a late-bound caller would, and
// compares the returned Variants with exact values. The fixture enters a COM apartment once for
// the suite and gives each test its own message box recorder, so a test can assert that a box was
// raised or that none was. The edition tests create an object under fake system facts and then
// read it back. The disk tests run first against a real drive, then against recorded drives and
// devices whose figures the test chooses.
class SystemComTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { ::CoUninitialize(); }
    rt::RecordingMessageBoxes boxes_;
    // Must stay declared after boxes_: it is constructed from that recorder and, as members are
    // destroyed in reverse order, goes before it.
    rt::ScopedMessageBoxes scope_{boxes_};
};

// The Variant only borrows the address of the caller's BSTR. The variable must outlive the call,
// and whatever text the call leaves there belongs to the caller.
VARIANT TextRef(BSTR* b) {
    VARIANT x = OfType(VT_BYREF | VT_BSTR);
    x.pbstrVal = b;
    return x;
}

// The names of the Boolean getters of an object's interface, from its type information.
std::vector<std::wstring> BooleanGetters(IDispatch* object) {
    std::vector<std::wstring> names;
    rt::ComPtr<ITypeInfo> info;
    // Failure yields an empty list, which the getter count in the edition test turns into a test
    // failure.
    if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()))) return names;
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    for (UINT i = 0; attr && i < attr->cFuncs; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func))) continue;
        rt::UniqueBstr name;
        info->GetDocumentation(func->memid, name.put(), nullptr, nullptr, nullptr);
        // A property's getter and setter share a name, so the kind is checked to keep setters out.
        // The type tested is the described return type; a function described as returning an
        // HRESULT would not match.
        if (func->invkind == INVOKE_PROPERTYGET && func->elemdescFunc.tdesc.vt == VT_BOOL) names.push_back(name.get());
        // Each description goes back to the type information that supplied it, and before the
        // attributes are released below.
        info->ReleaseFuncDesc(func);
    }
    if (attr) info->ReleaseTypeAttr(attr);
    return names;
}

TEST_F(SystemComTest, EditionIsDetectedAtCreationAndEachGetterReadsItsOwnFlag) {
    auto premium = FakeEdition::Of(6, 0, 6001, VER_NT_WORKSTATION, VER_SUITE_PERSONAL, "Service Pack 1", 0);
    premium.productInfo = 3;
    auto r2 = FakeEdition::Of(5, 2, 3790, VER_NT_SERVER, VER_SUITE_DATACENTER, "", PROCESSOR_ARCHITECTURE_IA64);
    r2.metrics[89] = 1;
    // The data text is the name, the major version, a two-digit minor version, the build and the
    // service pack: 5, 1, 2600 gives "5.01.2600 Service Pack 2". An empty service pack still
    // leaves the separating space, as in "5.02.3790 ". The getter sets are complete: a getter not
    // listed must answer False.
    const struct {
        FakeEdition system;
        const wchar_t* name;
        const wchar_t* data;
        std::set<std::wstring> trueGetters;
    } rows[] = {
        {FakeEdition::Of(5, 1, 2600, VER_NT_WORKSTATION, 0x100, "Service Pack 2", 0),
         L"Windows XP Professional",
         L"Windows XP Professional 5.01.2600 Service Pack 2",
         {L"bWinNT4orNewer", L"bWin2000orNewer", L"bWinXPorNewer", L"bWinXP", L"bWinXPSP2", L"bWinXPProfessional"}},
        {premium,
         L"Windows Vista Workstation",
         L"Windows Vista Workstation 6.00.6001 Service Pack 1",
         {L"bWinNT4orNewer", L"bWin2000orNewer", L"bWinXPorNewer", L"bWinVistaOrNewer", L"bWinVista", L"bWinVistaSP1",
          L"bWinVistaHomeEdition", L"bWinVistaHomePremium", L"bWinVistaWorkstation"}},
        {r2,
         L"Datacenter Edition for Itanium-based Systems",
         L"Datacenter Edition for Itanium-based Systems 5.02.3790 ",
         {L"bWinNT4orNewer", L"bWin2000orNewer", L"bWinXPorNewer", L"bWinServer2003", L"bWin2003", L"bWin2003ServerR2",
          L"bWin2000DataCenterSvr", L"bDatacenterItanium64"}},
    };
    for (const auto& row : rows) {
        // Declared outside the inner block so that the facts outlive the scope that refers to
        // them.
        FakeEdition facts = row.system;
        rt::ComPtr<IDispatch> os;
        {
            wipe::ScopedEditionFacts scope(facts);
            os = CreateInProcess(CLSID_cOperSystem);
        }
        // Detection happened at creation: the seam is gone, the answers stay.
        ASSERT_TRUE(os);
        SCOPED_TRACE(rt::ToUtf8(row.name));
        CallResult r;
        Call(os.get(), L"VersionName", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_EQ(TextOfResult(r.value), row.name);
        Call(os.get(), L"VersionData", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_EQ(TextOfResult(r.value), row.data);
        Call(os.get(), L"PlatformID", {}, r, DISPATCH_PROPERTYGET);
        EXPECT_EQ(r.value.lVal, 2);
        const auto getters = BooleanGetters(os.get());
        // Pins the interface's Boolean getters, so an empty or shortened list cannot let the loop
        // below pass unnoticed. Adding or removing such a getter means changing this number.
        ASSERT_EQ(getters.size(), 52u);
        std::set<std::wstring> trueOnes;
        for (const std::wstring& getter : getters) {
            Call(os.get(), getter.c_str(), {}, r, DISPATCH_PROPERTYGET);
            ASSERT_EQ(r.hr, S_OK) << rt::ToUtf8(getter);
            // VARIANT_TRUE is -1, so a getter answering 1 lands in the else branch and fails
            // there.
            if (r.value.boolVal == VARIANT_TRUE)
                trueOnes.insert(getter);
            else
                EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
        }
        EXPECT_EQ(trueOnes, row.trueGetters);
    }
}

TEST_F(SystemComTest, RemoveTrailingNullsCutsAtTheFirstNul) {
    auto os = CreateInProcess(CLSID_cOperSystem);
    ASSERT_TRUE(os);
    const struct {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {std::wstring(L"abc\0def\0", 8), L"abc"}, {std::wstring(L"\0x", 2), L""}, {L"plain", L"plain"}, {L"", L""}};
    for (const auto& c : cases) {
        // The explicit length carries embedded NULs into the BSTR: all 8 characters of the first
        // case arrive and "abc" must come back. SysAllocString would stop at the first NUL and
        // leave nothing to cut.
        rt::UniqueBstr in(::SysAllocStringLen(c.in.data(), static_cast<UINT>(c.in.size())));
        CallResult r;
        Call(os.get(), L"RemoveTrailingNulls", {Text(in.get())}, r);
        ASSERT_EQ(r.hr, S_OK);
        EXPECT_EQ(TextOfResult(r.value), c.out);
    }
}

TEST_F(SystemComTest, DiskMembersOnTheHarnessDrive) {
    SKIP_WITHOUT_WIPE_DRIVE(drive);
    auto disk = CreateInProcess(CLSID_cDiskInfo);
    ASSERT_TRUE(disk);
    rt::UniqueBstr root(drive->c_str());
    // The starting texts differ from the expected ones, so a call that wrote nothing could not
    // pass.
    rt::UniqueBstr name(L"x"), fileSystem, serial(L"y");
    CallResult r;
    Call(disk.get(), L"GetVolumeInfo",
         {Text(root.get()), TextRef(name.put()), TextRef(fileSystem.put()), TextRef(serial.put())}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_STREQ(name.get(), L"No_Label");
    // The second hyphen is a minus sign: 4660 is 0x1234, and -21555 is 0xABCD read as a signed
    // 16-bit number. The test drive must carry that serial.
    EXPECT_STREQ(serial.get(), L"4660--21555");
    EXPECT_GT(::SysStringLen(fileSystem.get()), 0u);

    Call(disk.get(), L"GetClusterSize", {Text(root.get())}, r);
    EXPECT_EQ(r.value.lVal, 4096);
    Call(disk.get(), L"SpecificTypeOfDrive", {Text(root.get()), Long(enuFixed)}, r);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    Call(disk.get(), L"GetDriveDescription", {Text(root.get())}, r);
    EXPECT_EQ(TextOfResult(r.value), L"Physical hard drive");
    Call(disk.get(), L"IsCDRomDrive", {Text(root.get())}, r);
    // Despite its name, this member answers with the drive type, not a Boolean.
    EXPECT_EQ(r.value.lVal, DRIVE_FIXED);

    // The omitted choice is the free space, handed out as CURRENCY.
    Call(disk.get(), L"GetDiskSpaceInfo", {Text(root.get())}, r);
    ASSERT_EQ(r.value.vt, VT_CY);
    CallResult total;
    // Kept in a second result so that the free space in r survives for the comparison below.
    Call(disk.get(), L"GetDiskSpaceInfo", {Text(root.get()), Long(enuTotalSize)}, total);
    EXPECT_GT(r.value.cyVal.int64, 0);
    // CURRENCY stores its value times 10000, so a whole number of bytes leaves no remainder.
    EXPECT_EQ(r.value.cyVal.int64 % 10000, 0);
    EXPECT_LE(r.value.cyVal.int64, total.value.cyVal.int64);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(SystemComTest, DiskMembersWithRecordedDrivesAndDevices) {
    FakeDrives drives;
    // The figures are chosen so that each choice gives a distinct answer: 5000000000 is free, and
    // 6000000000 - 5000000000 = 1000000000 is used.
    drives.SetSpace(L'Q', {1000, 6000000000ULL, 5000000000ULL});
    FakeDevices devices;
    devices.devices[L"\\\\.\\Q:"].replies[wipe::DeviceRequest::CheckVerify] = {true, {}};
    // The fakes are declared before their scopes, so they are still alive when the scopes end.
    wipe::ScopedDriveFacts driveScope(drives);
    wipe::ScopedDeviceRequests deviceScope(devices);
    auto disk = CreateInProcess(CLSID_cDiskInfo);
    ASSERT_TRUE(disk);
    rt::UniqueBstr q(L"Q:");
    CallResult r;
    Call(disk.get(), L"GetDiskSpaceInfo", {Text(q.get())}, r);
    EXPECT_EQ(r.value.cyVal.int64, 5000000000LL * 10000);  // beyond 32 bits
    Call(disk.get(), L"GetDiskSpaceInfo", {Text(q.get()), Long(enuUsedSpace)}, r);
    EXPECT_EQ(r.value.cyVal.int64, 1000000000LL * 10000);

    Call(disk.get(), L"DisplayNumber", {OfType(VT_R8)}, r);
    EXPECT_EQ(TextOfResult(r.value), L"0.0 Bytes");
    VARIANT size = OfType(VT_R8);
    size.dblVal = 1536;
    Call(disk.get(), L"DisplayNumber", {size}, r);  // one decimal when omitted
    // 1536 / 1024 = 1.5, so the unit steps by 1024.
    EXPECT_EQ(TextOfResult(r.value), L"1.5 KB");

    Call(disk.get(), L"IsDeviceReady", {Text(q.get())}, r);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    Call(disk.get(), L"DeviceLock", {Text(q.get()), Bool(true)}, r);
    EXPECT_EQ(r.hr, S_OK);
    Call(disk.get(), L"GetDriveInfo", {Text(q.get())}, r);
    EXPECT_EQ(r.hr, S_OK);

    rt::UniqueBstr eight(L"8");
    // Starts at a value other than 0, so the check below proves that the call wrote to the
    // reference even though it answered False.
    LONG bytes = 99;
    Call(disk.get(), L"GetMediaInfo", {Text(eight.get()), LongRef(&bytes)}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.value.boolVal, VARIANT_FALSE);
    EXPECT_EQ(bytes, 0);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_NE(boxes_.shown().back().text.find(L"Invalid disk identifier value."), std::wstring::npos);

    // The omitted drive number is the primary master.
    rt::UniqueBstr serial, model, firmware;
    // Drops the opens recorded by the earlier calls, so the count below covers this call alone.
    devices.opened.clear();
    Call(disk.get(), L"GetMfrInfo", {TextRef(serial.put()), TextRef(model.put()), TextRef(firmware.put())}, r);
    ASSERT_EQ(r.hr, S_OK);
    EXPECT_STREQ(serial.get(), L"[Not present]");
    EXPECT_STREQ(model.get(), L"[Unknown]");
    EXPECT_STREQ(firmware.get(), L"[Unknown]");
    ASSERT_EQ(devices.opened.size(), 1u);
    EXPECT_EQ(devices.opened[0].first, L"\\\\.\\PhysicalDrive0");

    harness::ScratchFolder dir(L"comdirs");
    // Names two nested levels, so x has to exist before y can be made.
    rt::UniqueBstr path((dir / L"x\\y").c_str());
    Call(disk.get(), L"CreateDirStructure", {Text(path.get())}, r);
    EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
}

}  // namespace
