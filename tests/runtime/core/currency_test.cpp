/*
 * Checks an amount kept as a 64-bit count of ten-thousandths, so 1.5 is 15000 and the largest
 * value is 922337203685477.5807. Each table row pairs an input with the scaled value or the fault
 * it must give, and one helper compares either kind with the checked result. Text is rounded by
 * its written digits and a double by its exact binary value, so the same figure can come out
 * differently. On Windows the doubles are also compared with the system's conversion.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "runtime/core/currency.h"
#include "runtime/core/text.h"

#ifdef _WIN32
#include <windows.h>
#include <oleauto.h>
#endif

namespace {

using rt::Currency;
using rt::Fault;

// A scaled value, or the fault that must come instead.
struct Want {
    // Neither constructor is explicit, so a table row can name just a number or just a fault.
    Want(int64_t s) : scaled(s) {}
    Want(Fault f) : ok(false), fault(f) {}
    bool ok = true;
    int64_t scaled = 0;
    Fault fault = Fault::Overflow;
};

void Check(const rt::Checked<Currency>& got, const Want& want, const std::string& what) {
    // A mismatch here leaves the helper before the value or the fault is read from a result that
    // does not hold it. The calling test goes on with its next row.
    ASSERT_EQ(got.ok(), want.ok) << what;
    if (want.ok) {
        EXPECT_EQ(got.value().scaled(), want.scaled) << what;
    } else {
        EXPECT_EQ(got.fault(), want.fault) << what;
    }
}

TEST(Currency, FromTextIsExactAndRoundsTheFifthDecimalToEven) {
    // Only an exact half goes to the even digit: 0.00025 is 2.5 steps and gives 2, while
    // 0.000250001 lies above the half and gives 3. The negative side reaches one step further than
    // the positive. 922337203685477.58075 is within half a step of the maximum but rounds up past
    // it, so it overflows.
    const struct { const wchar_t* in; Want out; } cases[] = {
        {L"1234.5678", 12345678}, {L"-0.0001", -1}, {L" 12 ", 120000}, {L"+3", 30000}, {L"1.", 10000},
        {L".5", 5000}, {L"0.00005", 0}, {L"0.00015", 2}, {L"0.00025", 2}, {L"0.000250001", 3}, {L"-0.00015", -2},
        {L"0.00014999", 1}, {L"2147483648", 21474836480000},
        {L"922337203685477.5807", INT64_MAX}, {L"-922337203685477.5808", INT64_MIN},
        {L"922337203685477.5808", Fault::Overflow}, {L"-922337203685477.5809", Fault::Overflow},
        {L"922337203685477.58075", Fault::Overflow}, {L"99999999999999999999", Fault::Overflow},
        {L"", Fault::TypeMismatch}, {L"-", Fault::TypeMismatch}, {L".", Fault::TypeMismatch},
        {L"1e3", Fault::TypeMismatch}, {L"1.2.3", Fault::TypeMismatch}, {L"1 000", Fault::TypeMismatch},
    };
    for (const auto& c : cases) Check(Currency::FromText(c.in), c.out, rt::ToUtf8(c.in));
}

TEST(Currency, TextShowsOnlyTheDecimalsNeededAndReadsBackExactly) {
    const struct { int64_t scaled; const wchar_t* text; } cases[] = {
        {0, L"0"}, {12345678, L"1234.5678"}, {-1, L"-0.0001"}, {15000, L"1.5"}, {-10000, L"-1"},
        {100, L"0.01"}, {INT64_MAX, L"922337203685477.5807"}, {INT64_MIN, L"-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        Currency value = Currency::FromScaled(c.scaled);
        EXPECT_EQ(value.ToText(), c.text);
        // Reading the text back must give the same count, even for INT64_MIN, which has no
        // positive counterpart in 64 bits.
        Check(Currency::FromText(value.ToText()), c.scaled, rt::ToUtf8(c.text));
    }
}

TEST(Currency, FromDoubleRoundsTheExactValueToFourDecimalsHalvesToEven) {
    // 0.03125 and 0.09375 are exact in binary, so 312.5 and 937.5 are true halves and go to 312
    // and 938. The double 0.00015 lies just below its half and gives 1, where the text gives 2.
    const struct { double in; Want out; } cases[] = {
        {1.5, 15000}, {-2.25, -22500}, {0.03125, 312}, {0.09375, 938}, {-0.03125, -312},
        {0.00005, 1},   // the double lies a little above 0.00005
        {-0.00005, -1}, {0.00015, 1}, {0.00004, 0}, {0.00006, 1}, {0.1, 1000}, {1234.5678, 12345678},
        {1073741824.0, 10737418240000}, {1e14, 1000000000000000000},
        {1e15, Fault::Overflow}, {-1e15, Fault::Overflow}, {std::numeric_limits<double>::quiet_NaN(), Fault::Overflow},
        {std::numeric_limits<double>::infinity(), Fault::Overflow}, {922337203685477.5, 9223372036854775000},
        {-922337203685477.5, -9223372036854775000}, {123456789012.34567, 1234567890123457},
    };
    for (const auto& c : cases) Check(Currency::FromDouble(c.in), c.out, std::to_string(c.in));
#ifdef _WIN32
    // The system's own conversion agrees wherever it gives a value.
    for (const auto& c : cases) {
        CY cy{};
        if (FAILED(::VarCyFromR8(c.in, &cy))) {
            EXPECT_FALSE(Currency::FromDouble(c.in).ok()) << c.in;
        } else {
            EXPECT_EQ(Currency::FromDouble(c.in).value().scaled(), cy.int64) << c.in;
        }
    }
#endif
}

TEST(Currency, UnitsAndDoubles) {
    Check(Currency::FromUnits(1), 10000, "1");
    Check(Currency::FromUnits(-922337203685477), -9223372036854770000, "min units");
    Check(Currency::FromUnits(922337203685478), Fault::Overflow, "beyond max units");
    // Whole units are cut toward zero: -1.5 gives -1 and 2.9999 gives 2.
    EXPECT_EQ(Currency::FromScaled(-15000).units(), -1);
    EXPECT_EQ(Currency::FromScaled(29999).units(), 2);
    EXPECT_EQ(Currency::FromScaled(15000).ToDouble(), 1.5);
    EXPECT_EQ(Currency::FromScaled(-1).ToDouble(), -0.0001);
}

TEST(Currency, ArithmeticReportsOverflow) {
    Currency max = Currency::FromScaled(INT64_MAX), min = Currency::FromScaled(INT64_MIN);
    Currency one = Currency::FromScaled(10000), half = Currency::FromScaled(5000);
    Check(one + half, 15000, "1 + 0.5");
    Check(half - one, -5000, "0.5 - 1");
    // The factor is larger than 32 bits can hold, so it must not be narrowed on the way.
    Check(one * 4294967296, 42949672960000, "1 * 2^32");
    Check(half * -3, -15000, "0.5 * -3");
    Check(max + Currency::FromScaled(1), Fault::Overflow, "max + 0.0001");
    Check(min - Currency::FromScaled(1), Fault::Overflow, "min - 0.0001");
    Check(max * 2, Fault::Overflow, "max * 2");
    EXPECT_TRUE(half < one && one > half && one >= one && half <= half && one != half);
}

}  // namespace
