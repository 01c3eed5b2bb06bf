// Random data and hashing: every return shape, ranges, uniform whole numbers, seeds and digests
// against their published test vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cwctype>
#include <map>

#include "runtime/core/message_box.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/number_text.h"
#include "wipe/prng/prng.h"
#include "wipe/base/stop_flag.h"

namespace {

// Exercises wipe::Prng through its public calls and compares both the returned data and the
// message boxes those calls raise. A recording box sink stands in for real dialogs, so a test
// makes a request, checks the variant or number it got, then takes the recorded box text, with an
// empty text meaning nothing was reported. Refused requests also set a stop flag shared by the
// whole process, which makes later requests come back empty. Tests therefore clear that flag
// before drawing again. Random output is judged by shape, bounds and loose statistical limits,
// while digests and the double mapping are compared with fixed values.
class PrngTest : public ::testing::Test {
protected:
    // The flag outlives the fixture, so a test that ends with it set would make the next test's
    // draws fail.
    void TearDown() override { wipe::SetStopProcessing(false); }

    // The text of the only box shown since the last call, "" when none (and clears the record).
    std::wstring TakeBox() {
        // Two or more boxes yield "" plus a recorded failure, so an expectation of "no box" cannot
        // hide a surplus of them.
        std::wstring text = boxes_.shown().size() == 1 ? boxes_.shown()[0].text : std::wstring();
        if (boxes_.shown().size() > 1) ADD_FAILURE() << boxes_.shown().size() << " boxes";
        boxes_.clear();
        return text;
    }

    static std::wstring ErrorBox(const wchar_t* routine, const std::wstring& text) {
        return std::wstring(L"Module: \tclsRandom\rRoutine:\t") + routine + L"\rError:  \t" + text;
    }

    // Accepts upper case only, and an empty text passes, so callers check the length as well.
    static bool IsHexDigits(const std::wstring& s) {
        for (wchar_t c : s)
            if (!std::iswdigit(c) && !(c >= L'A' && c <= L'F')) return false;
        return true;
    }

    wipe::Prng prng_;
    rt::RecordingMessageBoxes boxes_;
    // Declared after boxes_ because it refers to it: members are destroyed in reverse order, so
    // the redirection ends before the recorder goes away.
    rt::ScopedMessageBoxes scope_{boxes_};
};

TEST_F(PrngTest, EveryReturnFormatHasItsShape) {
    using V = wipe::PrngData;
    V ascii = prng_.BuildRndData(16, PRNG_RET_ASCII);
    ASSERT_TRUE(std::holds_alternative<std::wstring>(ascii));
    EXPECT_EQ(std::get<std::wstring>(ascii).size(), 16u);

    V hex = prng_.BuildRndData(16, PRNG_RET_HEX);
    ASSERT_TRUE(std::holds_alternative<std::wstring>(hex));
    EXPECT_EQ(std::get<std::wstring>(hex).size(), 32u);
    EXPECT_TRUE(IsHexDigits(std::get<std::wstring>(hex)));

    V hexArray = prng_.BuildRndData(16, PRNG_RET_HEX_ARRAY);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::wstring>>(hexArray));
    const auto& texts = std::get<std::vector<std::wstring>>(hexArray);
    // Array formats carry one element more than requested: 16 values give 17 slots, and the last
    // holds an empty text or zero here.
    ASSERT_EQ(texts.size(), 17u);
    for (size_t i = 0; i < 16; ++i) EXPECT_TRUE(texts[i].size() == 2 && IsHexDigits(texts[i])) << i;
    EXPECT_EQ(texts[16], L"");

    V bytes = prng_.BuildRndData(16, PRNG_RET_BYTE_ARRAY);
    ASSERT_TRUE(std::holds_alternative<std::vector<uint8_t>>(bytes));
    EXPECT_EQ(std::get<std::vector<uint8_t>>(bytes).size(), 17u);

    V longs = prng_.BuildRndData(16, PRNG_RET_LONG_ARRAY);
    ASSERT_TRUE(std::holds_alternative<std::vector<int32_t>>(longs));
    const auto& numbers = std::get<std::vector<int32_t>>(longs);
    ASSERT_EQ(numbers.size(), 17u);
    EXPECT_EQ(numbers[16], 0);

    V doubles = prng_.BuildRndData(16, PRNG_RET_DBL_ARRAY);
    ASSERT_TRUE(std::holds_alternative<std::vector<double>>(doubles));
    const auto& reals = std::get<std::vector<double>>(doubles);
    ASSERT_EQ(reals.size(), 17u);
    for (size_t i = 0; i < 16; ++i) EXPECT_LE(std::fabs(reals[i]), 0.999999999999) << i;
    EXPECT_EQ(reals[16], 0.0);

    // An unknown format ignores the requested length: 40 is asked for, yet 16 characters come
    // back, and without a box.
    V other = prng_.BuildRndData(40, 9);
    ASSERT_TRUE(std::holds_alternative<std::wstring>(other));
    EXPECT_EQ(std::get<std::wstring>(other).size(), 16u);
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngTest, RandomBytesAreSpreadOverAllValues) {
    auto data = prng_.BuildRndData(65536, PRNG_RET_BYTE_ARRAY);
    const auto& bytes = std::get<std::vector<uint8_t>>(data);
    std::vector<int> counts(256, 0);
    for (uint8_t b : bytes) ++counts[b];
    // Chi-square with 255 degrees of freedom; 400 lies far beyond anything chance produces.
    double expected = static_cast<double>(bytes.size()) / 256.0, chi = 0;
    // The extra array element is counted too, so 65537 bytes over 256 values give about 256.004
    // expected per value. The statistic averages 255 with a deviation near 22.6, which puts 400
    // more than six deviations out.
    for (int c : counts) chi += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi, 400.0);
    // Omitting the format must give a byte array, otherwise std::get would throw.
    EXPECT_NE(std::get<std::vector<uint8_t>>(prng_.BuildRndData(32)), std::get<std::vector<uint8_t>>(prng_.BuildRndData(32)));
}

TEST_F(PrngTest, AZeroLengthIsRefusedAndStopsProcessing) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(prng_.BuildRndData(0, PRNG_RET_HEX)));
    EXPECT_EQ(TakeBox(), ErrorBox(L"BuildRndData", L"The length of the return data must be greater than zero."));
    EXPECT_TRUE(wipe::StopRequested());
    // Every further request ends at its first poll until the caller clears the flag.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(prng_.BuildRndData(8)));
    EXPECT_EQ(TakeBox(), L"");
    wipe::SetStopProcessing(false);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(prng_.BuildRndData(8)));
}

TEST_F(PrngTest, BytesWithinARange) {
    auto letters = std::get<std::wstring>(prng_.BuildWithinRange(10, 65, 90, PRNG_RET_ASCII));
    ASSERT_EQ(letters.size(), 10u);
    for (wchar_t c : letters) EXPECT_TRUE(c >= L'A' && c <= L'Z') << static_cast<int>(c);

    auto hex = std::get<std::wstring>(prng_.BuildWithinRange(10, 65, 90, PRNG_RET_HEX));
    // On a narrowed range the length counts hex digits, so 10 means five bytes. The full range 0
    // to 255 further down counts bytes instead, and 8 gives 16 digits.
    ASSERT_EQ(hex.size(), 10u);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int byte = std::stoi(hex.substr(i, 2), nullptr, 16);
        EXPECT_TRUE(byte >= 65 && byte <= 90) << byte;
    }

    auto bytes = std::get<std::vector<uint8_t>>(prng_.BuildWithinRange(3000, 1, 2));
    ASSERT_EQ(bytes.size(), 3001u);
    size_t ones = 0;
    for (uint8_t b : bytes) {
        EXPECT_TRUE(b == 1 || b == 2);
        ones += b == 1;
    }
    // About 1500 ones are expected with a deviation near 27, so both limits lie some seven
    // deviations away. The loop covers the additional last element as well, which must also stay
    // in range.
    EXPECT_GT(ones, 1300u);
    EXPECT_LT(ones, 1700u);

    auto hexArray = std::get<std::vector<std::wstring>>(prng_.BuildWithinRange(4, 48, 57, PRNG_RET_HEX_ARRAY));
    ASSERT_EQ(hexArray.size(), 5u);
    // 48 to 57 is 0x30 to 0x39, so the first hex digit is fixed.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(hexArray[i][0], L'3') << hexArray[i];
    EXPECT_EQ(hexArray[4], L"");

    auto full = prng_.BuildWithinRange(8, 0, 255, PRNG_RET_HEX);
    EXPECT_EQ(std::get<std::wstring>(full).size(), 16u);
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngTest, RangeRequestsThatAreRefused) {
    // Some rows break two rules and so pin the order of the checks: 255 to 255 is reported as a
    // bad minimum, and 10 to 0 as a bad maximum, before the two bounds are compared with each
    // other.
    struct Case {
        int32_t length, low, high, format;
        const wchar_t* message;
    } cases[] = {
        {8, 0, 255, PRNG_RET_LONG_ARRAY, L"Long Integer and Double precision arrays are not valid return formats."},
        {8, 10, 20, PRNG_RET_DBL_ARRAY, L"Long Integer and Double precision arrays are not valid return formats."},
        {0, 10, 20, PRNG_RET_BYTE_ARRAY, L"The length of the return data must be greater than zero."},
        {8, -1, 20, PRNG_RET_BYTE_ARRAY, L"The minimum range value must be a positive value of 0-254."},
        {8, 255, 255, PRNG_RET_BYTE_ARRAY, L"The minimum range value must be a positive value of 0-254."},
        {8, 10, 0, PRNG_RET_BYTE_ARRAY, L"The maximum range value must be a positive value of 1-255."},
        {8, 10, 256, PRNG_RET_BYTE_ARRAY, L"The maximum range value must be a positive value of 1-255."},
        {8, 20, 20, PRNG_RET_BYTE_ARRAY, L"The minimum range value must be less than the maximum range value."},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(prng_.BuildWithinRange(c.length, c.low, c.high, c.format)));
        EXPECT_EQ(TakeBox(), ErrorBox(L"BuildWithinRange", c.message)) << c.message;
        EXPECT_TRUE(wipe::StopRequested());
        // Without this the next row would return empty at once and show no box.
        wipe::SetStopProcessing(false);
    }
}

TEST_F(PrngTest, WholeNumbersAreDrawnUniformlyBetweenTheBounds) {
    // The narrow range that used to come back as its lower bound nearly every time.
    std::map<int32_t, int> counts;
    for (int i = 0; i < 400; ++i) ++counts[prng_.GetRndValue(1000, 1001)];
    ASSERT_EQ(counts.size(), 2u);
    // Each value is expected 200 times with a deviation of 10, so 130 leaves ample room for
    // chance.
    EXPECT_GT(counts[1000], 130);
    EXPECT_GT(counts[1001], 130);

    counts.clear();
    for (int i = 0; i < 700; ++i) ++counts[prng_.GetRndValue(-10, -5)];
    // Both bounds are inclusive: -10 to -5 holds six values, each expected about 117 times in 700
    // draws.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_EQ(counts.begin()->first, -10);
    EXPECT_EQ(counts.rbegin()->first, -5);
    for (const auto& entry : counts) EXPECT_GT(entry.second, 60) << entry.first;

    for (int i = 0; i < 200; ++i) {
        int32_t v = prng_.GetRndValue(0, 4096);
        EXPECT_TRUE(v >= 0 && v <= 4096) << v;
    }
    // The widest span holds 4294967296 values, one more than 32 unsigned bits can count, so only
    // the absence of an exception is checked.
    EXPECT_NO_THROW(prng_.GetRndValue(INT32_MIN, INT32_MAX));
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngTest, EqualReversedAndOutOfRangeBounds) {
    EXPECT_EQ(prng_.GetRndValue(5, 5), 5);
    // Reversed bounds return the first argument without drawing an error. The single box taken
    // below proves that neither this call nor the equal one reported anything.
    EXPECT_EQ(prng_.GetRndValue(9, 3), 9);
    EXPECT_EQ(prng_.GetRndValue(-3000000000LL, 0), 0);
    // Right-aligns the number in 18 columns. A longer text would wrap the unsigned subtraction and
    // make the string constructor throw.
    auto grouped = [](int64_t n) {
        std::wstring t = wipe::FormatGrouped(n);
        return std::wstring(18 - t.size(), L' ') + t;
    };
    EXPECT_EQ(TakeBox(), L"Incoming data must fall within the range of a long integer.\r\n        Min" +
                             grouped(INT32_MIN) + L"\r\n        Max" + grouped(INT32_MAX));
    EXPECT_EQ(prng_.GetRndValue(0, 3000000000LL), 0);
    EXPECT_NE(TakeBox(), L"");
    // Unlike a refused length or byte range, bad bounds here report and return 0 but leave the
    // flag alone.
    EXPECT_FALSE(wipe::StopRequested());
}

// BuildRndData answers a set flag with an empty variant, but GetRndValue has no empty result to
// return, so it throws and leaves any reporting to the caller.
TEST_F(PrngTest, NoDrawWithTheStopFlagSetIsATypeMismatchForTheCaller) {
    wipe::SetStopProcessing(true);
    try {
        prng_.GetRndValue(1, 10);
        ADD_FAILURE() << "no error";
    } catch (const wipe::LibraryError& e) {
        EXPECT_EQ(e.number(), static_cast<HRESULT>(0x800A000D));
        EXPECT_EQ(e.description(), L"Type mismatch");
    }
    EXPECT_EQ(TakeBox(), L"");
}

TEST_F(PrngTest, SeedsAreSumsOfFourSignedNumbers) {
    int64_t a = prng_.RndSeed(), b = prng_.RndSeed();
    for (int64_t s : {a, b}) {
        // The limits are four times the 32-bit extremes: 4 * -2147483648 and 4 * 2147483647. The
        // sum therefore needs 64 bits.
        EXPECT_GE(s, -8589934592LL);
        EXPECT_LE(s, 8589934588LL);
    }
    EXPECT_NE(a, b);
}

// The order follows the unsigned reading of the bits: 0 is the bottom, INT32_MAX lies just below
// zero, INT32_MIN just above it, and -1 is the top. One step is 2 / 2^32, about 0.00000000046566,
// which takes -0.999999999999 to -0.99999999953334. The comparison is tight enough that the small
// results must be rounded to 14 decimals.
TEST(LongToDouble, MapsTheWholeRangeOntoTheOpenUnitInterval) {
    struct Case {
        int32_t value;
        double expected;
    } cases[] = {{0, -0.999999999999}, {-1, 0.999999999999}, {1, -0.99999999953334},
                 {INT32_MAX, -0.00000000023283}, {INT32_MIN, 0.00000000023283}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(wipe::Prng::LongToDouble(c.value), c.expected) << c.value;
}

TEST_F(PrngTest, DigestsMatchTheirPublishedTestVectors) {
    struct Case {
        int32_t type;
        const wchar_t* text;
        const wchar_t* digest;
    } cases[] = {
        {PRNG_MD2, L"", L"8350E5A3E24C153DF2275C9F80692773"},
        {PRNG_MD2, L"abc", L"DA853B0D3F88D99B30283A69E6DED6BB"},
        {PRNG_MD2, L"message digest", L"AB4F496BFB2A530B219FF33031FE06B0"},
        {PRNG_MD4, L"", L"31D6CFE0D16AE931B73C59D7E0C089C0"},
        {PRNG_MD4, L"abc", L"A448017AAF21D8525FC10AE87AA6729D"},
        {PRNG_MD4, L"message digest", L"D9130A8164549FE818874806E1C7014B"},
        {PRNG_MD5, L"", L"D41D8CD98F00B204E9800998ECF8427E"},
        {PRNG_MD5, L"abc", L"900150983CD24FB0D6963F7D28E17F72"},
        {PRNG_MD5, L"message digest", L"F96B697D7CB7938D525A2F31AAF161D0"},
        {PRNG_SHA1, L"", L"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {PRNG_SHA1, L"abc", L"A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {PRNG_SHA1, L"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", L"84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {7, L"abc", L"900150983CD24FB0D6963F7D28E17F72"},
    };
    // The last row shows that an unknown type falls back to MD5. Leaving out the third argument
    // gives upper-case hex.
    for (const Case& c : cases) EXPECT_EQ(prng_.CreateHash(c.text, c.type), c.digest) << c.type << " " << c.text;

    std::wstring raw = prng_.CreateHash(L"abc", PRNG_MD5, false);
    // The raw form holds one character per digest byte, so its start matches the "9001" of the hex
    // form.
    ASSERT_EQ(raw.size(), 16u);
    EXPECT_EQ(raw[0], wchar_t{0x90});
    EXPECT_EQ(raw[1], wchar_t{0x01});
    EXPECT_EQ(TakeBox(), L"");
}

}  // namespace
