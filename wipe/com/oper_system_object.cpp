// COM face of the Windows edition class: the edition is detected once, when the object is made;
// every member hands out what was found then.
#include "wipe/base/path_utils.h"
#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/dispatch_object.h"
#include "wipe/system/edition_detection.h"

#include "Erasmith.h"

namespace wipe {
namespace {

// Answers each property from one Edition taken when the object was made, so the getters of one
// object describe the same snapshot of the system. Texts leave through PutText, yes/no answers
// through Flag, and the platform number is copied directly. RemoveTrailingNulls is the exception:
// it works on its argument alone and does not look at the edition.
class OperSystemObject : public DispatchObject<_cOperSystem> {
public:
    // Detection runs in the initializer list because edition_ is const and can be set nowhere
    // else. An exception thrown here therefore stops the object from being made; it cannot show up
    // later as an error from a property. The two ids tell the base which dual interface and which
    // class it serves.
    OperSystemObject()
        : DispatchObject(IID__cOperSystem, CLSID_cOperSystem), edition_(DetectEdition(CurrentEditionFacts())) {}

    // The text getters add nothing of their own: PutText makes the string, and its HRESULT,
    // failure included, goes back as the answer. By COM's rule for out strings the caller frees
    // what it receives.
    STDMETHODIMP get_VersionName(BSTR* v) override { return PutText(edition_.versionName, v); }
    STDMETHODIMP get_VersionNumber(BSTR* v) override { return PutText(edition_.versionNumber, v); }
    STDMETHODIMP get_BuildNumber(BSTR* v) override { return PutText(edition_.buildNumber, v); }
    // Unlike its neighbours this is a call and not a stored field, so the text is asked for again
    // on each read; the edition behind it cannot change in between.
    STDMETHODIMP get_VersionData(BSTR* v) override { return PutText(edition_.VersionData(), v); }
    STDMETHODIMP get_ServicePack(BSTR* v) override { return PutText(edition_.servicePack, v); }
    // A plain number needs no allocation, so null is checked here and nothing but a null pointer
    // can make the call fail.
    STDMETHODIMP get_PlatformID(LONG* v) override {
        if (!v) return E_POINTER;
        *v = edition_.platformId;
        return S_OK;
    }
    // From here on each property is tied by hand to one EditionFlag. The methods share one
    // signature, so a wrong enumerator would compile and simply answer for another edition; check
    // both names when adding a line. The order of these lines is free, since the interface and not
    // this class fixes the vtable.
    STDMETHODIMP get_bWinNT4orNewer(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinNT4orNewer, v); }
    STDMETHODIMP get_bWin2000(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2000, v); }
    STDMETHODIMP get_bWin2000Workstation(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2000Workstation, v); }
    STDMETHODIMP get_bWin2000Server(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2000Server, v); }
    STDMETHODIMP get_bWin2000DataCenterSvr(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2000DataCenterSvr, v); }
    STDMETHODIMP get_bWin2000AdvancedSvr(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2000AdvancedSvr, v); }
    // The "or newer" properties compare no versions here. They read a flag like the others, so
    // what counts as newer is decided where the edition is detected.
    STDMETHODIMP get_bWin2000orNewer(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2000orNewer, v); }
    STDMETHODIMP get_bWinXP(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXP, v); }
    STDMETHODIMP get_bWinXPSP2(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPSP2, v); }
    STDMETHODIMP get_bWinXPHomeEdition(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPHomeEdition, v); }
    STDMETHODIMP get_bWinXPProfessional(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPProfessional, v); }
    STDMETHODIMP get_bWinXPMediaCenter(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPMediaCenter, v); }
    STDMETHODIMP get_bWinXPStarter(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPStarter, v); }
    STDMETHODIMP get_bWinXPTabletPC(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPTabletPC, v); }
    STDMETHODIMP get_bWinXPEmbedded(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPEmbedded, v); }
    STDMETHODIMP get_bWinXPorNewer(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPorNewer, v); }
    STDMETHODIMP get_bWin2003(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2003, v); }
    // Asked under its own enumerator and not as an alias of get_bWin2003; keep both, since callers
    // bind to either name.
    STDMETHODIMP get_bWinServer2003(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinServer2003, v); }
    STDMETHODIMP get_bWin2003ServerR2(VARIANT_BOOL* v) override { return Flag(EditionFlag::Win2003ServerR2, v); }
    STDMETHODIMP get_bComputeClusterServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::ComputeClusterServer, v); }
    STDMETHODIMP get_bWinVista(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVista, v); }
    STDMETHODIMP get_bWinVistaSP1(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaSP1, v); }
    STDMETHODIMP get_bWinVistaHomeBasic(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaHomeBasic, v); }
    STDMETHODIMP get_bWinVistaHomeEdition(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaHomeEdition, v); }
    STDMETHODIMP get_bWinVistaHomePremium(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaHomePremium, v); }
    STDMETHODIMP get_bWinVistaHomeServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaHomeServer, v); }
    STDMETHODIMP get_bWinVistaUltimate(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaUltimate, v); }
    STDMETHODIMP get_bWinVistaBusiness(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaBusiness, v); }
    STDMETHODIMP get_bWinVistaEnterprise(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaEnterprise, v); }
    STDMETHODIMP get_bWinVistaWorkstation(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaWorkstation, v); }
    STDMETHODIMP get_bWinServer2008(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinServer2008, v); }
    STDMETHODIMP get_bWinVistaOrNewer(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVistaOrNewer, v); }
    STDMETHODIMP get_bWinLonghornServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinLonghornServer, v); }
    STDMETHODIMP get_bBackOfficeServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::BackOfficeServer, v); }
    STDMETHODIMP get_bBladeServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::BladeServer, v); }
    STDMETHODIMP get_bDomainController(VARIANT_BOOL* v) override { return Flag(EditionFlag::DomainController, v); }
    STDMETHODIMP get_bEnterpriseServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::EnterpriseServer, v); }
    STDMETHODIMP get_bSmallBusinessServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::SmallBusinessServer, v); }
    STDMETHODIMP get_bSmallBusinessRestrictedServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::SmallBusinessRestrictedServer, v); }
    STDMETHODIMP get_bTerminalServer(VARIANT_BOOL* v) override { return Flag(EditionFlag::TerminalServer, v); }
    STDMETHODIMP get_bWinVista64(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinVista64, v); }
    STDMETHODIMP get_bWinXPProfessional64(VARIANT_BOOL* v) override { return Flag(EditionFlag::WinXPProfessional64, v); }
    STDMETHODIMP get_bDatacenterItanium64(VARIANT_BOOL* v) override { return Flag(EditionFlag::DatacenterItanium64, v); }
    STDMETHODIMP get_bEnterpriseItanium64(VARIANT_BOOL* v) override { return Flag(EditionFlag::EnterpriseItanium64, v); }
    STDMETHODIMP get_bDatacenter64(VARIANT_BOOL* v) override { return Flag(EditionFlag::Datacenter64, v); }
    STDMETHODIMP get_bEnterprise64(VARIANT_BOOL* v) override { return Flag(EditionFlag::Enterprise64, v); }
    STDMETHODIMP get_bStandard64(VARIANT_BOOL* v) override { return Flag(EditionFlag::Standard64, v); }
    STDMETHODIMP get_bComputeServer64(VARIANT_BOOL* v) override { return Flag(EditionFlag::ComputeServer64, v); }
    // The names with "Server" before the 64 use other enumerators than Datacenter64 and
    // Enterprise64 above, so these pairs must not be folded into one.
    STDMETHODIMP get_bDatacenterServer64(VARIANT_BOOL* v) override { return Flag(EditionFlag::DatacenterServer64, v); }
    STDMETHODIMP get_bEnterpriseServer64(VARIANT_BOOL* v) override { return Flag(EditionFlag::EnterpriseServer64, v); }
    STDMETHODIMP get_bWebBladeServer64(VARIANT_BOOL* v) override { return Flag(EditionFlag::WebBladeServer64, v); }
    STDMETHODIMP get_bStandardServer64(VARIANT_BOOL* v) override { return Flag(EditionFlag::StandardServer64, v); }
    // A BSTR carries its own length and can hold null characters, which is why text padded with
    // them can arrive here whole. The argument stays the caller's and is not changed; the trimmed
    // text goes out as a new string.
    STDMETHODIMP RemoveTrailingNulls(BSTR strData, BSTR* result) override {
        return PutText(TrimNulls(TextOf(strData)), result);
    }

private:
    // COM's true is -1 (VARIANT_TRUE), so the answer goes through BoolOf instead of being
    // assigned. A plain C++ true would be stored as 1, and Not 1 in a Basic caller gives -2, which
    // counts as true again.
    HRESULT Flag(EditionFlag flag, VARIANT_BOOL* v) const {
        // Refused before the edition is asked, so that a null pointer is never written through.
        if (!v) return E_POINTER;
        *v = BoolOf(edition_.Has(flag));
        return S_OK;
    }

    // Const, so no member can alter what another one reports later. Each object has its own copy.
    const Edition edition_;
};

}  // namespace

// The class sits in an unnamed namespace, so other sources can make one only through this
// function.
HRESULT CreateOperSystemObject(REFIID riid, void** out) { return CreateObject<OperSystemObject>(riid, out); }

}  // namespace wipe
