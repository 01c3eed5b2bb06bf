// COM face of the disk-information class: arguments converted, then handed to DiskInfo, whose
// members report their own errors; the StopProcessing pair reaches the thread's stop flag.
#include <new>

#include "wipe/base/number_text.h"
#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/dispatch_object.h"
#include "wipe/system/disk_info.h"

#include "Erasmith.h"

namespace wipe {
namespace {

// A text for an out (or in/out) argument; out of memory becomes the call's failure.
void HandBack(const std::wstring& text, BSTR* out) {
    // With `replace` set, the BSTR already in *out is freed, so *out must hold a valid BSTR or
    // null on entry.
    if (FAILED(PutText(text, out, true))) throw std::bad_alloc();
}

// Three in/out texts: read, handed to `body`, written back.
template <typename Body>
void WithTexts(BSTR* first, BSTR* second, BSTR* third, Body&& body) {
    // All three are copied before `body` runs, so if it throws, the caller's BSTRs are still
    // untouched. The pointers themselves are dereferenced unchecked: GetVolumeInfo and GetMfrInfo
    // test them first. Three null BSTRs reach `body` as empty strings, and any left empty come
    // back as allocated BSTRs of length 0, not as null.
    std::wstring a = TextOf(*first), b = TextOf(*second), c = TextOf(*third);
    body(a, b, c);
    HandBack(a, first);
    HandBack(b, second);
    HandBack(c, third);
}

// Each method follows one pattern: null result pointers are refused with E_POINTER before anything
// runs, then the work happens in a lambda passed to Call under the method's name. Results are
// written inside the lambda after DiskInfo returns, so when it throws, a numeric or Boolean result
// keeps the value the caller had there.
class DiskInfoObject : public DispatchObject<_cDiskInfo> {
public:
    DiskInfoObject() : DispatchObject(IID__cDiskInfo, CLSID_cDiskInfo) {}

    // The flag belongs to the thread, not to this object, so setting it here also shows through
    // other objects used on the same thread.
    STDMETHODIMP put_StopProcessing(VARIANT_BOOL stop) override { return PutStopProperty(stop); }
    STDMETHODIMP get_StopProcessing(VARIANT_BOOL* stop) override { return GetStopProperty(stop); }
    STDMETHODIMP GetDriveInfo(BSTR strDrive) override {
        return Call(L"GetDriveInfo", [&] { disk_.GetDriveInfo(TextOf(strDrive)); });
    }
    STDMETHODIMP GetDriveDescription(BSTR strDrive, BSTR* result) override {
        // A pure out argument may arrive uninitialised. It is set to null first because HandBack
        // frees whatever *result holds, and freeing null does nothing.
        if (!result) return E_POINTER;
        *result = nullptr;
        return Call(L"GetDriveDescription", [&] { HandBack(disk_.GetDriveDescription(TextOf(strDrive)), result); });
    }
    STDMETHODIMP IsCDRomDrive(BSTR strDrive, LONG* result) override {
        if (!result) return E_POINTER;
        // The LONG goes back exactly as DiskInfo gives it, without the BoolOf conversion used by
        // the VARIANT_BOOL methods.
        return Call(L"IsCDRomDrive", [&] { *result = disk_.IsCDRomDrive(TextOf(strDrive)); });
    }
    STDMETHODIMP GetClusterSize(BSTR strDrive, LONG* result) override {
        if (!result) return E_POINTER;
        return Call(L"GetClusterSize", [&] { *result = disk_.GetClusterSize(TextOf(strDrive)); });
    }
    STDMETHODIMP GetVolumeInfo(BSTR strDrive, BSTR* strVolName, BSTR* strFileSysType, BSTR* strVolSN) override {
        if (!strVolName || !strFileSysType || !strVolSN) return E_POINTER;
        return Call(L"GetVolumeInfo", [&] {
            WithTexts(strVolName, strFileSysType, strVolSN,
                      [&](std::wstring& name, std::wstring& fileSystem, std::wstring& serial) {
                          disk_.GetVolumeInfo(TextOf(strDrive), name, fileSystem, serial);
                      });
        });
    }
    STDMETHODIMP SpecificTypeOfDrive(BSTR strDrive, enumDriveType lngTypeNeeded, VARIANT_BOOL* result) override {
        if (!result) return E_POINTER;
        return Call(L"SpecificTypeOfDrive",
                    [&] { *result = BoolOf(disk_.SpecificTypeOfDrive(TextOf(strDrive), lngTypeNeeded)); });
    }
    STDMETHODIMP GetDiskSpaceInfo(BSTR strDrive, enumDiskSpace lngChoice, CY* result) override {
        if (!result) return E_POINTER;
        // CY is a 64-bit integer counting ten-thousandths, so it can carry amounts beyond
        // 2147483647, the limit of the LONG used for cluster sizes.
        return Call(L"GetDiskSpaceInfo",
                    [&] { *result = CurrencyOf(disk_.GetDiskSpaceInfo(TextOf(strDrive), lngChoice)); });
    }
    STDMETHODIMP GetMediaInfo(BSTR strDrive, LONG* lngBytesPerSector, VARIANT_BOOL* result) override {
        if (!lngBytesPerSector || !result) return E_POINTER;
        return Call(L"GetMediaInfo", [&] {
            // LONG and int32_t are distinct types on Windows, so the caller's variable cannot be
            // bound to the reference directly. The local starts at 0, which is what the caller
            // receives if GetMediaInfo sets no size.
            int32_t bytes = 0;
            *result = BoolOf(disk_.GetMediaInfo(TextOf(strDrive), bytes));
            *lngBytesPerSector = bytes;
        });
    }
    STDMETHODIMP IsDeviceReady(BSTR strDrive, VARIANT_BOOL* result) override {
        if (!result) return E_POINTER;
        return Call(L"IsDeviceReady", [&] { *result = BoolOf(disk_.IsDeviceReady(TextOf(strDrive))); });
    }
    STDMETHODIMP DeviceLock(BSTR strDrive, VARIANT_BOOL blnLockDevice) override {
        // Any nonzero value asks for a lock, so a caller passing 1 gets the same effect as one
        // passing VARIANT_TRUE, which is -1.
        return Call(L"DeviceLock", [&] { disk_.DeviceLock(TextOf(strDrive), blnLockDevice != VARIANT_FALSE); });
    }
    STDMETHODIMP GetMfrInfo(BSTR* strHDSerial, BSTR* strHDModel, BSTR* strHDFirmWare,
                            enumIDE_DRIVE_NUMBER lngDrvNumber) override {
        if (!strHDSerial || !strHDModel || !strHDFirmWare) return E_POINTER;
        return Call(L"GetMfrInfo", [&] {
            WithTexts(strHDSerial, strHDModel, strHDFirmWare,
                      [&](std::wstring& serial, std::wstring& model, std::wstring& firmware) {
                          // Here the drive is chosen by number, not by a drive text, and the three
                          // strings carry the caller's values in as well as the results out.
                          disk_.GetMfrInfo(serial, model, firmware, lngDrvNumber);
                      });
        });
    }
    STDMETHODIMP DisplayNumber(DOUBLE dblCapacity, LONG lngDecimals, BSTR* result) override {
        if (!result) return E_POINTER;
        *result = nullptr;
        // DisplayNumber is a static member, so the result does not depend on disk_ or on any
        // earlier call.
        return Call(L"DisplayNumber", [&] { HandBack(DiskInfo::DisplayNumber(dblCapacity, lngDecimals), result); });
    }
    STDMETHODIMP CreateDirStructure(BSTR strPath, VARIANT_BOOL* result) override {
        if (!result) return E_POINTER;
        return Call(L"CreateDirStructure", [&] { *result = BoolOf(disk_.CreateDirStructure(TextOf(strPath))); });
    }

private:
    // Held by value, so each COM object has its own DiskInfo, which is destroyed with it.
    DiskInfo disk_;
};

}  // namespace

// The creator listed in the class table's cDiskInfo row, reached through that row's factory.
HRESULT CreateDiskInfoObject(REFIID riid, void** out) { return CreateObject<DiskInfoObject>(riid, out); }

}  // namespace wipe
