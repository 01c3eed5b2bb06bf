// The maintenance status rows: the day-count rule on a fixed clock, which part of a stored value is
// read as the date, and the rows of a loaded main window with their sources missing or fresh.
#include <gtest/gtest.h>
#include "common/language.h"
#include "launcher/main_window.h"
#include "launcher/status_page.h"
#include "launcher/tray_menu_form.h"
#include "runtime/core/dates.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/text.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"

namespace {

using launcher::StatusRows;

// Friday 15 March 2024, 10:00 local time.
SYSTEMTIME Noonish() {
    // Fields not set below stay zero, so the time is exactly 10:00.
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 15;
    t.wHour = 10;
    return t;
}

class FixedToday : public ::testing::Test {
protected:
    // The order of these members matters: the clock must exist before the scope installs it, and
    // both must be in place before today_ is read, or it would hold the real date.
    rt::FixedClock clock_{Noonish()};
    rt::ScopedClock scope_{clock_};
    const double today_ = rt::Today();
    // A date `days` from today (a fraction for the time of day), as the regional settings write it.
    std::wstring Date(double days) const { return rt::DateToText(today_ + days); }
};

TEST_F(FixedToday, TheDayCountRoundsHalvesToEvenAndFailsToZero) {
    // One minute as a fraction of a day, the unit of date values; enough to move a count just past
    // or just short of a half.
    const double minute = 1.0 / 1440;
    struct Case {
        std::wstring text;
        int period;
        int16_t count;
    };
    // The count is the date plus the period minus today, from midnight: 6 days ago with period 7
    // gives 1. The clock's 10:00 plays no part, or the case half a day and a minute above zero
    // would not reach 1. 32760 + 7 is the largest 16-bit value; one day more overflows and gives
    // 0, as does text that is no date.
    const Case cases[] = {
        {Date(-6), 7, 1},
        {Date(-6 + 1439 * minute), 7, 2},
        {Date(-7 + 0.5), 7, 0},                 // 0.5 rounds to 0
        {Date(-7 + 0.5 + minute), 7, 1},
        {Date(-7 + 0.5 - minute), 7, 0},
        {Date(-8 + 0.5), 7, 0},                 // -0.5 rounds to 0
        {Date(-8), 7, -1},
        {Date(-29 + 0.5), 30, 2},               // 1.5 rounds to 2
        {Date(100), 20, 120},
        {Date(32760), 7, 32767},
        {Date(32761), 7, 0},                    // beyond 16 bits
        {L"not a date", 7, 0},
        {L"", 7, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(launcher::DayCount(c.text, c.period), c.count) << rt::ToUtf8(c.text);
}

TEST_F(FixedToday, EachRowReadsItsOwnPartOfTheValueAsTheDate) {
    // StatusRows() is indexed from 0, while the window tests below number the rows from 1.
    const auto& registry = StatusRows()[0];
    const auto& disk = StatusRows()[1];
    const auto& services = StatusRows()[2];
    const std::wstring day = Date(-1);
    // The disk row's date is what stands before the first comma, with the spaces around it
    // removed.
    EXPECT_EQ(launcher::DateTextOf(disk, day + L", 23:10:00"), day);
    EXPECT_EQ(launcher::DateTextOf(disk, L"  " + day + L"  ,x,y"), day);
    EXPECT_EQ(launcher::DateTextOf(disk, day), day);
    // Nothing before the comma means an empty date; the part after it is not tried instead.
    EXPECT_EQ(launcher::DateTextOf(disk, L", " + day), L"");
    // The registry value may carry its terminating zero, which must not become part of the date.
    EXPECT_EQ(launcher::DateTextOf(registry, day + std::wstring(1, L'\0')), day);
    // The services row is not cut at a comma; its value is taken whole.
    EXPECT_EQ(launcher::DateTextOf(services, day + L", x"), day + L", x");
    // The disk row's time after the comma does not count: a week ago late at night is overdue.
    EXPECT_FALSE(launcher::RowIsUpToDate(disk, Date(-7) + L", 23:59:00"));
    EXPECT_TRUE(launcher::RowIsUpToDate(disk, Date(-6) + L", 00:01:00"));
}

TEST_F(FixedToday, ThePlaceholderAndAnEmptyValueAreOverdueWhateverTheyRead) {
    // The match with the placeholder is by text and comes before any reading as a date: yesterday
    // is overdue here because it equals the placeholder, while the older date two days back is up
    // to date.
    common::SetLangText(launcher::kMissingDateText, Date(-1));  // a placeholder that reads as a date
    EXPECT_FALSE(launcher::RowIsUpToDate(StatusRows()[2], Date(-1)));
    EXPECT_TRUE(launcher::RowIsUpToDate(StatusRows()[2], Date(-2)));
    common::SetLangText(launcher::kMissingDateText, L"");
    EXPECT_FALSE(launcher::RowIsUpToDate(StatusRows()[2], L""));
}

// The rows of a loaded main window, read from the real stores.
class StatusRowsOnTheWindow : public FixedToday {
protected:
    void SetUp() override {
        // Also done before the test, since the stores are the user's real ones and may hold dates
        // from earlier use.
        RemoveSources();
        for (int id = 1374; id <= 1382; ++id) common::SetLangText(id, L"text " + std::to_wstring(id));
    }
    void TearDown() override { RemoveSources(); }
    static void RemoveSources() {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRegistryKey, L"Last Scan Operation");
        // Named without a key, so the whole section goes, not a single value.
        rt::DeleteSetting(L"quillmoor", L"LastScan");
        rt::DeleteSetting(L"quillmoor", L"OptimizeServices");
        rt::DeleteSetting(L"quillmoor", L"scLastScan");
    }

    // A copy of what one row shows, so that it can be compared after the controls have been read
    // once.
    struct Shown {
        std::wstring value, description;
        rt::OleColor valueColour, descriptionColour;
        bool upToDateImage, overdueImage;
    };
    // `number` counts from 1, as the rows do on the page; the names of the controls come from the
    // same table the launcher uses.
    Shown Row(launcher::LauncherForm& form, int number) {
        const auto& row = StatusRows()[number - 1];
        auto* value = form.Find<rt::Label>(row.valueLabel);
        auto* description = form.Find<rt::Label>(row.descriptionLabel);
        return Shown{value->Caption(), description->Caption(), value->ForeColor(), description->ForeColor(),
                     form.FindControl(row.upToDateImage)->Visible(), form.FindControl(row.overdueImage)->Visible()};
    }
    static constexpr wchar_t kRegistryKey[] = L"Software\\Quillmoor\\Corvane 2009\\Scan Statics";
    rt::RecordingProgramEnd end_;
    rt::ScopedProgramEnd endScope_{end_};
};

TEST_F(StatusRowsOnTheWindow, MissingSourcesShowThePlaceholderOverdue) {
    launcher::LauncherForm form;
    launcher::SysTrayForm tray;
    form.Load();
    // Listed by row, as the numbers do not follow the rows' order. For the first three rows the
    // other tests expect the up-to-date text one number higher, such as 1378 for row 1.
    const int overdueText[] = {1377, 1375, 1381, 1379};
    for (int n = 1; n <= 4; ++n) {
        const Shown s = Row(form, n);
        EXPECT_EQ(s.value, L"text 1374") << "row " << n;
        EXPECT_EQ(s.description, L"text " + std::to_wstring(overdueText[n - 1]));
        // Colours are stored blue, green, red from the high byte down, so 0x0080FF is full red
        // with half green.
        EXPECT_EQ(s.valueColour, 0x0080FFu) << "orange";
        EXPECT_EQ(s.descriptionColour, 0x0000FFu) << "red";
        EXPECT_TRUE(s.overdueImage);
        EXPECT_FALSE(s.upToDateImage);
    }
    EXPECT_TRUE(form.FindControl(L"Image38")->Visible());
}

TEST_F(StatusRowsOnTheWindow, AnEmptyPlaceholderStillGivesEveryRowItsState) {
    // Replaces the text that SetUp gave, before the form loads and reads it. A missing value then
    // shows as an empty label, but its row must still get a picture and a colour.
    common::SetLangText(launcher::kMissingDateText, L"");
    // Gives row 3 a real date, to show that the empty placeholder does not make a dated row
    // overdue.
    rt::SaveSetting(L"quillmoor", L"OptimizeServices", L"lastOptimize", Date(-3));
    launcher::LauncherForm form;
    launcher::SysTrayForm tray;
    form.Load();
    // The rows without a source; row 3 is checked separately below.
    for (int n : {1, 2, 4}) {
        const Shown s = Row(form, n);
        EXPECT_EQ(s.value, L"") << "row " << n;
        EXPECT_TRUE(s.overdueImage) << "row " << n;
        EXPECT_EQ(s.descriptionColour, 0x0000FFu) << "row " << n;
    }
    const Shown services = Row(form, 3);
    EXPECT_TRUE(services.upToDateImage);
    EXPECT_EQ(services.description, L"text 1382");
}

TEST_F(StatusRowsOnTheWindow, FreshDatesAreUpToDateAndAStaleOneIsNot) {
    HKEY key = nullptr;
    // Creates the key when it is not there yet; RemoveSources takes away just the value.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    const std::wstring yesterday = Date(-1);
    // Stored with its terminating zero, as the registry cleaner stores it.
    ::RegSetValueExW(key, L"Last Scan Operation", 0, REG_SZ, reinterpret_cast<const BYTE*>(yesterday.c_str()),
                     static_cast<DWORD>((yesterday.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    // Four different sources: a fresh date, a fresh date with a time after the comma, a date 31
    // days old, and text that is no date.
    rt::SaveSetting(L"quillmoor", L"LastScan", L"LS", Date(-2) + L", 10:00:00");
    rt::SaveSetting(L"quillmoor", L"OptimizeServices", L"lastOptimize", Date(-31));
    rt::SaveSetting(L"quillmoor", L"scLastScan", L"scLS", L"garbage");
    launcher::LauncherForm form;
    launcher::SysTrayForm tray;
    form.Load();
    const Shown registry = Row(form, 1), disk = Row(form, 2), services = Row(form, 3), shortcuts = Row(form, 4);
    // Just the beginning is compared, because the value was stored with its terminating zero and
    // the label's text may run on past the date.
    EXPECT_EQ(registry.value.substr(0, yesterday.size()), yesterday);
    EXPECT_EQ(registry.description, L"text 1378");
    EXPECT_EQ(registry.valueColour, 0x008000u) << "green";
    EXPECT_EQ(registry.descriptionColour, 0x008000u);
    EXPECT_TRUE(registry.upToDateImage);
    EXPECT_FALSE(registry.overdueImage);
    EXPECT_EQ(disk.description, L"text 1376");
    // The overdue text of row 3; three days back, in the test above, gave 1382.
    EXPECT_EQ(services.description, L"text 1381");
    EXPECT_TRUE(services.overdueImage);
    EXPECT_EQ(shortcuts.value, L"garbage") << "a value that is no date shows as it is, overdue";
    EXPECT_TRUE(shortcuts.overdueImage);
    // Expected here with fresh and overdue rows mixed, as it is above with all four overdue.
    EXPECT_TRUE(form.FindControl(L"Image38")->Visible());
}

}  // namespace
