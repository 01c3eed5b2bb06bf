// The tool catalogue on a loaded main window: what each link starts and with which argument, the
// row frames that follow the pointer, the mode links' colours, and which of two overlapping links
// takes a click.
#include <gtest/gtest.h>
#include "common/start_argument.h"
#include "controls/shell_open.h"
#include "sound_folder.h"
#include "launcher/main_window.h"
#include "launcher/sounds_and_starts.h"
#include "launcher/tool_catalogue.h"
#include "launcher/tray_menu_form.h"
#include "runtime/core/sound.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/twips.h"
#include "runtime/core/text.h"

namespace {

const wchar_t kArgument[] = L"/Tidewell6";
// Both links of the Shape2 row pass this, although they start different executables, and so does
// the start page's LinkLabel43.
const wchar_t kRegistryCleaner[] = L"/Tidewell6/NoSplash";

// The catalogue's rows as the tool list gives them: frame, description link, row link, the
// executable of each, the argument, and whether the row link lies on top.
struct Entry {
    // The control that holds the row. Its window receives the simulated clicks, so it has to be
    // visible for them.
    const wchar_t* page;
    const wchar_t* frame;
    const wchar_t* description;
    // Kept apart from rowTool because a row's links may differ: on Shape2 the description starts
    // Corvane 2009.exe and the row link Cadrew.exe.
    const wchar_t* descriptionTool;
    const wchar_t* rowLink;
    const wchar_t* rowTool;
    // One argument serves both links of the row.
    std::wstring argument;
    // Decides which link must take a click where the two overlap: true expects the row link, false
    // the description.
    bool rowLinkOnTop;
};

// Built on the first call and shared by the tests. The order matters in one place: the overlap
// test takes the registry cleaner's row as element 1.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {L"cleanb", L"Shape1", L"LinkLabel1", L"Dunmere.exe", L"LinkLabel3", L"Dunmere.exe", kArgument, true},
        {L"cleanb", L"Shape2", L"LinkLabel2", L"Corvane 2009.exe", L"LinkLabel4", L"Cadrew.exe", kRegistryCleaner, true},
        {L"cleanb", L"Shape3", L"LinkLabel5", L"Bramlow.exe", L"LinkLabel6", L"Bramlow.exe", kArgument, false},
        {L"cleanb", L"Shape4", L"LinkLabel7", L"Eskvale.exe", L"LinkLabel8", L"Eskvale.exe", kArgument, true},
        {L"cleanb", L"Shape9", L"LinkLabel17", L"Pellford.exe", L"LinkLabel18", L"Pellford.exe", kArgument, true},
        {L"spdd", L"Shape6", L"LinkLabel12", L"Gildrey.exe", L"LinkLabel15", L"Gildrey.exe", kArgument, false},
        {L"spdd", L"Shape7", L"LinkLabel14", L"Rookhaven.exe", L"LinkLabel16", L"Rookhaven.exe", L"/Optimal", false},
        {L"spdd", L"Shape8", L"LinkLabel11", L"Saltrim.exe", L"LinkLabel13", L"Saltrim.exe", kArgument, true},
        {L"spdd", L"Shape5", L"LinkLabel9", L"Pimbury.exe", L"LinkLabel10", L"Pimbury.exe", kArgument, true},
        {L"spdd", L"Shape12", L"LinkLabel26", L"Umberlee.exe", L"LinkLabel25", L"Umberlee.exe", kArgument, false},
        {L"Twk", L"Shape10", L"LinkLabel19", L"Selwick.exe", L"LinkLabel20", L"Selwick.exe", kArgument, false},
        {L"Twk", L"Shape11", L"LinkLabel21", L"Thornam.exe", L"LinkLabel22", L"Thornam.exe", kArgument, false},
        {L"Twk", L"Shape15", L"LinkLabel31", L"Yarrowby.exe", L"LinkLabel32", L"Yarrowby.exe", kArgument, false},
        {L"Twk", L"Shape13", L"LinkLabel27", L"Vantry.exe", L"LinkLabel28", L"Vantry.exe", kArgument, false},
        {L"Twk", L"Shape21", L"LinkLabel51", L"Farnwick.exe", L"LinkLabel53", L"Farnwick.exe", kArgument, false},
        {L"Twk", L"Shape14", L"LinkLabel29", L"Wexcombe.exe", L"LinkLabel30", L"Wexcombe.exe", kArgument, false},
        {L"Picture1", L"Shape17", L"LinkLabel35", L"Zennick.exe", L"LinkLabel36", L"Zennick.exe", kArgument, false},
        {L"Picture1", L"Shape19", L"LinkLabel40", L"Bramlow.exe", L"LinkLabel39", L"Bramlow.exe", kArgument, false},
        {L"Picture1", L"Shape20", L"LinkLabel41", L"Fenlock.exe", L"LinkLabel42", L"Fenlock.exe", kArgument, false},
        {L"Picture1", L"Shape16", L"LinkLabel33", L"Vantry.exe", L"LinkLabel34", L"Vantry.exe", kArgument, false},
        {L"Picture1", L"Shape18", L"LinkLabel37", L"Abbotly.exe", L"LinkLabel38", L"Abbotly.exe", kArgument, false},
        {L"Picture2", L"Shape22", L"LinkLabel45", L"Dravelle.exe", L"LinkLabel46", L"Dravelle.exe", kArgument, false},
        {L"Picture2", L"Shape24", L"LinkLabel49", L"Gaugeline.exe", L"LinkLabel50", L"Gaugeline.exe",
         common::kMonitorStartArgument, false},
    };
    return entries;
}

// The order of the members matters. The recorders for sounds, shell starts and the program's end
// are in place before the forms are constructed, and are destroyed after them, so what the forms
// start is recorded and not run. Each recorder also precedes the scope object that refers to it.
class CatalogueTest : public ::testing::Test {
protected:
    // Pending messages are handled before a test raises its first event, so the tests begin with
    // the window shown and settled.
    void SetUp() override {
        form_.Show();
        formtest::PumpMessages();
    }

    // Clicks `link` and checks the one start it makes, after the launch sound.
    void ExpectStart(const wchar_t* link, const std::wstring& tool, const std::wstring& argument) {
        // The recorders keep everything since the fixture was built, so one start is proved by a
        // count that grows by one, not by the total.
        const size_t startsBefore = shell_.opened().size(), soundsBefore = sounds_.waves.size();
        // Raises the event directly, without mouse or hit testing, so it does not matter whether
        // the link's page is showing or another link covers it.
        form_.FindControl(link)->Raise(L"Click");
        // Has to be an ASSERT, since back() on an empty list is undefined. It leaves only this
        // helper, and the calling test goes on with its next link.
        ASSERT_EQ(shell_.opened().size(), startsBefore + 1) << rt::ToUtf8(link);
        const controls::ShellOpenRequest& start = shell_.opened().back();
        // The tool is named by its full path in the install folder, so the start does not depend
        // on the current directory or the search path.
        EXPECT_EQ(start.file, launcher::InstallFolder() + L"\\" + tool) << rt::ToUtf8(link);
        EXPECT_EQ(start.parameters, argument) << rt::ToUtf8(link);
        EXPECT_TRUE(start.verb.empty());
        EXPECT_EQ(start.owner, nullptr);
        EXPECT_EQ(start.show, SW_SHOWNORMAL);
        ASSERT_EQ(sounds_.waves.size(), soundsBefore + 1) << "the launch sound before the start";
        EXPECT_EQ(sounds_.waves.back().name, folder_.Launch());
    }
    // Reads the control's Visible property, which is how the tests see whether a row's frame is
    // on.
    bool Shown(const wchar_t* control) { return form_.FindControl(control)->Visible(); }

    launchertest::SoundFolder folder_{L"catalogue"};
    rt::RecordingSounds sounds_;
    rt::ScopedSounds soundScope_{sounds_};
    controls::RecordingShellOpener shell_;
    controls::ScopedShellOpener shellScope_{shell_};
    rt::RecordingProgramEnd end_;
    rt::ScopedProgramEnd endScope_{end_};
    launcher::LauncherForm form_;
    launcher::SysTrayForm tray_;
};

TEST_F(CatalogueTest, EveryRowStartsItsToolsAndItsLinksDriveItsFrame) {
    // Each row is taken through both links in turn. Every round ends with the frame hidden again,
    // which is the state the next link's round begins by checking.
    for (const Entry& e : Entries()) {
        ExpectStart(e.description, e.descriptionTool, e.argument);
        ExpectStart(e.rowLink, e.rowTool, e.argument);
        for (const wchar_t* link : {e.description, e.rowLink}) {
            // Also shows that the clicks just made did not turn the frame on.
            EXPECT_FALSE(Shown(e.frame)) << rt::ToUtf8(e.frame);
            form_.FindControl(link)->Raise(L"MouseMove");
            EXPECT_TRUE(Shown(e.frame)) << rt::ToUtf8(link);
            // Moves repeat while the pointer stays over a link, so a second one must keep the
            // frame on and not toggle it.
            form_.FindControl(link)->Raise(L"MouseMove");
            EXPECT_TRUE(Shown(e.frame));
            form_.FindControl(link)->Raise(L"MouseOut");
            EXPECT_FALSE(Shown(e.frame)) << rt::ToUtf8(link);
        }
    }
}

TEST_F(CatalogueTest, ModeAndStartPageLinksStartTheirVariantsAndShowNoFrame) {
    struct Case {
        const wchar_t* link;
        const wchar_t* tool;
        std::wstring argument;
        // The bytes run blue, green, red from the high end, so 0xFF0000 is pure blue and 0x000080
        // a dark red.
        rt::OleColor colour;  // mode links only
    };
    const Case modes[] = {
        {L"Label19", L"Gildrey.exe", kArgument, 0xFF0000},
        {L"Label25", L"Oxmarden.exe", kArgument, 0x000080},
        {L"LinkLabel24", L"Rookhaven.exe", L"/Optimal", 0xFF0000},
        {L"LinkLabel23", L"Rookhaven.exe", L"/AllServices", 0x000080},
    };
    for (const Case& m : modes) {
        ExpectStart(m.link, m.tool, m.argument);
        rt::Control* link = form_.FindControl(m.link);
        EXPECT_EQ(link->GetProperty(L"ForeColor")->AsColor(), m.colour);
        // The pointer must not change a mode link's look: ForeColor stays the same through move
        // and out, and OverColor equals it, so hovering has no other colour to show.
        link->Raise(L"MouseMove");
        EXPECT_EQ(link->GetProperty(L"ForeColor")->AsColor(), m.colour);
        EXPECT_EQ(link->GetProperty(L"OverColor")->AsColor(), m.colour);
        link->Raise(L"MouseOut");
        EXPECT_EQ(link->GetProperty(L"ForeColor")->AsColor(), m.colour);
        // Shape6 and Shape7 frame the catalogue rows of Gildrey.exe and Rookhaven.exe, which mode
        // links start as well. Those links must not light the rows' frames.
        EXPECT_FALSE(Shown(L"Shape6"));
        EXPECT_FALSE(Shown(L"Shape7"));
    }
    // The colour is 0 as a filler here, because the loop over these links checks only the start.
    const Case starts[] = {
        {L"LinkLabel43", L"Cadrew.exe", kRegistryCleaner, 0},
        {L"LinkLabel44", L"Dunmere.exe", kArgument, 0},
        {L"LinkLabel47", L"Rookhaven.exe", L"/Optimal", 0},
        {L"LinkLabel48", L"Eskvale.exe", kArgument, 0},
    };
    for (const Case& s : starts) ExpectStart(s.link, s.tool, s.argument);
}

TEST_F(CatalogueTest, WhereALinkOverlapsTheOtherTheUpperOneTakesTheClick) {
    // Which of the row's two links a click at client point `p` of the page reaches.
    auto clicked = [&](const Entry& e, POINT p) {
        // Both links are listened to during one click, and the names of those that fired are
        // joined. The result is "description" or "row" for a single receiver, empty for none and
        // "descriptionrow" for both, so a click that reaches two links fails the comparison as
        // well. The listeners are new on each call, so no earlier click is counted.
        formtest::EventNames description(*form_.FindControl(e.description), {L"Click"});
        formtest::EventNames row(*form_.FindControl(e.rowLink), {L"Click"});
        // Unlike Raise, this goes to the page's window at a point, so the overlap decides which
        // link is reached.
        formtest::Click(form_.FindControl(e.page)->Hwnd(), p.x, p.y);
        return (description.log().empty() ? std::string() : "description") + (row.log().empty() ? "" : "row");
    };
    for (const Entry& e : Entries()) {
        rt::Control* page = form_.FindControl(e.page);
        // A page is visible only while its own row is tested, so that it cannot cover the page of
        // a later row and take its clicks.
        page->SetVisible(true);
        // A point inside the description link, which the row link covers too.
        const RECT d = form_.FindControl(e.description)->PixelBounds();
        EXPECT_EQ(clicked(e, POINT{d.left + 5, d.top + 5}), e.rowLinkOnTop ? "row" : "description")
            << rt::ToUtf8(e.frame);
        page->SetVisible(false);
    }
    // On the registry cleaner's row only the strip of the description below the row link is its own.
    rt::Control* page = form_.FindControl(L"cleanb");
    // The loop above left this page hidden, so it has to be shown again before a click can reach
    // it.
    page->SetVisible(true);
    const RECT d = form_.FindControl(L"LinkLabel2")->PixelBounds();
    const RECT row = form_.FindControl(L"LinkLabel4")->PixelBounds();
    // Without a strip below the row link the next click would have no point that belongs to the
    // description alone.
    ASSERT_GT(d.bottom, row.bottom);
    // A RECT's bottom lies just outside it: with row.bottom at 60 the click is at y = 62, the
    // third pixel line below the row link. In the overlap of this same row the loop expected
    // "row", so the two results together show that the row link covers only part of the
    // description.
    EXPECT_EQ(clicked(Entries()[1], POINT{d.left + 5, row.bottom + 2}), "description");
}

}  // namespace
