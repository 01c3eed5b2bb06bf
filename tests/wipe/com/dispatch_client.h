// Late-bound calls as a script or a macro makes them: names looked up through IDispatch,
// arguments in Variants (first argument first), results and exceptions handed back; and the
// library's objects made in this program through their class factories.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <string>
#include <vector>

#include "Erasmith.h"
#include "runtime/core/com_ptr.h"
#include "wipe/com/class_table.h"

struct CallResult {
    HRESULT hr = E_FAIL;
    rt::UniqueVariant value;
    std::wstring exceptionSource;
    std::wstring exceptionText;
    HRESULT exceptionCode = S_OK;
};

inline DISPID IdOf(IDispatch* object, const wchar_t* name) {
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return DISPID_UNKNOWN;
    return id;
}

// Calls member `id`; `args` are borrowed (not cleared here).
inline void CallById(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> args, CallResult& out) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{};
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    DISPID named = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    UINT argError = 0;
    out.value.clear();
    out.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                            (flags & DISPATCH_PROPERTYPUT) ? nullptr : &out.value, &info, &argError);
    if (out.hr == DISP_E_EXCEPTION) {
        if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
        out.exceptionSource = info.bstrSource ? info.bstrSource : L"";
        out.exceptionText = info.bstrDescription ? info.bstrDescription : L"";
        out.exceptionCode = info.scode ? info.scode : static_cast<HRESULT>(info.wCode);
    }
    ::SysFreeString(info.bstrSource);
    ::SysFreeString(info.bstrDescription);
    ::SysFreeString(info.bstrHelpFile);
}

inline void Call(IDispatch* object, const wchar_t* name, std::vector<VARIANT> args, CallResult& out,
                 WORD flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
    CallById(object, IdOf(object, name), flags, std::move(args), out);
}

// Borrowed argument Variants.
inline VARIANT OfType(VARTYPE type) {
    VARIANT x;
    ::VariantInit(&x);
    x.vt = type;
    return x;
}
inline VARIANT Long(LONG v) {
    VARIANT x = OfType(VT_I4);
    x.lVal = v;
    return x;
}
inline VARIANT Bool(bool v) {
    VARIANT x = OfType(VT_BOOL);
    x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return x;
}
inline VARIANT Text(BSTR b) {
    VARIANT x = OfType(VT_BSTR);
    x.bstrVal = b;
    return x;
}
inline VARIANT Ref(VARIANT* v) {
    VARIANT x = OfType(VT_BYREF | VT_VARIANT);
    x.pvarVal = v;
    return x;
}

// Typed references, as a compiled caller passes its own variables.
inline VARIANT LongRef(LONG* v) {
    VARIANT x = OfType(VT_BYREF | VT_I4);
    x.plVal = v;
    return x;
}
inline VARIANT CurrencyRef(CY* v) {
    VARIANT x = OfType(VT_BYREF | VT_CY);
    x.pcyVal = v;
    return x;
}

inline VARIANT ByteArrayRef(SAFEARRAY** v) {
    VARIANT x = OfType(VT_BYREF | VT_ARRAY | VT_UI1);
    x.pparray = v;
    return x;
}

// An object of one of the library's classes made through its class factory in this program, as
// COM makes it for a caller; null when the factory refuses.
inline rt::ComPtr<IDispatch> CreateInProcess(REFCLSID clsid) {
    rt::ComPtr<IClassFactory> factory;
    rt::ComPtr<IDispatch> object;
    if (SUCCEEDED(wipe::GetClassObject(clsid, IID_IClassFactory, factory.put_void())))
        factory->CreateInstance(nullptr, IID_IDispatch, object.put_void());
    return object;
}

// A sink for the wipe class's events that lives as long as the test's own variable: the object
// holds no count of it. A derived sink says what it does with each event.
class WipeEventSink : public IDispatch {
public:
    virtual ~WipeEventSink() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        *out = riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID___cWipe ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
        OnEvent(id, *p);
        return S_OK;
    }

protected:
    virtual void OnEvent(DISPID id, const DISPPARAMS& p) = 0;
};

inline std::wstring TextOfResult(const VARIANT& v) {
    return v.vt == VT_BSTR && v.bstrVal ? std::wstring(v.bstrVal, ::SysStringLen(v.bstrVal)) : std::wstring();
}
