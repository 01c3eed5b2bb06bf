// Random data and hashing: random bytes from the system's cryptographic provider in six return
// shapes, bytes limited to a range, uniform whole numbers, seeds, digests of texts, and the array
// routines (shuffling, distinct draws, duplicate removal, comb sort). Errors are reported with the
// library's box and set the thread's stop flag, so every running operation ends.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Erasmith.h"
#include "runtime/core/handles.h"

namespace wipe {

// A result of the random-data routines: nothing (failure), a text, or an array of texts, bytes,
// 32-bit numbers or doubles. Arrays have N + 1 elements for a requested length N.
using PrngData = std::variant<std::monostate, std::wstring, std::vector<std::wstring>, std::vector<uint8_t>,
                              std::vector<int32_t>, std::vector<double>>;

// Storage for the bytes of one random-data request: returns `total` bytes set to spaces (the seed
// text is written over the first of them).
using ByteStorage = std::function<uint8_t*(size_t total)>;

// How many random bytes a request of `length` in `format` draws (0 for a length below 1 or a
// request too large); the first of them carry the result.
size_t RandomByteCount(int32_t length, int32_t format);

class Prng {
public:
    Prng();
    Prng(const Prng&) = delete;
    Prng& operator=(const Prng&) = delete;

    // `length` random bytes shaped by `format` (an enumReturnFormat value).
    PrngData BuildRndData(int32_t length, int32_t format = PRNG_RET_BYTE_ARRAY);
    // The random bytes of the same request drawn straight into storage the caller provides, so a
    // large result is made where it is kept (the COM face draws into the array it hands out):
    // after True the storage starts with RandomByteCount(length, format) random bytes. Failures
    // are reported as BuildRndData reports them; False without a report after a stop.
    bool BuildRndBytes(int32_t length, int32_t format, const ByteStorage& allocate);
    // `length` random bytes within low..high (both included); formats 0 to 3.
    PrngData BuildWithinRange(int32_t length, int32_t low = 0, int32_t high = 255, int32_t format = PRNG_RET_BYTE_ARRAY);
    // Digest of the text's ANSI bytes (enumPrngHashType), as uppercase hexadecimal or one
    // character per byte.
    std::wstring CreateHash(std::wstring_view data, int32_t hashType = PRNG_MD5, bool asHex = true);
    // A whole number drawn uniformly between the bounds, both included. Bounds outside the 32-bit
    // range show the information box and give 0; equal or reversed bounds give the lower one.
    // Raises a type mismatch (to the caller) when no random data can be drawn.
    int32_t GetRndValue(const CY& low, const CY& high);
    int32_t GetRndValue(int64_t low, int64_t high);
    // A seed for a pseudo-random generator: the sum of four random 32-bit numbers.
    int64_t RndSeed();
    // Maps a 32-bit number onto -0.999999999999 .. 0.999999999999.
    static double LongToDouble(int32_t value);

    // Array routines. Arrays are one-dimensional with lower bound 0 and their last element is a
    // spare the routines leave out.
    // Non-zero when `data` holds an array (directly or by reference) with at least one element.
    static int32_t IsArrayInitialized(const VARIANT& data);
    // Removes every value whose trimmed text equals its left neighbour's, and blank values.
    bool RemoveDupes(VARIANT& data, bool caseSensitive, int32_t& dupeCount);
    // Mixes the elements into a new order drawn from a seeded generator.
    void ReshuffleData(VARIANT& data, int32_t mixCount = 20);
    // `quantity` distinct numbers from minValue..maxValue (sorted when asked), then a 0 spare;
    // two zeros after a failure or a stop.
    std::vector<int32_t> NonRepeatingNbrs(int32_t quantity, int32_t minValue, int32_t maxValue, int32_t step = 1,
                                          bool sortData = true, bool ascending = true);
    // Comb sort of the elements before the spare, by the Variant ordering rules.
    bool CombSort(VARIANT& data, bool ascending = true);

private:
    bool GetProviderHandle();
    // The body of the two requests above: raises what their handlers report.
    bool DrawBytes(int32_t length, int32_t format, const ByteStorage& allocate);
    std::wstring BuildSeedString();
    // The reshuffle of `u` values: element i takes the value at position order[i]. Nothing when
    // a stop ended the mix; `rebuild` tells whether the spare is emptied as well.
    std::optional<std::vector<int32_t>> ShuffleOrder(size_t u, int32_t mixCount, bool& rebuild);
    void ReshuffleElements(std::vector<int32_t>& pool, int32_t mixCount);

    rt::UniqueCryptProv provider_;
    int32_t runningSeed_ = 0;
};

// Digest lengths and algorithms of the hash types (MD5 for an unknown value).
struct HashKind {
    ALG_ID algorithm;
    DWORD length;
};
HashKind HashKindOf(int32_t hashType);

// Uppercase hexadecimal digits, two per byte.
std::wstring HexOfBytes(const uint8_t* bytes, size_t count);

// Texts that carry bytes: one character per byte through the ANSI code page.
std::wstring BytesToText(const uint8_t* bytes, size_t count);
void BytesToText(const uint8_t* bytes, size_t count, wchar_t* out);

}  // namespace wipe
