// COM face of the file-date class: its properties and members call the FileDate logic.
#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/dispatch_object.h"
#include "wipe/base/message_pump.h"
#include "wipe/walk/file_dates.h"

#include "Erasmith.h"

namespace wipe {
namespace {

// Adapts one FileDate to the dual interface: arguments are converted from their COM types here and
// passed to dates_, which lives as long as the object and so carries the properties from one call
// to the next.
class FileDateObject : public DispatchObject<_cFileDate> {
public:
    FileDateObject() : DispatchObject(IID__cFileDate, CLSID_cFileDate) {}

    // The flag is not kept in this object: only the value goes to the helpers, not the object it
    // was set on.
    STDMETHODIMP put_StopProcessing(VARIANT_BOOL stop) override { return PutStopProperty(stop); }
    STDMETHODIMP get_StopProcessing(VARIANT_BOOL* stop) override { return GetStopProperty(stop); }
    STDMETHODIMP put_SelectedDateField(enumDATE_PROPERTIES field) override {
        dates_.SetSelectedDateField(field);
        return S_OK;
    }
    STDMETHODIMP put_PathFileName(BSTR path) override {
        // Run through Call because an exception from converting or storing the text must not cross
        // the COM boundary; it becomes a failed result with error information.
        return Call(L"PathFileName", [&] { dates_.SetPathFileName(TextOf(path)); });
    }
    STDMETHODIMP get_PathFileName(BSTR* path) override { return PutText(dates_.PathFileName(), path); }
    STDMETHODIMP put_TimeStamp(DATE* stamp) override {
        if (!stamp) return E_POINTER;
        dates_.SetTimeStamp(*stamp);
        return S_OK;
    }
    STDMETHODIMP get_TimeStamp(DATE* stamp) override {
        if (!stamp) return E_POINTER;
        *stamp = dates_.TimeStamp();
        return S_OK;
    }
    STDMETHODIMP get_LongDateFormat(BSTR* text) override { return PutText(dates_.LongDateFormat(), text); }
    STDMETHODIMP get_ShortDateFormat(BSTR* text) override { return PutText(dates_.ShortDateFormat(), text); }
    STDMETHODIMP get_TimeFormat(BSTR* text) override { return PutText(dates_.TimeFormat(), text); }
    STDMETHODIMP get_DateSeparator(BSTR* text) override { return PutText(dates_.DateSeparator(), text); }
    STDMETHODIMP get_TimeSeparator(BSTR* text) override { return PutText(dates_.TimeSeparator(), text); }
    STDMETHODIMP GetSystemDateInfo(BSTR* dateStamp, BSTR* timeStamp, VARIANT_BOOL useShortDate,
                                   VARIANT_BOOL* result) override {
        if (!dateStamp || !timeStamp || !result) return E_POINTER;
        // Held keeps a reference to this object until the body has returned, as a handler run
        // meanwhile may release the caller's last one. The pointers are checked beforehand because
        // HandBack writes through result unconditionally.
        return Held([&] {
            std::wstring date, time;
            bool ok = dates_.GetSystemDateInfo(date, time, useShortDate != VARIANT_FALSE);
            return HandBack(ok, date, time, dateStamp, timeStamp, result);
        });
    }
    STDMETHODIMP GetPathFileDateInfo(BSTR* dateStamp, BSTR* timeStamp, VARIANT_BOOL useShortDate,
                                     enumDATE_PROPERTIES field, VARIANT_BOOL* result) override {
        if (!dateStamp || !timeStamp || !result) return E_POINTER;
        return Held([&] {
            std::wstring date, time;
            bool ok = dates_.GetPathFileDateInfo(date, time, useShortDate != VARIANT_FALSE, field);
            return HandBack(ok, date, time, dateStamp, timeStamp, result);
        });
    }
    STDMETHODIMP SetPathFileDate(VARIANT_BOOL* result) override {
        if (!result) return E_POINTER;
        return Held([&] {
            *result = BoolOf(dates_.SetPathFileDate());
            return S_OK;
        });
    }

private:
    static HRESULT HandBack(bool ok, const std::wstring& date, const std::wstring& time, BSTR* dateStamp,
                            BSTR* timeStamp, VARIANT_BOOL* result) {
        // A false ok is not a COM failure: both texts are still handed over and the caller gets
        // S_OK with VARIANT_FALSE. If the date text fails, the time text is skipped, but result is
        // written all the same before the error is returned.
        HRESULT hr = PutText(date, dateStamp, true);
        if (SUCCEEDED(hr)) hr = PutText(time, timeStamp, true);
        *result = BoolOf(ok);
        return hr;
    }

    FileDate dates_;
};

}  // namespace

// For an interface the object does not support, the Release in CreateObject drops the only
// reference, so the new object is destroyed and E_NOINTERFACE returned.
HRESULT CreateFileDateObject(REFIID riid, void** out) { return CreateObject<FileDateObject>(riid, out); }

}  // namespace wipe
