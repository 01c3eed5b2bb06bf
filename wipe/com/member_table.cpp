/*
 * Reads a dual interface's members from its type description into a table of slots, parameter
 * types and defaults, and finds the member a late-bound call means. MembersOf looks in a map
 * shared by the whole module and, on a miss, has MemberTable::Read walk the functions of the
 * vtable form. One mutex guards the map; the tables are constant once stored and shared by
 * pointer, so a caller can use one without the lock.
 */
#include "wipe/com/member_table.h"

#include <cstring>
#include <map>
#include <mutex>

#include "wipe/com/type_library.h"

namespace wipe {
namespace {

// The value type a type description stands for, or VT_EMPTY for one calls are not built for.
VARTYPE ValueType(ITypeInfo* info, const TYPEDESC& t, int depth = 0) {
    // Each alias or array nesting adds one level. Four aliases ending in a long still resolve at
    // depth 4; a fifth gives VT_EMPTY, which also ends a description that refers to itself.
    if (depth > 4) return VT_EMPTY;
    switch (t.vt) {
        case VT_I1:
        case VT_UI1:
        case VT_I2:
        case VT_UI2:
        case VT_I4:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
        case VT_BSTR:
        case VT_BOOL:
        case VT_ERROR:
        case VT_DECIMAL:
        case VT_VARIANT:
        case VT_DISPATCH:
        case VT_UNKNOWN: return t.vt;
        case VT_INT: return VT_I4;
        case VT_UINT: return VT_UI4;
        case VT_HRESULT: return VT_ERROR;
        case VT_SAFEARRAY: {
            const VARTYPE element = ValueType(info, *t.lptdesc, depth + 1);
            // An array of BSTR becomes VT_ARRAY | VT_BSTR, 0x2008. An element that cannot be
            // resolved makes the whole array VT_EMPTY, not a bare VT_ARRAY.
            return element == VT_EMPTY ? static_cast<VARTYPE>(VT_EMPTY) : static_cast<VARTYPE>(VT_ARRAY | element);
        }
        case VT_USERDEFINED: {
            rt::ComPtr<ITypeInfo> named;
            TYPEATTR* attr = nullptr;
            if (FAILED(info->GetRefTypeInfo(t.hreftype, named.put())) || FAILED(named->GetTypeAttr(&attr))) {
                return VT_EMPTY;
            }
            VARTYPE type = VT_EMPTY;
            if (attr->typekind == TKIND_ENUM) type = VT_I4;
            else if (attr->typekind == TKIND_ALIAS) type = ValueType(named.get(), attr->tdescAlias, depth + 1);
            // Released only after the alias has been followed, because tdescAlias lies inside
            // attr.
            named->ReleaseTypeAttr(attr);
            return type;
        }
        default: return VT_EMPTY;
    }
}

// The vtable form of a dual interface's description.
HRESULT VtableForm(ITypeInfo* info, rt::ComPtr<ITypeInfo>& out) {
    TYPEATTR* attr = nullptr;
    HRESULT hr = info->GetTypeAttr(&attr);
    if (FAILED(hr)) return hr;
    const TYPEKIND kind = attr->typekind;
    info->ReleaseTypeAttr(attr);
    if (kind == TKIND_INTERFACE) {
        out = rt::ComPtr<ITypeInfo>::Share(info);
        return S_OK;
    }
    HREFTYPE vtable = 0;
    // Index -1 asks a dual interface's dispatch description for its vtable partner; a
    // dispatch-only interface has none and fails here. The vtable form is needed because it lists
    // the return value as a parameter, as the slot takes it.
    if (kind != TKIND_DISPATCH || FAILED(info->GetRefTypeOfImplType(-1, &vtable))) return TYPE_E_ELEMENTNOTFOUND;
    return info->GetRefTypeInfo(vtable, out.put());
}

void ReadMember(ITypeInfo* info, const FUNCDESC& f, Member& m) {
    m.id = f.memid;
    m.kind = f.invkind;
    // Going through USHORT keeps an offset above 0x7FFF from being sign-extended, and the mask
    // clears the two low bits, so 0x1D becomes 0x1C.
    m.slot = static_cast<ULONG_PTR>(static_cast<USHORT>(f.oVft) & 0xFFFC);
    m.convention = f.callconv;
    for (SHORT k = 0; k < f.cParams; ++k) {
        const ELEMDESC& e = f.lprgelemdescParam[k];
        const USHORT flags = e.paramdesc.wParamFlags;
        const bool pointer = e.tdesc.vt == VT_PTR;
        // One pointer level is taken off and remembered as byRef: BSTR* gives VT_BSTR by
        // reference. A second level reaches ValueType as VT_PTR and yields VT_EMPTY.
        const VARTYPE type = ValueType(info, pointer ? *e.tdesc.lptdesc : e.tdesc);
        // The member is marked, not dropped, so Find still returns it and a caller has to look at
        // usable.
        if (type == VT_EMPTY) m.usable = false;
        if (flags & PARAMFLAG_FRETVAL) {
            m.returns = true;
            m.resultType = type;
            if (!pointer) m.usable = false;
            // The return value stays out of params, so that list holds only what a caller passes.
            continue;
        }
        MemberParam& p = m.params.emplace_back();
        p.type = type;
        p.byRef = pointer;
        p.optional = (flags & PARAMFLAG_FOPT) != 0;
        if (!p.optional) continue;
        if ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex) {
            VARIANT& given = e.paramdesc.pparamdescex->varDefaultValue;
            // The default is converted once, here, to the parameter's own type: a short 5 declared
            // for a long is kept as VT_I4. A Variant parameter keeps the default's type as it is.
            if (type == VT_VARIANT ? FAILED(::VariantCopy(&p.fallback, &given))
                                   : FAILED(::VariantChangeType(&p.fallback, &given, 0, type))) {
                m.usable = false;
            }
        } else if (type == VT_VARIANT) {
            // An optional Variant without a default gets the standard omitted-argument marker, by
            // which the member can tell that nothing was passed.
            p.fallback.vt = VT_ERROR;
            p.fallback.scode = DISP_E_PARAMNOTFOUND;
        }
    }
}

struct GuidLess {
    // Byte order means nothing as a ranking, but it is consistent, which is all the map needs.
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

struct Tables {
    std::mutex lock;
    std::map<GUID, std::shared_ptr<const MemberTable>, GuidLess> byInterface;
};

Tables& TheTables() {
    static Tables tables;
    return tables;
}

}  // namespace

HRESULT MemberTable::Read(ITypeInfo* info, std::unique_ptr<MemberTable>& table) {
    rt::ComPtr<ITypeInfo> vtable;
    HRESULT hr = VtableForm(info, vtable);
    if (FAILED(hr)) return hr;
    TYPEATTR* attr = nullptr;
    hr = vtable->GetTypeAttr(&attr);
    if (FAILED(hr)) return hr;
    const WORD functions = attr->cFuncs;
    vtable->ReleaseTypeAttr(attr);
    auto read = std::make_unique<MemberTable>();
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* f = nullptr;
        hr = vtable->GetFuncDesc(i, &f);
        if (FAILED(hr)) return hr;
        ReadMember(vtable.get(), *f, read->members_.emplace_back());
        vtable->ReleaseFuncDesc(f);
    }
    // Handed over only when every function has been read; on an earlier failure table is left as
    // it was.
    table = std::move(read);
    return S_OK;
}

const Member* MemberTable::Find(DISPID id, WORD flags) const {
    static const struct {
        WORD flag;
        INVOKEKIND kind;
    } kKinds[] = {{DISPATCH_METHOD, INVOKE_FUNC},
                  {DISPATCH_PROPERTYGET, INVOKE_PROPERTYGET},
                  {DISPATCH_PROPERTYPUT, INVOKE_PROPERTYPUT},
                  {DISPATCH_PROPERTYPUTREF, INVOKE_PROPERTYPUTREF}};
    // The order decides when a caller sets several flags: for DISPATCH_METHOD |
    // DISPATCH_PROPERTYGET a method with this id wins over a property read. The pointer returned
    // lives only as long as the table.
    for (const auto& k : kKinds) {
        if (!(flags & k.flag)) continue;
        for (const Member& m : members_)
            if (m.id == id && m.kind == k.kind) return &m;
    }
    return nullptr;
}

HRESULT MembersOf(REFIID dual, std::shared_ptr<const MemberTable>& table) {
    Tables& t = TheTables();
    // Held across the read as well, so two threads asking first for the same interface do not both
    // build its table. A failed read stores nothing, and the next call tries again.
    std::lock_guard<std::mutex> guard(t.lock);
    auto found = t.byInterface.find(dual);
    if (found != t.byInterface.end()) {
        table = found->second;
        return S_OK;
    }
    rt::ComPtr<ITypeInfo> info;
    HRESULT hr = GetTypeInfoOf(dual, info.put());
    if (FAILED(hr)) return hr;
    std::unique_ptr<MemberTable> read;
    hr = MemberTable::Read(info.get(), read);
    if (FAILED(hr)) return hr;
    table = std::shared_ptr<const MemberTable>(std::move(read));
    t.byInterface.emplace(dual, table);
    return S_OK;
}

void ForgetMemberTables() {
    Tables& t = TheTables();
    std::lock_guard<std::mutex> guard(t.lock);
    // Drops only the map's own references; a table some caller still holds lives until that caller
    // lets go.
    t.byInterface.clear();
}

}  // namespace wipe
