// Arguments and results at the COM boundary: texts, Booleans, amounts and arrays in both
// directions, and the checked access to a byte array a caller hands in.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wipe/base/big_files.h"

namespace wipe {

std::wstring TextOf(BSTR text);
// A new BSTR for *out (the previous one is freed when `replace` is set: in/out arguments).
HRESULT PutText(std::wstring_view text, BSTR* out, bool replace = false);
inline VARIANT_BOOL BoolOf(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The StopProcessing property of the classes that have one: the thread's stop flag.
HRESULT PutStopProperty(VARIANT_BOOL stop);
HRESULT GetStopProperty(VARIANT_BOOL* stop);

// A new one-dimensional array with lower bound 0 (null when out of memory), its data held apart
// from its descriptor as callers' own arrays are, so that a caller may resize it.
SAFEARRAY* NewArray(VARTYPE type, size_t count);

// Arrays with lower bound 0 and one element per value.
SAFEARRAY* ArrayOf(const std::vector<uint8_t>& values);
SAFEARRAY* ArrayOf(const std::vector<int32_t>& values);
SAFEARRAY* ArrayOf(const std::vector<double>& values);
SAFEARRAY* ArrayOf(const std::vector<std::wstring>& values);

// A byte array handed in by a caller, locked while in use. span() is nothing unless it is a
// one-dimensional array of bytes with lower bound 0 and at least one element.
class ByteArrayArg {
public:
    explicit ByteArrayArg(SAFEARRAY** argument);
    ~ByteArrayArg();
    ByteArrayArg(const ByteArrayArg&) = delete;
    ByteArrayArg& operator=(const ByteArrayArg&) = delete;
    std::optional<ByteSpan> span() const { return span_; }
private:
    SAFEARRAY* array_ = nullptr;
    std::optional<ByteSpan> span_;
};

}  // namespace wipe
