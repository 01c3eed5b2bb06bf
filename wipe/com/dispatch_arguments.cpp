#include "wipe/com/dispatch_arguments.h"

#include <oleauto.h>

#include <deque>
#include <memory>
#include <vector>

#include "runtime/core/com_ptr.h"
#include "wipe/base/variant_array.h"
#include "wipe/com/member_table.h"

namespace wipe {
namespace {

bool IsOmittedMarker(const VARIANT& v) {
    if (v.vt == VT_ERROR) return v.scode == DISP_E_PARAMNOTFOUND;
    if (v.vt == (VT_BYREF | VT_ERROR)) return v.pscode && *v.pscode == DISP_E_PARAMNOTFOUND;
    return false;
}

// A caller's object is never asked for its default value to convert it.
bool IsObject(VARTYPE vt) {
    const VARTYPE base = vt & VT_TYPEMASK;
    return base == VT_DISPATCH || base == VT_UNKNOWN || base == VT_RECORD;
}

// The arguments of one call: the values the slot takes, and everything made for them.
class CallArguments {
public:
    explicit CallArguments(size_t count) : types_(count + 1), slots_(count + 1) {}

    // The argument for parameter `at`; `given` is null for an argument not passed.
    HRESULT Build(size_t at, const MemberParam& p, const VARIANT* given) {
        if (given && given->vt == (VT_BYREF | VT_VARIANT) && !given->pvarVal) return E_POINTER;
        // What the caller's Variant reference holds; a reference to another reference is no value.
        const VARIANT* inner = given ? Referenced(*given) : nullptr;
        if (given && !inner) return DISP_E_TYPEMISMATCH;
        if (!inner || IsOmittedMarker(*inner)) return Default(at, p, given != nullptr);
        if (p.type == VT_VARIANT) return p.byRef ? VariantRef(at, *given) : VariantValue(at, *given, *inner);
        if (p.byRef) return TypedRef(at, p.type, *given, *inner);
        // The caller's own value as it came; one read through a reference is copied for the call.
        if (inner->vt == p.type && inner == given) return Plain(at, p.type, *inner);
        return Converted(at, p.type, *inner, false);
    }

    // The place the member writes its result to.
    void Result(size_t at, VARTYPE type) {
        Reference(at, type, type == VT_VARIANT ? static_cast<void*>(&result_) : &result_.llVal);
    }
    // Hands the result over to the caller (or drops it when the caller wants none).
    void GiveResult(VARIANT* to, VARTYPE type) {
        if (type != VT_VARIANT) result_.vt = type;
        if (!to) return;
        *to = result_;
        ::VariantInit(&result_);
    }

    HRESULT Call(IUnknown* object, const Member& m, HRESULT& returned) {
        std::vector<VARIANTARG*> pointers(slots_.size());
        for (size_t i = 0; i < slots_.size(); ++i) pointers[i] = &slots_[i];
        const UINT count = static_cast<UINT>(m.params.size() + (m.returns ? 1 : 0));
        VARIANT answer;
        ::VariantInit(&answer);
        HRESULT hr =
            ::DispCallFunc(object, m.slot, m.convention, VT_ERROR, count, types_.data(), pointers.data(), &answer);
        returned = answer.scode;
        return hr;
    }

private:
    void Reference(size_t at, VARTYPE type, void* value) {
        types_[at] = static_cast<VARTYPE>(VT_BYREF | type);
        ::VariantInit(&slots_[at]);
        slots_[at].byref = value;
    }
    // A by-value argument the member reads and never frees: the caller's own value.
    HRESULT Plain(size_t at, VARTYPE type, const VARIANT& value) {
        types_[at] = type;
        slots_[at] = value;
        return S_OK;
    }
    rt::UniqueVariant& Owned() { return owned_.emplace_back(); }
    HRESULT OwnedReference(size_t at, VARTYPE type, rt::UniqueVariant& value) {
        Reference(at, type, type == VT_VARIANT ? static_cast<void*>(&value) : &value.llVal);
        return S_OK;
    }

    // A parameter left out: its default; one that cannot be left out was marked as left out
    // (DISP_E_PARAMNOTFOUND) or is missing from too short a list (DISP_E_BADPARAMCOUNT).
    HRESULT Default(size_t at, const MemberParam& p, bool marked) {
        if (!p.optional || p.fallback.vt == VT_EMPTY) return marked ? DISP_E_PARAMNOTFOUND : DISP_E_BADPARAMCOUNT;
        if (!p.byRef) return Plain(at, p.type, p.fallback);
        rt::UniqueVariant& copy = Owned();
        HRESULT hr = ::VariantCopy(&copy, const_cast<rt::UniqueVariant*>(&p.fallback));
        return FAILED(hr) ? hr : OwnedReference(at, p.type, copy);
    }

    // A value of another type (or read through a reference), converted into a value of the call's.
    HRESULT Converted(size_t at, VARTYPE type, const VARIANT& value, bool byRef) {
        if ((value.vt & VT_BYREF) && !value.byref) return E_POINTER;
        if (IsObject(value.vt) || IsObject(type)) return DISP_E_TYPEMISMATCH;
        rt::UniqueVariant& made = Owned();
        HRESULT hr;
        if (type & VT_ARRAY) {
            // Arrays are copied whole, never converted element by element.
            if ((value.vt & ~VT_BYREF) != type) return DISP_E_TYPEMISMATCH;
            hr = ::VariantCopyInd(&made, const_cast<VARIANT*>(&value));
        } else {
            rt::UniqueVariant plain;
            hr = ::VariantCopyInd(&plain, const_cast<VARIANT*>(&value));
            if (SUCCEEDED(hr)) hr = ::VariantChangeType(&made, &plain, 0, type);
        }
        if (FAILED(hr)) return hr;
        if (byRef) return OwnedReference(at, type, made);
        return Plain(at, type, made);
    }

    // A by-reference parameter of a type of its own.
    HRESULT TypedRef(size_t at, VARTYPE type, const VARIANT& given, const VARIANT& inner) {
        const VARTYPE reference = static_cast<VARTYPE>(VT_BYREF | type);
        if (given.vt == reference) {
            Reference(at, type, given.byref);
            return S_OK;
        }
        if (given.vt == (VT_BYREF | VT_VARIANT)) {
            // A script's variable: its own value when the types agree.
            if (inner.vt == type) {
                Reference(at, type, const_cast<LONGLONG*>(&inner.llVal));
                return S_OK;
            }
            if (inner.vt == reference) {
                Reference(at, type, inner.byref);
                return S_OK;
            }
            return DISP_E_TYPEMISMATCH;
        }
        if (given.vt & VT_BYREF) return DISP_E_TYPEMISMATCH;
        return Converted(at, type, given, true);
    }

    // A Variant by value: the caller's own value as it came, or else a copy of what the reference
    // leads to (the caller's variable, or a typed reference inside it), owned for the call. An event
    // handler may change or free the caller's variable while the call still reads its value.
    HRESULT VariantValue(size_t at, const VARIANT& given, const VARIANT& inner) {
        if (&given == &inner && !(inner.vt & VT_BYREF)) return Plain(at, VT_VARIANT, inner);
        if ((inner.vt & VT_BYREF) && !inner.byref) return E_POINTER;
        rt::UniqueVariant& copy = Owned();
        HRESULT hr = ::VariantCopyInd(&copy, const_cast<VARIANT*>(&inner));
        return FAILED(hr) ? hr : Plain(at, VT_VARIANT, copy);
    }

    // A Variant by reference: the caller's variable, or a Variant made for the call.
    HRESULT VariantRef(size_t at, const VARIANT& given) {
        if (given.vt == (VT_BYREF | VT_VARIANT)) {
            Reference(at, VT_VARIANT, given.pvarVal);
            return S_OK;
        }
        rt::UniqueVariant& made = Owned();
        if (given.vt & VT_BYREF) {
            // A typed reference, held in a Variant that owns nothing of it.
            if (!given.byref) return E_POINTER;
            made.vt = given.vt;
            made.byref = given.byref;
        } else {
            HRESULT hr = ::VariantCopy(&made, const_cast<VARIANT*>(&given));
            if (FAILED(hr)) return hr;
        }
        return OwnedReference(at, VT_VARIANT, made);
    }

    std::vector<VARTYPE> types_;
    std::vector<VARIANT> slots_;  // what the slot reads; owns nothing
    std::deque<rt::UniqueVariant> owned_;
    rt::UniqueVariant result_;
};

// Which parameter each argument of the call is for; the rgvarg index of each, for argError.
HRESULT MatchArguments(const Member& m, WORD flags, const DISPPARAMS& p, std::vector<const VARIANT*>& given,
                       std::vector<UINT>& index, UINT* argError) {
    const size_t count = m.params.size();
    given.assign(count, nullptr);
    index.assign(count, 0);
    const UINT positional = p.cArgs - p.cNamedArgs;
    for (UINT k = 0; k < positional; ++k) {
        if (k >= count) return DISP_E_BADPARAMCOUNT;
        given[k] = &p.rgvarg[p.cArgs - 1 - k];
        index[k] = p.cArgs - 1 - k;
    }
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) &&
                     (m.kind == INVOKE_PROPERTYPUT || m.kind == INVOKE_PROPERTYPUTREF);
    for (UINT j = 0; j < p.cNamedArgs; ++j) {
        const DISPID name = p.rgdispidNamedArgs[j];
        const LONG at = name == DISPID_PROPERTYPUT && put ? static_cast<LONG>(count) - 1 : name;
        if (at < 0 || static_cast<size_t>(at) >= count || given[at]) {
            if (argError) *argError = j;
            return DISP_E_PARAMNOTFOUND;
        }
        given[at] = &p.rgvarg[j];
        index[at] = j;
    }
    return S_OK;
}

}  // namespace

HRESULT ExceptionFromErrorInfo(HRESULT failed, EXCEPINFO* exception) {
    if (!exception) return failed;
    *exception = EXCEPINFO{};
    rt::ComPtr<IErrorInfo> info;
    if (::GetErrorInfo(0, info.put()) == S_OK && info) {
        info->GetSource(&exception->bstrSource);
        info->GetDescription(&exception->bstrDescription);
        info->GetHelpFile(&exception->bstrHelpFile);
        info->GetHelpContext(&exception->dwHelpContext);
    }
    exception->scode = failed;
    return DISP_E_EXCEPTION;
}

HRESULT InvokeMember(IUnknown* object, REFIID dual, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception, UINT* argError) {
    DISPPARAMS none{};
    const DISPPARAMS& p = params ? *params : none;
    if (p.cNamedArgs > p.cArgs || (p.cArgs && !p.rgvarg) || (p.cNamedArgs && !p.rgdispidNamedArgs)) {
        return E_INVALIDARG;
    }
    std::shared_ptr<const MemberTable> table;
    HRESULT hr = MembersOf(dual, table);
    if (FAILED(hr)) return hr;
    const Member* m = table->Find(id, flags);
    if (!m) return DISP_E_MEMBERNOTFOUND;
    if (!m->usable) return DISP_E_BADVARTYPE;
    std::vector<const VARIANT*> given;
    std::vector<UINT> index;
    hr = MatchArguments(*m, flags, p, given, index, argError);
    if (FAILED(hr)) return hr;
    CallArguments arguments(m->params.size());
    for (size_t k = 0; k < m->params.size(); ++k) {
        hr = arguments.Build(k, m->params[k], given[k]);
        if (FAILED(hr)) {
            if (argError) *argError = given[k] ? index[k] : 0;
            return hr;
        }
    }
    if (m->returns) arguments.Result(m->params.size(), m->resultType);
    if (result) ::VariantInit(result);
    HRESULT returned = S_OK;
    hr = arguments.Call(object, *m, returned);
    if (FAILED(hr)) return hr;
    if (m->returns) arguments.GiveResult(SUCCEEDED(returned) ? result : nullptr, m->resultType);
    return FAILED(returned) ? ExceptionFromErrorInfo(returned, exception) : S_OK;
}

}  // namespace wipe
