// The arguments of a late-bound call put into the shape the member's vtable slot takes, before the
// type library's dispatcher calls it: a script's variable (a reference to a Variant) handed to a
// typed by-reference parameter becomes a reference to the Variant's own value when the types
// agree, and is refused as a type mismatch when they do not; an optional by-reference parameter
// left out gets a reference to its default. Some platforms' dispatchers do neither and hand the
// member a Variant where it expects the typed value.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <deque>
#include <vector>

#include "runtime/core/com_ptr.h"

namespace wipe {

class DispatchArguments {
public:
    DispatchArguments() = default;
    DispatchArguments(const DispatchArguments&) = delete;
    DispatchArguments& operator=(const DispatchArguments&) = delete;

    // Shapes `given` for member `id` called with `flags` as `info` describes it. S_OK with params()
    // ready (the given parameters themselves when nothing needed shaping), or DISP_E_TYPEMISMATCH
    // with `argError` naming the argument.
    HRESULT Prepare(ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* given, UINT* argError);
    DISPPARAMS* params() { return shaped_ ? &params_ : given_; }

private:
    DISPPARAMS* given_ = nullptr;
    bool shaped_ = false;
    DISPPARAMS params_{};
    std::vector<VARIANT> args_;              // borrowed values, last argument first
    std::deque<rt::UniqueVariant> defaults_;  // the values behind supplied references
};

}  // namespace wipe
