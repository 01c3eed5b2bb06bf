#include "wipe/base/variant_order.h"

#include "runtime/core/com_ptr.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/variant_array.h"

namespace wipe {
namespace {

enum class Kind { Empty, Null, Number, Text, Other };

Kind KindOf(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY: return Kind::Empty;
        case VT_NULL: return Kind::Null;
        case VT_BSTR: return Kind::Text;
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
        case VT_I8: case VT_UI8: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL: case VT_DECIMAL:
            return Kind::Number;
        default: return Kind::Other;
    }
}

// The value behind a reference. A Variant reference leads to a Variant that holds the value (or a
// typed reference to it); a chain the library does not follow (Referenced) stays as it is and counts
// as a value that cannot be ordered.
const VARIANT& Deref(const VARIANT& v, VARIANT& scratch) {
    const VARIANT* held = Referenced(v);
    if (!held) return v;
    if ((held->vt & VT_BYREF) && !(held->vt & VT_ARRAY) && held->byref) {
        ::VariantInit(&scratch);
        if (SUCCEEDED(::VariantCopyInd(&scratch, const_cast<VARIANT*>(held)))) return scratch;
    }
    return *held;
}

std::wstring_view TextOf(const VARIANT& v) {
    return v.vt == VT_BSTR && v.bstrVal ? std::wstring_view(v.bstrVal, ::SysStringLen(v.bstrVal)) : std::wstring_view();
}

template <typename T>
Order Plain(T a, T b) {
    return a < b ? Order::Less : b < a ? Order::Greater : Order::Equal;
}

}  // namespace

Order CompareTexts(std::wstring_view a, std::wstring_view b) {
    int c = a.compare(b);
    return c < 0 ? Order::Less : c > 0 ? Order::Greater : Order::Equal;
}

Order CompareValues(const VARIANT& left, const VARIANT& right, std::wstring_view routine) {
    // The common cases first: sorting a million numbers or texts spends its time here.
    if (left.vt == right.vt) {
        if (left.vt == VT_I4) return Plain(left.lVal, right.lVal);
        if (left.vt == VT_R8) return Plain(left.dblVal, right.dblVal);
        if (left.vt == VT_BSTR) return CompareTexts(TextOf(left), TextOf(right));
    }
    // Scratch copies made by Deref.
    rt::UniqueVariant sa, sb;
    const VARIANT& a = Deref(left, sa);
    const VARIANT& b = Deref(right, sb);
    Kind ka = KindOf(a.vt), kb = KindOf(b.vt);
    if (ka == Kind::Other || kb == Kind::Other) RaiseRuntime(RuntimeError::TypeMismatch, routine);
    if (ka == Kind::Null || kb == Kind::Null) return Order::Unordered;
    if (ka == Kind::Empty && kb == Kind::Empty) return Order::Equal;
    if (ka == Kind::Text || kb == Kind::Text) {
        if (ka == Kind::Number) return Order::Less;
        if (kb == Kind::Number) return Order::Greater;
        return CompareTexts(TextOf(a), TextOf(b));
    }
    // Numbers (an Empty side counts as 0).
    VARIANT zero;
    ::VariantInit(&zero);
    zero.vt = VT_I4;
    zero.lVal = 0;
    HRESULT r = ::VarCmp(const_cast<VARIANT*>(ka == Kind::Empty ? &zero : &a),
                         const_cast<VARIANT*>(kb == Kind::Empty ? &zero : &b), LOCALE_USER_DEFAULT, 0);
    switch (r) {
        case VARCMP_LT: return Order::Less;
        case VARCMP_EQ: return Order::Equal;
        case VARCMP_GT: return Order::Greater;
        case VARCMP_NULL: return Order::Unordered;
        default: RaiseRuntime(RuntimeError::TypeMismatch, routine);
    }
}

}  // namespace wipe
