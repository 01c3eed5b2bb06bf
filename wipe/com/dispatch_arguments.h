// A late-bound call carried out on a member's vtable slot, its arguments built here as the slot
// takes them, so that no member meets an argument in a shape it does not expect:
// - the omitted-argument marker (by value, by reference, or inside a Variant reference) and an
//   argument not given at all stand for the parameter's default; a parameter that is not
//   optional cannot be left out;
// - an argument passed by value is the caller's: a by-reference parameter gets a copy of it,
//   converted to the parameter's type, never the caller's own value or array;
// - a by-value parameter reached through a reference (the caller's variable) gets a copy of its
//   value as the call began, so nothing the caller does to the variable meanwhile reaches it;
// - a caller's variable (a reference) of the parameter's own type is handed over as itself; one of
//   another type is refused, never converted behind the caller's back;
// - every copy and conversion made for the call is owned here and freed when the call ends, with
//   whatever the member left in it.
#pragma once
#include <windows.h>
#include <oaidl.h>

namespace wipe {

// Calls member `id` of `object`, whose vtable is the dual interface `dual` of the library's type
// library. Answers as IDispatch::Invoke does: a member's failure becomes DISP_E_EXCEPTION with
// the thread's error information in `exception`.
HRESULT InvokeMember(IUnknown* object, REFIID dual, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                     EXCEPINFO* exception, UINT* argError);

// What IDispatch::Invoke hands a caller for a member that failed with `failed`: DISP_E_EXCEPTION
// with the error information on the thread (when the caller asked for it).
HRESULT ExceptionFromErrorInfo(HRESULT failed, EXCEPINFO* exception);

}  // namespace wipe
