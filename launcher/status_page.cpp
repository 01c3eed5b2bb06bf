/*
 * Reads four stored maintenance dates, shows them in labels and colours each row by whether its
 * period has run out. FillStatusRows puts the source text or the placeholder into the value label,
 * and Evaluate then judges the row from that label's caption, not from the source. BindStatusRows
 * runs the same evaluation whenever a value label reports a change. The table from StatusRows ties
 * sources, labels, images and periods together, and the layout table for the controls follows its
 * order.
 */
#include "launcher/status_page.h"

#include "common/language.h"
#include "common/registry_helpers.h"
#include "launcher/design_pictures.h"
#include "runtime/core/dates.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/text.h"
#include "runtime/core/values.h"
#include "runtime/forms/intrinsic_controls.h"

namespace launcher {
namespace {

// The bytes run blue, green, red from the high end, the reverse of the usual web notation:
// 0x0080FF has FF, 255, as its red part.
constexpr rt::OleColor kGreen = 0x008000;    // RGB(0, 128, 0)
constexpr rt::OleColor kOrange = 0x0080FF;   // RGB(255, 128, 0)
constexpr rt::OleColor kRed = 0x0000FF;      // RGB(255, 0, 0)
constexpr rt::OleColor kDarkGrey = 0x404040;
constexpr rt::OleColor kTitleBlue = 0xFD943E;  // RGB(62, 148, 253)

std::shared_ptr<rt::Font> Tahoma(double size, bool bold = false) { return rt::Font::Create(L"Tahoma", size, bold); }

// Works on the label's current caption, so the caption must be set first. A form without one of
// the two labels skips the row.
void Evaluate(rt::Form& form, const StatusRow& row) {
    auto* value = form.Find<rt::Label>(row.valueLabel);
    auto* description = form.Find<rt::Label>(row.descriptionLabel);
    if (!value || !description) return;
    const bool upToDate = RowIsUpToDate(row, value->Caption());
    value->SetForeColor(upToDate ? kGreen : kOrange);
    description->SetForeColor(upToDate ? kGreen : kRed);
    description->SetCaption(common::LangText(upToDate ? row.upToDateText : row.overdueText));
    // Images once shown stay shown.
    if (rt::Control* image = form.FindControl(upToDate ? row.upToDateImage : row.overdueImage)) image->SetVisible(true);
    // A single overdue row is enough to show the attention picture. It has the same rectangle as
    // Image37, the header picture.
    if (!upToDate)
        if (rt::Control* attention = form.FindControl(L"Image38")) attention->SetVisible(true);
}

}  // namespace

// The table is static because the change handlers keep references to its rows; a copy made per
// call would leave them dangling.
const std::vector<StatusRow>& StatusRows() {
    static const std::vector<StatusRow> rows = {
        {1, L"rel", L"Label45", L"RT", L"RE", 7, 1378, 1377},
        {2, L"dsl", L"Label48", L"dt", L"de", 7, 1376, 1375},
        {3, L"Label52", L"Label54", L"st", L"se", 30, 1382, 1381},
        {4, L"Label55", L"Label57", L"ct", L"ce", 20, 1380, 1379},
    };
    return rows;
}

// Row 1 reads a registry value directly, the others go through the settings store. An unknown row
// number gives empty text, which FillStatusRows turns into the placeholder.
std::wstring ReadStatusSource(const StatusRow& row) {
    switch (row.number) {
        case 1:
            return common::QueryValue(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Corvane 2009\\Scan Statics",
                                      L"Last Scan Operation").AsString();
        case 2: return rt::GetSetting(L"quillmoor", L"LastScan", L"LS");
        case 3: return rt::GetSetting(L"quillmoor", L"OptimizeServices", L"lastOptimize");
        case 4: return rt::GetSetting(L"quillmoor", L"scLastScan", L"scLS");
        default: return {};
    }
}

// When the separator is absent, find returns npos and substr keeps the whole text. For row 2,
// "3/14/2010 , 120" becomes "3/14/2010"; rows 3 and 4 are passed on uncut.
std::wstring DateTextOf(const StatusRow& row, std::wstring_view valueText) {
    if (row.number == 1) return std::wstring(valueText.substr(0, valueText.find(L'\0')));
    if (row.number == 2) return rt::Trim(valueText.substr(0, valueText.find(L',')));
    return std::wstring(valueText);
}

// With a period of 7, a date six days back gives -6 + 7 = 1, still up to date, and one seven days
// back gives 0, overdue. A time of day counts too: noon seven days back gives 0.5, which rounds to
// 0, while 18:00 gives 0.75 and rounds to 1.
int16_t DayCount(std::wstring_view dateText, int periodDays) {
    const std::optional<double> date = rt::DateFromText(dateText);
    if (!date) return 0;
    return rt::CInt(*date + periodDays - rt::Today()).value_or(0);
}

// Text that is no date yields a count of 0 and therefore also ends as overdue. A date in the
// future passes as long as its count fits into 16 bits.
bool RowIsUpToDate(const StatusRow& row, std::wstring_view valueText) {
    if (valueText.empty() || valueText == common::LangText(kMissingDateText)) return false;
    return DayCount(DateTextOf(row, valueText), row.periodDays) >= 1;
}

void AddStatusPageControls(std::vector<rt::ControlSpec>& t) {
    t.push_back({rt::kLabel, L"Label58", {4320, 1320, 6255, 495}, L"1366",
                 {{L"Caption", L"Start Page"}, {L"BackStyle", 0}, {L"ForeColor", kTitleBlue}, {L"Font", Tahoma(12, true)}}});
    t.push_back({rt::kLabel, L"Label59", {4320, 1680, 6255, 375}, L"1367",
                 {{L"Caption", L"Please check the status of the Maintenance"}, {L"BackStyle", 0}, {L"Font", Tahoma(8.25)}}});
    t.push_back({rt::kImage, L"Image37", {3600, 1440, 480, 480}, L"", {{L"Picture", DesignPicture(L"STATUS_HEADER")}}});
    t.push_back({rt::kImage, L"Image38", {3600, 1440, 480, 480}, L"",
                 {{L"Picture", DesignPicture(L"STATUS_ATTENTION")}, {L"Visible", false}}});
    struct Layout {
        const wchar_t* icon; const wchar_t* iconPicture; int iconTop;
        const wchar_t* title; const wchar_t* titleId; int top;
        int valueLeft, valueWidth;
        int descriptionWidth, descriptionTop, descriptionHeight;
        int imageTop;
    };
    // Matched to StatusRows by index, so both tables need the same order, and a new status row
    // needs an entry here.
    static const Layout layouts[] = {
        {L"Image33", L"ROW_REGISTRY", 2520, L"Label44", L"1370", 2400, 6795, 2175, 4335, 2640, 855, 2400},
        {L"Image35", L"ROW_DISK", 3720, L"Label49", L"1371", 3600, 6800, 2175, 4215, 3840, 855, 3600},
        {L"Image31", L"ROW_SERVICES", 4920, L"Label53", L"1372", 4800, 6795, 2295, 4215, 5040, 735, 4800},
        {L"Image36", L"ROW_SHORTCUTS", 6120, L"Label56", L"1373", 5880, 6795, 2175, 4215, 6360, 735, 6000},
    };
    for (size_t i = 0; i < StatusRows().size(); ++i) {
        const StatusRow& row = StatusRows()[i];
        const Layout& l = layouts[i];
        t.push_back({rt::kImage, l.icon, {3480, l.iconTop, 600, 600}, L"", {{L"Picture", DesignPicture(l.iconPicture)}}});
        t.push_back({rt::kLabel, l.title, {4440, l.top, 2340, 255}, l.titleId, {{L"BackStyle", 0}, {L"Font", Tahoma(8.25)}}});
        t.push_back({rt::kLabel, row.valueLabel, {l.valueLeft, l.top, l.valueWidth, 255}, L"",
                     {{L"Caption", L""}, {L"BackStyle", 0}, {L"ForeColor", 0}, {L"Font", Tahoma(8.25, true)}}});
        t.push_back({rt::kLabel, row.descriptionLabel, {4440, l.descriptionTop, l.descriptionWidth, l.descriptionHeight}, L"",
                     {{L"Caption", L"Status"}, {L"BackStyle", 0}, {L"ForeColor", row.number == 1 ? kDarkGrey : kRed},
                      {L"Font", Tahoma(8.25)}}});
        // Both state images share one rectangle and start hidden; Evaluate makes the fitting one
        // visible.
        t.push_back({rt::kImage, row.upToDateImage, {8640, l.imageTop, 360, 360}, L"",
                     {{L"Picture", DesignPicture(L"STATE_OK")}, {L"Visible", false}}});
        t.push_back({rt::kImage, row.overdueImage, {8640, l.imageTop, 360, 360}, L"",
                     {{L"Picture", DesignPicture(L"STATE_OVERDUE")}, {L"Visible", false}}});
    }
}

// The handlers hold the form by reference, so it must outlive them.
void BindStatusRows(rt::Form& form) {
    for (const StatusRow& row : StatusRows())
        form.Handle(row.valueLabel, L"Change", [&form, &row](rt::Control&, rt::EventArgs&) { Evaluate(form, row); });
}

void FillStatusRows(rt::Form& form) {
    for (const StatusRow& row : StatusRows()) {
        auto* value = form.Find<rt::Label>(row.valueLabel);
        if (!value) continue;
        value->SetCaption(ReadStatusSource(row));
        // An empty caption means that the source was missing or empty. The placeholder has to be
        // in place before Evaluate, which recognises it and reports the row as overdue.
        if (value->Caption().empty()) value->SetCaption(common::LangText(kMissingDateText));
        Evaluate(form, row);
    }
}

}  // namespace launcher
