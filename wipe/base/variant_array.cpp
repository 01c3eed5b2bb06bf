/*
 * Finds the array inside a Variant and gives locked, index-based access to its elements. ArrayIn
 * follows references and yields a borrowed pointer; LockedArray checks that array, locks it and
 * unlocks it on destruction. View, Swap, Clear and Move then work on raw element bytes, so callers
 * must keep track of which slot owns a string or object.
 */
#include "wipe/base/variant_array.h"

#include <cstring>

#include "wipe/base/library_errors.h"

namespace wipe {
namespace {

// Types outside this list, such as records, are refused, which keeps every element within the
// VARIANT-sized buffer in Swap.
bool Supported(VARTYPE vt) {
    switch (vt) {
        case VT_VARIANT: case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN:
        case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
        case VT_I8: case VT_UI8: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL: case VT_DECIMAL:
        case VT_ERROR:
            return true;
        default: return false;
    }
}

}  // namespace

// Follows one level of reference; null when the reference is empty or leads to another reference.
const VARIANT* Referenced(const VARIANT& v) {
    if (v.vt != (VT_BYREF | VT_VARIANT)) return &v;
    const VARIANT* held = v.pvarVal;
    return held && held->vt != (VT_BYREF | VT_VARIANT) ? held : nullptr;
}

SAFEARRAY* ArrayIn(const VARIANT& v) {
    const VARIANT* held = Referenced(v);
    if (!held || !(held->vt & VT_ARRAY)) return nullptr;
    if (held->vt & VT_BYREF) return held->pparray ? *held->pparray : nullptr;
    return held->parray;
}

LockedArray::LockedArray(SAFEARRAY* array, std::wstring_view routine) : array_(array) {
    LONG lower = 0, upperBound = -1;
    // Accepts one dimension starting at 0 with at least one element; an upper bound of 4 gives a
    // count of 5.
    if (!array_ || ::SafeArrayGetDim(array_) != 1 || FAILED(::SafeArrayGetLBound(array_, 1, &lower)) || lower != 0 ||
        FAILED(::SafeArrayGetUBound(array_, 1, &upperBound)) || upperBound < 0) {
        RaiseRuntime(RuntimeError::SubscriptOutOfRange, routine);
    }
    if (FAILED(::SafeArrayGetVartype(array_, &type_)) || !Supported(type_)) RaiseRuntime(RuntimeError::TypeMismatch, routine);
    // Must be read before the lock below, which raises cLocks itself.
    resizable_ = array_->cLocks == 0 &&
                 !(array_->fFeatures & (FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE));
    if (FAILED(::SafeArrayLock(array_))) RaiseRuntime(RuntimeError::ArrayLocked, routine);
    data_ = static_cast<unsigned char*>(array_->pvData);
    count_ = static_cast<size_t>(upperBound) + 1;
    size_ = array_->cbElements;
}

LockedArray::~LockedArray() { ::SafeArrayUnlock(array_); }

// Returns a bitwise copy that still shares the element's string or object: it must not be cleared,
// and it is valid only while the element is.
VARIANT LockedArray::View(size_t i) const {
    VARIANT v;
    ::VariantInit(&v);
    const unsigned char* p = At(i);
    switch (type_) {
        case VT_VARIANT: std::memcpy(&v, p, sizeof v); return v;
        // A DECIMAL overlays the whole Variant, type field included, so the type is set after the
        // copy.
        case VT_DECIMAL: std::memcpy(&v.decVal, p, sizeof(DECIMAL)); v.vt = VT_DECIMAL; return v;
        default:
            // Every other element type sits at the start of the Variant's value union.
            std::memcpy(&v.llVal, p, size_ < sizeof v.llVal ? size_ : sizeof v.llVal);
            v.vt = type_;
            return v;
    }
}

// Exchanges bytes only, so ownership moves with them and no reference count changes.
void LockedArray::Swap(size_t i, size_t j) {
    unsigned char buffer[sizeof(VARIANT)];
    std::memcpy(buffer, At(i), size_);
    std::memcpy(At(i), At(j), size_);
    std::memcpy(At(j), buffer, size_);
}

void LockedArray::Clear(size_t i) {
    unsigned char* p = At(i);
    switch (type_) {
        case VT_VARIANT: ::VariantClear(reinterpret_cast<VARIANT*>(p)); break;
        case VT_BSTR: ::SysFreeString(*reinterpret_cast<BSTR*>(p)); break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (auto* unknown = *reinterpret_cast<IUnknown**>(p)) unknown->Release();
            break;
        default: break;
    }
    // Zeroed bytes leave an empty value, so releasing the slot again does no harm.
    std::memset(p, 0, size_);
}

// Overwrites the target without releasing it, so its old value must already be cleared or moved
// away. Zeroing the source leaves a single owner; the early return keeps a move onto itself from
// erasing the element.
void LockedArray::Move(size_t from, size_t to) {
    if (from == to) return;
    std::memcpy(At(to), At(from), size_);
    std::memset(At(from), 0, size_);
}

}  // namespace wipe
