// COM face of the disk-information class. Its shared stop flag works; the drive queries are not
// built yet and answer E_NOTIMPL.
#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/dispatch_object.h"

#include "Erasmith.h"

namespace wipe {
namespace {

class DiskInfoObject : public DispatchObject<_cDiskInfo> {
public:
    DiskInfoObject() : DispatchObject(IID__cDiskInfo, CLSID_cDiskInfo) {}

    STDMETHODIMP put_StopProcessing(VARIANT_BOOL stop) override { return PutStopProperty(stop); }
    STDMETHODIMP get_StopProcessing(VARIANT_BOOL* stop) override { return GetStopProperty(stop); }
    STDMETHODIMP GetDriveInfo(BSTR) override { return NotBuilt(dualIid(), L"GetDriveInfo"); }
    STDMETHODIMP GetDriveDescription(BSTR, BSTR*) override { return NotBuilt(dualIid(), L"GetDriveDescription"); }
    STDMETHODIMP IsCDRomDrive(BSTR, LONG*) override { return NotBuilt(dualIid(), L"IsCDRomDrive"); }
    STDMETHODIMP GetClusterSize(BSTR, LONG*) override { return NotBuilt(dualIid(), L"GetClusterSize"); }
    STDMETHODIMP GetVolumeInfo(BSTR, BSTR*, BSTR*, BSTR*) override { return NotBuilt(dualIid(), L"GetVolumeInfo"); }
    STDMETHODIMP SpecificTypeOfDrive(BSTR, enumDriveType, VARIANT_BOOL*) override {
        return NotBuilt(dualIid(), L"SpecificTypeOfDrive");
    }
    STDMETHODIMP GetDiskSpaceInfo(BSTR, enumDiskSpace, CY*) override { return NotBuilt(dualIid(), L"GetDiskSpaceInfo"); }
    STDMETHODIMP GetMediaInfo(BSTR, LONG*, VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"GetMediaInfo"); }
    STDMETHODIMP IsDeviceReady(BSTR, VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"IsDeviceReady"); }
    STDMETHODIMP DeviceLock(BSTR, VARIANT_BOOL) override { return NotBuilt(dualIid(), L"DeviceLock"); }
    STDMETHODIMP GetMfrInfo(BSTR*, BSTR*, BSTR*, enumIDE_DRIVE_NUMBER) override { return NotBuilt(dualIid(), L"GetMfrInfo"); }
    STDMETHODIMP DisplayNumber(DOUBLE, LONG, BSTR*) override { return NotBuilt(dualIid(), L"DisplayNumber"); }
    STDMETHODIMP CreateDirStructure(BSTR, VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"CreateDirStructure"); }
};

}  // namespace

HRESULT CreateDiskInfoObject(REFIID riid, void** out) { return CreateObject<DiskInfoObject>(riid, out); }

}  // namespace wipe
