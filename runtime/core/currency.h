// CURRENCY: a signed 64-bit integer holding the value times 10,000, so four decimals are exact. The
// library carries sizes and positions in it. Platform-neutral.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "runtime/core/values.h"

namespace rt {

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromScaled(int64_t scaled) { return Currency(scaled); }
    // A whole number of units (bytes, for sizes); overflow beyond +-922,337,203,685,477.
    static Checked<Currency> FromUnits(int64_t units);
    // The exact value of the double rounded to four decimals, halves to even; overflow outside the
    // range and for NaN and infinities.
    static Checked<Currency> FromDouble(double value);
    // "-1234.5678": blanks around, an optional sign, digits and an optional "." fraction; decimals
    // beyond the fourth are rounded (halves to even) exactly on the digits.
    static Checked<Currency> FromText(std::wstring_view text);

    constexpr int64_t scaled() const { return scaled_; }
    // The whole units, truncated toward zero.
    constexpr int64_t units() const { return scaled_ / kScale; }
    double ToDouble() const { return static_cast<double>(scaled_) / kScale; }
    // Plain digits, "." and only the decimals needed: "1234.5", "-0.0001", "0".
    std::wstring ToText() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.scaled_ == b.scaled_; }
    friend constexpr bool operator!=(Currency a, Currency b) { return a.scaled_ != b.scaled_; }
    friend constexpr bool operator<(Currency a, Currency b) { return a.scaled_ < b.scaled_; }
    friend constexpr bool operator>(Currency a, Currency b) { return a.scaled_ > b.scaled_; }
    friend constexpr bool operator<=(Currency a, Currency b) { return a.scaled_ <= b.scaled_; }
    friend constexpr bool operator>=(Currency a, Currency b) { return a.scaled_ >= b.scaled_; }

private:
    constexpr explicit Currency(int64_t scaled) : scaled_(scaled) {}
    int64_t scaled_ = 0;
};

// Sums, differences and multiples; overflow when the result leaves the 64-bit range.
Checked<Currency> operator+(Currency a, Currency b);
Checked<Currency> operator-(Currency a, Currency b);
Checked<Currency> operator*(Currency a, int64_t factor);

}  // namespace rt
