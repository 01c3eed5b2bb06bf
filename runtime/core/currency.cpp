/*
 * Converts numbers and text to and from a 64-bit count of ten-thousandths, and does checked
 * arithmetic on it. Units, doubles and text are scaled by 10,000, rounded where decimals are left
 * over, and reported as overflow instead of wrapping. Text is gathered as an unsigned magnitude
 * with the sign kept apart, and FromMagnitude joins the two at the end; doubles are rounded on the
 * signed value directly.
 */
#include "runtime/core/currency.h"

#include <cmath>

namespace rt {
namespace {

constexpr uint64_t kMostNegative = uint64_t{1} << 63;  // magnitude of INT64_MIN

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

Checked<Currency> FromMagnitude(uint64_t magnitude, bool negative) {
    if (negative) {
        if (magnitude > kMostNegative) return Fault::Overflow;
        // Unsigned negation also covers the largest magnitude: 0 - 2^63 wraps to 2^63, which the
        // cast turns into INT64_MIN.
        return Currency::FromScaled(static_cast<int64_t>(0 - magnitude));
    }
    if (magnitude > static_cast<uint64_t>(INT64_MAX)) return Fault::Overflow;
    return Currency::FromScaled(static_cast<int64_t>(magnitude));
}

}  // namespace

Checked<Currency> Currency::FromUnits(int64_t units) {
    int64_t scaled = 0;
    if (__builtin_mul_overflow(units, kScale, &scaled)) return Fault::Overflow;
    return Currency(scaled);
}

Checked<Currency> Currency::FromDouble(double value) {
    if (!std::isfinite(value)) return Fault::Overflow;
    const double scale = static_cast<double>(kScale);
    double product = value * scale;
    // The upper bound is 2^63 and exclusive, since INT64_MAX itself has no exact double.
    if (!(product >= -9223372036854775808.0 && product < 9223372036854775808.0)) return Fault::Overflow;
    // The rounding follows the exact value of the double, not its rounded product: value * scale is
    // exactly product + error, and 0.00005 (a little above half a ten-thousandth) becomes 0.0001.
    double error = std::fma(value, scale, -product);
    // Flooring leaves a fraction of 0 or more for negative values too: a product of -2.75 gives -3
    // and 0.25, so it stays at -3.
    double low = std::floor(product);
    if (!(low >= -9223372036854775808.0 && low < 9223372036854775808.0)) return Fault::Overflow;
    int64_t scaled = static_cast<int64_t>(low);
    double fraction = product - low;  // exact
    bool up, tie;
    if (fraction == 0) {
        // A product this large is a whole number; the error alone holds the fraction.
        double errorLow = std::floor(error);
        // A negative error borrows one: -0.25 gives -1 and a fraction of 0.75, which then rounds
        // back up.
        if (__builtin_add_overflow(scaled, static_cast<int64_t>(errorLow), &scaled)) return Fault::Overflow;
        fraction = error - errorLow;
        up = fraction > 0.5;
        tie = fraction == 0.5;
    } else {
        // The error is below half a step of the product, so it only decides an exact half.
        up = fraction > 0.5 || (fraction == 0.5 && error > 0);
        tie = fraction == 0.5 && error == 0;
    }
    // An exact half goes to the even neighbour: 0.03125 gives 312.5 and stays at 312, 0.09375
    // gives 937.5 and becomes 938.
    if (tie) up = (scaled & 1) != 0;
    if (up && __builtin_add_overflow(scaled, int64_t{1}, &scaled)) return Fault::Overflow;
    return Currency(scaled);
}

Checked<Currency> Currency::FromText(std::wstring_view text) {
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring_view::npos) return Fault::TypeMismatch;
    text = text.substr(first, text.find_last_not_of(L' ') - first + 1);
    size_t i = 0;
    bool negative = false;
    if (text[0] == L'-' || text[0] == L'+') {
        negative = text[0] == L'-';
        ++i;
    }
    uint64_t magnitude = 0;
    size_t digits = 0, decimals = 0;
    bool point = false, roundUp = false, halfway = false, beyondHalf = false;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(c)) return Fault::TypeMismatch;
        ++digits;
        unsigned d = static_cast<unsigned>(c - L'0');
        // These digits do not enter the magnitude, so a long tail cannot overflow it.
        if (point && decimals >= 4) {
            // Only the digits after the fourth decimal decide the rounding.
            if (decimals == 4) {
                roundUp = d > 5;
                halfway = d == 5;
            } else if (d != 0) {
                beyondHalf = true;
            }
            ++decimals;
            continue;
        }
        if (point) ++decimals;
        if (__builtin_mul_overflow(magnitude, uint64_t{10}, &magnitude) ||
            __builtin_add_overflow(magnitude, uint64_t{d}, &magnitude))
            return Fault::Overflow;
    }
    // Refuses a lone sign or point; "5." and ".5" have a digit and pass.
    if (digits == 0) return Fault::TypeMismatch;
    // Scales short fractions: "12.5" arrives as 125 with one decimal and leaves as 125000.
    for (; decimals < 4; ++decimals) {
        if (__builtin_mul_overflow(magnitude, uint64_t{10}, &magnitude)) return Fault::Overflow;
    }
    // "0.00025" stays at 2, being even; "0.00015" goes from 1 to 2, and "0.000251" goes to 3
    // because of the digit beyond the half.
    if (roundUp || (halfway && (beyondHalf || (magnitude & 1)))) {
        if (__builtin_add_overflow(magnitude, uint64_t{1}, &magnitude)) return Fault::Overflow;
    }
    return FromMagnitude(magnitude, negative);
}

std::wstring Currency::ToText() const {
    // Negating as unsigned keeps the INT64_MIN case defined.
    uint64_t magnitude = scaled_ < 0 ? 0 - static_cast<uint64_t>(scaled_) : static_cast<uint64_t>(scaled_);
    std::wstring out = scaled_ < 0 ? L"-" : L"";
    out += std::to_wstring(magnitude / kScale);
    unsigned fraction = static_cast<unsigned>(magnitude % kScale);
    if (fraction != 0) {
        // Adding 10000 keeps leading zeros: 50 becomes 10050, then "0050", then "005".
        std::wstring decimals = std::to_wstring(fraction + kScale).substr(1);  // four digits
        decimals.erase(decimals.find_last_not_of(L'0') + 1);
        out += L'.';
        out += decimals;
    }
    return out;
}

Checked<Currency> operator+(Currency a, Currency b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a.scaled(), b.scaled(), &sum)) return Fault::Overflow;
    return Currency::FromScaled(sum);
}

Checked<Currency> operator-(Currency a, Currency b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a.scaled(), b.scaled(), &difference)) return Fault::Overflow;
    return Currency::FromScaled(difference);
}

// The factor is a plain integer, so the product keeps the scale of 10,000.
Checked<Currency> operator*(Currency a, int64_t factor) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a.scaled(), factor, &product)) return Fault::Overflow;
    return Currency::FromScaled(product);
}

}  // namespace rt
