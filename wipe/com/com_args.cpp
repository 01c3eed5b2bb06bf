/*
 * Converts between C++ values and the BSTR, VARIANT_BOOL and SAFEARRAY forms that COM callers use.
 * Texts and arrays going out are new allocations that pass to the receiver, while a byte array
 * coming in is used in place under a lock. The HRESULT functions report a failed allocation as a
 * code; the ArrayOf family throws std::bad_alloc instead.
 */
#include "wipe/com/com_args.h"

#include <cstring>
#include <new>

#include "wipe/base/stop_flag.h"

namespace wipe {
namespace {

template <typename T>
SAFEARRAY* NumbersArray(VARTYPE type, const std::vector<T>& values) {
    SAFEARRAY* array = NewArray(type, values.size());
    if (!array) throw std::bad_alloc();
    // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
    if (!values.empty()) std::memcpy(array->pvData, values.data(), values.size() * sizeof(T));
    return array;
}

}  // namespace

SAFEARRAY* NewArray(VARTYPE type, size_t count) {
    SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
    return ::SafeArrayCreate(type, 1, &bound);
}

// Taking the length from the BSTR keeps embedded null characters; a null BSTR counts as empty
// text.
std::wstring TextOf(BSTR text) { return text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(); }

HRESULT PutText(std::wstring_view text, BSTR* out, bool replace) {
    if (!out) return E_POINTER;
    BSTR made = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!made) return E_OUTOFMEMORY;
    // Freed only once the new text exists, so a failed allocation leaves the caller's old BSTR
    // intact. Without `replace`, *out may be uninitialised and must not be freed.
    if (replace) ::SysFreeString(*out);
    *out = made;
    return S_OK;
}

HRESULT PutStopProperty(VARIANT_BOOL stop) {
    SetStopProcessing(stop != VARIANT_FALSE);
    return S_OK;
}

HRESULT GetStopProperty(VARIANT_BOOL* stop) {
    if (!stop) return E_POINTER;
    *stop = BoolOf(StopRequested());
    return S_OK;
}

SAFEARRAY* ArrayOf(const std::vector<uint8_t>& values) { return NumbersArray(VT_UI1, values); }
SAFEARRAY* ArrayOf(const std::vector<int32_t>& values) { return NumbersArray(VT_I4, values); }
SAFEARRAY* ArrayOf(const std::vector<double>& values) { return NumbersArray(VT_R8, values); }

SAFEARRAY* ArrayOf(const std::vector<std::wstring>& values) {
    SAFEARRAY* array = NewArray(VT_BSTR, values.size());
    if (!array) throw std::bad_alloc();
    auto* slots = static_cast<BSTR*>(array->pvData);
    for (size_t i = 0; i < values.size(); ++i) {
        slots[i] = ::SysAllocStringLen(values[i].data(), static_cast<UINT>(values[i].size()));
        // The array owns its slots, which start as null, so destroying it here also frees the
        // strings already stored.
        if (!slots[i]) {
            ::SafeArrayDestroy(array);
            throw std::bad_alloc();
        }
    }
    return array;
}

ByteArrayArg::ByteArrayArg(SAFEARRAY** argument) {
    SAFEARRAY* a = argument ? *argument : nullptr;
    VARTYPE type = VT_EMPTY;
    LONG lower = 0, upper = -1;
    // The lock comes last, so a rejected array is never left locked. An upper bound of 511 gives a
    // span of 512 bytes; an empty array has upper bound -1 and is refused.
    if (!a || ::SafeArrayGetDim(a) != 1 || FAILED(::SafeArrayGetVartype(a, &type)) || type != VT_UI1 ||
        a->cbElements != 1 || FAILED(::SafeArrayGetLBound(a, 1, &lower)) || lower != 0 ||
        FAILED(::SafeArrayGetUBound(a, 1, &upper)) || upper < 0 || FAILED(::SafeArrayLock(a))) {
        return;
    }
    array_ = a;
    span_ = ByteSpan{static_cast<uint8_t*>(a->pvData), static_cast<size_t>(upper) + 1};
}

ByteArrayArg::~ByteArrayArg() {
    if (array_) ::SafeArrayUnlock(array_);
}

}  // namespace wipe
