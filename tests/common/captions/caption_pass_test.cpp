// The caption pass over a window built from a control table, and the three fixed caption routines
// against small stand-in forms.
#include <gtest/gtest.h>
#include "common/caption_pass.h"
#include "common/language.h"
#include "harness/harness.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/core/text.h"
#include "runtime/forms/user_control_host.h"

namespace {

// An owner-drawn control that answers "Caption" by name, as the suite's buttons and links do.
class CaptionedControl : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
    CaptionedControl() {
        // The getter and setter work on the caption field, so code that knows only the property
        // name can read and change it without knowing this class.
        ExposeProperty(L"Caption", [this] { return rt::PropertyValue(caption); },
                       [this](const rt::PropertyValue& v) { caption = v.AsString(); });
    }
    // A control whose table row stores no Caption starts with an empty one, as the launcher
    // buttons further down do.
    void ReadProperties(const rt::PropertyBag& bag) override { caption = bag.ReadProperty(L"Caption", L"").AsString(); }
    std::wstring caption;
};
inline constexpr rt::ControlKind kCaptioned = rt::UserControlKind<CaptionedControl>(L"CaptionedControl");

// An owner-drawn control without a Caption.
class PlainControl : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
};
inline constexpr rt::ControlKind kPlain = rt::UserControlKind<PlainControl>(L"PlainControl");

// The caption table is shared by the whole program, so it is reset before each test and again
// afterwards. Otherwise texts stored here would leak into tests that run later.
class CaptionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::ResetCaptionTable(common::kLauncherCaptionBound);
        // Each text carries its own id, so an expected caption such as "text 998" proves which
        // entry was read. Id 500 is left out on purpose of the list, which makes it an empty entry
        // within the table.
        for (int id : {12, 90, 600, 601, 602, 603, 604, 605, 607, 611, 612, 620, 628, 997, 998, 999, 1334, 1360, 1600})
            common::SetLangText(id, L"text " + std::to_wstring(id));
    }
    void TearDown() override { common::ResetCaptionTable(common::kLauncherCaptionBound); }
};

// Gives a different marker for a missing control, a control without a Caption and a text box, so a
// failed comparison says which case it met. The Caption property is asked first, and only a
// control without one is tried as a text box.
std::wstring CaptionOf(rt::Form& form, const wchar_t* name) {
    rt::Control* c = form.FindControl(name);
    if (!c) return L"<missing>";
    auto v = c->GetProperty(L"Caption");
    if (v) return v->AsString();
    if (auto* text = dynamic_cast<rt::TextBox*>(c)) return L"text:" + text->Text();
    return L"<no caption>";
}

// Each row is one Tag case, and the numbered design captions show whether the pass touched that
// control. Ids 1334 and 1360 do have texts, so Text1 and Plain1 can only be skipped because they
// have no Caption.
const rt::ControlSpec kSettingsWindow[] = {
    // kind              name          left  top   width height  Tag      stored settings
    {rt::kLabel,         L"Label1",    {120, 120, 3000, 255},    L"998",  {{L"Caption", L"design 1"}}},
    {rt::kTextBox,       L"Text1",     {120, 480, 1500, 315},    L"1334", {{L"Text", L"typed"}}},
    {kCaptioned,         L"IconButton3", {120, 900, 1305, 615},  L"90",   {{L"Caption", L"design 2"}}},
    {kPlain,             L"Plain1",    {1500, 900, 600, 600},    L"1360"},
    {rt::kLabel,         L"Label2",    {120, 1600, 3000, 255},   L"abc",  {{L"Caption", L"design 3"}}},
    {rt::kLabel,         L"Label3",    {120, 1900, 3000, 255},   L"1601", {{L"Caption", L"design 4"}}},
    {rt::kLabel,         L"Label4",    {120, 2200, 3000, 255},   L"",     {{L"Caption", L"design 5"}}},
    {rt::kCheckBox,      L"Check1",    {120, 2500, 3000, 255},   L" 12 ", {{L"Caption", L"design 6"}}},
    {rt::kLabel,         L"Label5",    {120, 2800, 3000, 255},   L"500",  {{L"Caption", L"design 7"}}},
    {rt::kMenu,          L"mnuTop",    {},                       L"1600", {{L"Caption", L"design 8"}, {L"Visible", false}}},
};

TEST_F(CaptionTableTest, TagsSetCaptionsByNameAndControlsThatFailAreSkipped) {
    rt::Form form(L"Form1", {}, kSettingsWindow);
    form.Load();
    std::vector<std::wstring> changes;
    // The handler is attached after Load, so what it records comes from the caption pass and not
    // from building the window.
    form.FindControl(L"Label1")->On(L"Change", [&](rt::Control& c, rt::EventArgs&) { changes.push_back(c.Name()); });
    common::ApplyTagCaptions(form);
    struct Expect { const wchar_t* control; const wchar_t* caption; };
    const Expect expected[] = {
        {L"Label1", L"text 998"},
        {L"Text1", L"text:typed"},           // no Caption: skipped, its text untouched
        {L"IconButton3", L"text 90"},        // an owner-drawn control, by name
        {L"Plain1", L"<no caption>"},        // no Caption either: skipped
        {L"Label2", L"design 3"},            // Tag not a number
        {L"Label3", L"design 4"},            // id beyond the launcher's table
        {L"Label4", L"design 5"},            // empty Tag
        {L"Check1", L"text 12"},             // blanks around the number
        {L"Label5", L""},                    // an empty entry is an empty caption, not a failure
        {L"mnuTop", L"text 1600"},
    };
    for (const auto& e : expected) EXPECT_EQ(CaptionOf(form, e.control), e.caption) << rt::ToUtf8(e.control);
    // Setting the caption must raise Change, and exactly once for the label.
    EXPECT_EQ(changes, std::vector<std::wstring>{L"Label1"});
    // The text is read back from Windows itself, because a caption could change in the control
    // object without reaching its window.
    wchar_t shown[32] = L"";
    ::GetWindowTextW(form.FindControl(L"Check1")->Hwnd(), shown, 32);
    EXPECT_STREQ(shown, L"text 12") << "the window shows it";
}

TEST_F(CaptionTableTest, TheMonitorsLargerTableTakesHigherIds) {
    // The reset also drops the texts that SetUp stored, so 1601 is the only filled entry. The same
    // Tag was beyond the bound in the launcher's table, which ends at 1600.
    common::ResetCaptionTable(common::kMonitorCaptionBound);
    common::SetLangText(1601, L"monitor text");
    rt::Form form(L"frmMain", {}, kSettingsWindow);
    form.Load();
    common::ApplyTagCaptions(form);
    EXPECT_EQ(CaptionOf(form, L"Label3"), L"monitor text");
}

// A window of the monitor as its table declares it, captioned from the shipped English file.
const rt::ControlSpec kMonitorWindow[] = {
    // kind              name          left  top   width height  Tag      stored settings
    {rt::kLabel,         L"Label1",    {120, 120, 3000, 255},    L"1755", {{L"Caption", L"Label1"}}},
    {rt::kTextBox,       L"Text1",     {120, 480, 1500, 315},    L"1361", {{L"Text", L"42"}}},
    {kCaptioned,         L"OptimizeCB", {120, 900, 1305, 615},   L"741",  {{L"Caption", L"Command1"}}},
    {rt::kImage,         L"Image1",    {1500, 900, 600, 600},    L"1364"},
    {rt::kCheckBox,      L"strtChk",   {120, 1600, 3000, 255},   L"1763", {{L"Caption", L"Check1"}}},
    {rt::kLabel,         L"Label2",    {120, 1900, 3000, 255},   L"",     {{L"Caption", L"untagged"}}},
    {rt::kMenu,          L"mnuTray",   {},                       L"",     {{L"Caption", L"Tray"}, {L"Visible", false}}},
    {rt::kMenu,          L"opt",       {},                       L"1329", {{L"Caption", L"opt"}}, L"mnuTray"},
};

TEST_F(CaptionTableTest, AWindowTakesItsCaptionsFromTheShippedLanguageFileByTag) {
    // Tags 1755 and 1763 lie above the launcher's last id of 1600. Under that bound the load would
    // return 1 and these controls would keep their design captions.
    common::ResetCaptionTable(common::kMonitorCaptionBound);
    ASSERT_EQ(common::LoadLanguage(harness::SuiteFolder() + L"\\Lang\\English.lng"), 0);
    rt::Form form(L"frmMemory", {}, kMonitorWindow);
    form.Load();
    common::ApplyTagCaptions(form);
    struct Expect { const wchar_t* control; const wchar_t* caption; };
    const Expect expected[] = {
        {L"Label1", L"Your current CPU temperature is"},
        {L"Text1", L"text:42"},               // a text box has no Caption: skipped
        {L"OptimizeCB", L"Optimize Now"},
        {L"Image1", L"<no caption>"},         // nor has an image
        {L"strtChk", L"Load automatically on Windows startup"},
        {L"Label2", L"untagged"},
        {L"mnuTray", L"Tray"},
        {L"opt", L"Optimize Ram (Memory)"},
    };
    for (const auto& e : expected) EXPECT_EQ(CaptionOf(form, e.control), e.caption) << rt::ToUtf8(e.control);
    // Text1 carries Tag 1361. That its "42" survived proves a skipped control only if the table
    // has a text for that id.
    EXPECT_EQ(common::LangText(1361), L"Increase performance") << "the skipped controls' ids do hold texts";
}

// --- the fixed caption routines ---

const rt::ControlSpec kTrayMenu[] = {
    {rt::kMenu, L"MenuMC", {}, L"", {{L"Caption", L"Menu"}, {L"Visible", false}}},
    {rt::kMenu, L"OpenMarrowfeMC", {}, L"", {{L"Caption", L"Open"}}, L"MenuMC"},
    {rt::kMenu, L"SPL01", {}, L"", {{L"Caption", L"-"}}, L"MenuMC"},
    {rt::kMenu, L"CleaningToolsMC", {}, L"", {{L"Caption", L"Cleaning"}}, L"MenuMC"},
    {rt::kMenu, L"MemoryGlissade2007MC", {}, L"", {{L"Caption", L"Memory"}}, L"CleaningToolsMC"},
    {rt::kMenu, L"SPL02", {}, L"", {{L"Caption", L"-"}}, L"MenuMC"},
    {rt::kMenu, L"ExitMC", {}, L"", {{L"Caption", L"Exit"}}, L"MenuMC"},
};

class StandInForm : public rt::Form {
public:
    StandInForm(const wchar_t* name, std::vector<rt::ControlSpec> controls) : Form(name, {}, std::move(controls)) {}
    // Counted in OnLoad, so a second load of the same form would show as 2.
    int loads = 0;

protected:
    void OnLoad() override { ++loads; }
};

TEST_F(CaptionTableTest, TrayMenuCaptionsLoadTheHiddenTrayFormOnceAndCaptionItsItems) {
    StandInForm tray(L"SysTrayForm", std::vector<rt::ControlSpec>(std::begin(kTrayMenu), std::end(kTrayMenu)));
    // The test does not load the form itself, so the routine has to do it before it can set any
    // captions.
    common::ApplyTrayMenuCaptions();
    common::ApplyTrayMenuCaptions();  // the language dialog runs it again after each click
    EXPECT_EQ(tray.loads, 1);
    EXPECT_TRUE(tray.IsLoaded());
    EXPECT_FALSE(tray.IsVisible()) << "loaded without showing";
    EXPECT_EQ(CaptionOf(tray, L"OpenMarrowfeMC"), L"text 611");
    EXPECT_EQ(CaptionOf(tray, L"CleaningToolsMC"), L"text 612");
    // This item sits one level deeper, below CleaningToolsMC, and is still reached by its name.
    EXPECT_EQ(CaptionOf(tray, L"MemoryGlissade2007MC"), L"text 620");
    EXPECT_EQ(CaptionOf(tray, L"ExitMC"), L"text 628");
    EXPECT_EQ(CaptionOf(tray, L"MenuMC"), L"Menu") << "the top-level menu gets no caption";
    EXPECT_EQ(CaptionOf(tray, L"SPL01"), L"-");
}

TEST_F(CaptionTableTest, LauncherCaptionsComeBeforeTheTagPassWhichWins) {
    std::vector<rt::ControlSpec> buttons;
    int left = 0;
    for (const wchar_t* name : {L"Image1", L"Image9", L"Image2", L"Image3", L"HelpLCB", L"AboutLCB", L"SettingsLCB"}) {
        // The rows store no Caption, so any text found later was put there by a caption routine.
        // The step of 1400 leaves a gap of 95 beside a width of 1305.
        buttons.push_back({kCaptioned, name, {left, 0, 1305, 615}, L""});
        left += 1400;
    }
    // Index 4 is HelpLCB in the list above. The Tag must be set before the form is built, because
    // the constructor takes the vector by value and later changes would not reach the form.
    buttons[4].tag = L"12";  // HelpLCB carries a Tag as well
    StandInForm launcher(L"Launcher", buttons);
    common::ApplyLauncherCaptions();
    EXPECT_FALSE(launcher.IsVisible());
    struct Expect { const wchar_t* control; const wchar_t* caption; };
    // The ids are not in one unbroken run: 606 is passed over, and SettingsLCB takes 607.
    const Expect expected[] = {{L"Image1", L"text 600"}, {L"Image9", L"text 601"}, {L"Image2", L"text 602"},
                               {L"Image3", L"text 603"}, {L"HelpLCB", L"text 604"}, {L"AboutLCB", L"text 605"},
                               {L"SettingsLCB", L"text 607"}};
    for (const auto& e : expected) EXPECT_EQ(CaptionOf(launcher, e.control), e.caption);
    // HelpLCB holds text 604 until this pass replaces it with the text for its Tag, 12. AboutLCB
    // has an empty Tag and keeps text 605. Running the two routines the other way round would
    // leave HelpLCB with text 604.
    common::ApplyTagCaptions(launcher);
    EXPECT_EQ(CaptionOf(launcher, L"HelpLCB"), L"text 12");
    EXPECT_EQ(CaptionOf(launcher, L"AboutLCB"), L"text 605");
}

TEST_F(CaptionTableTest, LangFormCaptionsPassOverAControlTheFormLacks) {
    // The form has just these two controls. A routine that gave up at the first name it could not
    // find might leave one of them without its text.
    StandInForm dialog(L"LangForm", {{rt::kLabel, L"Label1", {120, 120, 3000, 255}, L"", {{L"Caption", L"one"}}},
                                     {kCaptioned, L"SaveLangCB", {120, 1200, 1335, 375}, L""}});
    common::ApplyLangFormCaptions();
    EXPECT_EQ(CaptionOf(dialog, L"Label1"), L"text 998");
    EXPECT_EQ(CaptionOf(dialog, L"SaveLangCB"), L"text 997");
    // The routine loaded the dialog itself, and did so once.
    EXPECT_EQ(dialog.loads, 1);
}

TEST_F(CaptionTableTest, FixedRoutinesDoNothingWhenTheProgramHasNoSuchForm) {
    // This form also has a Label1, the name that the language dialog's routine captions. It must
    // stay unloaded, because the routines choose their form by the form's name.
    StandInForm other(L"frmMain", {{rt::kLabel, L"Label1", {0, 0, 1000, 255}, L"", {{L"Caption", L"kept"}}}});
    common::ApplyLangFormCaptions();
    common::ApplyTrayMenuCaptions();
    common::ApplyLauncherCaptions();
    EXPECT_FALSE(other.IsLoaded());
    // The lookup gives null for an unknown name, and the routines above did not bring such a form
    // into being.
    EXPECT_EQ(rt::FindForm(L"LangForm"), nullptr);
}

}  // namespace
