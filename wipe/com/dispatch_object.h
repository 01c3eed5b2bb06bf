// The COM face every class of the library shares: reference counting with the server's object
// count, IDispatch served from the type library (names, DISPIDs, optional arguments and their
// defaults exactly as the library declares them, arguments shaped as the vtable slots take them),
// error information and class information.
// A class derives from DispatchObject<its dual interface, extra interfaces...> and implements the
// dual interface's members; extra interfaces are answered through QueryExtra.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>
#include <new>
#include <string_view>
#include <utility>

#include "runtime/core/com_ptr.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/com_module.h"
#include "wipe/com/dispatch_arguments.h"
#include "wipe/com/com_unknown.h"
#include "wipe/com/type_library.h"

namespace wipe {

template <typename Dual, typename... Extra>
class DispatchObject : public Dual, public ISupportErrorInfo, public IProvideClassInfo2, public Extra... {
public:
    DispatchObject(const DispatchObject&) = delete;
    DispatchObject& operator=(const DispatchObject&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        Dual* dual = this;
        HRESULT hr = QueryFromList(riid, out,
                                   {{dualIid_, dual},
                                    {IID_IDispatch, dual},
                                    {IID_ISupportErrorInfo, static_cast<ISupportErrorInfo*>(this)},
                                    {IID_IProvideClassInfo, static_cast<IProvideClassInfo2*>(this)},
                                    {IID_IProvideClassInfo2, static_cast<IProvideClassInfo2*>(this)}});
        if (hr != E_NOINTERFACE) return hr;
        *out = QueryExtra(riid);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return refs_.Add(); }
    STDMETHODIMP_(ULONG) Release() override {
        ULONG n = refs_.Drop();
        if (n == 0) delete this;
        return n;
    }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        return GetTypeInfoOf(dualIid_, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        rt::ComPtr<ITypeInfo> info;
        HRESULT hr = GetTypeInfoOf(dualIid_, info.put());
        if (FAILED(hr)) return hr;
        return ::DispGetIDsOfNames(info.get(), names, count, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        const SelfReference alive(*this);
        ::SetErrorInfo(0, nullptr);
        return InvokeMember(static_cast<Dual*>(this), dualIid_, id, flags, params, result, exception, argError);
    }

    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override { return riid == dualIid_ ? S_OK : S_FALSE; }

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override { return GetTypeInfoOf(clsid_, info); }
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
        if (!guid) return E_POINTER;
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
        *guid = sourceIid_ ? *sourceIid_ : GUID_NULL;
        return S_OK;
    }

protected:
    DispatchObject(REFIID dualIid, REFCLSID clsid, const IID* sourceIid = nullptr)
        : dualIid_(dualIid), clsid_(clsid), sourceIid_(sourceIid) {}
    virtual ~DispatchObject() = default;

    // The interface pointer for an extra interface, or null.
    virtual void* QueryExtra(REFIID) { return nullptr; }

    // Holds a reference to the object for as long as it lives. Every call that lets the caller's
    // messages or event handlers run keeps one for its whole length: a handler may give up the
    // caller's last reference meanwhile, and the object then goes when the call has returned.
    class SelfReference {
    public:
        explicit SelfReference(DispatchObject& object) : object_(object) { object_.AddRef(); }
        ~SelfReference() { object_.Release(); }
        SelfReference(const SelfReference&) = delete;
        SelfReference& operator=(const SelfReference&) = delete;

    private:
        DispatchObject& object_;
    };

    // One call into a member of the dual interface: the object held for the call's length (above),
    // its first poll dispatching what the caller has pending, and whatever the body throws handed
    // to the caller as a failed call with error information. Entries that never let the caller's
    // code run (plain property reads and writes) need none of this.
    template <typename Body>
    HRESULT Call(std::wstring_view member, Body&& body) {
        const SelfReference alive(*this);
        return ComCall(dualIid_, member, std::forward<Body>(body));
    }
    // The same hold for an entry that reports its own result.
    template <typename Body>
    auto Held(Body&& body) {
        const SelfReference alive(*this);
        PumpOnNextYield();
        return body();
    }

    REFIID dualIid() const { return dualIid_; }

private:
    ObjectReferences refs_;
    const IID& dualIid_;
    const CLSID& clsid_;
    const IID* sourceIid_;
};

// Creates an object of a class (constructed with one reference) and hands out the asked-for
// interface; the factories' CreateInstance. A constructor that fails never crosses into the caller.
template <typename T>
HRESULT CreateObject(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    T* object = nullptr;
    try {
        object = new T();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    HRESULT hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
}

}  // namespace wipe
