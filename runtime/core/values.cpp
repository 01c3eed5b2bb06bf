/*
 * Converts between numbers and text and does whole-number arithmetic, handing back faults instead
 * of throwing. Text goes through one scanner that reports how many characters formed a number:
 * NumberFromText demands that it used the whole text, while Val accepts any leading part. The
 * whole-number conversions of text, and both division operations, then pass through the same
 * rounding and range check, so halves and overflow behave alike everywhere.
 */
#include "runtime/core/values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rt {
namespace {

template <class Int>
Checked<Int> RoundToInt(double value) {
    if (std::isnan(value)) return Fault::Overflow;
    // nearbyint follows the current rounding mode, which is to-nearest-even unless someone changed it.
    double r = std::nearbyint(value);
    // The range is tested after rounding and before the cast, which is undefined for a value that
    // does not fit. For 16 bits 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and
    // overflows, and -32768.5 becomes -32768 and passes.
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) || r > static_cast<double>(std::numeric_limits<Int>::max()))
        return Fault::Overflow;
    return static_cast<Int>(r);
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The value 99 exceeds both radixes, so characters that are no digit fail the same test as an 8 in
// an octal number.
int DigitValue(wchar_t c, int radix) {
    int d = IsDigit(c) ? c - L'0' : (c >= L'a' && c <= L'f') ? c - L'a' + 10 : (c >= L'A' && c <= L'F') ? c - L'A' + 10 : 99;
    return d < radix ? d : -1;
}

// The longest number at the start of `text`; used = 0 when there is none.
struct Scan {
    size_t used = 0;
    Checked<double> value = 0.0;
};

// &H / &O: up to &HFFFF the value is a signed 16-bit number, up to &HFFFFFFFF a signed 32-bit one.
Scan ScanRadix(std::wstring_view text) {
    Scan scan;
    // Shorter text cannot hold the prefix and a digit.
    if (text.size() < 3 || text[0] != L'&') return scan;
    wchar_t kind = text[1];
    int radix = (kind == L'H' || kind == L'h') ? 16 : (kind == L'O' || kind == L'o') ? 8 : 0;
    if (radix == 0) return scan;
    size_t i = 2;
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && DigitValue(text[i], radix) >= 0; ++i) {
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(DigitValue(text[i], radix));
        // Pinning the value keeps the 64-bit product from wrapping however many digits follow; the
        // scan goes on so that `used` still covers them all.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    if (i == 2) return scan;
    scan.used = i;
    if (overflow) {
        scan.value = Fault::Overflow;
    } else if (value <= 0xFFFFu) {
        // The narrowing makes the top bit a sign: &HFFFF gives -1 and &H8000 gives -32768, while
        // &H10000 takes the other branch and gives 65536.
        scan.value = static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(value)));
    } else {
        scan.value = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    }
    return scan;
}

Scan ScanDecimal(std::wstring_view text) {
    Scan scan;
    std::string ascii;
    size_t i = 0;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        // A plus sign is dropped because from_chars does not accept one.
        if (text[i] == L'-') ascii += '-';
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            ++digits;
        } else if (text[i] == L'.' && !point) {
            point = true;
        } else {
            break;
        }
        ascii += static_cast<char>(text[i]);
    }
    // A sign or point alone is no number; `used` stays 0.
    if (digits == 0) return scan;
    scan.used = i;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < text.size() && (text[i] == L'E' || text[i] == L'e' || text[i] == L'D' || text[i] == L'd')) {
        size_t j = i + 1;
        // D is rewritten as e for the parser, so 1D3 reads as 1000. In "12E+" no digit follows, so
        // `used` stays 2 and the exponent is left out.
        std::string exponent = "e";
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) exponent += static_cast<char>(text[j++]);
        size_t first = j;
        for (; j < text.size() && IsDigit(text[j]); ++j) exponent += static_cast<char>(text[j]);
        if (j > first) {
            ascii += exponent;
            scan.used = j;
        }
    }
    double value = 0;
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small gives a value near 0, too large an infinity.
        value = std::strtod(ascii.c_str(), nullptr);
    }
    if (std::isinf(value)) {
        scan.value = Fault::Overflow;
    } else {
        scan.value = value;
    }
    return scan;
}

// A sign is not taken before &H or &O: "-&H1" goes to the decimal scan and finds no digit.
Scan ScanNumber(std::wstring_view text) {
    return !text.empty() && text[0] == L'&' ? ScanRadix(text) : ScanDecimal(text);
}

}  // namespace

Checked<int16_t> CInt(double value) { return RoundToInt<int16_t>(value); }
Checked<int32_t> CLng(double value) { return RoundToInt<int32_t>(value); }

int32_t CLngPinned(double value) {
    Checked<int32_t> rounded = CLng(value);
    // For NaN the failed result's value is 0.
    if (rounded || std::isnan(value)) return rounded.value();
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

Checked<double> NumberFromText(std::wstring_view text) {
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return Fault::TypeMismatch;
    text = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
    Scan scan = ScanNumber(text);
    // "12abc" stops after 2 of 5 characters and is refused here; an overflow with all characters
    // used is passed on as its own fault.
    if (scan.used == 0 || scan.used != text.size()) return Fault::TypeMismatch;
    return scan.value;
}

Checked<int16_t> CInt(std::wstring_view text) {
    Checked<double> n = NumberFromText(text);
    return n ? CInt(n.value()) : Checked<int16_t>(n.fault());
}

Checked<int32_t> CLng(std::wstring_view text) {
    Checked<double> n = NumberFromText(text);
    return n ? CLng(n.value()) : Checked<int32_t>(n.fault());
}

// Rounding comes before dividing: 7.5 and 2.5 become 8 and 2, giving 4. A divisor of 0.5 rounds to
// 0 and is a division by zero.
Checked<int32_t> IntDiv(double a, double b) {
    Checked<int32_t> x = CLng(a), y = CLng(b);
    if (!x) return x;
    if (!y) return y;
    if (y.value() == 0) return Fault::DivisionByZero;
    // The quotient would be 2147483648, one more than fits.
    if (x.value() == INT32_MIN && y.value() == -1) return Fault::Overflow;
    return x.value() / y.value();
}

Checked<int32_t> Mod(double a, double b) {
    Checked<int32_t> x = CLng(a), y = CLng(b);
    if (!x) return x;
    if (!y) return y;
    if (y.value() == 0) return Fault::DivisionByZero;
    if (y.value() == -1) return 0;  // INT32_MIN % -1 would trap
    return x.value() % y.value();
}

// Blanks are removed before scanning, so "1 2 3x" gives 123.
Checked<double> Val(std::wstring_view text) {
    std::wstring packed;
    packed.reserve(text.size());
    for (wchar_t c : text) {
        if (c != L' ' && c != L'\t' && c != L'\n') packed += c;
    }
    Scan scan = ScanNumber(packed);
    return scan.used == 0 ? Checked<double>(0.0) : scan.value;
}

std::wstring Str(double value) {
    // Negative zero equals 0, so this assignment replaces it with the positive one.
    if (value == 0) value = 0;  // no negative zero
    char buf[64];
    auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (error != std::errc()) return {};
    std::string digits(buf, end);
    for (char& c : digits) {
        if (c == 'e') c = 'E';
    }
    size_t sign = digits[0] == '-' ? 1 : 0;
    // Here `sign` is the index of the first digit: "0.5" becomes ".5" and "-0.25" becomes "-.25",
    // while a plain "0" keeps its zero.
    if (digits.compare(sign, 2, "0.") == 0) digits.erase(sign, 1);
    std::wstring out(sign ? L"" : L" ");
    for (char c : digits) out += static_cast<wchar_t>(c);
    return out;
}

}  // namespace rt
