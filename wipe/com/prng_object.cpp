// COM face of the random-data class.
#include <cstring>
#include <new>

#include "runtime/core/com_ptr.h"

#include "wipe/com/class_objects.h"
#include "wipe/com/com_args.h"
#include "wipe/com/com_errors.h"
#include "wipe/com/dispatch_object.h"
#include "wipe/base/number_text.h"
#include "wipe/prng/prng.h"

#include "Erasmith.h"

namespace wipe {
namespace {

// The Variant a random-data result becomes: Empty, a text, or an array of its element type.
void PutResult(const PrngData& data, VARIANT* out) {
    ::VariantInit(out);
    // std::visit picks the overload by the type the result holds, so a new alternative in PrngData
    // needs an overload here.
    struct Visitor {
        VARIANT* out;
        // Nothing to store: the Variant stays VT_EMPTY from VariantInit.
        void operator()(const std::monostate&) const {}
        void operator()(const std::wstring& text) const {
            // The type tag is set only once the string exists. If PutText fails, the Variant still
            // says VT_EMPTY and clearing it frees nothing.
            if (FAILED(PutText(text, &out->bstrVal))) throw std::bad_alloc();
            out->vt = VT_BSTR;
        }
        void operator()(const std::vector<std::wstring>& v) const { Array(VT_BSTR, ArrayOf(v)); }
        void operator()(const std::vector<uint8_t>& v) const { Array(VT_UI1, ArrayOf(v)); }
        void operator()(const std::vector<int32_t>& v) const { Array(VT_I4, ArrayOf(v)); }
        void operator()(const std::vector<double>& v) const { Array(VT_R8, ArrayOf(v)); }
        // The Variant takes over the array, and VariantClear on it will free it. `type` has to
        // match the element type ArrayOf was given: for bytes the tag is 0x2000 | 0x11 = 0x2011.
        void Array(VARTYPE type, SAFEARRAY* array) const {
            out->parray = array;
            out->vt = static_cast<VARTYPE>(VT_ARRAY | type);
        }
    };
    std::visit(Visitor{out}, data);
}

// Large requests in the byte formats are drawn straight into what the caller receives: the byte
// array into its SAFEARRAY (cut to its N + 1 elements afterwards), the text into its BSTR.
bool PutRandomBytes(Prng& prng, LONG length, VARIANT* out) {
    // Owns the array until it is handed over, so an early return or an exception frees it.
    rt::UniqueSafeArray array;
    // The draw asks for its buffer through the callback, naming the size it needs. A false answer
    // is not treated as a failure: the function returns true and the Variant stays Empty. False
    // from this function is kept for lack of memory.
    if (!prng.BuildRndBytes(length, PRNG_RET_BYTE_ARRAY, [&](size_t total) {
            array = rt::UniqueSafeArray(NewArray(VT_UI1, total));
            if (!array.get()) throw std::bad_alloc();
            // A byte the draw leaves unwritten reads as a space. pvData is used directly, with no
            // lock taken, because SafeArrayRedim refuses a locked array.
            std::memset(array.get()->pvData, ' ', total);
            return static_cast<uint8_t*>(array.get()->pvData);
        })) {
        return true;
    }
    // Indexes run from 0 to length: a length of 10 gives 11 elements. The cast comes before the +
    // 1, so the largest LONG does not overflow.
    SAFEARRAYBOUND bound{static_cast<ULONG>(length) + 1, 0};
    if (FAILED(::SafeArrayRedim(array.get(), &bound))) return false;
    out->parray = array.release();
    out->vt = VT_ARRAY | VT_UI1;
    return true;
}

// Draws into a byte buffer first, because a BSTR holds two-byte characters, then widens the bytes.
// The result has exactly `length` characters, without the extra element of the byte array. The
// return value means the same as in PutRandomBytes.
bool PutRandomText(Prng& prng, LONG length, VARIANT* out) {
    std::vector<uint8_t> bytes;
    if (!prng.BuildRndBytes(length, PRNG_RET_ASCII, [&](size_t total) {
            bytes.assign(total, ' ');
            return bytes.data();
        })) {
        return true;
    }
    // With a null source the characters are allocated but not filled; only the terminator is set.
    // BytesToText therefore has to write all `length` of them.
    rt::UniqueBstr text(::SysAllocStringLen(nullptr, static_cast<UINT>(length)));
    if (!text.get()) return false;
    BytesToText(bytes.data(), static_cast<size_t>(length), text.get());
    out->bstrVal = text.release();
    out->vt = VT_BSTR;
    return true;
}

// Puts one Prng behind the COM interface. Out pointers are checked first; whatever uses prng_ then
// runs inside Call under the member's name, so that exceptions have one place to go.
class PrngObject : public DispatchObject<_cPrng> {
public:
    PrngObject() : DispatchObject(IID__cPrng, CLSID_cPrng) {}

    STDMETHODIMP put_StopProcessing(VARIANT_BOOL stop) override { return PutStopProperty(stop); }
    STDMETHODIMP get_StopProcessing(VARIANT_BOOL* stop) override { return GetStopProperty(stop); }
    STDMETHODIMP BuildRndData(LONG length, enumReturnFormat format, VARIANT* result) override {
        if (!result) return E_POINTER;
        return Call(L"BuildRndData", [&] {
            ::VariantInit(result);
            // Set here because only the two byte formats can report failure this way; PutResult
            // throws instead.
            bool made = true;
            if (format == PRNG_RET_BYTE_ARRAY) made = PutRandomBytes(prng_, length, result);
            else if (format == PRNG_RET_ASCII) made = PutRandomText(prng_, length, result);
            else PutResult(prng_.BuildRndData(length, format), result);
            if (!made) throw std::bad_alloc();
        });
    }
    STDMETHODIMP BuildWithinRange(LONG length, LONG low, LONG high, enumReturnFormat format, VARIANT* result) override {
        if (!result) return E_POINTER;
        return Call(L"BuildWithinRange", [&] { PutResult(prng_.BuildWithinRange(length, low, high, format), result); });
    }
    STDMETHODIMP RemoveDupes(VARIANT* data, VARIANT_BOOL caseSensitive, LONG* dupeCount, VARIANT_BOOL* result) override {
        if (!data || !result) return E_POINTER;
        return Call(L"RemoveDupes", [&] {
            // The count is optional: without a pointer it starts at 0 and is dropped. The local is
            // also needed because LONG and int32_t are different types in C++. It is copied back
            // only after RemoveDupes returns, so an exception leaves the caller's count as it was.
            int32_t count = dupeCount ? *dupeCount : 0;
            *result = BoolOf(prng_.RemoveDupes(*data, caseSensitive != VARIANT_FALSE, count));
            if (dupeCount) *dupeCount = count;
        });
    }
    STDMETHODIMP ReshuffleData(VARIANT* data, LONG mixCount) override {
        if (!data) return E_POINTER;
        return Call(L"ReshuffleData", [&] { prng_.ReshuffleData(*data, mixCount); });
    }
    STDMETHODIMP NonRepeatingNbrs(LONG quantity, LONG minValue, LONG maxValue, LONG step, VARIANT_BOOL sortData,
                                  VARIANT_BOOL ascending, SAFEARRAY** result) override {
        // The null stored next means that a failed call leaves no stray array pointer for the
        // caller to free.
        if (!result) return E_POINTER;
        *result = nullptr;
        return Call(L"NonRepeatingNbrs", [&] {
            *result = ArrayOf(prng_.NonRepeatingNbrs(quantity, minValue, maxValue, step, sortData != VARIANT_FALSE,
                                                     ascending != VARIANT_FALSE));
        });
    }
    STDMETHODIMP CombSort(VARIANT* data, VARIANT_BOOL ascending, VARIANT_BOOL* result) override {
        if (!data || !result) return E_POINTER;
        return Call(L"CombSort", [&] { *result = BoolOf(prng_.CombSort(*data, ascending != VARIANT_FALSE)); });
    }
    STDMETHODIMP CreateHash(BSTR data, enumPrngHashType hashType, VARIANT_BOOL asHex, BSTR* result) override {
        if (!result) return E_POINTER;
        *result = nullptr;
        // The text is converted inside the body, so running out of memory there is handled like a
        // failure of the hash.
        return Call(L"CreateHash", [&] {
            if (FAILED(PutText(prng_.CreateHash(TextOf(data), hashType, asHex != VARIANT_FALSE), result)))
                throw std::bad_alloc();
        });
    }
    // A CY is a 64-bit integer scaled by 10,000, so a bound of 1 arrives as 10000. Bounds can thus
    // exceed what a LONG holds, though the result is a LONG.
    STDMETHODIMP GetRndValue(CY low, CY high, LONG* result) override {
        if (!result) return E_POINTER;
        return Call(L"GetRndValue", [&] { *result = prng_.GetRndValue(low, high); });
    }
    STDMETHODIMP RndSeed(CY* result) override {
        if (!result) return E_POINTER;
        return Call(L"RndSeed", [&] { *result = CurrencyOf(prng_.RndSeed()); });
    }
    // Uses a static function that needs no generator, so it runs outside Call.
    STDMETHODIMP LongToDouble(LONG value, DOUBLE* result) override {
        if (!result) return E_POINTER;
        *result = Prng::LongToDouble(value);
        return S_OK;
    }
    STDMETHODIMP IsArrayInitialized(VARIANT data, LONG* result) override {
        if (!result) return E_POINTER;
        *result = Prng::IsArrayInitialized(data);
        return S_OK;
    }

private:
    // Shared by the calls on this object, and separate for each object.
    Prng prng_;
};

}  // namespace

HRESULT CreatePrngObject(REFIID riid, void** out) { return CreateObject<PrngObject>(riid, out); }

}  // namespace wipe
