// The members of a dual interface as the type library describes its vtable: for each, the slot,
// the parameters a caller hands (type, by reference or not, optional, the default) and the type
// of the result. Read once per interface; late-bound calls are built from it.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <deque>
#include <memory>
#include <vector>

#include "runtime/core/com_ptr.h"

namespace wipe {

struct MemberParam {
    VARTYPE type = VT_EMPTY;  // the value's own type: VT_I4 for enumerations, VT_ARRAY | x for arrays
    bool byRef = false;       // the slot takes a pointer to the value
    bool optional = false;
    // What a left-out optional argument stands for: its default in `type`, the omitted marker for a
    // Variant without one, VT_EMPTY when it has none (it cannot be left out).
    rt::UniqueVariant fallback;
};

struct Member {
    DISPID id = DISPID_UNKNOWN;
    INVOKEKIND kind = INVOKE_FUNC;
    ULONG_PTR slot = 0;  // byte offset in the vtable
    CALLCONV convention = CC_STDCALL;
    std::deque<MemberParam> params;  // the caller's parameters, first first; the result is not one
    bool returns = false;            // an [out, retval] parameter ends the list
    VARTYPE resultType = VT_EMPTY;
    bool usable = true;  // false when a parameter has a type calls cannot be built for
};

class MemberTable {
public:
    // The members of the dual interface `info` describes (its dispatch or its vtable form).
    static HRESULT Read(ITypeInfo* info, std::unique_ptr<MemberTable>& table);
    // The member called with `flags`: a method first, then a property read, write or reference write.
    const Member* Find(DISPID id, WORD flags) const;

private:
    std::deque<Member> members_;
};

// The table of the library's dual interface `dual`, read on first use and kept while the type
// library is loaded.
HRESULT MembersOf(REFIID dual, std::shared_ptr<const MemberTable>& table);
// Drops the tables (when the server is about to unload).
void ForgetMemberTables();

}  // namespace wipe
