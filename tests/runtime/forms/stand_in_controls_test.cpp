// The stand-ins for the memory window's third-party controls: progress gauge, slider, tab strip.
#include <gtest/gtest.h>
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/progress_gauge.h"
#include "runtime/forms/slider_control.h"
#include "runtime/forms/tab_control.h"
#include "runtime/forms/user_control_host.h"

namespace {

using formtest::EventLog;

// Each case paints a gauge onto a canvas of its own, 100 by 10 pixels, and reads the middle row
// back pixel by pixel, so nothing drawn for one case can pass for another. The frame takes the
// outermost pixel on each side, which leaves columns 1 to 98 for the bar.
TEST(ProgressGaugeTest, FillsItsShareAndDrawsEmptyWithoutAMaximum) {
    const COLORREF white = RGB(255, 255, 255), frame = RGB(128, 128, 128);
    struct Case {
        int32_t max, value;
        int filled;  // columns 1..filled coloured
    };
    // The filled count is value * 98 / max, rounded down: 2500 of 4000 gives 61.25 and so 61
    // columns. A value above max fills all 98, while a negative value or a max of zero or less
    // fills none. The last case gives 97 only if the product is formed in more than 32 bits, and
    // it shows that the bar is not full one step before its maximum.
    const Case cases[] = {{100, 50, 49}, {4000, 2500, 61}, {100, 0, 0}, {100, 150, 98},
                          {0, 5, 0},     {-10, 5, 0},      {100, -3, 0}, {INT32_MAX, INT32_MAX - 1, 97}};
    for (int16_t look : {0, 1, 2}) {
        for (const Case& c : cases) {
            rt::DibSurface canvas = rt::DibSurface::Create(100, 10);
            rt::PaintGauge(canvas.Dc(), SIZE{100, 10}, rt::GaugeSettings{c.max, c.value, look});
            EXPECT_EQ(canvas.Color(0, 5), frame);
            EXPECT_EQ(canvas.Color(99, 5), frame);
            EXPECT_EQ(canvas.Color(50, 0), frame);
            for (int x = 1; x < 99; ++x)
                ASSERT_EQ(canvas.Color(x, 5), x <= c.filled ? rt::GaugeLookColor(look) : white)
                    << c.max << "/" << c.value << " look " << look << " x " << x;
        }
    }
    // The loop above compares the bar with the colour of its own look, so it would also pass if
    // the looks shared one colour. These checks rule that out pair by pair.
    EXPECT_NE(rt::GaugeLookColor(0), rt::GaugeLookColor(1));
    EXPECT_NE(rt::GaugeLookColor(1), rt::GaugeLookColor(2));
    EXPECT_NE(rt::GaugeLookColor(0), rt::GaugeLookColor(2));
}

// At a width of 112 and a maximum of 100 the thumb's centre travels from pixel 6 to pixel 106, one
// pixel to a value: pixel 56 gives 56 - 6 = 50, and the centre for 50 is 56 again. Pointers beyond
// either end are held to 0 or the maximum, and a maximum of 0 gives 0.
TEST(SliderTest, ValueFollowsThePointerAndStaysWithinMax) {
    EXPECT_EQ(rt::SliderValueAt(6, 112, 100), 0);
    EXPECT_EQ(rt::SliderValueAt(56, 112, 100), 50);
    EXPECT_EQ(rt::SliderValueAt(500, 112, 100), 100);
    EXPECT_EQ(rt::SliderValueAt(-4, 112, 100), 0);
    EXPECT_EQ(rt::SliderValueAt(56, 112, 0), 0);
    EXPECT_EQ(rt::SliderThumbCentre(112, rt::SliderSettings{100, 50}), 56);
}

// The three pages share one rectangle, so the tab strip has to keep just one of them visible. The
// gauges p and g also share a rectangle, 100 by 20 pixels at (8, 8) on Page0, with g later in the
// table and hidden at first. Three tabs get only two captions here, which matters for what is
// saved. The tests rely on these sizes and on this order.
const rt::ControlSpec kPanel[] = {
    {rt::kPictureBox, L"Page0", {0, 300, 3000, 1500}},
    {rt::kPictureBox, L"Page1", {0, 300, 3000, 1500}},
    {rt::kPictureBox, L"Page2", {0, 300, 3000, 1500}},
    {rt::kTabControl, L"Tabs", {0, 0, 3000, 300}, L"",
     {{L"Tabs", 3}, {L"TabCaptions", L"Current Ram| Options"}, {L"Pages", L"Page0|Page1|Page2"}}},
    {rt::kProgressGauge, L"p", {120, 120, 1500, 300}, L"", {}, L"Page0"},
    {rt::kProgressGauge, L"g", {120, 120, 1500, 300}, L"", {{L"Visible", false}, {L"Max", 10}}, L"Page0"},
    {rt::kSlider, L"Slider1", {120, 600, 1680, 300}, L"", {{L"Max", 20}}, L"Page0"},
};

class StandInForm : public rt::Form {
public:
    StandInForm() : Form(L"StandInForm", {{L"Caption", L"Stand-ins"}, {L"ClientWidth", 3000}, {L"ClientHeight", 1800}}, kPanel) {}
};

TEST(TabControlTest, ShowsOnePageAndReportsTheChange) {
    StandInForm form;
    form.Load();
    auto* tabs = form.Find<rt::UserControlHost>(L"Tabs");
    EventLog log;
    log.Listen(*tabs, {L"Click"});
    // Gives one digit for each page in order, so "100" means that only Page0 is visible.
    auto visible = [&] {
        std::wstring shown;
        // A page counts as visible only if both its property and its window style say so. The
        // style bit belongs to the page itself and does not depend on its parents being shown,
        // which matters as the form is only loaded.
        for (const wchar_t* page : {L"Page0", L"Page1", L"Page2"})
            shown += form.FindControl(page)->Visible() && (::GetWindowLongW(form.FindControl(page)->Hwnd(), GWL_STYLE) & WS_VISIBLE) ? L"1" : L"0";
        return shown;
    };
    EXPECT_EQ(visible(), L"100");
    EXPECT_TRUE(tabs->SetProperty(L"Tab", 2));
    EXPECT_EQ(visible(), L"001");
    EXPECT_FALSE(tabs->SetProperty(L"Tab", 3));
    EXPECT_FALSE(tabs->SetProperty(L"Tab", -1));
    EXPECT_EQ(tabs->GetProperty(L"Tab")->AsLong(), 2);
    // The strip is 3000 twips or 200 pixels wide, so each of the three headers takes about 66
    // pixels and x = 100 falls in the second.
    formtest::Click(tabs->Hwnd(), 100, 10);  // the middle header
    EXPECT_EQ(visible(), L"010");
    // One event comes from setting Tab to 2 in code and one from the mouse. The two refused values
    // raised none.
    EXPECT_EQ(log.Joined(), L"Tabs.Click Tabs.Click");
    EXPECT_TRUE(tabs->SetProperty(L"Tab", 1));  // no change, no event
    EXPECT_EQ(log.entries().size(), 2u);
}

// As the system's tab control shows it: the selected tab carries a dotted focus mark 3 pixels inside
// its edges while the strip has the keyboard focus, and none without it.
TEST(TabControlTest, TheSelectedTabShowsTheFocusMarkWhileTheStripHasTheFocus) {
    StandInForm form;
    form.Load();
    auto* tabs = form.Find<rt::UserControlHost>(L"Tabs");
    ASSERT_TRUE(tabs->SetProperty(L"Tab", 1));  // the middle header: pixels 66 to 133 of 200
    tabs->EnsurePainted();
    const rt::Surface& s = tabs->GetSurface();
    // Counts the dark pixels of one column over 12 rows. A dotted line darkens about every second
    // one, so the checks ask for at least 5 instead of 12.
    auto dotted = [&](int x) {
        int dark = 0;
        for (int y = 4; y < 16; ++y) dark += GetGValue(s.Pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(dotted(69), 0) << "no mark without the focus";
    ::SendMessageW(tabs->Hwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_GE(dotted(69), 5) << "the mark's left side";
    EXPECT_GE(dotted(129), 5) << "the mark's right side";
    // Column 3 lies as far inside the first tab's left edge as column 69 does inside the middle
    // one's.
    EXPECT_EQ(dotted(3), 0) << "only on the selected tab";
    ::SendMessageW(tabs->Hwnd(), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(dotted(69), 0) << "gone with the focus";
}

TEST(StandInsTest, StoreOnlyWhatDiffersFromTheirDefaults) {
    StandInForm form;
    form.Load();
    // Joins what the control would store as key=value pairs in the bag's order. An empty result
    // means that it stores nothing.
    auto saved = [&](const wchar_t* name) {
        std::wstring entries;
        const rt::PropertyBag bag = form.Find<rt::UserControlHost>(name)->SaveProperties();
        for (const auto& e : bag.Entries())
            entries += e.key + L"=" + e.value.AsString() + L";";
        return entries;
    };
    EXPECT_EQ(saved(L"p"), L"");
    // The hidden state of g is not among the control's own stored entries, although the table sets
    // it.
    EXPECT_EQ(saved(L"g"), L"Max=10;");
    EXPECT_EQ(saved(L"Slider1"), L"Max=20;");
    // The captions come back with one field for each tab, so the third tab without a caption adds
    // a closing separator. The number of tabs is not stored here.
    EXPECT_EQ(saved(L"Tabs"), L"TabCaptions=Current Ram| Options|;Pages=Page0|Page1|Page2;");
    auto* tabs = form.Find<rt::UserControlHost>(L"Tabs");
    EXPECT_EQ(tabs->GetProperty(L"Tabs")->AsLong(), 3);
    EXPECT_FALSE(tabs->SetProperty(L"Tabs", 4));  // fixed at design
}

TEST(ProgressGaugeTest, AGaugeShownOverAnotherIsTheOneSeen) {
    StandInForm form;
    form.Load();
    auto* p = form.Find<rt::UserControlHost>(L"p");
    auto* g = form.Find<rt::UserControlHost>(L"g");
    HWND page = form.FindControl(L"Page0")->Hwnd();
    // In Page0's pixels this point lies inside both gauges, so the answer depends only on which is
    // visible and which is on top.
    POINT inside{20, 15};
    EXPECT_EQ(::ChildWindowFromPointEx(page, inside, CWP_SKIPINVISIBLE), p->Hwnd());
    g->SetVisible(true);
    EXPECT_TRUE(g->SetProperty(L"Value", 5));
    EXPECT_EQ(::ChildWindowFromPointEx(page, inside, CWP_SKIPINVISIBLE), g->Hwnd());
    // Value 5 of 10 fills 5 * 98 / 10 = 49 columns: column 40 is coloured and column 60 is still
    // white. The table gives g no look, so the colour also shows that its default is look 1.
    EXPECT_EQ(g->GetSurface().Pixel(40, 10), rt::GaugeLookColor(1));
    EXPECT_EQ(g->GetSurface().Pixel(60, 10), RGB(255, 255, 255));
    g->SetVisible(false);
    EXPECT_EQ(::ChildWindowFromPointEx(page, inside, CWP_SKIPINVISIBLE), p->Hwnd());
}

TEST(SliderTest, RaisesChangeForEveryNewValue) {
    StandInForm form;
    form.Load();
    auto* slider = form.Find<rt::UserControlHost>(L"Slider1");
    EventLog log;
    log.Listen(*slider, {L"Change"});
    EXPECT_TRUE(slider->SetProperty(L"Value", 15));
    // Setting the value it already has succeeds but raises no event.
    EXPECT_TRUE(slider->SetProperty(L"Value", 15));
    EXPECT_TRUE(slider->SetProperty(L"Max", 10));  // the value follows the new maximum
    EXPECT_EQ(slider->GetProperty(L"Value")->AsLong(), 10);
    // The slider is 1680 twips or 112 pixels wide, so pixel 6 is the value 0. The press and the
    // release at the same place raise one Change together.
    formtest::Press(slider->Hwnd(), 6, 10);
    formtest::Release(slider->Hwnd(), 6, 10);
    EXPECT_EQ(slider->GetProperty(L"Value")->AsLong(), 0);
    EXPECT_EQ(log.Joined(), L"Slider1.Change Slider1.Change Slider1.Change");
}

}  // namespace

namespace {

// A gauge moved one step at a time over many more steps than it has pixels shows, after every
// step, exactly the bar drawn afresh for that value.
TEST(ProgressGaugeTest, StepByStepItShowsWhatAFreshDrawingOfEachValueShows) {
    // With 98 columns for 5000 steps, a column fills about every 51 steps, so most single steps
    // change nothing on screen.
    StandInForm form;
    form.Load();
    auto* g = form.Find<rt::UserControlHost>(L"g");
    ASSERT_TRUE(g->SetProperty(L"Max", 5000));
    const int width = g->GetSurface().PixelWidth(), height = g->GetSurface().PixelHeight();
    rt::DibSurface fresh = rt::DibSurface::Create(width, height);
    // The values up to 41 fill no column. From 2499 to 2500 the bar grows from 48 to 49 columns,
    // from 4999 to 5000 it gains the last one, and 5001 stays full. The drop to 40 checks that a
    // long bar is cleared again.
    for (int32_t value : {0, 1, 2, 37, 38, 39, 40, 41, 2499, 2500, 2501, 4999, 5000, 5001, 40, 0}) {
        ASSERT_TRUE(g->SetProperty(L"Value", value));
        rt::PaintGauge(fresh.Dc(), SIZE{width, height}, rt::GaugeSettings{5000, value, 1});
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(g->GetSurface().Pixel(x, height / 2), fresh.Color(x, height / 2)) << value << " x " << x;
    }
}

}  // namespace
