// Numbers written as the user's regional settings write them.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <cstdint>
#include <string>

namespace wipe {

// The pattern "#,##0": a whole number with the user's thousands separator.
std::wstring FormatGrouped(int64_t number);

// The user's number format with exactly `decimals` decimals (leading zero, negative style and
// grouping from the regional settings). Empty when the system cannot format it.
std::wstring FormatDecimals(const CY& value, int decimals);
std::wstring FormatDecimals(double value, int decimals);

// Uppercase hexadecimal digits without leading zeros; a negative number as the 8 digits of its
// 32-bit two's complement.
std::wstring HexOf(int32_t number);

// CURRENCY values: whole amounts in (held at the type's bounds), whole part out (truncated toward
// zero).
CY CurrencyOf(int64_t whole);
int64_t WholePart(const CY& value);

}  // namespace wipe
