// Speed of the random-data class and of the library's poll: 16 MiB of random bytes against raw
// CryptGenRandom (the class called directly, early bound and late bound), the reshuffle and the
// distinct draw at 32,767 values against std::shuffle, comb sort of 1,000,000 numbers against
// std::sort, and the poll of every long loop against a look at the input queue. Each figure is the
// best of a few runs of a call whose result was checked; ratios compare measurements of this run.
#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "Erasmith.h"
#include "bench/common/bench_timer.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/handles.h"
#include "wipe/com/class_table.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/stop_flag.h"
#include "wipe/prng/prng.h"
#include "wipe/base/variant_order.h"

namespace {

using bench::Best;

constexpr int32_t kSize = 16 * 1024 * 1024;

// The figure of a row, or the word that no figure is given because a timed call failed.
void PrintRate(const char* label, std::optional<double> seconds, std::optional<double> peer) {
    if (!seconds) {
        std::printf("%-32s failed: no figure\n", label);
        return;
    }
    std::printf("%-32s %8.1f ms  %7.1f MiB/s", label, *seconds * 1e3, 16 / *seconds);
    if (peer) std::printf("  %.2f of the provider", *peer / *seconds);
    std::printf("\n");
}

// A random-data result as the library hands it over, checked for its type and length: a byte
// array of N + 1 elements counted from 0, a text of N characters, or 2N hexadecimal digits.
size_t TextLength(int32_t format) { return static_cast<size_t>(kSize) * (format == PRNG_RET_HEX ? 2 : 1); }

bool IsRandomResult(const wipe::PrngData& data, int32_t format) {
    if (format == PRNG_RET_BYTE_ARRAY) {
        const auto* bytes = std::get_if<std::vector<uint8_t>>(&data);
        return bytes && bytes->size() == static_cast<size_t>(kSize) + 1;
    }
    const auto* text = std::get_if<std::wstring>(&data);
    return text && text->size() == TextLength(format);
}

bool IsRandomResult(const VARIANT& v, int32_t format) {
    if (format == PRNG_RET_BYTE_ARRAY) {
        LONG lower = 1, upper = 0;
        return v.vt == (VT_ARRAY | VT_UI1) && v.parray && ::SafeArrayGetDim(v.parray) == 1 &&
               SUCCEEDED(::SafeArrayGetLBound(v.parray, 1, &lower)) && SUCCEEDED(::SafeArrayGetUBound(v.parray, 1, &upper)) &&
               lower == 0 && upper == kSize;
    }
    return v.vt == VT_BSTR && ::SysStringLen(v.bstrVal) == TextLength(format);
}

void RandomData() {
    rt::UniqueCryptProv provider;
    if (!::CryptAcquireContextW(provider.put(), nullptr, L"Microsoft Enhanced Cryptographic Provider v1.0", PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT)) {
        std::printf("no provider\n");
        return;
    }
    std::vector<BYTE> raw(kSize);
    const std::optional<double> rawTime =
        Best(5, [&] { return ::CryptGenRandom(provider.get(), kSize, raw.data()) != FALSE; });
    PrintRate("CryptGenRandom 16 MiB", rawTime, std::nullopt);

    wipe::Prng prng;
    struct Format {
        int32_t format;
        const char* name;
    } formats[] = {{PRNG_RET_BYTE_ARRAY, "byte array"}, {PRNG_RET_ASCII, "text"}, {PRNG_RET_HEX, "hex text"}};
    char label[64];
    for (const Format& f : formats) {
        std::snprintf(label, sizeof label, "BuildRndData %s", f.name);
        PrintRate(label, Best(5, [&] { return IsRandomResult(prng.BuildRndData(kSize, f.format), f.format); }), rawTime);
    }

    // The same request through IDispatch, as a caller makes it: the array crosses as a SAFEARRAY.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        rt::ComPtr<IClassFactory> factory;
        rt::ComPtr<IDispatch> object;
        wipe::GetClassObject(CLSID_cPrng, IID_IClassFactory, factory.put_void());
        if (factory) factory->CreateInstance(nullptr, IID_IDispatch, object.put_void());
        if (!object) std::printf("the random-data class could not be created\n");
        // Early bound, through the dual interface's own slot, as a compiled client calls.
        auto dual = object ? object.As<_cPrng>(IID__cPrng) : rt::ComPtr<_cPrng>();
        for (const Format& f : formats) {
            if (!dual) break;
            std::snprintf(label, sizeof label, "  through _cPrng, %s", f.name);
            PrintRate(label, Best(5, [&] {
                          rt::UniqueVariant result;
                          return dual->BuildRndData(kSize, static_cast<enumReturnFormat>(f.format), &result) == S_OK &&
                                 IsRandomResult(result, f.format);
                      }),
                      rawTime);
        }
        // Late bound, through IDispatch::Invoke, as a script calls.
        for (const Format& f : formats) {
            if (!object) break;
            // Arguments last first: the format, then the length.
            VARIANT args[2];
            ::VariantInit(&args[0]);
            ::VariantInit(&args[1]);
            args[0].vt = VT_I4;
            args[0].lVal = f.format;
            args[1].vt = VT_I4;
            args[1].lVal = kSize;
            DISPPARAMS params{args, nullptr, 2, 0};
            HRESULT last = S_OK;
            std::snprintf(label, sizeof label, "  through IDispatch, %s", f.name);
            PrintRate(label, Best(5, [&] {
                          rt::UniqueVariant result;
                          last = object->Invoke(0x60030001, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                                &result, nullptr, nullptr);
                          return last == S_OK && IsRandomResult(result, f.format);
                      }),
                      rawTime);
            if (last != S_OK) std::printf("    Invoke answered 0x%08lX\n", static_cast<unsigned long>(last));
        }
    }
    ::CoUninitialize();
}

// True when the first `count` elements of the Variant array hold each of 0 .. count - 1 once.
bool HoldsEachValueOnce(const VARIANT& data, int32_t count) {
    std::vector<bool> seen(static_cast<size_t>(count));
    const auto* slots = static_cast<const VARIANT*>(data.parray->pvData);
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i].vt != VT_I4 || slots[i].lVal < 0 || slots[i].lVal >= count || seen[static_cast<size_t>(slots[i].lVal)])
            return false;
        seen[static_cast<size_t>(slots[i].lVal)] = true;
    }
    return true;
}

// The reshuffle (20 passes) and the distinct draw at their largest size, against 20 passes of
// std::shuffle over the same number of values.
void Shuffles() {
    constexpr int32_t kValues = 32767;
    wipe::Prng prng;
    rt::UniqueVariant data;
    data.vt = VT_ARRAY | VT_VARIANT;
    data.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, kValues + 1);
    auto* slots = static_cast<VARIANT*>(data.parray->pvData);
    for (int32_t i = 0; i < kValues; ++i) {
        slots[i].vt = VT_I4;
        slots[i].lVal = i;
    }
    std::vector<int32_t> plain(kValues);
    for (int32_t i = 0; i < kValues; ++i) plain[static_cast<size_t>(i)] = i;
    std::mt19937 generator(7);
    const std::optional<double> peer = Best(3, [&] {
        for (int pass = 0; pass < 20; ++pass) std::shuffle(plain.begin(), plain.end(), generator);
        return true;
    });
    const std::optional<double> reshuffle = Best(3, [&] {
        prng.ReshuffleData(data);
        return !wipe::StopRequested() && HoldsEachValueOnce(data, kValues);
    });
    const std::optional<double> draw = Best(3, [&] {
        std::vector<int32_t> drawn = prng.NonRepeatingNbrs(kValues, 1, kValues);
        return drawn.size() == static_cast<size_t>(kValues) + 1 && std::is_sorted(drawn.begin(), drawn.end() - 1) &&
               drawn.front() == 1 && drawn[kValues - 1] == kValues && drawn.back() == 0;
    });
    if (peer) std::printf("std::shuffle 32,767 values, 20 passes %8.1f ms\n", *peer * 1e3);
    if (reshuffle && peer)
        std::printf("ReshuffleData 32,767 values (20 passes) %8.1f ms  %.1fx std::shuffle\n", *reshuffle * 1e3,
                    *reshuffle / *peer);
    else
        std::printf("ReshuffleData 32,767 values: failed, no figure\n");
    if (draw && peer)
        std::printf("NonRepeatingNbrs 32,767 values, sorted  %8.1f ms  %.1fx std::shuffle\n", *draw * 1e3, *draw / *peer);
    else
        std::printf("NonRepeatingNbrs 32,767 values: failed, no figure\n");
}

void Sorting() {
    constexpr size_t kCount = 1000000;
    std::mt19937 generator(42);
    std::vector<int32_t> numbers(kCount);
    for (auto& n : numbers) n = static_cast<int32_t>(generator());
    wipe::Prng prng;

    std::vector<int32_t> copy;
    const std::optional<double> stdSort = Best(
        3,
        [&] {
            std::sort(copy.begin(), copy.end());
            return std::is_sorted(copy.begin(), copy.end());
        },
        [&] { copy = numbers; });

    rt::UniqueVariant typed;
    auto fillTyped = [&] {
        typed.clear();
        typed.vt = VT_ARRAY | VT_I4;
        typed.parray = ::SafeArrayCreateVector(VT_I4, 0, kCount + 1);
        std::copy(numbers.begin(), numbers.end(), static_cast<int32_t*>(typed.parray->pvData));
    };
    const std::optional<double> combTyped = Best(
        3,
        [&] {
            const auto* values = static_cast<const int32_t*>(typed.parray->pvData);
            return prng.CombSort(typed) && std::is_sorted(values, values + kCount);
        },
        fillTyped);

    rt::UniqueVariant variants;
    auto fillVariants = [&] {
        variants.clear();
        variants.vt = VT_ARRAY | VT_VARIANT;
        variants.parray = ::SafeArrayCreateVector(VT_VARIANT, 0, kCount + 1);
        auto* v = static_cast<VARIANT*>(variants.parray->pvData);
        for (size_t i = 0; i < kCount; ++i) {
            v[i].vt = VT_I4;
            v[i].lVal = numbers[i];
        }
    };
    auto variantsSorted = [](const VARIANT* v, size_t n) {
        for (size_t i = 1; i < n; ++i)
            if (v[i].vt != VT_I4 || v[i - 1].lVal > v[i].lVal) return false;
        return true;
    };
    const std::optional<double> combVariants = Best(
        3,
        [&] {
            return prng.CombSort(variants) && variantsSorted(static_cast<const VARIANT*>(variants.parray->pvData), kCount);
        },
        fillVariants);
    std::vector<VARIANT> vs;
    const std::optional<double> stdVariants = Best(
        3,
        [&] {
            std::sort(vs.begin(), vs.end(), [](const VARIANT& a, const VARIANT& b) {
                return wipe::CompareValues(a, b, L"sort") == wipe::Order::Less;
            });
            return variantsSorted(vs.data(), vs.size());
        },
        [&] {
            fillVariants();
            auto* v = static_cast<VARIANT*>(variants.parray->pvData);
            vs.assign(v, v + kCount);
        });
    if (!stdSort || !combTyped || !combVariants || !stdVariants) {
        std::printf("a sort failed: no sorting figures\n");
        return;
    }
    std::printf("std::sort of 1,000,000 numbers          %8.1f ms\n", *stdSort * 1e3);
    std::printf("CombSort, array of 32-bit numbers       %8.1f ms  %.2fx std::sort\n", *combTyped * 1e3,
                *combTyped / *stdSort);
    std::printf("CombSort, array of Variants             %8.1f ms  %.2fx std::sort of the same Variants (%.1f ms)\n",
                *combVariants * 1e3, *combVariants / *stdVariants, *stdVariants * 1e3);
}

// The poll of every long loop, against asking the queue whether input waits at every poll.
void Polls() {
    constexpr int kPolls = 2000000;
    const std::optional<double> poll = Best(3, [&] {
        bool stopped = false;
        for (int i = 0; i < kPolls; ++i) stopped = wipe::YieldAndCheckStop() || stopped;
        return !stopped;
    });
    const std::optional<double> queue = Best(3, [&] {
        volatile bool waiting = false;
        for (int i = 0; i < kPolls / 20; ++i) waiting = HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
        return !waiting;
    });
    if (!poll || !queue) {
        std::printf("a poll reported a stop or waiting input: no poll figures\n");
        return;
    }
    std::printf("yield and stop poll %6.1f ns; a queue-status look %7.1f ns (%.0fx)\n", *poll / kPolls * 1e9,
                *queue / (kPolls / 20) * 1e9, (*queue / (kPolls / 20)) / (*poll / kPolls));
}

}  // namespace

int main() {
    Polls();
    RandomData();
    Shuffles();
    Sorting();
    return 0;
}
