// Dates as OLE automation dates: days since 30 December 1899 with the time of day as the fraction
// (before that day the whole part counts back while the fraction still counts forward, so -1.25 is
// 29 December 1899, 06:00). Conversions go through oleaut32; the current time comes from the clock
// seam, so tests fix "now".
#pragma once
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#include <optional>
#include <string>
#include <string_view>
#include "runtime/core/seam.h"
#endif

namespace rt {

// Midnights crossed from `from` to `to` (negative when `to` lies earlier), as DateDiff counts days.
int64_t DateDiffDays(double from, double to);
// Whole-second boundaries crossed from `from` to `to`; both are taken to the nearest second first.
int64_t DateDiffSeconds(double from, double to);

#ifdef _WIN32
// A date text, optionally with a time of day, read as the user's regional settings read dates.
std::optional<double> DateFromText(std::wstring_view text);
// The date in the user's regional format (a time of day only when it has one).
std::wstring DateToText(double date);

// Calendar fields to a date and back; milliseconds are dropped. nullopt outside the years 100..9999.
std::optional<double> DateFromSystemTime(const SYSTEMTIME& time);
std::optional<SYSTEMTIME> SystemTimeFromDate(double date);

// The local date and time to the second, and today's date at midnight, both from the clock seam.
double Now();
double Today();

// The clock seam: the local time of the system by default, a fixed time in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual SYSTEMTIME LocalTime() = 0;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(const SYSTEMTIME& time) : time_(time) {}
    SYSTEMTIME LocalTime() override { return time_; }
    void Set(const SYSTEMTIME& time) { time_ = time; }

private:
    SYSTEMTIME time_;
};

template <>
Clock*& SeamSlot<Clock>();
// Puts a clock in place of the current one for the lifetime of the scope.
using ScopedClock = ScopedSeam<Clock>;
#endif

}  // namespace rt
