// The start page's four maintenance status rows: where each row's date comes from, the rule that
// decides between up to date and overdue, and the rows' controls on the main window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/form.h"

namespace launcher {

struct StatusRow {
    int number;                     // 1 to 4, top to bottom
    const wchar_t* valueLabel;      // shows the stored date (or the placeholder)
    const wchar_t* descriptionLabel;
    const wchar_t* upToDateImage;
    const wchar_t* overdueImage;
    int periodDays;
    int upToDateText;               // caption ids of the description
    int overdueText;
};

// Rows 1 to 4: registry scan, disk clean-up, services optimisation, shortcut scan.
const std::vector<StatusRow>& StatusRows();

// Caption id of the text a value label shows when its date is missing.
inline constexpr int kMissingDateText = 1374;

// The row's stored value as text; empty when the key, value or setting is missing or unreadable.
std::wstring ReadStatusSource(const StatusRow& row);
// The part of a value label's text that is read as the date: for the disk row the part before the
// first comma without its blanks, for the registry row the text up to a zero character.
std::wstring DateTextOf(const StatusRow& row, std::wstring_view valueText);
// The date plus the period, minus today's midnight, rounded halves to even to 16 bits; 0 when the
// text is no date or the count does not fit.
int16_t DayCount(std::wstring_view dateText, int periodDays);
// Up to date when the value is not the placeholder (nor empty) and its day count is 1 or more.
bool RowIsUpToDate(const StatusRow& row, std::wstring_view valueText);

// Appends the start page's controls (titles, status rows, their images) to a control table.
void AddStatusPageControls(std::vector<rt::ControlSpec>& table);
// Lets each value label evaluate its row when its text changes.
void BindStatusRows(rt::Form& form);
// Reads the four sources into the value labels, the placeholder where one is missing, and
// evaluates every row once more, so a row shows its state even when its text did not change.
void FillStatusRows(rt::Form& form);

}  // namespace launcher
