// COM face of the Windows edition class. Its detection is not built yet: creation succeeds and
// every member answers E_NOTIMPL.
#include "wipe/com/class_objects.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/dispatch_object.h"

#include "Erasmith.h"

namespace wipe {
namespace {

class OperSystemObject : public DispatchObject<_cOperSystem> {
public:
    OperSystemObject() : DispatchObject(IID__cOperSystem, CLSID_cOperSystem) {}

    STDMETHODIMP get_VersionName(BSTR*) override { return NotBuilt(dualIid(), L"VersionName"); }
    STDMETHODIMP get_VersionNumber(BSTR*) override { return NotBuilt(dualIid(), L"VersionNumber"); }
    STDMETHODIMP get_BuildNumber(BSTR*) override { return NotBuilt(dualIid(), L"BuildNumber"); }
    STDMETHODIMP get_VersionData(BSTR*) override { return NotBuilt(dualIid(), L"VersionData"); }
    STDMETHODIMP get_ServicePack(BSTR*) override { return NotBuilt(dualIid(), L"ServicePack"); }
    STDMETHODIMP get_PlatformID(LONG*) override { return NotBuilt(dualIid(), L"PlatformID"); }
    STDMETHODIMP get_bWinNT4orNewer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinNT4orNewer"); }
    STDMETHODIMP get_bWin2000(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2000"); }
    STDMETHODIMP get_bWin2000Workstation(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2000Workstation"); }
    STDMETHODIMP get_bWin2000Server(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2000Server"); }
    STDMETHODIMP get_bWin2000DataCenterSvr(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2000DataCenterSvr"); }
    STDMETHODIMP get_bWin2000AdvancedSvr(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2000AdvancedSvr"); }
    STDMETHODIMP get_bWin2000orNewer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2000orNewer"); }
    STDMETHODIMP get_bWinXP(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXP"); }
    STDMETHODIMP get_bWinXPSP2(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPSP2"); }
    STDMETHODIMP get_bWinXPHomeEdition(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPHomeEdition"); }
    STDMETHODIMP get_bWinXPProfessional(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPProfessional"); }
    STDMETHODIMP get_bWinXPMediaCenter(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPMediaCenter"); }
    STDMETHODIMP get_bWinXPStarter(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPStarter"); }
    STDMETHODIMP get_bWinXPTabletPC(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPTabletPC"); }
    STDMETHODIMP get_bWinXPEmbedded(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPEmbedded"); }
    STDMETHODIMP get_bWinXPorNewer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPorNewer"); }
    STDMETHODIMP get_bWin2003(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2003"); }
    STDMETHODIMP get_bWinServer2003(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinServer2003"); }
    STDMETHODIMP get_bWin2003ServerR2(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWin2003ServerR2"); }
    STDMETHODIMP get_bComputeClusterServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bComputeClusterServer"); }
    STDMETHODIMP get_bWinVista(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVista"); }
    STDMETHODIMP get_bWinVistaSP1(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaSP1"); }
    STDMETHODIMP get_bWinVistaHomeBasic(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaHomeBasic"); }
    STDMETHODIMP get_bWinVistaHomeEdition(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaHomeEdition"); }
    STDMETHODIMP get_bWinVistaHomePremium(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaHomePremium"); }
    STDMETHODIMP get_bWinVistaHomeServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaHomeServer"); }
    STDMETHODIMP get_bWinVistaUltimate(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaUltimate"); }
    STDMETHODIMP get_bWinVistaBusiness(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaBusiness"); }
    STDMETHODIMP get_bWinVistaEnterprise(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaEnterprise"); }
    STDMETHODIMP get_bWinVistaWorkstation(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaWorkstation"); }
    STDMETHODIMP get_bWinServer2008(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinServer2008"); }
    STDMETHODIMP get_bWinVistaOrNewer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVistaOrNewer"); }
    STDMETHODIMP get_bWinLonghornServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinLonghornServer"); }
    STDMETHODIMP get_bBackOfficeServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bBackOfficeServer"); }
    STDMETHODIMP get_bBladeServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bBladeServer"); }
    STDMETHODIMP get_bDomainController(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bDomainController"); }
    STDMETHODIMP get_bEnterpriseServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bEnterpriseServer"); }
    STDMETHODIMP get_bSmallBusinessServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bSmallBusinessServer"); }
    STDMETHODIMP get_bSmallBusinessRestrictedServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bSmallBusinessRestrictedServer"); }
    STDMETHODIMP get_bTerminalServer(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bTerminalServer"); }
    STDMETHODIMP get_bWinVista64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinVista64"); }
    STDMETHODIMP get_bWinXPProfessional64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWinXPProfessional64"); }
    STDMETHODIMP get_bDatacenterItanium64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bDatacenterItanium64"); }
    STDMETHODIMP get_bEnterpriseItanium64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bEnterpriseItanium64"); }
    STDMETHODIMP get_bDatacenter64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bDatacenter64"); }
    STDMETHODIMP get_bEnterprise64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bEnterprise64"); }
    STDMETHODIMP get_bStandard64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bStandard64"); }
    STDMETHODIMP get_bComputeServer64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bComputeServer64"); }
    STDMETHODIMP get_bDatacenterServer64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bDatacenterServer64"); }
    STDMETHODIMP get_bEnterpriseServer64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bEnterpriseServer64"); }
    STDMETHODIMP get_bWebBladeServer64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bWebBladeServer64"); }
    STDMETHODIMP get_bStandardServer64(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"bStandardServer64"); }
    STDMETHODIMP RemoveTrailingNulls(BSTR, BSTR*) override { return NotBuilt(dualIid(), L"RemoveTrailingNulls"); }
};

}  // namespace

HRESULT CreateOperSystemObject(REFIID riid, void** out) { return CreateObject<OperSystemObject>(riid, out); }

}  // namespace wipe
