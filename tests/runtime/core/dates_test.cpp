/*
 * Checks dates kept as a double: whole days from 30 December 1899, with the time of day as the
 * fraction. Before day zero the fraction still runs forward from midnight, so -1.25 is 29 December
 * 06:00. The differences are tested on any platform; calendar fields, regional texts and the clock
 * only on Windows. There a fixed clock stands in for the system's within a scope, which makes Now
 * and Today predictable.
 */
#include <gtest/gtest.h>
#include "runtime/core/dates.h"
#include "runtime/core/values.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

TEST(Dates, DayDifferenceCountsMidnights) {
    // Midnights passed are counted, not hours: 0.99 to 1.01 is under half an hour but gives 1, and
    // 1.0 to 1.99 gives 0. Both -1.75 and -1.25 belong to day -1, so nothing lies between them.
    const struct { double from, to; int64_t days; } cases[] = {
        {0, 1, 1},
        {0.99, 1.01, 1},
        {1.0, 1.99, 0},
        {37695.5, 37695.9, 0},
        {37695.9, 37702.1, 7},
        {5, 2, -3},
        {-1.25, 0, 1},       // 29 December 06:00 to 30 December
        {-1.75, -1.25, 0},   // 18:00 and 06:00 of the same day
        {-0.5, 0.25, 0},     // -0.5 is 30 December 12:00
        {-2.0, 1.0, 3},
        {1.0 - kSecond / 4, 1.0, 0},  // within a quarter second of midnight counts as midnight
    };
    for (const auto& c : cases) EXPECT_EQ(rt::DateDiffDays(c.from, c.to), c.days) << c.from << " to " << c.to;
}

TEST(Dates, SecondDifferenceCountsWholeSeconds) {
    // Below zero a larger number can be an earlier moment: from -1.25 to -1.0 is 06:00 back to
    // 00:00, which is -6 * 3600 = -21600.
    const struct { double from, to; int64_t seconds; } cases[] = {
        {0, kSecond, 1},
        {0.5, 0.5 + 10 * kSecond, 10},
        {37695.0, 37695.0 + 86399 * kSecond, 86399},
        {-1.25, -1.0, -21600},  // 29 December 06:00 back to its midnight
        {2, 1, -86400},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::DateDiffSeconds(c.from, c.to), c.seconds) << c.from << " to " << c.to;
}

#ifdef _WIN32
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0) {
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

TEST(Dates, CalendarFieldsConvertBothWays) {
    // Milliseconds are dropped and not rounded: 10:20:30.999 must give the same 37230 seconds
    // after midnight as 10:20:30.
    const struct { SYSTEMTIME time; double date; } cases[] = {
        {Time(2003, 3, 15, 10, 20, 30), 37695 + (10 * 3600 + 20 * 60 + 30) * kSecond},
        {Time(2003, 3, 15, 10, 20, 30, 999), 37695 + (10 * 3600 + 20 * 60 + 30) * kSecond},
        {Time(1899, 12, 30), 0},
        {Time(1899, 12, 29, 6), -1.25},
        {Time(1900, 1, 1, 12), 2.5},
    };
    for (const auto& c : cases) {
        std::optional<double> date = rt::DateFromSystemTime(c.time);
        ASSERT_TRUE(date) << c.date;
        EXPECT_NEAR(*date, c.date, kSecond / 100);
        // A double seldom holds a second exactly, so the way back must still land on the same
        // whole second and not the one before.
        std::optional<SYSTEMTIME> back = rt::SystemTimeFromDate(*date);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->wYear, c.time.wYear);
        EXPECT_EQ(back->wMonth, c.time.wMonth);
        EXPECT_EQ(back->wDay, c.time.wDay);
        EXPECT_EQ(back->wHour, c.time.wHour);
        EXPECT_EQ(back->wMinute, c.time.wMinute);
        EXPECT_EQ(back->wSecond, c.time.wSecond);
    }
    // Years 99 and 10000 are refused, and so is 3,000,000 days, which lies more than 8,200 years
    // after 1899.
    EXPECT_FALSE(rt::DateFromSystemTime(Time(99, 12, 31)));
    EXPECT_FALSE(rt::DateFromSystemTime(Time(10000, 1, 1)));
    EXPECT_FALSE(rt::SystemTimeFromDate(3e6));
}

TEST(Dates, TextsReadAsTheRegionalSettingsWriteThem) {
    // The text depends on the user's regional settings, so no fixed wording is expected, only that
    // it reads back to the same second.
    for (double date : {37695.0, 37695 + 37230 * kSecond, 2.5, 40000 + 86399 * kSecond}) {
        std::wstring text = rt::DateToText(date);
        ASSERT_FALSE(text.empty()) << date;
        std::optional<double> back = rt::DateFromText(text);
        ASSERT_TRUE(back) << date;
        EXPECT_NEAR(*back, date, kSecond / 100);
    }
    for (const wchar_t* notADate : {L"", L"   ", L"no date", L"Last Scan"}) EXPECT_FALSE(rt::DateFromText(notADate));
}

TEST(Dates, UsShortDatesWithAndWithoutTime) {
    // Month before day holds only under this setting; elsewhere 3/15/2003 may be read differently
    // or refused.
    if (::GetUserDefaultLCID() != 0x0409) GTEST_SKIP() << "the session's regional settings are not English (US)";
    const struct { const wchar_t* text; double date; } cases[] = {
        {L"3/15/2003", 37695},
        {L"3/15/2003 12:00:00 PM", 37695.5},
        {L"03/15/2003 6:00 AM", 37695.25},
        {L"12/30/1899", 0},
    };
    for (const auto& c : cases) {
        std::optional<double> date = rt::DateFromText(c.text);
        ASSERT_TRUE(date);
        EXPECT_NEAR(*date, c.date, kSecond / 100);
    }
}

TEST(Dates, NowAndTodayComeFromTheClockSeam) {
    rt::FixedClock clock(Time(2003, 3, 15, 10, 20, 30, 500));
    {
        rt::ScopedClock scope(clock);
        EXPECT_NEAR(rt::Now(), 37695 + 37230 * kSecond, kSecond / 100);
        EXPECT_EQ(rt::Today(), 37695.0);
        // The clock can be moved while it is in use: one second past midnight already gives the
        // next day.
        clock.Set(Time(2003, 3, 16, 0, 0, 1));
        EXPECT_EQ(rt::Today(), 37696.0);
    }
    EXPECT_GT(rt::Today(), 37696.0);  // the system's clock again
}

TEST(Dates, DayCountsOfAPeriodRoundHalvesToEven) {
    // A task with a 7-day period that last ran at the given moment, counted from today's midnight.
    rt::FixedClock clock(Time(2003, 3, 15, 9, 0, 0));
    rt::ScopedClock scope(clock);
    const struct { SYSTEMTIME ran; int16_t days; } cases[] = {
        {Time(2003, 3, 9, 0, 0, 0), 1},
        {Time(2003, 3, 8, 12, 0, 0), 0},  // 0.5 rounds to 0
        {Time(2003, 3, 8, 12, 1, 0), 1},
        {Time(2003, 3, 7, 23, 0, 0), 0},
        {Time(2003, 3, 20, 12, 0, 0), 12},  // 12.5 rounds to 12
    };
    for (const auto& c : cases) {
        double ran = rt::DateFromSystemTime(c.ran).value();
        // Today is midnight, so the clock's 09:00 plays no part. A run on 8 March at 12:00 is
        // 37688.5, and 37688.5 + 7 - 37695 = 0.5, which rounds to 0; one minute later it rounds to
        // 1. For 7 March 23:00 the result is about -0.04, also 0.
        rt::Checked<int16_t> days = rt::CInt(ran + 7 - rt::Today());
        ASSERT_TRUE(days);
        EXPECT_EQ(days.value(), c.days) << c.ran.wDay << " " << c.ran.wHour << ":" << c.ran.wMinute;
    }
}
#endif

}  // namespace
