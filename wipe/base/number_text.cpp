/*
 * Formats numbers through the Automation calls that apply the user's regional settings, and
 * converts whole numbers to and from CURRENCY. The regional functions wrap the value in a VARIANT
 * and copy the returned BSTR out through Take; HexOf uses no settings.
 */
#include "wipe/base/number_text.h"

#include <cwchar>

#include "runtime/core/com_ptr.h"

namespace wipe {
namespace {

std::wstring Take(rt::UniqueBstr& b) { return b.get() ? std::wstring(b.get(), b.length()) : std::wstring(); }

std::wstring FormatNumber(VARIANT& v, int decimals) {
    rt::UniqueBstr out;
    // -2: the regional default for leading digit, parentheses and grouping.
    if (FAILED(::VarFormatNumber(&v, decimals, -2, -2, -2, 0, out.put()))) return {};
    return Take(out);
}

}  // namespace

std::wstring FormatGrouped(int64_t number) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I8;
    v.llVal = number;
    rt::UniqueBstr out;
    // On failure the plain digits are returned, so the caller still gets the number.
    if (FAILED(::VarFormat(&v, const_cast<LPOLESTR>(L"#,##0"), 0, 0, 0, out.put()))) return std::to_wstring(number);
    return Take(out);
}

std::wstring FormatDecimals(const CY& value, int decimals) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_CY;
    v.cyVal = value;
    return FormatNumber(v, decimals);
}

std::wstring FormatDecimals(double value, int decimals) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return FormatNumber(v, decimals);
}

std::wstring HexOf(int32_t number) {
    wchar_t buf[16];
    std::swprintf(buf, 16, L"%X", static_cast<unsigned>(number));
    return buf;
}

CY CurrencyOf(int64_t whole) {
    // Beyond the type's range the value is held at its bound instead of wrapping.
    constexpr int64_t kBound = INT64_MAX / 10000;
    CY c;
    // A CY counts ten-thousandths, so 5 is stored as 50000. The bounds apply before the
    // multiplication, which could otherwise overflow.
    c.int64 = (whole > kBound ? kBound : whole < -kBound ? -kBound : whole) * 10000;
    return c;
}

// -1.5 is stored as -15000 and gives -1.
int64_t WholePart(const CY& value) { return value.int64 / 10000; }

}  // namespace wipe
