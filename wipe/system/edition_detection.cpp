/*
 * Works out the running Windows edition by passing version records, system metrics and the
 * processor architecture through a fixed chain of tests in Detector. A matching step sets its
 * flag, and a step with a name also overwrites the version texts, so the last named match decides
 * what the caller reads. Flags only accumulate, and some groups of steps run only if an earlier
 * flag was set. The order of the steps is therefore part of the result: moving one can change the
 * reported name while the flags stay the same.
 */
#include "wipe/system/edition_detection.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/core/text.h"

namespace wipe {
namespace {

// Suite-mask bits.
constexpr WORD kSmallBusiness = 0x1;
constexpr WORD kEnterprise = 0x2;
constexpr WORD kBackOffice = 0x4;
constexpr WORD kTerminal = 0x10;
constexpr WORD kSmallBusinessRestricted = 0x20;
constexpr WORD kEmbedded = 0x40;
constexpr WORD kDatacenter = 0x80;
constexpr WORD kPersonal = 0x200;
constexpr WORD kBlade = 0x400;
constexpr WORD kComputeCluster = 0x4000;

// Product types.
constexpr BYTE kWorkstation = 1;
constexpr BYTE kDomainControllerType = 2;
constexpr BYTE kServer = 3;

// Edition metrics.
constexpr int kTabletPcMetric = 86;
constexpr int kMediaCenterMetric = 87;
constexpr int kStarterMetric = 88;
constexpr int kServerR2Metric = 89;

// In binary 6 is 0110 and 9 is 1001. They share no bit, so the bit test for x64 fails on Itanium,
// as it does on x86, whose value is 0.
constexpr WORD kItanium = 6;
constexpr WORD kX64 = 9;

using Record = OSVERSIONINFOEXA;
using Test = std::function<bool(const Record&)>;

bool IsNt(const Record& v) { return v.dwPlatformId == VER_PLATFORM_WIN32_NT; }
bool Is(const Record& v, DWORD major, DWORD minor) { return v.dwMajorVersion == major && v.dwMinorVersion == minor; }
bool Suite(const Record& v, WORD bit) { return (v.wSuiteMask & bit) != 0; }
// The field is a fixed char array, so the text is cut at its first NUL; without one the whole
// array is used. No service pack gives an empty string.
std::wstring ServicePackOf(const Record& v) {
    std::string_view text(v.szCSDVersion, sizeof v.szCSDVersion);
    return rt::FromAnsi(text.substr(0, text.find('\0')));
}
// A case-sensitive substring search, so the words may stand anywhere in the service pack text.
bool ServicePackContains(const Record& v, std::wstring_view words) {
    return ServicePackOf(v).find(words) != std::wstring::npos;
}

// Holds a reference to the facts, which must outlive it, and one Edition that fills up as the
// steps run. Nothing resets that Edition, so a detector is meant for a single Run.
class Detector {
public:
    explicit Detector(EditionFacts& facts) : facts_(facts) {}

    Edition Run() {
        using F = EditionFlag;
        // A null name means the step sets its flag and leaves the version texts alone.
        Step(F::WinNT4orNewer, nullptr, [](const Record& v) { return IsNt(v) && v.dwMajorVersion >= 4; });

        // The steps inside such a block run only when the outer test matched. A domain controller
        // has its own product type, so it matches neither step here and is picked up further down.
        if (Step(F::Win2000, L"Windows 2000",
                 [](const Record& v) { return IsNt(v) && Is(v, 5, 0) && v.dwBuildNumber >= 2195; })) {
            Step(F::Win2000Workstation, L"Windows 2000 Professional", ProductType(kWorkstation));
            Step(F::Win2000Server, L"Windows 2000 Server", ProductType(kServer));
        }
        // Runs after the edition steps above, so on 5.0 the name goes back to "Windows 2000",
        // while the Professional or Server flag stays set. Later steps may replace the name again.
        Step(F::Win2000orNewer, L"Windows 2000", [](const Record& v) { return IsNt(v) && v.dwMajorVersion >= 5; });

        if (Step(F::WinServer2003, L"Windows 2003 Server",
                 [](const Record& v) { return IsNt(v) && Is(v, 5, 2) && v.dwBuildNumber == 3790; })) {
            // The 2003 family flag reports the same systems as the server flag: every release of
            // version 5.2 is build 3790.
            Set(F::Win2003);
            // R2 has the same version number as the first 2003 release, so the version record
            // cannot tell them apart and a system metric has to.
            if (facts_.SystemMetric(kServerR2Metric) != 0) Set(F::Win2003ServerR2);
            Step(F::BladeServer, nullptr, SuiteBit(kBlade));
            Step(F::ComputeClusterServer, nullptr, SuiteBit(kComputeCluster));
        }

        if (Step(F::WinXP, L"Windows XP",
                 [](const Record& v) { return IsNt(v) && Is(v, 5, 1) && v.dwBuildNumber >= 2600; })) {
            Step(F::WinXPSP2, L"Windows XP SP2",
                 [](const Record& v) { return ServicePackContains(v, L"Service Pack 2"); });
            // The personal bit separates this step from the next, so one of the two applies and
            // its name replaces "Windows XP SP2". The service pack can still be read from its flag
            // and its own text.
            Step(F::WinXPHomeEdition, L"Windows XP Home Edition", SuiteBit(kPersonal));
            Step(F::WinXPProfessional, L"Windows XP Professional",
                 [](const Record& v) { return !Suite(v, kPersonal); });
            // These metric steps come after Home and Professional so that the more specific name
            // wins. If several match, the last one gives the name.
            MetricStep(F::WinXPMediaCenter, kMediaCenterMetric, L"Windows XP Media Center");
            MetricStep(F::WinXPStarter, kStarterMetric, L"Windows XP Starter Version");
            MetricStep(F::WinXPTabletPC, kTabletPcMetric, L"Windows XP Tablet PC");
            Step(F::WinXPEmbedded, L"Windows XP Embedded", SuiteBit(kEmbedded));
        }
        // Compares major and minor together, so 5.1, 5.2 and anything from 6.0 up pass, while 5.0
        // fails.
        Step(F::WinXPorNewer, nullptr, [](const Record& v) {
            return IsNt(v) && (v.dwMajorVersion >= 6 || (v.dwMajorVersion == 5 && v.dwMinorVersion >= 1));
        });

        // Version 6.0 covers both the Vista clients and Server 2008; the product type tells them
        // apart at the end of the block.
        if (Step(F::WinVista, L"Windows Vista 32-bit", [](const Record& v) { return IsNt(v) && Is(v, 6, 0); })) {
            Step(F::WinVistaSP1, L"Windows Vista with Service Pack 1",
                 [](const Record& v) { return ServicePackContains(v, L"Service Pack 1") && IsNt(v) && Is(v, 6, 0); });
            Step(F::WinVistaHomeBasic, L"Windows Vista Home Basic", ProductInfo(2, 5));
            Step(F::WinVistaHomeEdition, L"Windows Vista Home Edition", SuiteBit(kPersonal));
            Step(F::WinVistaHomePremium, L"Windows Vista Home Premium", ProductInfo(3, 26));
            // ProductInfo takes two accepted types; an edition with a single type passes it twice.
            Step(F::WinVistaHomeServer, L"Windows Vista Home Server", ProductInfo(19, 19));
            Step(F::WinVistaUltimate, L"Windows Vista Ultimate", ProductInfo(1, 28));
            Step(F::WinVistaBusiness, L"Windows Vista Business", ProductInfo(6, 16));
            Step(F::WinVistaEnterprise, L"Windows Vista Enterprise", ProductInfo(4, 27));
            // Follows the edition steps, so on a client this name replaces a more exact one such
            // as "Windows Vista Ultimate". The edition remains available through its flag.
            Step(F::WinVistaWorkstation, L"Windows Vista Workstation", ProductType(kWorkstation));
            Step(F::WinServer2008, L"Windows Server 2008",
                 [](const Record& v) { return v.wProductType != kWorkstation; });
            // Matches the same systems as the step above but passes no name, so the server name
            // just recorded stays.
            Step(F::WinLonghornServer, nullptr,
                 [](const Record& v) { return IsNt(v) && Is(v, 6, 0) && v.wProductType != kWorkstation; });
        }
        Step(F::WinVistaOrNewer, nullptr, [](const Record& v) { return IsNt(v) && v.dwMajorVersion >= 6; });

        // The or-newer flags set so far act as the gate. These suite steps pass no name, so they
        // add roles without disturbing the version texts.
        if (Has(F::WinNT4orNewer) || Has(F::Win2000orNewer) || Has(F::WinXPorNewer) || Has(F::WinVistaOrNewer)) {
            Step(F::SmallBusinessServer, nullptr, SuiteBit(kSmallBusiness));
            Step(F::SmallBusinessRestrictedServer, nullptr, SuiteBit(kSmallBusinessRestricted));
            Step(F::TerminalServer, nullptr, SuiteBit(kTerminal));
            Step(F::BackOfficeServer, nullptr, SuiteBit(kBackOffice));
            // Needs the plain server type as well as the bit, so a domain controller with the
            // enterprise bit does not get this flag. The Advanced Server step below accepts both
            // types.
            Step(F::EnterpriseServer, nullptr,
                 [](const Record& v) { return v.wProductType == kServer && Suite(v, kEnterprise); });
        }
        // The gate is open from version 5.0 up, not just for 5.0 itself. On 5.2 servers the
        // closing ServerEditionStep can replace the names recorded here.
        if (Has(F::Win2000orNewer) || Has(F::WinXPorNewer) || Has(F::WinVistaOrNewer)) {
            Step(F::DomainController, L"Windows 2000 Domain Controller", ProductType(kDomainControllerType));
            Step(F::Win2000DataCenterSvr, L"Windows 2000 Data Center Server", ServerWith(kDatacenter));
            Step(F::Win2000AdvancedSvr, L"Windows 2000 Advanced Server", ServerWith(kEnterprise));
        }

        // A 5.2 workstation also passes the 2003 test above, which ignores the product type. This
        // step has to come later so that its name replaces "Windows 2003 Server".
        Step(F::WinXPProfessional64, L"Windows XP Professional x64 Edition", [this](const Record& v) {
            return Is(v, 5, 2) && v.wProductType == kWorkstation && SharesX64Bit(MachineArchitecture(facts_));
        });
        Step(F::WinVista64, L"Windows Vista x64 Edition", [this](const Record& v) {
            return Is(v, 6, 0) && v.wProductType == kWorkstation && SharesX64Bit(MachineArchitecture(facts_));
        });
        // Comes last so that a matching server edition has the final say over the name.
        ServerEditionStep();
        return edition_;
    }

private:
    // The architecture test of the 64-bit steps is a bit test against x64's value.
    static bool SharesX64Bit(WORD architecture) { return (architecture & kX64) != 0; }
    static Test ProductType(BYTE type) {
        return [type](const Record& v) { return v.wProductType == type; };
    }
    static Test SuiteBit(WORD bit) {
        return [bit](const Record& v) { return Suite(v, bit); };
    }
    // Counts a domain controller as a server, since either product type can carry the suite bits.
    static Test ServerWith(WORD bit) {
        return [bit](const Record& v) {
            return (v.wProductType == kDomainControllerType || v.wProductType == kServer) && Suite(v, bit);
        };
    }
    // A product-info step: the product type of the record's version is one of two (0 is none).
    Test ProductInfo(DWORD one, DWORD other) {
        // The closure keeps `this`, which is fine because Step runs the test at once and does not
        // store it.
        return [this, one, other](const Record& v) {
            DWORD type = facts_.ProductInfo(v.dwMajorVersion, v.dwMinorVersion);
            return type != 0 && (type == one || type == other);
        };
    }

    // One step: a fresh version record, its test, its flag, and the version recorded under `name`
    // when there is one. False when the record is refused or the test fails.
    bool Step(EditionFlag flag, const wchar_t* name, const Test& test) {
        Record v{};
        // The test is skipped when the record is refused, so it sees filled records only. The
        // false result also closes the block of steps nested under this one.
        if (!facts_.VersionRecord(v) || !test(v)) return false;
        Set(flag);
        if (name) RecordVersion(v, name);
        return true;
    }
    // An edition metric: no version query, the name alone changes.
    void MetricStep(EditionFlag flag, int metric, const wchar_t* name) {
        if (facts_.SystemMetric(metric) == 0) return;
        Set(flag);
        // Number, build and service pack stay as the last named Step recorded them, so this
        // belongs after one that matched.
        edition_.versionName = name;
    }

    // Version 5.2 servers: the edition by architecture and suite mask, first match.
    void ServerEditionStep() {
        using F = EditionFlag;
        Record v{};
        if (!facts_.VersionRecord(v) || !Is(v, 5, 2) || v.wProductType == kWorkstation) return;
        WORD architecture = MachineArchitecture(facts_);
        struct Row {
            WORD suite;  // 0: no bit needed
            F flag;
            const wchar_t* name;
        };
        // There is no catch-all row here: an Itanium server with neither bit gets no edition flag,
        // and its texts stay as earlier steps left them.
        static const Row kItaniumRows[] = {
            {kDatacenter, F::DatacenterItanium64, L"Datacenter Edition for Itanium-based Systems"},
            {kEnterprise, F::EnterpriseItanium64, L"Enterprise Edition for Itanium-based Systems"},
        };
        // Rows are tried from the top, so Datacenter must precede Enterprise: a mask of 0x82 holds
        // both bits and is reported as Datacenter. The row with 0 accepts anything and must stay
        // last.
        static const Row kX64Rows[] = {
            {kDatacenter, F::Datacenter64, L"Datacenter x64 Edition"},
            {kEnterprise, F::Enterprise64, L"Enterprise x64 Edition"},
            {0, F::Standard64, L"Standard x64 Edition"},
        };
        // Position settles overlaps here too: a mask of 0x402 has the enterprise and blade bits
        // and gives Enterprise Server.
        static const Row kOtherRows[] = {
            {kComputeCluster, F::ComputeServer64, L"Compute Cluster Server Edition"},
            {kDatacenter, F::DatacenterServer64, L"Datacenter Server Edition"},
            {kEnterprise, F::EnterpriseServer64, L"Enterprise Server Edition"},
            {kBlade, F::WebBladeServer64, L"Web Blade Server Edition"},
            {0, F::StandardServer64, L"Standard Server Edition"},
        };
        // A generic lambda, because the three tables are arrays of different lengths and thus
        // different types.
        auto apply = [&](const auto& rows) {
            for (const Row& row : rows) {
                if (row.suite != 0 && !Suite(v, row.suite)) continue;
                Set(row.flag);
                RecordVersion(v, row.name);
                return;
            }
        };
        if (architecture == kItanium)
            apply(kItaniumRows);
        else if (SharesX64Bit(architecture))
            apply(kX64Rows);
        else
            apply(kOtherRows);
    }

    // Overwrites the platform and all four texts together, so they describe the same record after
    // each named step.
    void RecordVersion(const Record& v, const wchar_t* name) {
        edition_.platformId = static_cast<int32_t>(v.dwPlatformId);
        edition_.versionName = name;
        wchar_t number[32];
        // The minor number is padded to two digits, so 5.1 becomes "5.01".
        std::swprintf(number, 32, L"%lu.%02lu", static_cast<unsigned long>(v.dwMajorVersion),
                      static_cast<unsigned long>(v.dwMinorVersion));
        edition_.versionNumber = number;
        // Windows 9x keeps the major and minor version in the high word of the build number, so
        // only the low word is used: 0x040A08AE gives "2222".
        edition_.buildNumber = std::to_wstring(v.dwBuildNumber & 0xFFFF);
        edition_.servicePack = ServicePackOf(v);
    }
    void Set(EditionFlag flag) { edition_.flags.set(static_cast<size_t>(flag)); }
    bool Has(EditionFlag flag) const { return edition_.Has(flag); }

    EditionFacts& facts_;
    Edition edition_;
};

}  // namespace

// Joins the parts as in "Windows XP Professional 5.01.2600 Service Pack 2". On the NT family the
// separating blank is added even when there is no service pack.
std::wstring Edition::VersionData() const {
    std::wstring data = versionName + L" " + versionNumber + L"." + buildNumber;
    if (Has(EditionFlag::WinNT4orNewer)) data += L" " + servicePack;
    return data;
}

Edition DetectEdition(EditionFacts& facts) { return Detector(facts).Run(); }

}  // namespace wipe
