// COM face of the file-date class. Its shared stop flag works; the date members are not built
// yet and answer E_NOTIMPL.
#include "wipe/class_objects.h"
#include "wipe/com_args.h"
#include "wipe/com_errors.h"
#include "wipe/dispatch_object.h"

#include "Erasmith.h"

namespace wipe {
namespace {

// Two kinds of member share this class: the stop property, which hands its work to the base, and
// the date members, which pass their name and the interface id to NotBuilt and return its result.
// The class has no fields of its own, so nothing set through a date member is remembered.
class FileDateObject : public DispatchObject<_cFileDate> {
public:
    FileDateObject() : DispatchObject(IID__cFileDate, CLSID_cFileDate) {}

    // Both directions go through the base's helpers, with no copy of the flag kept here that could
    // fall out of step.
    STDMETHODIMP put_StopProcessing(VARIANT_BOOL stop) override { return PutStopProperty(stop); }
    STDMETHODIMP get_StopProcessing(VARIANT_BOOL* stop) override { return GetStopProperty(stop); }
    STDMETHODIMP put_SelectedDateField(enumDATE_PROPERTIES) override { return NotBuilt(dualIid(), L"SelectedDateField"); }
    STDMETHODIMP put_PathFileName(BSTR) override { return NotBuilt(dualIid(), L"PathFileName"); }
    STDMETHODIMP get_PathFileName(BSTR*) override { return NotBuilt(dualIid(), L"PathFileName"); }
    STDMETHODIMP put_TimeStamp(DATE*) override { return NotBuilt(dualIid(), L"TimeStamp"); }
    // The out pointer is not handed on, so the caller's variable keeps its old value; a caller
    // must look at the HRESULT before using it.
    STDMETHODIMP get_TimeStamp(DATE*) override { return NotBuilt(dualIid(), L"TimeStamp"); }
    STDMETHODIMP get_LongDateFormat(BSTR*) override { return NotBuilt(dualIid(), L"LongDateFormat"); }
    STDMETHODIMP get_ShortDateFormat(BSTR*) override { return NotBuilt(dualIid(), L"ShortDateFormat"); }
    STDMETHODIMP get_TimeFormat(BSTR*) override { return NotBuilt(dualIid(), L"TimeFormat"); }
    STDMETHODIMP get_DateSeparator(BSTR*) override { return NotBuilt(dualIid(), L"DateSeparator"); }
    STDMETHODIMP get_TimeSeparator(BSTR*) override { return NotBuilt(dualIid(), L"TimeSeparator"); }
    STDMETHODIMP GetSystemDateInfo(BSTR*, BSTR*, VARIANT_BOOL, VARIANT_BOOL*) override {
        return NotBuilt(dualIid(), L"GetSystemDateInfo");
    }
    // The success flag in the last argument is not written either, so the HRESULT alone tells the
    // outcome.
    STDMETHODIMP GetPathFileDateInfo(BSTR*, BSTR*, VARIANT_BOOL, enumDATE_PROPERTIES, VARIANT_BOOL*) override {
        return NotBuilt(dualIid(), L"GetPathFileDateInfo");
    }
    STDMETHODIMP SetPathFileDate(VARIANT_BOOL*) override { return NotBuilt(dualIid(), L"SetPathFileDate"); }
};

}  // namespace

// The class sits in an unnamed namespace, so code elsewhere creates the object through this
// function.
HRESULT CreateFileDateObject(REFIID riid, void** out) { return CreateObject<FileDateObject>(riid, out); }

}  // namespace wipe
