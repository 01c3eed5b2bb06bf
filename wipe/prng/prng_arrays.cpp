// The array members of the random-data class: usable-array test, duplicate removal, reshuffle,
// distinct draws and comb sort.
#include "wipe/prng/prng.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "runtime/core/com_ptr.h"
#include "runtime/core/text.h"
#include "wipe/base/comb_sort.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/number_text.h"
#include "wipe/prng/rnd_generator.h"
#include "wipe/base/stop_flag.h"
#include "wipe/base/variant_array.h"
#include "wipe/base/variant_order.h"

namespace wipe {
namespace {

constexpr int32_t kMaxShuffle = 32767;
constexpr wchar_t kShuffleRanges[] = L"\r\nAcceptable ranges:  Min = 2   Max = 32,767";
constexpr wchar_t kDrawRanges[] = L"Acceptable ranges:  Min = 1   Max = 32,767";

// The text of a value as the runtime writes it (CStr), trimmed of spaces.
std::wstring TrimmedText(const VARIANT& value, std::wstring_view routine) {
    // A chain of references the library does not follow is no value (the system need not check it).
    const VARIANT* held = Referenced(value);
    if (!held) RaiseRuntime(RuntimeError::TypeMismatch, routine);
    const VARIANT& inner = *held;
    // Tested before the conversion, which would report a Null as a mere type mismatch.
    if (inner.vt == VT_NULL) RaiseRuntime(RuntimeError::InvalidUseOfNull, routine);
    rt::UniqueVariant text;
    if (FAILED(::VariantChangeTypeEx(&text, const_cast<VARIANT*>(&inner), LOCALE_USER_DEFAULT, 0, VT_BSTR)))
        RaiseRuntime(RuntimeError::TypeMismatch, routine);
    return rt::Trim(std::wstring_view(text.bstrVal, ::SysStringLen(text.bstrVal)));
}

// Case-sensitive texts must match character for character; otherwise the user's locale decides,
// and kana type and character width are ignored along with case. A failed comparison returns 0,
// which is not CSTR_EQUAL, so the texts count as different.
bool SameText(const std::wstring& a, const std::wstring& b, bool caseSensitive) {
    if (caseSensitive) return a == b;
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH, a.data(),
                            static_cast<int>(a.size()), b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// The checks of the reshuffle on the upper bound of the array (the number of values).
void CheckShuffleCount(int64_t upper) {
    // The last element is the spare, so an array of one element has an upper bound of 0 and is
    // refused; two values need three elements.
    if (upper <= 1) RaiseValidation(L"ReshuffleData", std::wstring(L"Not enough data in the array.") + kShuffleRanges);
    if (upper > kMaxShuffle)
        RaiseValidation(L"ReshuffleData", std::wstring(L"Array has exceeded the number of entries.") + kShuffleRanges);
}

// A whole number from 0 to count - 1, every one equally likely (count is at most 32,767, far
// below the generator's 53 bits, so the cut of the unit interval is even to within 2^-38).
size_t UniformBelow(RndGenerator& rnd, size_t count) {
    const auto drawn = static_cast<size_t>(rnd.Next() * static_cast<double>(count));
    // Guards the array index should the product reach `count`. Otherwise the fraction is just cut
    // off: 0.5 * 7 = 3.5 gives 3.
    return drawn < count ? drawn : count - 1;
}

template <typename T>
Order CompareNumbers(T a, T b) {
    // With doubles, a NaN is neither less nor greater, so it compares as equal to whatever it
    // meets.
    return a < b ? Order::Less : b < a ? Order::Greater : Order::Equal;
}

template <typename T>
void SortNumbers(T* values, size_t count, bool ascending) {
    // The sort reaches the values through these two callbacks alone. `count` must leave out the
    // spare, or it would be sorted in among the values.
    CombSortElements(
        count, ascending, [values](size_t i, size_t j) { return CompareNumbers(values[i], values[j]); },
        [values](size_t i, size_t j) { std::swap(values[i], values[j]); });
}

std::wstring Lines(std::initializer_list<std::wstring> lines) {
    std::wstring out;
    for (const auto& line : lines) {
        if (!out.empty()) out += L"\r\n";
        out += line;
    }
    return out;
}

}  // namespace

int32_t Prng::IsArrayInitialized(const VARIANT& data) {
    SAFEARRAY* array = ArrayIn(data);
    if (!array || ::SafeArrayGetDim(array) < 1) return 0;
    // An allocated array with an empty dimension holds no element, so one zero count among its
    // dimensions is enough to answer 0.
    for (UINT d = 0; d < array->cDims; ++d)
        if (array->rgsabound[d].cElements == 0) return 0;
    return 1;
}

bool Prng::RemoveDupes(VARIANT& data, bool caseSensitive, int32_t& dupeCount) {
    constexpr wchar_t kRoutine[] = L"RemoveDupes";
    try {
        if (!IsArrayInitialized(data))
            RaiseValidation(kRoutine, L"Incoming array has not been properly initialized.");
        SAFEARRAY* array = ArrayIn(data);
        size_t kept = 0;
        {
            LockedArray items(array, kRoutine);
            // Asked before anything is altered, so an array that cannot be resized is refused with
            // its contents intact.
            if (!items.resizable()) RaiseRuntime(RuntimeError::ArrayLocked, kRoutine);
            dupeCount = 0;
            const size_t u = items.upper();
            std::vector<std::wstring> texts(u);
            // Converting all texts up front means that a Null or unconvertible value raises while
            // the array is still whole.
            for (size_t k = 0; k < u; ++k) texts[k] = TrimmedText(items.View(k), kRoutine);
            if (YieldAndCheckStop()) return false;

            std::vector<bool> keep(u, true);
            // Compares with the original left neighbour, so a run of equal values keeps its first,
            // and equal values further apart both stay: a, a, b, a keeps a, b, a and counts one
            // duplicate. The last round has k = 1, and fewer than two values give no round at all.
            for (size_t k = u; k-- > 1;) {
                if (SameText(texts[k], texts[k - 1], caseSensitive)) {
                    keep[k] = false;
                    ++dupeCount;
                }
                if (YieldAndCheckStop()) break;
            }
            if (YieldAndCheckStop()) return false;

            // The values to keep are chosen first (yielding as the caller expects) and moved only
            // once nothing can stop the move, so a stop never leaves the array half rebuilt.
            for (size_t k = 0; k < u; ++k) {
                // A blank dropped here is not added to dupeCount.
                if (keep[k] && texts[k].empty()) keep[k] = false;
                if (YieldAndCheckStop()) return false;
            }
            if (YieldAndCheckStop()) return false;
            // `kept` does not exceed k, so a move does not overwrite a value still to be visited,
            // and the kept values stay in order. Values a, a, blank, b leave a and b in places 0
            // and 1.
            for (size_t k = 0; k < u; ++k) {
                if (!keep[k]) items.Clear(k);
                else items.Move(k, kept++);
            }
            items.Clear(u);
        }
        // The lock had to end with the block above, since SafeArrayRedim refuses a locked array.
        // One place is added for the spare: two kept values give three elements, and none gives an
        // array of one.
        SAFEARRAYBOUND bound{static_cast<ULONG>(kept + 1), 0};
        if (FAILED(::SafeArrayRedim(array, &bound))) RaiseRuntime(RuntimeError::ArrayLocked, kRoutine);
        return true;
    } catch (...) {
        ReportError(kModulePrng, kRoutine);
        SetStopProcessing(true);
        return false;
    }
}

std::optional<std::vector<int32_t>> Prng::ShuffleOrder(size_t u, int32_t mixCount, bool& rebuild) {
    CheckShuffleCount(static_cast<int64_t>(u));
    std::vector<int32_t> b(u);
    for (size_t i = 0; i < u; ++i) b[i] = static_cast<int32_t>(i);
    rebuild = u > 3;
    if (!rebuild) {
        // Two or three values: the first and the last change places, nothing is drawn.
        std::swap(b[0], b[u - 1]);
        return b;
    }
    RndGenerator rnd(RndSeed());
    // Each pass draws every place over the whole range still open, so every order of the values
    // is equally likely, the last value in the last place included.
    for (int32_t pass = 0; pass < mixCount; ++pass) {
        // k counts the places still open: with five values the first step swaps place 4 with one
        // of places 0 to 4, the last swaps place 1 with 0 or 1. A place may draw itself; without
        // that some orders could not come up.
        for (size_t k = u; k > 1; --k) {
            std::swap(b[k - 1], b[UniformBelow(rnd, k)]);
            if (YieldAndCheckStop()) return std::nullopt;
        }
        if (YieldAndCheckStop()) return std::nullopt;
    }
    if (YieldAndCheckStop()) return std::nullopt;
    // A final rotation by r: b = {2, 0, 3, 1} with r = 3 gives order {1, 2, 0, 3}. With a mixCount
    // of 0 or less it is the one change made.
    const size_t r = UniformBelow(rnd, u);
    std::vector<int32_t> order(u);
    for (size_t i = 0; i < u; ++i) order[i] = b[(i + r) % u];
    return order;
}

void Prng::ReshuffleData(VARIANT& data, int32_t mixCount) {
    constexpr wchar_t kRoutine[] = L"ReshuffleData";
    if (YieldAndCheckStop()) return;
    try {
        if (!IsArrayInitialized(data))
            RaiseValidation(kRoutine, std::wstring(L"Incoming array has not been properly initialized.") + kShuffleRanges);
        LockedArray items(ArrayIn(data), kRoutine);
        const size_t u = items.upper();
        bool rebuild = false;
        // The last yield happens while the order is drawn, so a stop leaves the array untouched
        // and a move once begun runs to its end.
        auto order = ShuffleOrder(u, mixCount, rebuild);
        if (!order) return;
        // A permutation: the raw element bytes move and every value keeps its single owner.
        const size_t size = items.elementSize();
        // Elements are overwritten while others are still to be read, so the source must be a
        // copy. Being plain bytes, it releases no string or object when it goes.
        std::vector<unsigned char> copy(items.At(0), items.At(0) + u * size);
        for (size_t i = 0; i < u; ++i) {
            const unsigned char* from = copy.data() + static_cast<size_t>((*order)[i]) * size;
            std::copy(from, from + size, items.At(i));
        }
        if (rebuild) items.Clear(u);
    } catch (...) {
        ReportError(kModulePrng, kRoutine);
        SetStopProcessing(true);
    }
}

void Prng::ReshuffleElements(std::vector<int32_t>& pool, int32_t mixCount) {
    if (YieldAndCheckStop()) return;
    try {
        // The pool must include its spare, as an empty one would make this subtraction wrap round.
        // NonRepeatingNbrs passes at least three elements, since minValue < maxValue gives two
        // values or more.
        const size_t u = pool.size() - 1;
        bool rebuild = false;
        auto order = ShuffleOrder(u, mixCount, rebuild);
        if (!order) return;
        std::vector<int32_t> copy(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(u));
        for (size_t i = 0; i < u; ++i) pool[i] = copy[static_cast<size_t>((*order)[i])];
        if (rebuild) pool[u] = 0;
    } catch (...) {
        // The exception ends here; NonRepeatingNbrs learns of the failure through the stop flag
        // and returns its two zeros.
        ReportError(kModulePrng, L"ReshuffleData");
        SetStopProcessing(true);
    }
}

std::vector<int32_t> Prng::NonRepeatingNbrs(int32_t quantity, int32_t minValue, int32_t maxValue, int32_t step,
                                            bool sortData, bool ascending) {
    constexpr wchar_t kRoutine[] = L"NonRepeatingNbrs";
    const std::vector<int32_t> failed{0, 0};
    try {
        // The most negative number has no positive counterpart, so std::abs would overflow on it.
        // For other steps the sign is dropped: -3 counts up like 3.
        if (step == INT32_MIN) RaiseRuntime(RuntimeError::Overflow, kRoutine);
        step = std::abs(step);
        if (quantity < 1) RaiseValidation(kRoutine, L"Need to request at least one value to be returned.");
        if (minValue < 0 || maxValue < 1)
            RaiseValidation(kRoutine, Lines({L"Not enough data in the array.", L"Minimum requested:  " + FormatGrouped(minValue),
                                             L"Maximum requested:  " + FormatGrouped(maxValue), kDrawRanges}));
        if (minValue >= maxValue)
            RaiseValidation(kRoutine, Lines({L"Smallest value cannot be greater ", L"than or equal to the maximum value.",
                                             L"Minimum requested:  " + FormatGrouped(minValue), kDrawRanges}));
        if (maxValue > kMaxShuffle)
            RaiseValidation(kRoutine, Lines({L"Array has exceeded maximum quantity.",
                                             L"Maximum requested:  " + FormatGrouped(maxValue), kDrawRanges}));
        const int64_t count = int64_t{maxValue} - minValue + 1;
        if (count < quantity)
            RaiseValidation(kRoutine, Lines({L"Requested return quantity is greater than the ", L"number of values to select from.",
                                             L"Requested:  " + FormatGrouped(quantity), L"Selection qty:  " + FormatGrouped(count)}));

        std::vector<int32_t> pool(static_cast<size_t>(count) + 1, 0);
        for (int64_t i = 0; i < count; ++i) {
            // Worked out in 64 bits so that the next test notices a step that is too large,
            // instead of the value wrapping.
            int64_t value = minValue + i * step;
            if (value > INT32_MAX) RaiseRuntime(RuntimeError::Overflow, kRoutine);
            pool[static_cast<size_t>(i)] = static_cast<int32_t>(value);
            if (YieldAndCheckStop()) break;
        }
        if (!YieldAndCheckStop()) ReshuffleElements(pool, 20);

        std::vector<int32_t> result(static_cast<size_t>(quantity) + 1, 0);
        if (!YieldAndCheckStop()) {
            size_t found = 0;
            for (int64_t i = 0; i < count && found < static_cast<size_t>(quantity); ++i) {
                int32_t value = pool[static_cast<size_t>(i)];
                // A step above 1 carries the pool past maxValue, and those values are passed over
                // here: 1 to 10 with step 3 fills the pool with 1, 4, 7 and so on up to 28, of
                // which 1, 4, 7 and 10 qualify.
                if (value >= minValue && value <= maxValue) result[found++] = value;
                if (YieldAndCheckStop()) break;
            }
        }
        if (!YieldAndCheckStop() && quantity > 1 && sortData) {
            // `quantity` leaves the spare out, so its 0 stays last; an ascending sort would
            // otherwise bring it to the front.
            SortNumbers(result.data(), static_cast<size_t>(quantity), ascending);
        }
        // The flag is read last, so a stop or a failed reshuffle discards the partial result,
        // whichever step it interrupted.
        return StopRequested() ? failed : result;
    } catch (...) {
        ReportError(kModulePrng, kRoutine);
        SetStopProcessing(true);
        return failed;
    }
}

bool Prng::CombSort(VARIANT& data, bool ascending) {
    constexpr wchar_t kRoutine[] = L"CombSort";
    // An unusable array is answered with False alone: no box and no stop flag, unlike the failures
    // handled below.
    if (!IsArrayInitialized(data)) return false;
    try {
        LockedArray items(ArrayIn(data), kRoutine);
        // Arrays of plain numbers are compared as numbers, without a Variant per comparison.
        switch (items.type()) {
            case VT_UI1: SortNumbers(reinterpret_cast<uint8_t*>(items.At(0)), items.upper(), ascending); return true;
            case VT_I2: SortNumbers(reinterpret_cast<int16_t*>(items.At(0)), items.upper(), ascending); return true;
            case VT_I4: SortNumbers(reinterpret_cast<int32_t*>(items.At(0)), items.upper(), ascending); return true;
            case VT_R8: SortNumbers(reinterpret_cast<double*>(items.At(0)), items.upper(), ascending); return true;
            default: break;
        }
        CombSortElements(
            items.upper(), ascending,
            [&](size_t i, size_t j) {
                // Variant elements are compared where they lie; the other types that reach this
                // point are compared through what View supplies.
                if (items.type() == VT_VARIANT)
                    return CompareValues(*reinterpret_cast<const VARIANT*>(items.At(i)),
                                         *reinterpret_cast<const VARIANT*>(items.At(j)), kRoutine);
                return CompareValues(items.View(i), items.View(j), kRoutine);
            },
            [&](size_t i, size_t j) { items.Swap(i, j); });
        return true;
    } catch (...) {
        ReportError(kModulePrng, kRoutine);
        SetStopProcessing(true);
        return false;
    }
}

}  // namespace wipe
