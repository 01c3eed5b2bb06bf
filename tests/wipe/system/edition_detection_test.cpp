// Windows edition detection: recorded systems through the seam (every flag checked, not only the
// expected ones), and the emulator's own per-program Windows versions for real.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>

#include "harness/harness.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "system_fakes.h"
#include "wipe/system/edition_detection.h"

namespace {

using wipe::EditionFlag;
using F = EditionFlag;

constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL;
constexpr WORD kX64 = PROCESSOR_ARCHITECTURE_AMD64;
constexpr WORD kItanium = PROCESSOR_ARCHITECTURE_IA64;

// Turns flags into a list of their numbers. The set is ordered, so equal sets give equal texts,
// and a failed comparison prints exactly which flags differ.
std::string FlagList(const std::set<size_t>& flags) {
    std::string text;
    for (size_t f : flags) text += std::to_string(f) + " ";
    return text;
}

// Walks through the whole bitset and not just the expected flags, so one set by mistake is found
// as well.
std::set<size_t> SetFlags(const wipe::Edition& e) {
    std::set<size_t> set;
    for (size_t i = 0; i < e.flags.size(); ++i)
        if (e.flags.test(i)) set.insert(i);
    return set;
}

// The value of a flag is its position in the bitset, which makes this set comparable with the one
// from SetFlags.
std::set<size_t> Flags(std::initializer_list<EditionFlag> flags) {
    std::set<size_t> set;
    for (EditionFlag f : flags) set.insert(static_cast<size_t>(f));
    return set;
}

// The flags every NT system from version 6 on sets.
constexpr std::initializer_list<EditionFlag> kNewer = {F::WinNT4orNewer, F::Win2000orNewer, F::WinXPorNewer,
                                                       F::WinVistaOrNewer};

// One recorded system and what detection must make of it. An empty flag set also means that no
// platform is expected.
struct Row {
    const char* what;
    FakeEdition system;
    const wchar_t* name;
    const wchar_t* data;  // VersionData
    std::set<size_t> flags;
};

// Joins the flags common to a group of systems with those of one row. The result is a set, so a
// flag named in both lists does no harm.
std::set<size_t> With(std::initializer_list<EditionFlag> base, std::initializer_list<EditionFlag> more) {
    std::set<size_t> set = Flags(base);
    for (EditionFlag f : more) set.insert(static_cast<size_t>(f));
    return set;
}

TEST(EditionDetection, RecordedSystemsGetTheirNameVersionAndExactlyTheirFlags) {
    const std::initializer_list<EditionFlag> xp = {F::WinNT4orNewer, F::Win2000orNewer, F::WinXPorNewer, F::WinXP};
    const std::initializer_list<EditionFlag> nt5 = {F::WinNT4orNewer, F::Win2000orNewer};
    // Version 5.2 sets these whatever the product type, so the workstation rows with 5.2.3790
    // expect them too.
    const std::initializer_list<EditionFlag> server2003 = {F::WinNT4orNewer, F::Win2000orNewer, F::WinXPorNewer,
                                                           F::WinServer2003, F::Win2003};
    // Identical to the XP Professional SP2 row except for one system metric. The expected result
    // differs by a name and one added flag; the Professional flag stays.
    auto mediaCenter = FakeEdition::Of(5, 1, 2600, VER_NT_WORKSTATION, 0x100, "Service Pack 2");
    mediaCenter.metrics[87] = 1;
    // The Vista and Server 2008 systems are built as copies that differ in a single fact, so a
    // difference in their results can be put down to that fact: the architecture for vista64, the
    // suite for enterprise2008.
    auto vista = FakeEdition::Of(6, 0, 6000, VER_NT_WORKSTATION);
    vista.productInfo = 1;
    auto vista64 = vista;
    vista64.architecture = kX64;
    auto server2008 = FakeEdition::Of(6, 0, 6002, VER_NT_SERVER, 0x100, "Service Pack 2");
    server2008.productInfo = 7;
    auto enterprise2008 = server2008;
    enterprise2008.suite = VER_SUITE_ENTERPRISE;
    auto xp64 = FakeEdition::Of(5, 2, 3790, VER_NT_WORKSTATION, 0, "Service Pack 2", kX64);
    // What a 32-bit process sees on a 64-bit machine: its own architecture says x86, and only the
    // native call tells the truth. The result must equal that of xp64.
    auto xp64From32Bit = FakeEdition::Of(5, 2, 3790, VER_NT_WORKSTATION, 0, "Service Pack 2", kX86);
    xp64From32Bit.nativeArchitecture = kX64;
    auto noNativeCall = xp64From32Bit;
    // Without the native call only the x86 answer is left. The system can then not be told from a
    // 32-bit one, and it gets the plain 2003 name and no x64 flag.
    noNativeCall.nativeArchitecture.reset();
    auto r2 = FakeEdition::Of(5, 2, 3790, VER_NT_SERVER, VER_SUITE_DATACENTER, "", kItanium);
    r2.metrics[89] = 1;
    auto premium = FakeEdition::Of(6, 0, 6001, VER_NT_WORKSTATION, VER_SUITE_PERSONAL, "Service Pack 1");
    premium.productInfo = 3;
    // The version figures are usable, but the platform is not NT, and that alone must leave name,
    // numbers and flags empty.
    auto win9x = FakeEdition::Of(4, 10, 2222, VER_NT_WORKSTATION);
    win9x.platform = VER_PLATFORM_WIN32_WINDOWS;
    auto refused = FakeEdition::Of(6, 0, 6000, VER_NT_WORKSTATION);
    // The figures above are valid, but the version call fails. Expecting an empty result proves
    // that they are not used.
    refused.refuse = true;

    // The name is settled in steps and a later step may replace an earlier choice, while flags
    // already set remain. That is why a name and its flags can belong to different steps, as with
    // Server 2008 Enterprise. VersionData joins name, version, build and service pack; with no
    // service pack the blank after the build stays, and with nothing detected only " ." is left.
    const Row rows[] = {
        {"XP Professional SP2", FakeEdition::Of(5, 1, 2600, VER_NT_WORKSTATION, 0x100, "Service Pack 2"),
         L"Windows XP Professional", L"Windows XP Professional 5.01.2600 Service Pack 2",
         With(xp, {F::WinXPSP2, F::WinXPProfessional})},
        {"XP Professional SP3", FakeEdition::Of(5, 1, 2600, VER_NT_WORKSTATION, 0x100, "Service Pack 3"),
         L"Windows XP Professional", L"Windows XP Professional 5.01.2600 Service Pack 3",
         With(xp, {F::WinXPProfessional})},
        {"XP Media Center: the metric renames only", mediaCenter, L"Windows XP Media Center",
         L"Windows XP Media Center 5.01.2600 Service Pack 2",
         With(xp, {F::WinXPSP2, F::WinXPProfessional, F::WinXPMediaCenter})},
        {"XP Home Embedded", FakeEdition::Of(5, 1, 2600, VER_NT_WORKSTATION, VER_SUITE_PERSONAL | VER_SUITE_EMBEDDEDNT),
         L"Windows XP Embedded", L"Windows XP Embedded 5.01.2600 ", With(xp, {F::WinXPHomeEdition, F::WinXPEmbedded})},
        {"2000 Professional: step 3 renames it", FakeEdition::Of(5, 0, 2195, VER_NT_WORKSTATION, 0, "Service Pack 4"),
         L"Windows 2000", L"Windows 2000 5.00.2195 Service Pack 4", With(nt5, {F::Win2000, F::Win2000Workstation})},
        {"2000 domain controller, data center",
         FakeEdition::Of(5, 0, 2195, VER_NT_DOMAIN_CONTROLLER, VER_SUITE_DATACENTER),
         L"Windows 2000 Data Center Server", L"Windows 2000 Data Center Server 5.00.2195 ",
         With(nt5, {F::Win2000, F::DomainController, F::Win2000DataCenterSvr})},
        {"2000 server roles", FakeEdition::Of(5, 0, 2195, VER_NT_SERVER, 0x1 | 0x20 | 0x10 | 0x4), L"Windows 2000",
         L"Windows 2000 5.00.2195 ",
         With(nt5, {F::Win2000, F::Win2000Server, F::SmallBusinessServer, F::SmallBusinessRestrictedServer,
                    F::TerminalServer, F::BackOfficeServer})},
        {"Vista Ultimate, 32-bit", vista, L"Windows Vista Workstation", L"Windows Vista Workstation 6.00.6000 ",
         With(kNewer, {F::WinVista, F::WinVistaUltimate, F::WinVistaWorkstation})},
        {"Vista Ultimate, x64", vista64, L"Windows Vista x64 Edition", L"Windows Vista x64 Edition 6.00.6000 ",
         With(kNewer, {F::WinVista, F::WinVistaUltimate, F::WinVistaWorkstation, F::WinVista64})},
        {"Vista Home Premium SP1", premium, L"Windows Vista Workstation",
         L"Windows Vista Workstation 6.00.6001 Service Pack 1",
         With(kNewer,
              {F::WinVista, F::WinVistaSP1, F::WinVistaHomeEdition, F::WinVistaHomePremium, F::WinVistaWorkstation})},
        {"Server 2008 (product info 7)", server2008, L"Windows Server 2008",
         L"Windows Server 2008 6.00.6002 Service Pack 2",
         With(kNewer, {F::WinVista, F::WinServer2008, F::WinLonghornServer})},
        {"Server 2008 Enterprise: step 10c renames it", enterprise2008, L"Windows 2000 Advanced Server",
         L"Windows 2000 Advanced Server 6.00.6002 Service Pack 2",
         With(kNewer,
              {F::WinVista, F::WinServer2008, F::WinLonghornServer, F::EnterpriseServer, F::Win2000AdvancedSvr})},
        {"5.2.3790 workstation on x64", xp64, L"Windows XP Professional x64 Edition",
         L"Windows XP Professional x64 Edition 5.02.3790 Service Pack 2", With(server2003, {F::WinXPProfessional64})},
        {"the same seen by a 32-bit process", xp64From32Bit, L"Windows XP Professional x64 Edition",
         L"Windows XP Professional x64 Edition 5.02.3790 Service Pack 2", With(server2003, {F::WinXPProfessional64})},
        {"a system without the native call", noNativeCall, L"Windows 2003 Server",
         L"Windows 2003 Server 5.02.3790 Service Pack 2", Flags(server2003)},
        {"2003 R2 Datacenter on Itanium", r2, L"Datacenter Edition for Itanium-based Systems",
         L"Datacenter Edition for Itanium-based Systems 5.02.3790 ",
         With(server2003, {F::Win2003ServerR2, F::DatacenterItanium64, F::Win2000DataCenterSvr})},
        {"2003 on Itanium, neither bit", FakeEdition::Of(5, 2, 3790, VER_NT_SERVER, 0, "", kItanium),
         L"Windows 2003 Server", L"Windows 2003 Server 5.02.3790 ", Flags(server2003)},
        {"2003 x64 standard", FakeEdition::Of(5, 2, 3790, VER_NT_SERVER, 0x100, "", kX64), L"Standard x64 Edition",
         L"Standard x64 Edition 5.02.3790 ", With(server2003, {F::Standard64})},
        {"2003 web blade, 32-bit", FakeEdition::Of(5, 2, 3790, VER_NT_SERVER, VER_SUITE_BLADE),
         L"Web Blade Server Edition", L"Web Blade Server Edition 5.02.3790 ",
         With(server2003, {F::BladeServer, F::WebBladeServer64})},
        {"2003 compute cluster, 32-bit", FakeEdition::Of(5, 2, 3790, VER_NT_SERVER, VER_SUITE_COMPUTE_SERVER),
         L"Compute Cluster Server Edition", L"Compute Cluster Server Edition 5.02.3790 ",
         With(server2003, {F::ComputeClusterServer, F::ComputeServer64})},
        {"6.1 keeps the name of step 3", FakeEdition::Of(6, 1, 7601, VER_NT_WORKSTATION, 0, "Service Pack 1"),
         L"Windows 2000", L"Windows 2000 6.01.7601 Service Pack 1", Flags(kNewer)},
        {"Windows 9x", win9x, L"", L" .", {}},
        {"a refused version record", refused, L"", L" .", {}},
    };
    for (const Row& row : rows) {
        FakeEdition facts = row.system;
        const wipe::Edition e = wipe::DetectEdition(facts);
        SCOPED_TRACE(row.what);
        EXPECT_EQ(e.versionName, row.name);
        EXPECT_EQ(e.VersionData(), row.data);
        // Compared as text and not as sets, so that a failure prints readable flag numbers.
        EXPECT_EQ(FlagList(SetFlags(e)), FlagList(row.flags));
        // Rows without flags expect platform 0, also the Windows 9x one, whose recorded platform
        // is not 0: the platform is only stored once the system is accepted as NT.
        EXPECT_EQ(e.platformId, row.flags.empty() ? 0 : VER_PLATFORM_WIN32_NT);
    }
}

TEST(EditionDetection, BuildIsItsLow16BitsAndTheServicePackEndsAtItsFirstNul) {
    // 0x12340A28 has the low half 0x0A28, which is 2600; the upper half must not reach the text.
    FakeEdition xp = FakeEdition::Of(5, 1, 0x12340A28, VER_NT_WORKSTATION);
    // The length is given because the constructor would otherwise stop at the NUL: 14 characters,
    // the NUL and the 4 of "junk" make 19. Detection must drop what follows the NUL.
    xp.servicePack = std::string("Service Pack 2\0junk", 19);
    const wipe::Edition e = wipe::DetectEdition(xp);
    EXPECT_EQ(e.versionNumber, L"5.01");
    EXPECT_EQ(e.buildNumber, L"2600");  // the low 16 bits
    EXPECT_EQ(e.servicePack, L"Service Pack 2");
}

// The emulator gives one program the Windows version set for its file name; the probe prints
// what detection finds there.
class RealEdition : public ::testing::Test {
protected:
    // Wine looks up per-program settings by the file name of the program. The last part must
    // therefore match the name of the probe that SetUp builds.
    static constexpr wchar_t kKey[] = L"Software\\Wine\\AppDefaults\\edition_probe.exe";

    void SetUp() override {
        // Only Wine's ntdll exports this function. On real Windows the registry key would have no
        // effect, so the test is skipped there.
        if (!::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
            GTEST_SKIP() << "per-program Windows versions are the emulator's";
        wchar_t self[MAX_PATH];
        DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        probe_ = std::wstring(self, n);
        // Keeps the path up to and including its last backslash: the probe is expected in the same
        // folder as this test program.
        probe_ = probe_.substr(0, probe_.rfind(L'\\') + 1) + L"edition_probe.exe";
    }
    // Runs after a failed test too, so that the version setting does not stay behind in the user's
    // registry and change later runs of the probe.
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

    // Sets the version for the probe, runs it and returns what it printed. Wine applies the
    // version when a program starts, so the value has to be written before the run. Each call
    // overwrites the value of the one before, and the key itself is removed only in TearDown.
    std::string RunAs(const wchar_t* version) {
        HKEY raw = nullptr;
        EXPECT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr),
                  ERROR_SUCCESS);
        // Closes the key when the function returns. The value is visible to the probe before that.
        // Its size is given in bytes and counts the final NUL: (5 + 1) * 2 = 12 for "winxp".
        rt::UniqueKey key(raw);
        ::RegSetValueExW(key.get(), L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                         static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t)));
        std::string output;
        // The quotes keep a path with blanks together as one program name.
        EXPECT_EQ(harness::RunProgram(L"\"" + probe_ + L"\"", &output), 0u);
        return output;
    }

    std::wstring probe_;
};

// One line of the probe's output: key, equals sign, value as UTF-8 and a line feed.
std::string Line(const std::string& key, const std::wstring& value) { return key + "=" + rt::ToUtf8(value) + "\n"; }

TEST_F(RealEdition, PerProgramVersionsOfTheEmulator) {
    // The probe is built like this test: 32-bit on 64-bit Windows it still sees the machine's
    // 64-bit processor, which is what makes 5.2 workstation the XP x64 edition.
    SYSTEM_INFO machine{};
    ::GetNativeSystemInfo(&machine);
    const bool x64Machine = machine.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    const struct {
        const wchar_t* version;
        bool x64Only;
        const wchar_t* name;
        const wchar_t* data;
        std::set<size_t> flags;
    } rows[] = {
        // 5.1.2600, suite 0x100, product type 1.
        {L"winxp", false, L"Windows XP Professional", L"Windows XP Professional 5.01.2600 Service Pack 3",
         Flags({F::WinNT4orNewer, F::Win2000orNewer, F::WinXPorNewer, F::WinXP, F::WinXPProfessional})},
        // 5.2.3790, product type 1: an edition of 64-bit machines only.
        {L"winxp64", true, L"Windows XP Professional x64 Edition",
         L"Windows XP Professional x64 Edition 5.02.3790 Service Pack 2",
         Flags({F::WinNT4orNewer, F::Win2000orNewer, F::WinXPorNewer, F::WinServer2003, F::Win2003,
                F::WinXPProfessional64})},
        // 6.0.6002, product type 3, product info 7.
        {L"win2008", false, L"Windows Server 2008", L"Windows Server 2008 6.00.6002 Service Pack 2",
         With(kNewer, {F::WinVista, F::WinServer2008, F::WinLonghornServer})},
    };
    for (const auto& row : rows) {
        // On a machine without a 64-bit processor the x64 edition cannot be detected, so the row
        // is left out and the others still run.
        if (row.x64Only && !x64Machine) continue;
        SCOPED_TRACE(rt::ToUtf8(row.version));
        // The numbers come out in ascending order with a comma after each, the last one included,
        // because the set is ordered; the probe must print them the same way.
        std::string flags = "flags=";
        for (size_t f : row.flags) flags += std::to_string(f) + ",";
        // The whole output is compared at once, so the order of the four lines is part of the
        // agreement with the probe, and an extra line fails as well. Platform 2 is
        // VER_PLATFORM_WIN32_NT.
        EXPECT_EQ(RunAs(row.version), Line("name", row.name) + Line("data", row.data) + "platform=2\n" + flags + "\n");
    }
}

}  // namespace
