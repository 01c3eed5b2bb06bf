// Which Windows version and edition the computer runs: a fixed sequence of steps over the edition
// facts, each setting its own flag and, when it recognises a system, the name and version texts.
#pragma once
#include <windows.h>
#include <bitset>
#include <cstdint>
#include <string>

#include "wipe/system/edition_facts.h"

namespace wipe {

// One flag per edition, role or or-newer test, in the order the class hands them out.
enum class EditionFlag {
    WinNT4orNewer,
    Win2000,
    Win2000Workstation,
    Win2000Server,
    Win2000DataCenterSvr,
    Win2000AdvancedSvr,
    Win2000orNewer,
    WinXP,
    WinXPSP2,
    WinXPHomeEdition,
    WinXPProfessional,
    WinXPMediaCenter,
    WinXPStarter,
    WinXPTabletPC,
    WinXPEmbedded,
    WinXPorNewer,
    Win2003,
    WinServer2003,
    Win2003ServerR2,
    ComputeClusterServer,
    WinVista,
    WinVistaSP1,
    WinVistaHomeBasic,
    WinVistaHomeEdition,
    WinVistaHomePremium,
    WinVistaHomeServer,
    WinVistaUltimate,
    WinVistaBusiness,
    WinVistaEnterprise,
    WinVistaWorkstation,
    WinServer2008,
    WinVistaOrNewer,
    WinLonghornServer,
    BackOfficeServer,
    BladeServer,
    DomainController,
    EnterpriseServer,
    SmallBusinessServer,
    SmallBusinessRestrictedServer,
    TerminalServer,
    WinVista64,
    WinXPProfessional64,
    DatacenterItanium64,
    EnterpriseItanium64,
    Datacenter64,
    Enterprise64,
    Standard64,
    ComputeServer64,
    DatacenterServer64,
    EnterpriseServer64,
    WebBladeServer64,
    StandardServer64,
    Count
};

struct Edition {
    int32_t platformId = 0;
    std::wstring versionName;
    std::wstring versionNumber;  // "5.01"
    std::wstring buildNumber;    // "2600"
    std::wstring servicePack;
    std::bitset<static_cast<size_t>(EditionFlag::Count)> flags;

    bool Has(EditionFlag flag) const { return flags.test(static_cast<size_t>(flag)); }
    // Name, version and build ("Windows 2000 5.00.2195"), and the service pack on the NT family.
    std::wstring VersionData() const;
};

// Runs every detection step once over the facts.
Edition DetectEdition(EditionFacts& facts);

}  // namespace wipe
