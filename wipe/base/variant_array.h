// Access to the array a caller hands over in a Variant: found directly or through references,
// checked (one dimension, lower bound 0) and locked while a routine works on it, so the caller's
// own code running during a yield cannot resize or free it underneath.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <cstddef>
#include <string_view>

namespace wipe {

// The Variant `v` stands for: itself, or the one its Variant reference (VT_BYREF | VT_VARIANT) leads
// to. This is the one bound on every chain of references the library follows: one Variant reference
// and no more. A reference to another Variant reference is no valid Variant and may lead round in a
// circle (an element referring to itself); it gives null, as does a null reference.
const VARIANT* Referenced(const VARIANT& v);

// The array `v` holds (VT_ARRAY, by reference, or inside a referenced Variant); null for none and
// for a chain of references Referenced refuses.
SAFEARRAY* ArrayIn(const VARIANT& v);

class LockedArray {
public:
    // Raises "Subscript out of range" for an array of several dimensions or a lower bound other
    // than 0, and a type mismatch for element types the routines cannot handle.
    LockedArray(SAFEARRAY* array, std::wstring_view routine);
    ~LockedArray();
    LockedArray(const LockedArray&) = delete;
    LockedArray& operator=(const LockedArray&) = delete;

    size_t count() const { return count_; }
    // The upper bound; the spare element's index.
    size_t upper() const { return count_ - 1; }
    VARTYPE type() const { return type_; }
    // True when the array may change its size (not fixed, not locked by anyone else).
    bool resizable() const { return resizable_; }

    // A view of element i as a Variant; it owns nothing and must not be cleared.
    VARIANT View(size_t i) const;
    void Swap(size_t i, size_t j);
    // Gives element i the empty value of the element type, releasing what it held.
    void Clear(size_t i);
    // Moves element `from` into the empty element `to` and leaves `from` empty.
    void Move(size_t from, size_t to);
    // Raw bytes of element i (cbElements long).
    unsigned char* At(size_t i) const { return data_ + i * size_; }
    size_t elementSize() const { return size_; }

private:
    SAFEARRAY* array_;
    unsigned char* data_ = nullptr;
    size_t count_ = 0;
    size_t size_ = 0;
    VARTYPE type_ = VT_EMPTY;
    bool resizable_ = false;
};

}  // namespace wipe
