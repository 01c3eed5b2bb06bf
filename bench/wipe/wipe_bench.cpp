// Speed of the random-data class and of the library's poll: 16 MiB of random bytes against raw
// CryptGenRandom (the class called directly, early bound and late bound), the reshuffle and the
// distinct draw at 32,767 values against the same draw order kept in a plain list, comb sort of
// 1,000,000 numbers against std::sort, and the poll of every long loop against a look at the
// input queue. Each figure is the best of a few runs; ratios compare measurements of this run.
#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "Erasmith.h"
#include "bench/common/bench_timer.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/handles.h"
#include "wipe/com/class_table.h"
#include "wipe/base/message_pump.h"
#include "wipe/prng/mix_pass.h"
#include "wipe/prng/prng.h"
#include "wipe/base/variant_order.h"

namespace {

using bench::Best;

void RandomData() {
    constexpr int32_t kSize = 16 * 1024 * 1024;
    rt::UniqueCryptProv provider;
    if (!::CryptAcquireContextW(provider.put(), nullptr, L"Microsoft Enhanced Cryptographic Provider v1.0", PROV_RSA_FULL,
                                CRYPT_VERIFYCONTEXT)) {
        std::printf("no provider\n");
        return;
    }
    std::vector<BYTE> raw(kSize);
    double rawTime = Best(5, [&] { ::CryptGenRandom(provider.get(), kSize, raw.data()); });
    std::printf("CryptGenRandom 16 MiB          %8.1f ms  %7.1f MiB/s\n", rawTime * 1e3, 16 / rawTime);

    wipe::Prng prng;
    struct Format {
        int32_t format;
        const char* name;
    } formats[] = {{PRNG_RET_BYTE_ARRAY, "byte array"}, {PRNG_RET_ASCII, "text"}, {PRNG_RET_HEX, "hex text"}};
    for (const Format& f : formats) {
        double t = Best(5, [&] { prng.BuildRndData(kSize, f.format); });
        std::printf("BuildRndData %-17s %8.1f ms  %7.1f MiB/s  %.2f of the provider\n", f.name, t * 1e3, 16 / t, rawTime / t);
    }

    // The same request through IDispatch, as a caller makes it: the array crosses as a SAFEARRAY.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        rt::ComPtr<IClassFactory> factory;
        rt::ComPtr<IDispatch> object;
        wipe::GetClassObject(CLSID_cPrng, IID_IClassFactory, factory.put_void());
        if (factory) factory->CreateInstance(nullptr, IID_IDispatch, object.put_void());
        // Early bound, through the dual interface's own slot, as a compiled client calls.
        auto dual = object ? object.As<_cPrng>(IID__cPrng) : rt::ComPtr<_cPrng>();
        for (const Format& f : formats) {
            if (!dual) break;
            double t = Best(5, [&] {
                rt::UniqueVariant result;
                dual->BuildRndData(kSize, static_cast<enumReturnFormat>(f.format), &result);
            });
            std::printf("  through _cPrng, %-13s %8.1f ms  %7.1f MiB/s  %.2f of the provider\n", f.name, t * 1e3,
                        16 / t, rawTime / t);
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
            double t = Best(5, [&] {
                rt::UniqueVariant result;
                object->Invoke(0x60030001, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
            });
            std::printf("  through IDispatch, %-10s %8.1f ms  %7.1f MiB/s  %.2f of the provider\n", f.name, t * 1e3,
                        16 / t, rawTime / t);
        }
    }
    ::CoUninitialize();
}

// One mixing pass of the reshuffle with its list kept as a plain vector (removal in the middle),
// the structure that makes the pass quadratic.
std::vector<int32_t> ListMixPass(const std::vector<int32_t>& a, size_t pos) {
    const size_t u = a.size();
    std::vector<int32_t> p(a), b(u);
    for (size_t k = 0; !p.empty(); ++k) {
        size_t c = p.size();
        size_t x = (static_cast<size_t>(a[pos]) + pos + c) % c;
        if (x == 0) x = 1;
        b[k] = p[x - 1];
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(x - 1));
        pos = (pos + 1) % u;
    }
    return b;
}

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
    double reshuffle = Best(3, [&] { prng.ReshuffleData(data); });
    std::printf("ReshuffleData 32,767 values    %8.1f ms (20 passes)\n", reshuffle * 1e3);
    double draw = Best(3, [&] { prng.NonRepeatingNbrs(kValues, 1, kValues); });
    std::printf("NonRepeatingNbrs 32,767 values %8.1f ms (sorted)\n", draw * 1e3);

    std::vector<int32_t> start(kValues);
    for (int32_t i = 0; i < kValues; ++i) start[static_cast<size_t>(i)] = i;
    std::vector<int32_t> tree, list;
    double treePass = Best(3, [&] {
        tree.assign(start.size(), 0);
        wipe::MixPass(start, 12345, tree, [] { return false; });
    });
    double listPass = Best(3, [&] { list = ListMixPass(start, 12345); });
    std::printf("one mixing pass: tree %.2f ms, plain list %.2f ms (%.1fx), same order: %s\n", treePass * 1e3,
                listPass * 1e3, listPass / treePass, tree == list ? "yes" : "NO");
}

void Sorting() {
    constexpr size_t kCount = 1000000;
    std::mt19937 generator(42);
    std::vector<int32_t> numbers(kCount);
    for (auto& n : numbers) n = static_cast<int32_t>(generator());
    wipe::Prng prng;

    std::vector<int32_t> copy;
    double stdSort = Best(3, [&] { std::sort(copy.begin(), copy.end()); }, [&] { copy = numbers; });
    std::printf("std::sort of 1,000,000 numbers          %8.1f ms\n", stdSort * 1e3);

    rt::UniqueVariant typed;
    auto fillTyped = [&] {
        typed.clear();
        typed.vt = VT_ARRAY | VT_I4;
        typed.parray = ::SafeArrayCreateVector(VT_I4, 0, kCount + 1);
        std::copy(numbers.begin(), numbers.end(), static_cast<int32_t*>(typed.parray->pvData));
    };
    double combTyped = Best(3, [&] { prng.CombSort(typed); }, fillTyped);
    std::printf("CombSort, array of 32-bit numbers       %8.1f ms  %.2fx std::sort\n", combTyped * 1e3, combTyped / stdSort);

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
    double combVariants = Best(3, [&] { prng.CombSort(variants); }, fillVariants);
    std::vector<VARIANT> vs;
    double stdVariants = Best(
        3,
        [&] {
            std::sort(vs.begin(), vs.end(), [](const VARIANT& a, const VARIANT& b) {
                return wipe::CompareValues(a, b, L"sort") == wipe::Order::Less;
            });
        },
        [&] {
            fillVariants();
            auto* v = static_cast<VARIANT*>(variants.parray->pvData);
            vs.assign(v, v + kCount);
        });
    std::printf("CombSort, array of Variants             %8.1f ms  %.2fx std::sort of the same Variants (%.1f ms)\n",
                combVariants * 1e3, combVariants / stdVariants, stdVariants * 1e3);
}

// The poll of every long loop, against asking the queue whether input waits at every poll.
void Polls() {
    constexpr int kPolls = 2000000;
    volatile bool stopped = false;
    double poll = Best(3, [&] {
        for (int i = 0; i < kPolls; ++i) stopped = wipe::YieldAndCheckStop();
    });
    double queue = Best(3, [&] {
        for (int i = 0; i < kPolls / 20; ++i) stopped = HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
    });
    std::printf("yield and stop poll %6.1f ns; a queue-status look %7.1f ns (%.0fx)\n", poll / kPolls * 1e9,
                queue / (kPolls / 20) * 1e9, (queue / (kPolls / 20)) / (poll / kPolls));
}

}  // namespace

int main() {
    Polls();
    RandomData();
    Shuffles();
    Sorting();
    return 0;
}
