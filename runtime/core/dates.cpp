/*
 * Counts day and second differences between OLE dates and converts dates to and from text and
 * calendar fields. The differences first map both dates to whole seconds on a continuous line, so
 * that dates on either side of 30 December 1899 can be subtracted. The conversions rely on
 * oleaut32 and give an empty result on failure. Now and Today read the clock seam and pass through
 * DateFromSystemTime, giving 0 if that fails.
 */
#include "runtime/core/dates.h"

#include <algorithm>
#include <cmath>

#ifdef _WIN32
#include <oleauto.h>
#include "runtime/core/com_ptr.h"
#endif

namespace rt {
namespace {

// 1 January 100 and 31 December 9999, the range of OLE dates.
constexpr double kFirstDate = -657434.0;
constexpr double kLastDate = 2958465.999988426;

// Days on a straight line: the fraction of a date before 30 December 1899 counts forward from its
// day, so -1.25 (29 December, 06:00) lies at -0.75.
double LinearDays(double date) {
    if (std::isnan(date)) return 0;
    date = std::clamp(date, kFirstDate, kLastDate);
    if (date >= 0) return date;
    double day = std::trunc(date);
    return day + (day - date);
}

int64_t WholeSeconds(double date) { return std::llround(LinearDays(date) * 86400.0); }

// Rounds toward negative infinity, where / rounds toward zero: -64800 seconds must fall in day -1,
// not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int64_t DateDiffDays(double from, double to) {
    // Counts midnights, not 24-hour spans: from 1.75 to 2.25 gives 2 - 1 = 1 although only 12
    // hours pass.
    return FloorDiv(WholeSeconds(to), 86400) - FloorDiv(WholeSeconds(from), 86400);
}

int64_t DateDiffSeconds(double from, double to) { return WholeSeconds(to) - WholeSeconds(from); }

#ifdef _WIN32
namespace {

class SystemClock : public Clock {
public:
    SYSTEMTIME LocalTime() override {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        return now;
    }
};

}  // namespace

template <>
Clock*& SeamSlot<Clock>() {
    return SlotStartingWith<Clock, SystemClock>();
}

std::optional<double> DateFromText(std::wstring_view text) {
    // VarDateFromStr needs a terminated string, which a view does not promise.
    std::wstring copy(text);
    DATE date = 0;
    if (FAILED(::VarDateFromStr(copy.data(), LOCALE_USER_DEFAULT, 0, &date))) return std::nullopt;
    return date;
}

std::wstring DateToText(double date) {
    UniqueBstr text;
    if (FAILED(::VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, text.put())) || !text.get()) return {};
    return std::wstring(text.get(), ::SysStringLen(text.get()));
}

std::optional<double> DateFromSystemTime(const SYSTEMTIME& time) {
    // SystemTimeToVariantTime takes two-digit years as recent ones, so they are refused here.
    if (time.wYear < 100 || time.wYear > 9999) return std::nullopt;
    SYSTEMTIME whole = time;
    whole.wMilliseconds = 0;
    double date = 0;
    if (!::SystemTimeToVariantTime(&whole, &date)) return std::nullopt;
    return date;
}

std::optional<SYSTEMTIME> SystemTimeFromDate(double date) {
    if (std::isnan(date) || date < kFirstDate || date > kLastDate) return std::nullopt;
    SYSTEMTIME time{};
    if (!::VariantTimeToSystemTime(date, &time)) return std::nullopt;
    return time;
}

double Now() { return DateFromSystemTime(SeamSlot<Clock>()->LocalTime()).value_or(0); }

double Today() {
    SYSTEMTIME midnight = SeamSlot<Clock>()->LocalTime();
    // Milliseconds can stay, as DateFromSystemTime drops them.
    midnight.wHour = midnight.wMinute = midnight.wSecond = 0;
    return DateFromSystemTime(midnight).value_or(0);
}
#endif

}  // namespace rt
