#include "wipe/com/dispatch_arguments.h"

#include <functional>
#include <memory>

namespace wipe {
namespace {

// The Variant type of a plain typed reference parameter (BSTR*, long*, SAFEARRAY(unsigned char)*
// and the like), or VT_EMPTY for the ones left to the dispatcher (Variant references and types of
// the library).
VARTYPE TypedReference(const TYPEDESC& pointed) {
    switch (pointed.vt) {
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8: case VT_UI8:
        case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR: case VT_BOOL:
        case VT_ERROR: case VT_DISPATCH: case VT_UNKNOWN:
            return pointed.vt;
        case VT_SAFEARRAY: {
            const VARTYPE element = pointed.lptdesc->vt;
            const TYPEDESC plain{{nullptr}, element};
            return element == VT_VARIANT || TypedReference(plain) != VT_EMPTY ? static_cast<VARTYPE>(VT_ARRAY | element)
                                                                              : static_cast<VARTYPE>(VT_EMPTY);
        }
        default:
            return VT_EMPTY;
    }
}

// The description of the member called: the first kind of call in `flags` the type describes for
// `id`, found by looking through the members (indexes by identifier differ between platforms for
// dual interfaces). Released with the type's ReleaseFuncDesc.
FUNCDESC* FindMember(ITypeInfo* info, DISPID id, WORD flags) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return nullptr;
    const WORD functions = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    static const struct {
        WORD flag;
        INVOKEKIND kind;
    } kKinds[] = {{DISPATCH_METHOD, INVOKE_FUNC},
                  {DISPATCH_PROPERTYGET, INVOKE_PROPERTYGET},
                  {DISPATCH_PROPERTYPUT, INVOKE_PROPERTYPUT},
                  {DISPATCH_PROPERTYPUTREF, INVOKE_PROPERTYPUTREF}};
    for (const auto& k : kKinds) {
        if (!(flags & k.flag)) continue;
        for (UINT i = 0; i < functions; ++i) {
            FUNCDESC* f = nullptr;
            if (FAILED(info->GetFuncDesc(i, &f))) continue;
            if (f->memid == id && f->invkind == k.kind) return f;
            info->ReleaseFuncDesc(f);
        }
    }
    return nullptr;
}

}  // namespace

HRESULT DispatchArguments::Prepare(ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* given, UINT* argError) {
    given_ = given;
    shaped_ = false;
    // Unknown members are the dispatcher's to answer.
    FUNCDESC* described = nullptr;
    if (!given || given->cArgs < given->cNamedArgs || (given->cArgs && !given->rgvarg) ||
        !(described = FindMember(info, id, flags))) {
        return S_OK;
    }
    std::unique_ptr<FUNCDESC, std::function<void(FUNCDESC*)>> release(described, [info](FUNCDESC* f) { info->ReleaseFuncDesc(f); });
    const FUNCDESC& f = *described;
    const UINT positional = given->cArgs - given->cNamedArgs;
    args_.assign(given->rgvarg, given->rgvarg + given->cArgs);
    for (UINT k = 0; k < positional && k < static_cast<UINT>(f.cParams); ++k) {
        const UINT at = given->cArgs - 1 - k;  // arguments come last first
        VARIANT& arg = args_[at];
        const TYPEDESC& type = f.lprgelemdescParam[k].tdesc;
        if (type.vt != VT_PTR || arg.vt != (VT_BYREF | VT_VARIANT) || !arg.pvarVal) continue;
        const VARTYPE wanted = TypedReference(*type.lptdesc);
        if (wanted == VT_EMPTY) continue;
        VARIANT& variable = *arg.pvarVal;
        if (variable.vt != wanted) {
            if (argError) *argError = at;
            return DISP_E_TYPEMISMATCH;
        }
        arg.vt = static_cast<VARTYPE>(VT_BYREF | wanted);
        arg.byref = &variable.llVal;  // the value inside the caller's Variant
        shaped_ = true;
    }
    // Trailing optional references left out: a reference to their default each, while they have one.
    for (UINT k = positional; k < static_cast<UINT>(f.cParams); ++k) {
        const ELEMDESC& e = f.lprgelemdescParam[k];
        const USHORT wanted = PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
        if ((e.paramdesc.wParamFlags & wanted) != wanted || !e.paramdesc.pparamdescex || e.tdesc.vt != VT_PTR) break;
        const VARTYPE type = TypedReference(*e.tdesc.lptdesc);
        if (type == VT_EMPTY || (type & VT_ARRAY)) break;
        defaults_.emplace_back();
        rt::UniqueVariant& value = defaults_.back();
        if (FAILED(::VariantChangeType(&value, &e.paramdesc.pparamdescex->varDefaultValue, 0, type))) break;
        VARIANT reference;
        ::VariantInit(&reference);
        reference.vt = static_cast<VARTYPE>(VT_BYREF | type);
        reference.byref = &value.llVal;
        args_.insert(args_.begin() + given->cNamedArgs, reference);
        shaped_ = true;
    }
    if (shaped_) {
        params_.rgvarg = args_.data();
        params_.rgdispidNamedArgs = given->rgdispidNamedArgs;
        params_.cArgs = static_cast<UINT>(args_.size());
        params_.cNamedArgs = given->cNamedArgs;
    }
    return S_OK;
}

}  // namespace wipe
