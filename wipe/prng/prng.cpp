/*
 * Draws bytes from the Windows cryptographic provider, shapes them as text, hexadecimal or arrays,
 * and builds range-limited bytes, whole numbers and seeds on the same draw. A request runs through
 * DrawBytes, which puts a fresh text from BuildSeedString at the front of the buffer before
 * CryptGenRandom overwrites it all. BuildSeedString hashes through CreateHash and carries part of
 * the digest to the next request in runningSeed_; the provider handle is likewise kept between
 * calls. The data and hash routines catch exceptions, report them and set the stop flag, whereas
 * GetRndValue and RndSeed let theirs reach the caller.
 */
#include "wipe/prng/prng.h"

#include <objbase.h>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/core/com_ptr.h"
#include "runtime/core/text.h"
#include "runtime/core/win32_error.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/message_pump.h"
#include "wipe/base/messages.h"
#include "wipe/base/number_text.h"
#include "wipe/base/stop_flag.h"

namespace wipe {
namespace {

constexpr wchar_t kEnhancedProvider[] = L"Microsoft Enhanced Cryptographic Provider v1.0";
constexpr wchar_t kBaseProvider[] = L"Microsoft Base Cryptographic Provider v1.0";
constexpr size_t kSeedTextLength = 40;

// Character of each byte in the ANSI code page; a byte the code page cannot show alone (a lead
// byte of a multi-byte code page) stands for itself.
const std::array<wchar_t, 256>& AnsiCharacters() {
    // Built once, on first use. MB_ERR_INVALID_CHARS makes the conversion of a lone lead byte
    // fail, which is what sends such a byte to the fallback. On code page 1252, byte 0x80 becomes
    // U+20AC.
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            char c = static_cast<char>(b);
            wchar_t w = 0;
            if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &c, 1, &w, 1) != 1) w = static_cast<wchar_t>(b);
            t[static_cast<size_t>(b)] = w;
        }
        return t;
    }();
    return table;
}

// The ANSI bytes of a text, as many as the text has characters.
std::string TextToBytes(std::wstring_view text) {
    std::string bytes = rt::ToAnsi(text);
    // A multi-byte code page can give more bytes than characters: three double-byte characters
    // make six bytes, of which the first three are kept and hashed.
    if (bytes.size() > text.size()) bytes.resize(text.size());
    return bytes;
}

int32_t Int32FromLittleEndian(const uint8_t* p) {
    // Widened to unsigned before the shift, because a byte of 0x80 or more moved up 24 places
    // would not fit a signed int. Bytes 01 00 00 80 give 0x80000001, which is -2147483647.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Reads 8 hexadecimal digits as a signed 32-bit number ("FFFFFFFF" is -1).
int32_t Int32FromHex(std::wstring_view digits, std::wstring_view routine) {
    // Exactly eight digits fill 32 bits, so the shifts below cannot push a digit out.
    if (digits.size() != 8) RaiseRuntime(RuntimeError::TypeMismatch, routine);
    uint32_t value = 0;
    for (wchar_t c : digits) {
        int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'A' && c <= L'F' ? c - L'A' + 10 : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
        if (d < 0) RaiseRuntime(RuntimeError::TypeMismatch, routine);
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(value);
}

std::wstring DateNumberText(double date) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = date;
    rt::UniqueVariant out;
    if (FAILED(::VariantChangeTypeEx(&out, &v, LOCALE_USER_DEFAULT, 0, VT_BSTR))) return {};
    return std::wstring(out.bstrVal, ::SysStringLen(out.bstrVal));
}

// Now as an OLE date, moved by whole years (a 29 February becomes the 28th in other years).
double NowPlusYears(int years) {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    st.wYear = static_cast<WORD>(st.wYear + years);
    // The test concerns the target year, so the year is moved first. 1900 divides by 100 but not
    // by 400 and has no 29 February; 2000 has one.
    bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    if (st.wMonth == 2 && st.wDay == 29 && !leap) st.wDay = 28;
    double date = 0;
    ::SystemTimeToVariantTime(&st, &date);
    return date;
}

// One two-digit text per byte, then an empty spare: count 3 gives four elements. A stop shortens
// the list, and `stopped` tells the caller to discard it.
std::vector<std::wstring> HexArrayOf(const uint8_t* bytes, size_t count, bool& stopped) {
    std::vector<std::wstring> out;
    out.reserve(count + 1);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(HexOfBytes(bytes + i, 1));
        if (i + 1 < count && YieldAndCheckStop()) break;
    }
    out.emplace_back();
    stopped = StopRequested();
    return out;
}

// Same digits as HexOfBytes, with a yield between bytes. After a stop the digits not reached are
// still '0' and look like data, so callers must test `stopped`.
std::wstring HexTextOf(const uint8_t* bytes, size_t count, bool& stopped) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out(count * 2, L'0');
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
        if (i + 1 < count && YieldAndCheckStop()) break;
    }
    stopped = StopRequested();
    return out;
}

// Elements 0 to n - 1 made of 4 random bytes each (least significant first), element n 0. A stop
// between elements leaves the rest 0.
template <typename T, typename Make>
std::vector<T> NumbersOf(const std::vector<uint8_t>& bytes, size_t n, Make make) {
    std::vector<T> out(n + 1, T{});
    for (size_t i = 0; i < n; ++i) {
        out[i] = make(Int32FromLittleEndian(bytes.data() + 4 * i));
        if (i + 1 < n && YieldAndCheckStop()) break;
    }
    return out;
}

}  // namespace

HashKind HashKindOf(int32_t hashType) {
    switch (hashType) {
        case PRNG_MD2: return {CALG_MD2, 16};
        case PRNG_MD4: return {CALG_MD4, 16};
        case PRNG_SHA1: return {CALG_SHA1, 20};
        default: return {CALG_MD5, 16};
    }
}

std::wstring HexOfBytes(const uint8_t* bytes, size_t count) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out(count * 2, L'0');
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

void BytesToText(const uint8_t* bytes, size_t count, wchar_t* out) {
    const auto& table = AnsiCharacters();
    for (size_t i = 0; i < count; ++i) out[i] = table[bytes[i]];
}

std::wstring BytesToText(const uint8_t* bytes, size_t count) {
    std::wstring out(count, L'\0');
    BytesToText(bytes, count, out.data());
    return out;
}

Prng::Prng() { GetProviderHandle(); }

bool Prng::GetProviderHandle() {
    if (provider_) return true;
    // Tried in order: the enhanced provider without a stored key container, the base provider with
    // the user's default container, and last the base provider creating that container where none
    // exists yet. The first success ends the chain, and later calls reuse the handle.
    if (::CryptAcquireContextW(provider_.put(), nullptr, kEnhancedProvider, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) ||
        ::CryptAcquireContextW(provider_.put(), nullptr, kBaseProvider, PROV_RSA_FULL, 0) ||
        ::CryptAcquireContextW(provider_.put(), nullptr, kBaseProvider, PROV_RSA_FULL, CRYPT_NEWKEYSET)) {
        return true;
    }
    provider_.reset();
    SetStopProcessing(true);
    return false;
}

std::wstring Prng::BuildSeedString() {
    // Zero means no seed yet. Halving the tick count keeps it below 2^31, so the cast cannot turn
    // it negative.
    if (runningSeed_ == 0) runningSeed_ = static_cast<int32_t>(::GetTickCount() / 2);
    std::wstring text;
    // An even tick count takes a new GUID; an odd one, or a failed GUID call, leaves the text
    // empty for the clock branch. 39 is the 38 characters of a braced GUID plus the terminator.
    if ((::GetTickCount() % 100) % 2 == 0) {
        GUID guid;
        wchar_t buffer[40];
        if (SUCCEEDED(::CoCreateGuid(&guid)) && ::StringFromGUID2(guid, buffer, 40) == 39) text = buffer;
    }
    if (text.empty()) {
        DWORD b = 0;
        // Zero is refused, so b runs from 1 to 999. It moves one date back by b years and the
        // other forward by b * 1000 seconds: b = 864 adds 864000 / 86400 = 10 days.
        do {
            for (int i = 0; i < 4; ++i) YieldToCaller();
            b = ::GetTickCount() % 1000;
        } while (b == 0);
        double now = NowPlusYears(0);
        text = DateNumberText(NowPlusYears(-static_cast<int>(b))) + std::to_wstring(::GetTickCount()) +
               DateNumberText(now + static_cast<double>(b) * 1000.0 / 86400.0);
    }
    // The digest mixes the previous seed with the new text, and its first eight digits become the
    // next seed, so consecutive requests are chained. If hashing failed, those digits are missing
    // or blank and Int32FromHex raises, which ends the request.
    std::wstring hash = CreateHash(HexOf(runningSeed_) + text, PRNG_SHA1, true);
    runningSeed_ = Int32FromHex(std::wstring_view(hash).substr(0, 8), L"BuildSeedString");
    return hash;
}

size_t RandomByteCount(int32_t length, int32_t format) {
    // Computed in 64 bits because four times a 32-bit length can overflow. The longest number
    // array has 536,870,907 elements: times 4, plus 16, is 2,147,483,644, while one more gives
    // 2,147,483,648 and is refused.
    int64_t count = format >= PRNG_RET_ASCII && format <= PRNG_RET_BYTE_ARRAY ? int64_t{length} + 16
                    : format == PRNG_RET_LONG_ARRAY || format == PRNG_RET_DBL_ARRAY ? 4 * int64_t{length} + 16
                                                                                    : 16;
    if (length < 1 || count > INT32_MAX) return 0;
    return static_cast<size_t>(count);
}

bool Prng::DrawBytes(int32_t length, int32_t format, const ByteStorage& allocate) {
    if (length < 1) RaiseValidation(L"BuildRndData", L"The length of the return data must be greater than zero.");
    // With the length already tested, a zero here means a request that is too large.
    const size_t byteCount = RandomByteCount(length, format);
    if (byteCount == 0) RaiseRuntime(RuntimeError::Overflow, L"BuildRndData");
    if (YieldAndCheckStop()) return false;
    if (!GetProviderHandle()) {
        ErrorMsg(kModulePrng, L"BuildRndData", L"");
        SetStopProcessing(true);
        return false;
    }
    // The seed text and the spaces after it reach the provider as additional seed.
    std::string seed = rt::ToAnsi(BuildSeedString());
    // Room for the random bytes wanted plus the length of the seed text. The storage is requested
    // after the checks, so a refused or stopped request takes none.
    const size_t total = seed.size() + byteCount;
    uint8_t* buffer = allocate(total);
    std::memcpy(buffer, seed.data(), seed.size());
    if (!::CryptGenRandom(provider_.get(), static_cast<DWORD>(total), buffer))
        RaiseValidation(L"BuildRndData", rt::Win32ErrorText(::GetLastError()));
    return true;
}

bool Prng::BuildRndBytes(int32_t length, int32_t format, const ByteStorage& allocate) {
    try {
        return DrawBytes(length, format, allocate);
    } catch (...) {
        ReportError(kModulePrng, L"BuildRndData");
        SetStopProcessing(true);
        return false;
    }
}

PrngData Prng::BuildRndData(int32_t length, int32_t format) {
    try {
        std::vector<uint8_t> bytes;
        if (!DrawBytes(length, format, [&](size_t total) {
                bytes.assign(total, ' ');
                return bytes.data();
            })) {
            return {};
        }
        // Drops the surplus that made room for the seed text. For a byte array 16 bytes beyond the
        // result remain, and its spare element is one of them, random and not 0.
        bytes.resize(RandomByteCount(length, format));

        auto n = static_cast<size_t>(length);
        bool stopped = false;
        switch (format) {
            case PRNG_RET_ASCII: return BytesToText(bytes.data(), n);
            case PRNG_RET_HEX: {
                std::wstring hex = HexTextOf(bytes.data(), n, stopped);
                return stopped ? PrngData{} : PrngData{std::move(hex)};
            }
            case PRNG_RET_HEX_ARRAY: {
                auto hex = HexArrayOf(bytes.data(), n, stopped);
                return stopped ? PrngData{} : PrngData{std::move(hex)};
            }
            case PRNG_RET_BYTE_ARRAY: bytes.resize(n + 1); return bytes;
            case PRNG_RET_LONG_ARRAY: return NumbersOf<int32_t>(bytes, n, [](int32_t v) { return v; });
            case PRNG_RET_DBL_ARRAY: return NumbersOf<double>(bytes, n, LongToDouble);
            default: return BytesToText(bytes.data(), std::min<size_t>(n, 16));
        }
    } catch (...) {
        ReportError(kModulePrng, L"BuildRndData");
        SetStopProcessing(true);
        return {};
    }
}

PrngData Prng::BuildWithinRange(int32_t length, int32_t low, int32_t high, int32_t format) {
    try {
        // Tested ahead of the full-range shortcut, which would otherwise let these two formats
        // through to BuildRndData.
        if (format == PRNG_RET_LONG_ARRAY || format == PRNG_RET_DBL_ARRAY)
            RaiseValidation(L"BuildWithinRange", L"Long Integer and Double precision arrays are not valid return formats.");
        if (low == 0 && high == 255) return BuildRndData(length, format);
        if (length < 1) RaiseValidation(L"BuildWithinRange", L"The length of the return data must be greater than zero.");
        if (low < 0 || low > 254) RaiseValidation(L"BuildWithinRange", L"The minimum range value must be a positive value of 0-254.");
        if (high < 1 || high > 255) RaiseValidation(L"BuildWithinRange", L"The maximum range value must be a positive value of 1-255.");
        if (low >= high) RaiseValidation(L"BuildWithinRange", L"The minimum range value must be less than the maximum range value.");
        if (YieldAndCheckStop()) return {};

        auto n = static_cast<size_t>(length);
        std::vector<uint8_t> bytes;
        bytes.reserve(n + 1);
        constexpr int32_t kPool = 4096;
        // Bytes outside the range are thrown away, not folded into it, which keeps the accepted
        // values equally likely. A range of 0 to 9 accepts 10 of 256 values, about 160 bytes from
        // a pool of 4096. One byte more than asked is collected for the spare.
        while (bytes.size() < n + 1 && !StopRequested()) {
            PrngData pool = BuildRndData(kPool, PRNG_RET_BYTE_ARRAY);
            auto* poolBytes = std::get_if<std::vector<uint8_t>>(&pool);
            // Without a pool the count stays short, and the check after the loop returns nothing.
            if (!poolBytes) break;
            for (int32_t i = 0; i < kPool && bytes.size() < n + 1; ++i) {
                uint8_t b = (*poolBytes)[static_cast<size_t>(i)];
                if (b >= low && b <= high) bytes.push_back(b);
                if (YieldAndCheckStop()) break;
            }
        }
        if (YieldAndCheckStop() || bytes.size() < n + 1) return {};
        bool stopped = false;
        switch (format) {
            case PRNG_RET_ASCII: return BytesToText(bytes.data(), n);
            case PRNG_RET_HEX: {
                // N digits, describing the first N / 2 bytes.
                std::wstring hex = HexTextOf(bytes.data(), n, stopped);
                if (stopped) return {};
                hex.resize(n);
                return hex;
            }
            case PRNG_RET_HEX_ARRAY: {
                auto hex = HexArrayOf(bytes.data(), n, stopped);
                return stopped ? PrngData{} : PrngData{std::move(hex)};
            }
            default: return bytes;
        }
    } catch (...) {
        ReportError(kModulePrng, L"BuildWithinRange");
        SetStopProcessing(true);
        return {};
    }
}

std::wstring Prng::CreateHash(std::wstring_view data, int32_t hashType, bool asHex) {
    try {
        if (!GetProviderHandle()) {
            ErrorMsg(kModulePrng, L"CreateHash", L"");
            SetStopProcessing(true);
            return {};
        }
        HashKind kind = HashKindOf(hashType);
        std::string bytes = TextToBytes(data);
        std::vector<uint8_t> digest(kind.length, 0);
        DWORD digestLength = kind.length;
        rt::UniqueCryptHash hash;
        // The chain ends at the first call that fails, so the later ones do not run without a hash
        // object. Failure gives as many spaces as the digest has bytes, also when hexadecimal was
        // asked for: 20 spaces for SHA-1, not 40 digits.
        bool ok = ::CryptCreateHash(provider_.get(), kind.algorithm, 0, 0, hash.put()) &&
                  ::CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0) &&
                  ::CryptGetHashParam(hash.get(), HP_HASHVAL, digest.data(), &digestLength, 0) && digestLength == kind.length;
        if (!ok) return std::wstring(kind.length, L' ');
        return asHex ? HexOfBytes(digest.data(), digest.size()) : BytesToText(digest.data(), digest.size());
    } catch (...) {
        ReportError(kModulePrng, L"CreateHash");
        SetStopProcessing(true);
        return {};
    }
}

int32_t Prng::GetRndValue(int64_t low, int64_t high) { return GetRndValue(CurrencyOf(low), CurrencyOf(high)); }

int32_t Prng::GetRndValue(const CY& low, const CY& high) {
    constexpr int64_t kScale = 10000;
    // CY holds the value times 10,000, so the limits are scaled to match. A low bound above the
    // 32-bit range passes this test when high is within it, and VarI4FromCy then fails on it,
    // raising an overflow.
    if (low.int64 < int64_t{INT32_MIN} * kScale || high.int64 > int64_t{INT32_MAX} * kScale) {
        std::wstring minText = FormatGrouped(INT32_MIN), maxText = FormatGrouped(INT32_MAX);
        minText.insert(0, minText.size() < 18 ? 18 - minText.size() : 0, L' ');
        maxText.insert(0, maxText.size() < 18 ? 18 - maxText.size() : 0, L' ');
        InfoMsg(L"Incoming data must fall within the range of a long integer.\r\n        Min" + minText +
                L"\r\n        Max" + maxText);
        return 0;
    }
    // Whole numbers between the bounds; a bound with a fraction moves inwards.
    int64_t lo = low.int64 / kScale + (low.int64 % kScale > 0 ? 1 : 0);
    // Division truncates towards zero, so the sign of the remainder tells whether a bound still
    // has to move: low 1.5 gives 1 and moves to 2, low -1.5 gives -1 and stays; high -1.5 gives -1
    // and moves to -2.
    int64_t hi = high.int64 / kScale - (high.int64 % kScale < 0 ? 1 : 0);
    // The bounds may enclose no whole number: 1.2 and 1.8 give lo = 2 and hi = 1. The answer is
    // then the low bound rounded, here 1.
    if (low.int64 >= high.int64 || lo > hi) {
        LONG result = 0;
        if (FAILED(::VarI4FromCy(low, &result))) RaiseRuntime(RuntimeError::Overflow, L"GetRndValue");
        return result;
    }
    // Uniform draw with rejection: 64 random bits, refused above the largest multiple of the range.
    auto range = static_cast<uint64_t>(hi - lo) + 1;
    // Without the limit, small remainders would come up slightly more often. For 1 to 6 the range
    // is 6, UINT64_MAX % 6 is 3, and r must lie below UINT64_MAX - 3, a multiple of 6; a remainder
    // of 4 returns 1 + 4 = 5.
    uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    for (;;) {
        PrngData draw = BuildRndData(8, PRNG_RET_BYTE_ARRAY);
        auto* bytes = std::get_if<std::vector<uint8_t>>(&draw);
        if (!bytes) RaiseRuntime(RuntimeError::TypeMismatch, L"GetRndValue");
        uint64_t r = 0;
        for (int i = 0; i < 8; ++i) r = r << 8 | (*bytes)[static_cast<size_t>(i)];
        if (r < limit) return static_cast<int32_t>(lo + static_cast<int64_t>(r % range));
    }
}

int64_t Prng::RndSeed() {
    std::wstring digits;
    // An even tick count takes the digits of a GUID, 8 + 4 + 4 + 16 = 32; otherwise, or if the
    // GUID call fails, 16 drawn bytes give the same number of digits.
    if ((::GetTickCount() % 100) % 2 == 0) {
        GUID g;
        if (SUCCEEDED(::CoCreateGuid(&g))) {
            wchar_t buffer[40];
            std::swprintf(buffer, 40, L"%08lX%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", static_cast<unsigned long>(g.Data1),
                          g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                          g.Data4[6], g.Data4[7]);
            digits = buffer;
        }
    }
    if (digits.empty()) {
        PrngData hex = BuildRndData(16, PRNG_RET_HEX);
        auto* text = std::get_if<std::wstring>(&hex);
        if (!text) RaiseRuntime(RuntimeError::TypeMismatch, L"RndSeed");
        digits = *text;
    }
    if (digits.size() != 32) RaiseRuntime(RuntimeError::TypeMismatch, L"RndSeed");
    int64_t seed = 0;
    // Four signed numbers summed in 64 bits: the total lies between -2^33 and 2^33 - 4, so it
    // cannot overflow and may be negative.
    for (size_t i = 0; i < 32; i += 8) seed += Int32FromHex(std::wstring_view(digits).substr(i, 8), L"RndSeed");
    return seed;
}

double Prng::LongToDouble(int32_t value) {
    // Reads the bits as unsigned, so 0 and not the most negative number lands at the bottom: 0
    // gives -0.999999999999, and -1, read as 4294967295, gives 0.999999999999.
    double u = value < 0 ? static_cast<double>(value) + 4294967296.0 : static_cast<double>(value);
    double x = u * 4.656612874156938E-10 - 1.0 + 1E-12;
    // The multiple of 1E-14 nearest to x, as x written with 14 decimals reads back.
    return std::nearbyint(x * 1e14) / 1e14;
}

}  // namespace wipe
