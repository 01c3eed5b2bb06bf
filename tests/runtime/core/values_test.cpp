/*
 * Checks Visual Basic style number conversion, division, number texts and trimming with tables of
 * input and result. Functions that can fail return a Checked, which holds a value or a Fault;
 * Expect writes the same choice into a table and Check compares the two. The functions without a
 * fault are compared directly.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "runtime/core/text.h"
#include "runtime/core/values.h"

namespace {

using rt::Checked;
using rt::Fault;

// NaN is neither below nor above any limit, so a range test that only looks for values outside
// lets it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An expected result: a value, or the fault that must come instead.
template <class T>
struct Expect {
    // Both constructors convert implicitly, so that a table row can hold a plain number or a
    // Fault.
    Expect(T v) : value(v) {}
    Expect(Fault f) : ok(false), fault(f) {}
    bool ok = true;
    T value{};
    Fault fault = Fault::Overflow;
};

template <class T>
void Check(const Checked<T>& got, const Expect<T>& want, const std::string& what) {
    // Stops before value() or fault() is asked of a result of the other kind. It leaves only this
    // function, so the caller's remaining cases still run.
    ASSERT_EQ(got.ok(), want.ok) << what;
    if (want.ok) {
        EXPECT_EQ(got.value(), want.value) << what;
    } else {
        EXPECT_EQ(got.fault(), want.fault) << what;
    }
}

TEST(Values, CIntRoundsHalvesToEvenAndReportsOverflow) {
    // The limits apply after rounding: 32767.5 goes to the even 32768 and overflows, while
    // -32768.5 goes to -32768 and fits. 0.49999999999999994 is the largest double below one half;
    // adding 0.5 and cutting off would make it 1.
    const struct { double in; Expect<int16_t> out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {0.49999999999999994, 0},
        {2.5000000001, 3}, {32767.4, 32767}, {32767.5, Fault::Overflow}, {-32768.5, -32768},
        {-32768.51, Fault::Overflow}, {1e300, Fault::Overflow}, {kNaN, Fault::Overflow},
    };
    for (const auto& c : cases) Check(rt::CInt(c.in), c.out, std::to_string(c.in));
}

TEST(Values, CLngRoundsHalvesToEvenAndReportsOverflow) {
    // At the upper edge 2147483647.5 rounds to the even 2147483648, one too many; at the lower
    // edge -2147483648.5 rounds to INT32_MIN and still fits.
    const struct { double in; Expect<int32_t> out; } cases[] = {
        {1300.5, 1300}, {300.5, 300}, {301.5, 302}, {-0.5, 0}, {2147483646.5, 2147483646},
        {2147483647.5, Fault::Overflow}, {-2147483648.5, INT32_MIN}, {-2147483649.0, Fault::Overflow},
        {kNaN, Fault::Overflow},
    };
    for (const auto& c : cases) Check(rt::CLng(c.in), c.out, std::to_string(c.in));
}

TEST(Values, CLngPinnedRoundsAsCLngAndPinsWhatDoesNotFit) {
    // Same rounding, but a number too large or too small becomes the nearest limit, and NaN, which
    // has no nearest limit, becomes 0.
    const struct { double in; int32_t out; } cases[] = {
        {22.5, 22}, {23.5, 24}, {-22.5, -22}, {2147483646.5, 2147483646}, {2147483647.5, INT32_MAX},
        {1e300, INT32_MAX}, {-2147483648.5, INT32_MIN}, {-1e300, INT32_MIN}, {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::CLngPinned(c.in), c.out) << c.in;
}

TEST(Values, NumberFromTextAcceptsOnlyWholeNumbers) {
    // The whole text must be a number, apart from blanks and tabs around it. Hex goes by size:
    // &hffff fits 16 bits and is read as signed, -1, while &H10000 needs more and is 65536.
    const struct { const wchar_t* in; Expect<double> out; } cases[] = {
        {L" 12 ", 12.0}, {L"\t7\t", 7.0}, {L"+3", 3.0}, {L"-1.5e2", -150.0}, {L"1D3", 1000.0}, {L".5", 0.5},
        {L"&HFF", 255.0}, {L"&hffff", -1.0}, {L"&H10000", 65536.0}, {L"&HFFFFFFFF", -1.0}, {L"&O17", 15.0},
        {L"&H100000000", Fault::Overflow}, {L"1e999", Fault::Overflow},
        {L"", Fault::TypeMismatch}, {L"   ", Fault::TypeMismatch}, {L"12ab", Fault::TypeMismatch},
        {L"1 2", Fault::TypeMismatch}, {L"1e", Fault::TypeMismatch}, {L"-", Fault::TypeMismatch},
        {L"&H", Fault::TypeMismatch}, {L"&HG", Fault::TypeMismatch},
    };
    for (const auto& c : cases) Check(rt::NumberFromText(c.in), c.out, rt::ToUtf8(c.in));
}

TEST(Values, IntegerConversionOfTexts) {
    const struct { const wchar_t* in; Expect<int32_t> out; } cases[] = {
        {L"12.5", 12}, {L"13.5", 14}, {L" 45 ", 45}, {L"-7", -7}, {L"abc", Fault::TypeMismatch},
        {L"", Fault::TypeMismatch}, {L"3000000000", Fault::Overflow},
    };
    // The text becomes a number first and is rounded afterwards, so "12.5" gives 12 and "13.5"
    // gives 14.
    for (const auto& c : cases) Check(rt::CLng(std::wstring_view(c.in)), c.out, rt::ToUtf8(c.in));
    Check(rt::CInt(std::wstring_view(L"40000")), Expect<int16_t>(Fault::Overflow), "40000");
    Check(rt::CInt(std::wstring_view(L"47.5")), Expect<int16_t>(48), "47.5");
}

TEST(Values, IntegerDivisionAndModTruncateAfterRoundingTheOperands) {
    // The remainder takes the sign of the first operand: -7 by 2 is -3, and -7 - (-3 * 2) leaves
    // -1. INT32_MIN by -1 would be 2147483648, which does not fit, yet its remainder is 0; C++
    // leaves both operations undefined, so they need a case of their own.
    const struct { double a, b; Expect<int32_t> quotient, remainder; } cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {7.5, 2, 4, 0},   // 8 \ 2
        {6.5, 2, 3, 0},   // 6 \ 2
        {10, 2.5, 5, 0},  // 10 \ 2
        {0.4, 1, 0, 0},
        {5, 0, Fault::DivisionByZero, Fault::DivisionByZero},
        {5, 0.4, Fault::DivisionByZero, Fault::DivisionByZero},  // 0.4 rounds to 0
        {INT32_MIN, -1, Fault::Overflow, 0},
        {2147483648.0, 1, Fault::Overflow, Fault::Overflow},
    };
    for (const auto& c : cases) {
        std::string what = std::to_string(c.a) + " by " + std::to_string(c.b);
        Check(rt::IntDiv(c.a, c.b), c.quotient, what);
        Check(rt::Mod(c.a, c.b), c.remainder, what);
    }
}

TEST(Values, ValReadsTheLeadingNumber) {
    // Blanks are skipped even between digits, so "1615 198th" reads as 1615198, and reading ends
    // at the first character that cannot continue the number. Text without a number gives 0 and no
    // fault; only a number too large is one. &H8000 is a signed 16-bit value, -32768.
    const struct { const wchar_t* in; Expect<double> out; } cases[] = {
        {L"  1615 198th Street N.E.", 1615198.0}, {L"6 10", 610.0}, {L"0610", 610.0}, {L"609.9", 609.9},
        {L"700abc", 700.0}, {L"abc", 0.0}, {L"", 0.0}, {L"\t\n12", 12.0}, {L"-5.5e1x", -55.0}, {L"1e", 1.0},
        {L"1e+", 1.0}, {L"1.2.3", 1.2}, {L"--5", 0.0}, {L".5", 0.5}, {L"-.5", -0.5}, {L"1,000", 1.0},
        {L"1e-400", 0.0}, {L"&HFFFF", -1.0}, {L"&H7FFF", 32767.0}, {L"&HFFFFFFFF", -1.0}, {L"&H8000", -32768.0},
        {L"&H10000", 65536.0}, {L"&O777", 511.0}, {L"&O177777", -1.0}, {L"&Hxyz", 0.0}, {L"&", 0.0},
        {L"&H1FFFFFFFF", Fault::Overflow}, {L"1e400", Fault::Overflow},
    };
    for (const auto& c : cases) Check(rt::Val(c.in), c.out, rt::ToUtf8(c.in));
}

TEST(Values, StrWritesALeadingBlankForNonNegativeNumbers) {
    // At most 15 significant digits are written, so 0.1 + 0.2 comes out as .3. The zero before the
    // point is dropped, and 1e15, which needs 16 digits, changes to exponent form.
    const struct { double in; const wchar_t* out; } cases[] = {
        {0, L" 0"}, {-0.0, L" 0"}, {5, L" 5"}, {-5, L"-5"}, {45, L" 45"}, {0.5, L" .5"}, {-0.5, L"-.5"},
        {1.25, L" 1.25"}, {0.1 + 0.2, L" .3"}, {1.0 / 3, L" .333333333333333"}, {2147483647, L" 2147483647"},
        {123456789012345.0, L" 123456789012345"}, {1e15, L" 1E+15"}, {1e100, L" 1E+100"}, {0.0001, L" .0001"},
        {0.00001, L" 1E-05"}, {-1.5e-7, L"-1.5E-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::Str(c.in), c.out) << c.in;
}

TEST(Values, TrimRemovesSpacesOnly) {
    // Tabs stay, and they also shield the spaces behind them: only the outer spaces of " \ta\t "
    // go.
    const struct { const wchar_t *in, *both, *left, *right; } cases[] = {
        {L"  a b  ", L"a b", L"a b  ", L"  a b"},
        {L"\t a \t", L"\t a \t", L"\t a \t", L"\t a \t"},
        {L" \ta\t ", L"\ta\t", L"\ta\t ", L" \ta\t"},
        {L"   ", L"", L"", L""},
        {L"", L"", L"", L""},
        {L"x", L"x", L"x", L"x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::Trim(c.in), c.both) << rt::ToUtf8(c.in);
        EXPECT_EQ(rt::LTrim(c.in), c.left) << rt::ToUtf8(c.in);
        EXPECT_EQ(rt::RTrim(c.in), c.right) << rt::ToUtf8(c.in);
    }
}

}  // namespace
