/*
 * Takes a caller's array of pattern texts into the settings. StoreWipePatterns checks the array's
 * shape and type, copies the texts out under a lock, has PatternListProblem judge the copy, and
 * changes the settings only once it has passed. The caller's array is destroyed last, so a refused
 * list leaves both the array and the settings as they were.
 */
#include "wipe/engine/wipe_patterns.h"

#include <cwctype>

#include "runtime/core/text.h"
#include "wipe/base/library_errors.h"

namespace wipe {
namespace {

bool IsMultiple(const std::wstring& text) {
    // The length test comes first so that the comparison covers the whole text; case is ignored.
    return text.size() == 8 && ::CompareStringOrdinal(text.c_str(), 8, L"Multiple", 8, TRUE) == CSTR_EQUAL;
}

// A whole number of decimal digits within 32 bits.
std::optional<int64_t> WholeNumber(const std::wstring& text) {
    std::wstring t = rt::Trim(text);
    // Ten digits hold the largest 32-bit value and keep the sum far below the 64-bit limit.
    // Leading zeros count towards the ten.
    if (t.empty() || t.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (wchar_t c : t) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    if (value > 2147483647LL) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::wstring> PatternListProblem(const std::vector<std::wstring>& texts) {
    // Leaves out the spare last element, so a one-element array has no entries and passes.
    const size_t n = texts.empty() ? 0 : texts.size() - 1;
    bool multiple = false;
    for (size_t i = 0; i < n; ++i) multiple = multiple || IsMultiple(texts[i]);
    if (multiple) {
        // The word may stand anywhere, so "300", "5", "Multiple" and a spare means pattern 300
        // repeated 5 times. Entries after the first two are not checked in this mode.
        if (n < 2 || !WholeNumber(texts[0])) return L"The repeated pattern must be a whole number from 0 up.";
        auto count = WholeNumber(texts[1]);
        if (!count || *count > kMaxPatternRepeats)
            return L"The repeat count must be a whole number from 0 to " + std::to_wstring(kMaxPatternRepeats) + L".";
        return std::nullopt;
    }
    for (size_t i = 0; i < n; ++i) {
        if (rt::Trim(texts[i]).empty()) continue;
        if (!WholeNumber(texts[i]))
            return L"Pattern " + std::to_wstring(i) + L" (\"" + texts[i] + L"\") is not a whole number from 0 up.";
    }
    return std::nullopt;
}

void StoreWipePatterns(SAFEARRAY** patterns, WipeSettings& settings) {
    constexpr wchar_t kRoutine[] = L"WipePatterns";
    SAFEARRAY* array = patterns ? *patterns : nullptr;
    LONG lower = 0, upper = -1;
    VARTYPE type = VT_EMPTY;
    if (!array || ::SafeArrayGetDim(array) != 1 || FAILED(::SafeArrayGetLBound(array, 1, &lower)) || lower != 0 ||
        FAILED(::SafeArrayGetUBound(array, 1, &upper)) || upper < 0) {
        RaiseRuntime(RuntimeError::SubscriptOutOfRange, kRoutine);
    }
    // The elements are read below as BSTR pointers, so an array of another type must be turned
    // away first.
    if (FAILED(::SafeArrayGetVartype(array, &type)) || type != VT_BSTR) RaiseRuntime(RuntimeError::TypeMismatch, kRoutine);
    std::vector<std::wstring> texts(static_cast<size_t>(upper) + 1);
    {
        if (FAILED(::SafeArrayLock(array))) RaiseRuntime(RuntimeError::ArrayLocked, kRoutine);
        auto* items = static_cast<BSTR*>(array->pvData);
        // The spare last element is never read; it stays empty in the stored copy.
        for (LONG i = 0; i < upper; ++i)
            if (items[i]) texts[i].assign(items[i], ::SysStringLen(items[i]));
        ::SafeArrayUnlock(array);
    }
    if (auto problem = PatternListProblem(texts)) RaiseValidation(kRoutine, *problem);
    bool multiple = false;
    for (size_t i = 0; i + 1 < texts.size(); ++i) multiple = multiple || IsMultiple(texts[i]);
    settings.WipePatterns = std::move(texts);
    settings.MultiplePatterns = multiple;
    // The pointer is cleared only after a successful destroy, so the caller is not left holding a
    // freed array. The lock must be released by now, since a locked array cannot be destroyed.
    if (SUCCEEDED(::SafeArrayDestroy(array))) *patterns = nullptr;
}

}  // namespace wipe
