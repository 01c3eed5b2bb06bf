// The progress bar: its colour routines, the geometry and pixels of its ten looks, its text, the
// position arithmetic, its stored settings and its buffer.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "controls/progress_bar_looks.h"
#include "controls/xp_progress_bar.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/handles.h"
#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

namespace {

using controls::MixWithWhite;
using controls::ProgressLookSettings;

constexpr COLORREF kGreen = RGB(0, 192, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Renders a look straight onto a fresh bitmap, with no control or window behind it, so the tests
// can check single pixels through Color(x, y).
rt::DibSurface Paint(int w, int h, const ProgressLookSettings& s) {
    rt::DibSurface surface = rt::DibSurface::Create(w, h);
    controls::PaintProgressLook(surface.Dc(), SIZE{w, h}, s);
    return surface;
}

// Settings not passed in keep the defaults of ProgressLookSettings; a test that needs an
// orientation, a hatch style or an image sets it on the result.
ProgressLookSettings Look(int32_t look, int32_t percent, COLORREF color = kGreen) {
    ProgressLookSettings s;
    s.color = color;
    s.percent = percent;
    s.scrolling = look;
    return s;
}

TEST(ProgressColorsTest, MixAndBlendByTheirFormulas) {
    EXPECT_EQ(MixWithWhite(kGreen, 150), RGB(150, 229, 150));  // 150 + 105 x 192 \ 255 = 229
    EXPECT_EQ(MixWithWhite(kGreen, 0), kGreen);
    EXPECT_EQ(MixWithWhite(RGB(10, 20, 30), 255), kWhite);
    EXPECT_EQ(controls::BlendBarColors(kGreen, kBlack, 200), RGB(0, 151, 0));  // round(150.59)
    EXPECT_EQ(controls::BlendBarColors(kGreen, kBlack, 255), kGreen);
    EXPECT_EQ(controls::BlendBarColors(kGreen, kWhite, 0), kWhite);
    // The high bit marks a system colour and the low byte is its index: 0x0D is 13,
    // COLOR_HIGHLIGHT. A value without that bit comes back as it is.
    EXPECT_EQ(controls::ResolveColor(0x8000000D), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(controls::ResolveColor(0x00123456), 0x00123456u);
}

TEST(ProgressLooksTest, SegmentedHalfBarAtOneHundredByTwenty) {
    rt::DibSurface s = Paint(100, 20, Look(controls::kLookSegmented, 50));
    std::vector<COLORREF> expected(100, kWhite);
    // The frame is not symmetrical: three shaded columns on the left, two on the right. Columns 3
    // and 97 stay white.
    expected[0] = RGB(104, 104, 104);
    expected[1] = RGB(190, 190, 190);
    expected[2] = RGB(239, 239, 239);
    // Segments start at 4, 12, 20, 28, 36 and 44, each six columns wide with two white ones
    // between them. The last covers 44 to 49, so half a bar ends just before column 50.
    for (int start = 4; start <= 44; start += 8)
        for (int x = start; x < start + 6; ++x) expected[x] = kGreen;
    expected[98] = RGB(239, 239, 239);
    expected[99] = RGB(104, 104, 104);
    // The whole row is compared, so a stray pixel in a gap fails as surely as a missing one in a
    // segment.
    for (int x = 0; x < 100; ++x) EXPECT_EQ(s.Color(x, 8), expected[x]) << "column " << x;
    // Corners rounded by single pixels.
    EXPECT_EQ(s.Color(0, 0), kWhite);
    EXPECT_EQ(s.Color(1, 1), RGB(119, 119, 119));
    // The right corner is not a mirror image of the left one: 104 here against 119 at (1, 1).
    EXPECT_EQ(s.Color(98, 1), RGB(104, 104, 104));
    EXPECT_EQ(s.Color(97, 19), RGB(127, 126, 125));
}

TEST(ProgressLooksTest, SegmentGeometry) {
    struct Case {
        int32_t look, percent, width, right;
    };
    // 0.5102 is 50 / 98. Each expected right edge is 3 plus a multiple of 8, one segment with its
    // gap: 155 = 3 + 19 x 8, 307 = 3 + 38 x 8, 51 = 3 + 6 x 8. Zero and negative percentages give
    // an empty rectangle, with right equal to left.
    const Case cases[] = {
        {0, 50, 305, 155},  // round(0.5102 x 302 + 3) = 157, snapped to 155
        {0, 100, 305, 307}, // 311 snapped
        {0, 0, 305, 3},     {0, -20, 305, 3}, {1, 50, 100, 51}, {2, 50, 100, 51},
    };
    for (const Case& c : cases) {
        RECT bar = controls::ProgressSegments(SIZE{c.width, 20}, Look(c.look, c.percent));
        EXPECT_EQ(bar.right, c.right) << c.look << " " << c.percent;
        EXPECT_EQ(bar.left, 3);
    }
    // An empty bar shows a stub from 4 to 11; the segmented look cuts its gap at 10 and 11.
    rt::DibSurface segmented = Paint(100, 20, Look(controls::kLookSegmented, 0));
    rt::DibSurface smooth = Paint(100, 20, Look(controls::kLookSmooth, 0));
    for (int x = 4; x <= 9; ++x) EXPECT_EQ(segmented.Color(x, 10), kGreen) << x;
    EXPECT_EQ(segmented.Color(10, 10), kWhite);
    EXPECT_EQ(segmented.Color(11, 10), kWhite);
    EXPECT_EQ(smooth.Color(11, 10), kGreen);
    EXPECT_EQ(smooth.Color(12, 10), kWhite);
    // Full: the frame covers the last columns.
    rt::DibSurface full = Paint(305, 20, Look(controls::kLookSmooth, 100));
    // ProgressSegments gives 307 as the right edge of look 0 at this width, beyond the last
    // column, 304. The frame has to win where the two meet, so green stops at 302.
    EXPECT_EQ(full.Color(302, 10), kGreen);
    EXPECT_EQ(full.Color(303, 10), RGB(239, 239, 239));
}

TEST(ProgressLooksTest, VerticalBarsGrowFromTheBottom) {
    ProgressLookSettings s = Look(controls::kLookSmooth, 50);
    s.orientation = 1;
    // A vertical bar is filled from its top edge down to the bottom, so progress moves top and not
    // right. At 50 % top is 50: row 60 lies in the bar, row 45 above it.
    EXPECT_EQ(controls::ProgressSegments(SIZE{20, 100}, s).top, 50);
    rt::DibSurface bar = Paint(20, 100, s);
    EXPECT_EQ(bar.Color(10, 60), kGreen);
    EXPECT_EQ(bar.Color(10, 45), kWhite);
    s.scrolling = controls::kLookSegmented;
    rt::DibSurface segmented = Paint(20, 100, s);
    // Segments of 6 from the bottom edge, gaps at rows 90..91, 82..83, ...
    EXPECT_EQ(segmented.Color(10, 97), kGreen);
    // The first segment covers rows 92 to 97 and the next one ends at row 89, the same pattern of
    // 6 and 2 as in the horizontal bar.
    EXPECT_EQ(segmented.Color(10, 92), kGreen);
    EXPECT_EQ(segmented.Color(10, 91), kWhite);
    EXPECT_EQ(segmented.Color(10, 90), kWhite);
    EXPECT_EQ(segmented.Color(10, 89), kGreen);
}

// One or two pixels of each look at 50 % on 100 x 20, worked from the look's steps.
TEST(ProgressLooksTest, EveryLookDrawsItsBar) {
    const COLORREF gray = RGB(192, 192, 192);
    struct Probe {
        int32_t look;
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {1, 10, 8, kGreen},                     {1, 11, 8, kGreen},
        {2, 28, 10, MixWithWhite(kGreen, 220)}, {2, 37, 10, MixWithWhite(kGreen, 200)},
        {2, 20, 10, kWhite},                    {3, 0, 10, MixWithWhite(kGreen, 100)},
        {3, 10, 10, MixWithWhite(kGreen, 180)}, {3, 60, 10, kWhite},
        {4, 2, 10, MixWithWhite(kGreen, 140)},  {4, 50, 10, MixWithWhite(kGreen, 200)},
        {4, 60, 10, kWhite},                    {5, 60, 2, kGreen},
        {5, 10, 3, MixWithWhite(kGreen, 250)},  {5, 10, 17, kGreen},
        {5, 50, 10, MixWithWhite(kGreen, 25)},  {5, 0, 10, MixWithWhite(kGreen, 10)},
        {6, 2, 10, kBlack},                     {6, 50, 10, MixWithWhite(controls::BlendBarColors(kGreen, kBlack, 100), 10)},
        {6, 60, 10, kBlack},                    {6, 0, 10, controls::BlendBarColors(kGreen, kBlack, 200)},
        {9, 60, 12, gray},                      {9, 10, 8, controls::BlendBarColors(kGreen, kBlack, 190)},
        {9, 10, 16, kGreen},                    {9, 0, 10, RGB(104, 104, 104)},
        {12, 10, 8, kGreen},                    {12, 11, 8, kGreen},
        {-1, 11, 8, kGreen},
    };
    for (const Probe& p : probes) {
        rt::DibSurface s = Paint(100, 20, Look(p.look, 50));
        EXPECT_EQ(s.Color(p.x, p.y), p.expected) << "look " << p.look << " at " << p.x << "," << p.y;
    }
}

TEST(ProgressLooksTest, HatchAndImageLooks) {
    ProgressLookSettings hatch = Look(controls::kLookHatch, 50);
    hatch.brushStyle = HS_HORIZONTAL;
    rt::DibSurface s = Paint(100, 20, hatch);
    // Rows are counted rather than named, so the test does not depend on where the hatch pattern
    // starts. The sum of 16 shows that each row from 2 to 17 has either the line colour or the
    // lighter ground, and no third colour.
    int lines = 0, spaces = 0;
    for (int y = 2; y < 18; ++y) {
        lines += s.Color(20, y) == kGreen;
        spaces += s.Color(20, y) == MixWithWhite(kGreen, 140);
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(spaces, 0);
    EXPECT_EQ(lines + spaces, 16);
    EXPECT_NE(s.Color(60, 10), kGreen);
    hatch.brushStyle = 9;  // no such hatch: nothing but the edge
    rt::DibSurface none = Paint(100, 20, hatch);
    EXPECT_EQ(none.Color(20, 10), kWhite);

    ProgressLookSettings image = Look(controls::kLookImage, 50);
    // Without a bitmap the image look leaves the bar area white.
    EXPECT_EQ(Paint(100, 20, image).Color(10, 10), kWhite);
    auto picture = rt::Picture::SolidBitmap(8, 8, RGB(200, 0, 0));
    image.image = picture->Bitmap();
    rt::DibSurface withImage = Paint(100, 20, image);
    EXPECT_EQ(withImage.Color(10, 10), RGB(200, 0, 0));
    EXPECT_EQ(withImage.Color(60, 10), kWhite);
}

TEST(ProgressLooksTest, GradientWithoutStepsDrawsOneLineInTheEndColour) {
    rt::DibSurface s = rt::DibSurface::Create(10, 10);
    s.Fill(rt::PixelOf(kWhite));
    // DrawGradient takes its colours by reference and writes the resolved values back, so they
    // must be variables.
    rt::OleColor end = 0x80000005, start = RGB(0, 0, 255);  // a system colour comes back resolved
    // With a step count of 0 only the line at row 3 is drawn, in the first colour; rows 2 and 4
    // must stay untouched.
    controls::DrawGradient(end, start, 0, 3, 10, 0, s.Dc());
    EXPECT_EQ(end, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(s.Color(5, 3), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(s.Color(5, 4), kWhite);
    EXPECT_EQ(s.Color(5, 2), kWhite);
    // Four lines from red to blue, end point excluded.
    rt::OleColor red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // The final argument turns the lines upright. Three steps from column 2 make the four columns
    // 2 to 5, and each step moves a channel by 255 / 3 = 85, so column 3 has red 170 and blue 85.
    // The lines cover rows 0 to 8.
    controls::DrawGradient(red, blue, 2, 0, 3, 9, s.Dc(), true);
    EXPECT_EQ(s.Color(2, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.Color(3, 0), RGB(170, 0, 85));
    EXPECT_EQ(s.Color(5, 8), RGB(0, 0, 255));
    EXPECT_EQ(s.Color(5, 9), kWhite);
}

TEST(ProgressTextTest, PercentOrSearching) {
    EXPECT_EQ(controls::ProgressText(0, 50), L"50 %");
    EXPECT_EQ(controls::ProgressText(2, 50), L"Searching..");
    // The text shows the percentage as given; a negative one is not raised to 0.
    EXPECT_EQ(controls::ProgressText(9, -3), L"-3 %");
}

// Looks 6 and 9 draw the part of the text that lies over the bar again in a second colour, cut at
// the bar's end: worked from the text's measured box on a 200 x 20 bar (the box centred at
// round(100 - w / 2), the bar ending at p / 100 x 200), on a grey ground so both colours show.
TEST(ProgressTextTest, LooksSixAndNineShowTheTextOverTheBarInTheirSecondColour) {
    // Without antialiasing each glyph pixel has exactly the text colour. Smoothed edges would be
    // blends that the exact comparisons below would miss.
    rt::UniqueFont font(
        ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Tahoma"));
    const COLORREF ground = RGB(100, 100, 100);
    struct Case {
        int32_t look;
        COLORREF first, over;
    };
    const Case looks[] = {{controls::kLookDark, RGB(192, 192, 192), MixWithWhite(kGreen, 80)},
                          {controls::kLookGlass, kBlack, kWhite}};
    for (const Case& c : looks) {
        // On 200 pixels these put the bar's end at 20, 100 and 180, meant to fall before, inside
        // and after the centred text.
        for (int32_t percent : {10, 50, 90}) {
            SCOPED_TRACE("look " + std::to_string(c.look) + " at " + std::to_string(percent) + " %");
            rt::DibSurface s = rt::DibSurface::Create(200, 20);
            s.Fill(rt::PixelOf(ground));
            // DT_CALCRECT draws nothing; it only sizes the rectangle. As that starts at 0, its
            // right edge is the text's width.
            RECT measured{};
            const std::wstring text = controls::ProgressText(c.look, percent);
            {
                rt::ScopedSelect select(s.Dc(), font.get());
                ::DrawTextW(s.Dc(), text.c_str(), static_cast<int>(text.size()), &measured, DT_CALCRECT);
            }
            // nearbyint rounds halves to even by default: a width of 31 gives 84.5 and so 84, a
            // width of 33 gives 83.5 and also 84. The right edge is exclusive.
            const int w = measured.right, left = static_cast<int>(std::nearbyint(100 - w / 2.0)), right = left + w;
            const int barEnd = 2 * percent;
            RECT textRect{};
            controls::PaintProgressText(s.Dc(), SIZE{200, 20}, Look(c.look, percent), font.get(), textRect);
            EXPECT_EQ(textRect.left, left);
            // Where each colour's glyph pixels lie.
            int firstFrom = 200, firstTo = -1, overFrom = 200, overTo = -1;
            // The starting values lie outside the surface, so a "To" still at -1 after the scan
            // means that its colour was not found.
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const COLORREF at = s.Color(x, y);
                    if (at == c.first) {
                        firstFrom = std::min(firstFrom, x);
                        firstTo = std::max(firstTo, x);
                    } else if (at == c.over) {
                        overFrom = std::min(overFrom, x);
                        overTo = std::max(overTo, x);
                    }
                }
            }
            if (barEnd < left) {  // the bar ends before the text: one colour
                EXPECT_GE(firstFrom, left);
                EXPECT_LT(firstTo, right);
                EXPECT_EQ(overTo, -1);
            } else if (barEnd > right) {  // the whole text over the bar: the second colour only
                EXPECT_EQ(firstTo, -1);
                EXPECT_GE(overFrom, left);
                EXPECT_LT(overTo, right);
            } else {  // cut at the bar's end
                // The cut is exclusive on the left side: with the bar ending at 100, the second
                // colour may reach column 99 and the first begins at 100 or later.
                EXPECT_GE(overFrom, left);
                EXPECT_LT(overTo, barEnd);
                EXPECT_GE(firstFrom, barEnd);
                EXPECT_LT(firstTo, right);
            }
            // The range checks also hold for the starting values 200 and -1, so text that was not
            // drawn at all would pass them. This check catches that.
            EXPECT_TRUE(firstTo >= 0 || overTo >= 0) << "the text is drawn";
        }
    }
}

// Positions are in twips, 15 to a pixel here, so 1500 x 300 is a bar of 100 x 20 pixels. 0xC000 is
// RGB(0, 192, 0), as green is the second byte. The second bar has no stored settings and shows the
// read defaults.
const rt::ControlSpec kBars[] = {
    {controls::kXPProgressBar, L"pbrCPUTemp", {0, 0, 1500, 300}, L"",
     {{L"Font", rt::Font::Create(L"Arial")}, {L"BrushStyle", 0}, {L"Color", 0xC000}}},
    {controls::kXPProgressBar, L"pbrNew", {0, 600, 1500, 300}},
};

class BarForm : public rt::Form {
public:
    BarForm() : Form(L"BarForm", {{L"ClientWidth", 3000}, {L"ClientHeight", 1500}}, kBars) {}
};

// Each test gets its own loaded form, so settings changed in one do not reach the next. Host()
// gives the control's container, whose SetProperty reports failure as false; Bar() gives the
// control object inside it. Both need the name of a bar in kBars.
class XPProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override { form.Load(); }
    rt::UserControlHost& Host(const wchar_t* name = L"pbrCPUTemp") { return *form.Find<rt::UserControlHost>(name); }
    controls::XPProgressBar& Bar(const wchar_t* name = L"pbrCPUTemp") { return Host(name).Object<controls::XPProgressBar>(); }
    BarForm form;
};

TEST_F(XPProgressBarTest, PositionAsAPercentageRoundedHalvesToEven) {
    controls::XPProgressBar& bar = Bar();
    struct Case {
        int32_t max, value, percent, readBack;
    };
    // 37 of 80 is 46.25 %, kept as 46; 46 % of 80 is 36.8, read back as 37. 1 of 8 is 12.5 %,
    // which goes to the even 12, and 0.96 reads back as 1. Values above the maximum stop at 100 %,
    // but negative ones are kept.
    const Case cases[] = {{80, 37, 46, 37}, {8, 1, 12, 1}, {100, 150, 100, 100}, {100, 50, 50, 50}, {100, -20, -20, -20}};
    for (const Case& c : cases) {
        // The maximum has to be set first, because SetValue works out the percentage against the
        // current one.
        bar.SetMax(c.max);
        EXPECT_TRUE(bar.SetValue(c.value));
        EXPECT_EQ(bar.Percent(), c.percent) << c.value << "/" << c.max;
        EXPECT_EQ(bar.Value(), c.readBack) << c.value << "/" << c.max;
    }
    // A value whose scaled product leaves 32 bits is refused; the position stays.
    EXPECT_FALSE(Host().SetProperty(L"Value", 30000000));
    // 30000000 x 100 is 3000000000, above the 32-bit limit of 2147483647. The -20 is left from the
    // last case.
    EXPECT_EQ(bar.Percent(), -20);
}

TEST_F(XPProgressBarTest, WithoutAMaximumAValueStoresZeroAndDrawsEmpty) {
    controls::XPProgressBar& bar = Bar();
    bar.SetValue(80);
    bar.SetMax(0);
    // A maximum of 0 or less gives no ratio to work out, yet setting the value succeeds and puts
    // the position at 0.
    EXPECT_TRUE(Host().SetProperty(L"Value", 47));
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(bar.Value(), 0);
    bar.SetMax(-5);
    EXPECT_TRUE(bar.SetValue(3));
    EXPECT_EQ(bar.Percent(), 0);
    // The empty bar: only the stub.
    rt::Surface& s = Host().GetSurface();
    EXPECT_EQ(s.Pixel(6, 10), RGB(0, 192, 0));
    // Column 40 would be green in a half-full bar, whose fifth segment covers 36 to 41.
    EXPECT_EQ(s.Pixel(40, 10), kWhite);
}

TEST_F(XPProgressBarTest, DrawsOnScreenThroughItsBuffer) {
    controls::XPProgressBar& bar = Bar();
    bar.SetValue(50);
    rt::Surface& s = Host().GetSurface();
    ASSERT_EQ(s.PixelWidth(), 100);
    ASSERT_EQ(s.PixelHeight(), 20);
    // Column 4 opens the first segment, 10 lies in its gap and 60 is past the end. The setter has
    // already redrawn the bar; no paint call is needed before reading.
    EXPECT_EQ(s.Pixel(4, 8), RGB(0, 192, 0));
    EXPECT_EQ(s.Pixel(10, 8), kWhite);
    EXPECT_EQ(s.Pixel(60, 8), kWhite);
    bar.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(4, 8), RGB(255, 0, 0));
    // The text is drawn over the middle in black.
    bar.SetShowText(true);
    int dark = 0;
    for (int x = 30; x < 70; ++x)
        for (int y = 2; y < 18; ++y) dark += s.Pixel(x, y) == kBlack;
    // The exact count depends on the font's glyph shapes, so a low threshold is enough to show
    // that text is there.
    EXPECT_GT(dark, 5);
    // The buffer grows with the control and never shrinks.
    EXPECT_EQ(bar.BufferSize().cx, 100);
    // 3000 x 450 twips are 200 x 30 pixels. The later move to 750 x 150 needs only 50 x 10, and
    // the buffer keeps its size.
    Host().Move({0, 0, 3000, 450});
    EXPECT_EQ(bar.BufferSize().cx, 200);
    EXPECT_EQ(bar.BufferSize().cy, 30);
    Host().Move({0, 0, 750, 150});
    EXPECT_EQ(bar.BufferSize().cx, 200);
    bar.SetHdc(nullptr);
    EXPECT_EQ(bar.BufferSize().cy, 30);
}

TEST_F(XPProgressBarTest, AHatchStyleBeyondSixteenBitsFailsLookSevensDrawing) {
    controls::XPProgressBar& bar = Bar();
    bar.SetValue(50);
    EXPECT_TRUE(Host().SetProperty(L"BrushStyle", 70000)) << "kept in 32 bits";
    EXPECT_FALSE(Host().SetProperty(L"Scrolling", 7)) << "the drawing it starts overflows";
    EXPECT_EQ(bar.Scrolling(), 7) << "stored before the drawing";
    EXPECT_FALSE(bar.DrawProgressBar());
    // Setting the value redraws too, so it fails for the same reason as long as look 7 and the
    // large style are both in force.
    EXPECT_FALSE(Host().SetProperty(L"Value", 40));
    // A style that fits 16 bits draws, with no hatch outside 0 to 5.
    for (int32_t style : {32767, -32768, 9, HS_CROSS}) {
        bar.SetBrushStyle(style);
        EXPECT_TRUE(bar.DrawProgressBar()) << style;
    }
    // One below the smallest 16-bit value, -32768, which the loop above has just accepted.
    bar.SetBrushStyle(-32769);
    EXPECT_FALSE(bar.DrawProgressBar());
    // The other looks have no use for the style.
    EXPECT_TRUE(Host().SetProperty(L"Scrolling", 6));
}

TEST_F(XPProgressBarTest, StoredSettingsRoundTripInTheirOrder) {
    controls::XPProgressBar& fresh = Bar(L"pbrNew");
    EXPECT_EQ(fresh.Color(), ::GetSysColor(COLOR_HIGHLIGHT));
    // The other bar stores BrushStyle 0, so the default of 4 applies only where the key is absent.
    EXPECT_EQ(fresh.BrushStyle(), 4);  // read default of a bar loaded without the key
    EXPECT_EQ(Bar().Color(), 0xC000u);
    EXPECT_EQ(Bar().GetFont()->Name(), L"Arial");
    Bar().SetMax(80);
    Bar().SetValue(37);
    Bar().SetScrolling(3);
    // A system colour is resolved when it is set, so the bag holds the plain RGB value and not
    // 0x80000005.
    Host().SetProperty(L"Color", 0x80000005);
    const rt::PropertyBag bag = Host().SaveProperties();
    std::vector<std::wstring> keys;
    for (const auto& e : bag.Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Font", L"BrushStyle", L"Color", L"Max", L"Scrolling", L"Value"}));
    EXPECT_EQ(bag.Find(L"Color")->AsColor(), ::GetSysColor(COLOR_WINDOW));
    // Value is saved in units of Max, not as the percentage 46.
    EXPECT_EQ(bag.Find(L"Value")->AsLong(), 37);
    EXPECT_EQ(bag.Find(L"BrushStyle")->AsLong(), 0);
    // Max and the other settings are marked changed; Value and Color are not.
    std::vector<std::wstring> changed = Host().ChangedProperties();
    // The check is made after all four settings were changed, so Value and Color are left out of
    // the list although both were set above.
    EXPECT_NE(std::find(changed.begin(), changed.end(), L"Max"), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), L"Value"), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), L"Color"), changed.end());
}

}  // namespace
