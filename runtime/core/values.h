// Number semantics of the original runtime in one place: conversion to whole numbers with halves to
// even, integer division and Mod, Val and Str$. Platform-neutral.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// Why a conversion or operation has no result (the original runtime raised an error there).
enum class Fault { Overflow, DivisionByZero, TypeMismatch };

// A result or the fault that prevented it.
template <class T>
class Checked {
public:
    Checked(T value) : value_(value) {}
    Checked(Fault fault) : ok_(false), fault_(fault) {}
    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // The result; T{} when there is none.
    T value() const { return value_; }
    T value_or(T fallback) const { return ok_ ? value_ : fallback; }
    // Meaningful only when !ok().
    Fault fault() const { return fault_; }

private:
    T value_{};
    bool ok_ = true;
    Fault fault_ = Fault::Overflow;
};

// To a 16-bit (CInt) or 32-bit (CLng) whole number, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Overflow when the rounded value does not fit, and for NaN.
Checked<int16_t> CInt(double value);
Checked<int32_t> CLng(double value);
// CLng for pixel, twips and point sizes, where a fault has no caller to go to: a value beyond
// 32 bits is pinned to the nearer end, NaN gives 0.
int32_t CLngPinned(double value);

// A text that is wholly a number: blanks around it, an optional sign, digits with an optional "."
// fraction and an E or D exponent, or &H / &O followed by hexadecimal or octal digits. Anything else
// is a type mismatch. The decimal point is "." whatever the regional settings say.
Checked<double> NumberFromText(std::wstring_view text);
Checked<int16_t> CInt(std::wstring_view text);
Checked<int32_t> CLng(std::wstring_view text);

// a \ b and a Mod b: both operands first rounded to 32-bit whole numbers (halves to even), the
// quotient truncated toward zero, the remainder taking the sign of a. Division by zero and results
// beyond 32 bits are faults.
Checked<int32_t> IntDiv(double a, double b);
Checked<int32_t> Mod(double a, double b);

// The number at the start of a text: blanks, TABs and line feeds anywhere are ignored; reading stops
// at the first character that cannot continue a number; no number gives 0. &H and &O read hexadecimal
// and octal, as 16-bit signed values up to &HFFFF and 32-bit signed values above. Overflow for a
// number beyond the double range or a hexadecimal or octal value beyond 32 bits.
Checked<double> Val(std::wstring_view text);

// A number as text with a leading blank where a minus sign would stand: 15 significant digits, no
// leading zero before the decimal point (" .5"), exponent form from 1E+15 and below 1E-04.
std::wstring Str(double value);

}  // namespace rt
