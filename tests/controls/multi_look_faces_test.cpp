// Multi-look button painting on memory surfaces: the palette and its colour arithmetic, window
// regions, caption layout, caption modes and effects, and every look's faces, with pixels worked
// out from the looks' drawing steps (75 by 23 pixels, colour scheme 3 unless a case says otherwise).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/layout.h"
#include "controls/multi_look/palette.h"
#include "controls/multi_look/shapes.h"
#include "face_test_support.h"
#include "multi_look_canvas.h"

namespace {

using namespace controls::multilook;
using facetest::Rgb;
using mltest::Grey;
using mltest::kH;
using mltest::kW;
using mltest::TestButton;

// --- colour arithmetic ---

TEST(MultiLookColours, ShadeAndLightenUseWholeNumbers) {
    // The two flags go to ShadeColor in this order: blue in proportion, then soft. Without the
    // first flag, amount is added to each channel and the sum is held within 0 to 255. With it,
    // blue changes by blue * amount / 192 instead, so 216 at -25 loses 5400 / 192 = 28 and becomes
    // 188, where the plain sum gives 191.
    struct Case { const char* name; COLORREF in; int amount; bool blue, soft; COLORREF out; };
    // The odd and small amounts pin the rounding. Soft turns -5 into -2, not -3, and a
    // proportional step of 100 * -1 / 192 is 0, so blue stays at 100 while red and green stop at
    // 0.
    for (const Case& c : std::vector<Case>{
             {"blue in proportion", RGB(236, 233, 216), -25, true, false, RGB(211, 208, 188)},
             {"plain", RGB(236, 233, 216), -25, false, false, RGB(211, 208, 191)},
             {"limited at 255 going up", RGB(250, 10, 200), 31, false, false, RGB(255, 41, 231)},
             {"limited at 0 going down", RGB(200, 100, 50), -64, false, false, RGB(136, 36, 0)},
             {"soft halves -64 to -32", RGB(200, 100, 50), -64, false, true, RGB(168, 68, 18)},
             {"soft halves 47 to 23", RGB(0, 0, 0), 47, false, true, RGB(23, 23, 23)},
             {"soft halves -5 toward zero", RGB(100, 100, 100), -5, false, true, RGB(98, 98, 98)},
             {"blue in proportion truncates toward zero", RGB(0, 0, 100), -1, true, false, RGB(0, 0, 100)},
             {"blue in proportion going up", RGB(240, 240, 240), 48, true, false, RGB(255, 255, 255)},
             {"nothing", RGB(1, 2, 3), 0, true, false, RGB(1, 2, 3)},
         }) {
        // Names the table row in each failure below it, since the loop runs every case through the
        // same assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rgb(ShadeColor(c.in, c.amount, c.blue, c.soft)), Rgb(c.out));
    }
    // Each channel moves towards 255 by (255 - channel) * amount / 255 in whole numbers: blue 128
    // at 176 gains 127 * 176 / 255 = 87 and gives 215, while a zero channel takes the amount
    // itself. The last two cases are the ends of the range, 0 leaving the colour alone and 255
    // giving white.
    EXPECT_EQ(Rgb(LightenColor(RGB(0, 0, 128), 176)), Rgb(RGB(176, 176, 215)));
    EXPECT_EQ(Rgb(LightenColor(RGB(0, 0, 128), 128)), Rgb(RGB(128, 128, 191)));
    EXPECT_EQ(Rgb(LightenColor(RGB(10, 20, 255), 0)), Rgb(RGB(10, 20, 255)));
    EXPECT_EQ(Rgb(LightenColor(RGB(0, 100, 255), 255)), Rgb(RGB(255, 255, 255)));
}

TEST(MultiLookColours, PalettePerScheme) {
    // A row names a palette entry by pointer to member, so a single loop can compare any selection
    // of entries and report each by name. Entries left out of a list are not checked for that
    // scheme.
    struct Entry { const char* name; COLORREF Palette::*field; COLORREF want; };
    auto check = [](const Palette& p, const std::vector<Entry>& entries) {
        for (const Entry& e : entries) EXPECT_EQ(Rgb(p.*(e.field)), Rgb(e.want)) << e.name;
    };
    // This one input is carried through all the blocks below, so a block that changes a field for
    // a side check has to put it back. The parent shadow further down, for example, is worked out
    // with softBevel off.
    PaletteInput in;
    in.backColor = RGB(200, 100, 50);
    in.foreColor = RGB(1, 2, 3);
    in.foreOver = RGB(4, 5, 6);
    in.maskColor = RGB(255, 0, 255);

    {
        SCOPED_TRACE("fixed: ignores the button's and the system's colours");
        in.scheme = kFixedColors;
        // The mask is the one entry here that comes from the input. The back and text colours set
        // above must leave no trace. The tint is the face 192 raised by 48.
        check(BuildPalette(in), {{"face", &Palette::face, Grey(192)}, {"text", &Palette::text, 0},
                                 {"hot text", &Palette::hotText, 0}, {"shadow", &Palette::shadow, Grey(128)},
                                 {"light", &Palette::light, Grey(223)}, {"highlight", &Palette::highlight, Grey(255)},
                                 {"dark shadow", &Palette::darkShadow, 0}, {"hot frame", &Palette::hotFrame, RGB(0, 0, 128)},
                                 {"hot fill", &Palette::hotFill, RGB(173, 173, 209)},
                                 {"mask", &Palette::mask, RGB(255, 0, 255)}, {"tint", &Palette::tint, Grey(240)}});
    }
    {
        SCOPED_TRACE("custom");
        in.scheme = kCustomColors;
        // The shades are taken from the back colour (200, 100, 50): shadow -64, light +31,
        // highlight +47, dark shadow -192, hot frame -128 and tint +48. Channels that would go
        // below 0 stop there, so -192 leaves (8, 0, 0). The hot fill is the back colour itself.
        check(BuildPalette(in), {{"face", &Palette::face, RGB(200, 100, 50)}, {"text", &Palette::text, RGB(1, 2, 3)},
                                 {"hot text", &Palette::hotText, RGB(4, 5, 6)},
                                 {"shadow", &Palette::shadow, RGB(136, 36, 0)},
                                 {"light", &Palette::light, RGB(231, 131, 81)},
                                 {"highlight", &Palette::highlight, RGB(247, 147, 97)},
                                 {"dark shadow", &Palette::darkShadow, RGB(8, 0, 0)},
                                 {"hot frame", &Palette::hotFrame, RGB(72, 0, 0)},
                                 {"hot fill", &Palette::hotFill, RGB(200, 100, 50)},
                                 {"tint", &Palette::tint, RGB(248, 148, 98)}});
        // A soft bevel halves the shadow's -64 to -32, which gives (168, 68, 18) instead of (136,
        // 36, 0).
        in.softBevel = true;
        EXPECT_EQ(Rgb(BuildPalette(in).shadow), Rgb(RGB(168, 68, 18)));
        in.softBevel = false;
        // Look 3's tint takes its blue in proportion: 50 + 50 * 48 / 192 = 62.
        in.look = 3;
        // Red and green still rise by the full 48, so only the blue channel separates this from
        // the tint of (248, 148, 98) above.
        EXPECT_EQ(Rgb(BuildPalette(in).tint), Rgb(RGB(248, 148, 62)));
        in.look = 2;
        // A system colour is translated before it is shaded; an unknown one is black.
        in.backColor = 0x80000000u | COLOR_HIGHLIGHT;
        // The high bit marks the value as a system colour index rather than an RGB colour, so the
        // face has to be the looked-up colour, and the shadow has to be shaded from that and not
        // from the raw index.
        EXPECT_EQ(Rgb(BuildPalette(in).face), Rgb(::GetSysColor(COLOR_HIGHLIGHT)));
        EXPECT_EQ(Rgb(BuildPalette(in).shadow), Rgb(ShadeColor(::GetSysColor(COLOR_HIGHLIGHT), -64, false, false)));
        // 200 lies beyond the system colour indices, for which GetSysColor returns 0.
        in.backColor = 0x80000000u | 200;
        EXPECT_EQ(Rgb(BuildPalette(in).face), Rgb(0));
        in.backColor = RGB(200, 100, 50);
    }
    {
        SCOPED_TRACE("parent window");
        in.scheme = kParentColors;
        in.parentBack = RGB(100, 110, 120);
        in.parentText = RGB(7, 8, 9);
        // Under the parent's scheme only the hot colours come from the system. Face, text and
        // bevel shades derive from the parent's colours, with hot text the same as plain text:
        // shadow is (100, 110, 120) - 64, and -192 takes the dark shadow to black.
        const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
        check(BuildPalette(in), {{"face", &Palette::face, RGB(100, 110, 120)}, {"text", &Palette::text, RGB(7, 8, 9)},
                                 {"hot text", &Palette::hotText, RGB(7, 8, 9)},
                                 {"shadow", &Palette::shadow, RGB(36, 46, 56)},
                                 {"dark shadow", &Palette::darkShadow, 0},
                                 {"hot frame", &Palette::hotFrame, highlight},
                                 {"hot fill", &Palette::hotFill, LightenColor(highlight, 176)}});
    }
    // Scheme numbers with no meaning of their own (0, 5, -1) must fall back to the system colours.
    // The button's and the parent's colours are still set in the input, so a fallback that used
    // them would show. The cast gives the list a single element type.
    for (int32_t scheme : {int32_t(kSystemColors), 0, 5, -1}) {
        SCOPED_TRACE("system colours, scheme " + std::to_string(scheme));
        in.scheme = scheme;
        check(BuildPalette(in), {{"face", &Palette::face, ::GetSysColor(COLOR_BTNFACE)},
                                 {"text", &Palette::text, ::GetSysColor(COLOR_BTNTEXT)},
                                 {"hot text", &Palette::hotText, ::GetSysColor(COLOR_BTNTEXT)},
                                 {"shadow", &Palette::shadow, ::GetSysColor(COLOR_BTNSHADOW)},
                                 {"light", &Palette::light, ::GetSysColor(COLOR_3DLIGHT)},
                                 {"highlight", &Palette::highlight, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
                                 {"dark shadow", &Palette::darkShadow, ::GetSysColor(COLOR_3DDKSHADOW)},
                                 {"hot frame", &Palette::hotFrame, ::GetSysColor(COLOR_HIGHLIGHT)},
                                 {"hot fill", &Palette::hotFill, LightenColor(::GetSysColor(COLOR_HIGHLIGHT), 176)}});
    }
}

// --- regions ---

TEST(MultiLookRegions, CornersCutPerLook) {
    // Points in out must lie outside the region and points in in must lie inside. Listing the
    // neighbours of a cut corner as inside keeps a cut from growing: look 3 loses three pixels at
    // each corner but must keep (1, 1) and (2, 0).
    struct Case { int32_t look; std::vector<POINT> out, in; };
    // The last column and row, 74 and 22. A region excludes its right and bottom edges, so one
    // built a pixel too small would lose these points.
    const int r = kW - 1, b = kH - 1;
    for (const Case& c : std::vector<Case>{
             {1, {{0, 0}, {r, 0}, {0, b}, {r, b}}, {{1, 0}, {0, 1}, {r - 1, b}, {37, 11}}},
             {14, {{0, 0}, {r, 0}, {0, b}, {r, b}}, {{1, 0}, {r, 1}}},
             {5, {{r, 0}, {0, b}}, {{0, 0}, {r, b}, {r - 1, 0}, {0, b - 1}}},
             {3, {{0, 0}, {1, 0}, {0, 1}, {r - 1, 0}, {r, 0}, {r, 1}, {0, b - 1}, {0, b}, {1, b}, {r, b - 1}, {r - 1, b}, {r, b}},
              {{2, 0}, {0, 2}, {1, 1}, {r - 1, 1}, {r - 2, b}, {r - 1, b - 1}}},
             {4, {{0, 0}, {1, 0}, {0, 1}, {r, b}}, {{1, 1}, {2, 0}}},
             {13, {{1, 1}, {0, 0}, {r, 0}}, {{0, 11}, {37, 0}, {37, 11}, {r - 1, 11}}},
             {2, {}, {{0, 0}, {r, 0}, {0, b}, {r, b}}},
             {11, {}, {{0, 0}, {r, b}}},
             {15, {}, {{0, 0}, {r, b}}},
         }) {
        SCOPED_TRACE("look " + std::to_string(c.look));
        // Looks that cut nothing (2, 11 and 15 here) must still return a region, one that covers
        // all four corners or the ones listed.
        rt::UniqueRegion region = BuildLookRegion(c.look, kW, kH);
        // PtInRegion answers FALSE for a null region, so without this stop every point in out
        // would pass for the wrong reason.
        ASSERT_TRUE(region);
        for (const POINT& p : c.out) EXPECT_FALSE(::PtInRegion(region.get(), p.x, p.y)) << p.x << "," << p.y;
        for (const POINT& p : c.in) EXPECT_TRUE(::PtInRegion(region.get(), p.x, p.y)) << p.x << "," << p.y;
    }
}

// --- layout ---

TEST(MultiLookLayout, CaptionCentredAndPressedCopyOneDown) {
    // The caption is measured through the button's own device context, where TestButton has
    // selected its font. Measuring in another context would give a different extent.
    TestButton t(2);
    t.SetCaption("Apply");
    SIZE extent{};
    ::GetTextExtentPoint32A(t.c.dc, "Apply", 5, &extent);
    // Working rectangle (1, 1, 73, 21); the measured box (1, 1, 1 + cx, 1 + cy) moves by half
    // of what is left.
    const int left = 1 + (kW - 1 - extent.cx) / 2, top = 1 + (kH - 1 - extent.cy) / 2;
    // The divisions drop the odd half pixel. A caption 27 wide would start at 1 + (74 - 27) / 2 =
    // 24 and end at 51.
    const RECT& r = t.c.geometry.caption;
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, left + extent.cx);
    EXPECT_EQ(r.bottom, top + extent.cy);
    EXPECT_EQ(t.c.geometry.captionWidth, extent.cx);
    EXPECT_EQ(t.c.geometry.captionHeight, extent.cy);
    // All four sides are compared, so the pressed copy must be moved and not stretched.
    const RECT& p = t.c.geometry.pressedCaption;
    EXPECT_EQ(p.left - r.left, 1);
    EXPECT_EQ(p.top - r.top, 1);
    EXPECT_EQ(p.right - r.right, 1);
    EXPECT_EQ(p.bottom - r.bottom, 1);
}

TEST(MultiLookLayout, PicturePlacesAroundTheCaption) {
    // The picture is created outside the loop so that it outlives each button it is handed to.
    auto picture = rt::Picture::SolidBitmap(16, 16, RGB(255, 0, 0));
    struct Case { int32_t position; std::string caption; bool behind; };
    // Positions 0 to 3 place the picture left, right, above and below the caption. Position 4, the
    // out-of-range 7 and -1, and a caption of nothing but spaces all centre it as if it lay behind
    // the caption.
    for (const Case& c : std::vector<Case>{{0, "Ok", false}, {1, "Ok", false}, {2, "Ok", false}, {3, "Ok", false},
                                           {4, "Ok", true}, {0, "  ", true}, {7, "Ok", true}, {-1, "Ok", true}}) {
        SCOPED_TRACE("position " + std::to_string(c.position) + " caption '" + c.caption + "'");
        // A larger button than usual, because 23 pixels of height would not hold a 16 pixel
        // picture stacked with a line of text.
        TestButton t(2, kFixedColors, 120, 60);
        t.c.pictureNormal = picture.get();
        // The size is written into the geometry by hand. Rebuild passes on only whether there is a
        // picture and does not measure it.
        t.c.geometry.pw = t.c.geometry.ph = 16;
        t.c.s.picturePosition = c.position;
        // This has to come after the picture and its position are set, because SetCaption is the
        // call that runs the layout.
        t.SetCaption(c.caption);
        const LookGeometry& g = t.c.geometry;
        if (c.behind) {
            EXPECT_EQ(g.px, (120 - 16) / 2);
            EXPECT_EQ(g.py, (60 - 16) / 2);
            // With the picture centred on the button, there is no side of the caption left to
            // compare with.
            continue;
        }
        // Left and above subtract the picture's 16 plus the gap, 4 pixels sideways and 2 upwards,
        // which gives 20 and 18. Right and below add the gap alone. On the other axis the picture
        // is centred on the button: (120 - 16) / 2 = 52 or (60 - 16) / 2 = 22.
        switch (c.position) {
            case 0: EXPECT_EQ(g.px, g.caption.left - 20); EXPECT_EQ(g.py, 22); break;
            case 1: EXPECT_EQ(g.px, g.caption.right + 4); EXPECT_EQ(g.py, 22); break;
            case 2: EXPECT_EQ(g.px, 52); EXPECT_EQ(g.py, g.caption.top - 18); break;
            case 3: EXPECT_EQ(g.px, 52); EXPECT_EQ(g.py, g.caption.bottom + 2); break;
        }
        // The caption keeps clear of the picture's side.
        if (c.position == 0) {
            // 17 is the working rectangle's first pixel, 1, plus the 16 pixels of the picture.
            EXPECT_GE(g.caption.left, 17);
        } else if (c.position == 2) {
            EXPECT_GE(g.caption.top, 17);
        }
    }
}

TEST(MultiLookLayout, CaptionMakesRoomForAPictureRightOrBelow) {
    // 120 x 60, a 16 x 16 picture: the caption is measured in the working rectangle from (1, 1)
    // and moved by ((W - right - pw - 4) / 2, (H - bottom) / 2) with the picture on the right, by
    // ((W - right) / 2, (H - bottom - ph - 4) / 2) with it below; the picture then lies 4 pixels
    // right of the caption, or 2 below it.
    auto picture = rt::Picture::SolidBitmap(16, 16, RGB(255, 0, 0));
    // These two positions move the caption up or left to free space after it, so the full offsets
    // are worked out here rather than only the distance between picture and caption.
    for (int32_t position : {kPictureRight, kPictureBelow}) {
        SCOPED_TRACE("position " + std::to_string(position));
        TestButton t(2, kFixedColors, 120, 60);
        t.c.pictureNormal = picture.get();
        t.c.geometry.pw = t.c.geometry.ph = 16;
        t.c.s.picturePosition = position;
        t.SetCaption("Ok");
        SIZE extent{};
        ::GetTextExtentPoint32A(t.c.dc, "Ok", 2, &extent);
        const int right = 1 + extent.cx, bottom = 1 + extent.cy;
        // For a caption 12 wide, right is 13 and dx is (120 - 13 - 20) / 2 = 43. The caption then
        // spans 44 to 56 and the picture 60 to 76, which leaves 44 pixels on both sides.
        const int dx = position == kPictureRight ? (120 - right - 16 - 4) / 2 : (120 - right) / 2;
        // For a caption 13 high with the picture below, bottom is 14 and dy is (60 - 14 - 20) / 2
        // = 13. The caption then ends at 27 and the picture starts at 29.
        const int dy = position == kPictureBelow ? (60 - bottom - 16 - 4) / 2 : (60 - bottom) / 2;
        const LookGeometry& g = t.c.geometry;
        EXPECT_EQ(g.caption.left, 1 + dx);
        EXPECT_EQ(g.caption.top, 1 + dy);
        EXPECT_EQ(g.caption.right, right + dx);
        EXPECT_EQ(g.caption.bottom, bottom + dy);
        // The pressed copy follows the caption after it has made room, one pixel further on each
        // axis.
        EXPECT_EQ(g.pressedCaption.left, 2 + dx);
        EXPECT_EQ(g.pressedCaption.top, 2 + dy);
        if (position == kPictureRight) {
            EXPECT_EQ(g.px, right + dx + 4);
            EXPECT_EQ(g.py, 22);
        } else {
            EXPECT_EQ(g.px, 52);
            EXPECT_EQ(g.py, bottom + dy + 2);
        }
    }
}

TEST(MultiLookLayout, PositionOutsideTheRangeStaysPut) {
    // Laid out as "behind": repeated layouts give the same caption, it never drifts.
    TestButton behind(2), odd(2);
    // 4 is the highest position with a meaning and serves as the reference; 9 has none. Neither
    // button has a picture, so only the caption is compared.
    behind.c.s.picturePosition = 4;
    odd.c.s.picturePosition = 9;
    behind.SetCaption("Ok");
    odd.SetCaption("Ok");
    const RECT first = odd.c.geometry.caption;
    // Rebuild lays out into the same geometry each time, so a layout that moved the earlier
    // rectangle instead of computing it afresh would shift it with each round.
    for (int i = 0; i < 3; ++i) odd.Rebuild();
    EXPECT_TRUE(::EqualRect(&odd.c.geometry.caption, &first));
    EXPECT_TRUE(::EqualRect(&odd.c.geometry.caption, &behind.c.geometry.caption));
}

TEST(MultiLookLayout, FocusRectangleInsetByLook) {
    // The rectangles exclude their right and bottom edges, so {4, 4, 71, 19} leaves 4 clear pixels
    // on each side of a 75 by 23 button. Look 14 is uneven, with 6 at the left and top but 4 at
    // the right and bottom, and look 0 gets the common inset of 4.
    struct Case { int32_t look; RECT want; };
    for (const Case& c : std::vector<Case>{{1, {4, 4, 71, 19}}, {6, {4, 4, 71, 19}}, {7, {3, 3, 72, 20}},
                                           {13, {3, 3, 72, 20}}, {14, {6, 6, 71, 19}}, {0, {4, 4, 71, 19}}}) {
        const RECT r = FocusRectFor(c.look, kW, kH);
        EXPECT_TRUE(::EqualRect(&r, &c.want)) << "look " << c.look << ": " << r.left << "," << r.top << "," << r.right
                                              << "," << r.bottom;
    }
    // A missing picture measures as zero by zero, so a caller needs no check of its own.
    const SIZE none = MeasurePicture(nullptr);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
    // Unequal sides, so that a width and height taken the wrong way round would show.
    auto picture = rt::Picture::SolidBitmap(13, 7, 0);
    const SIZE measured = MeasurePicture(picture.get());
    EXPECT_EQ(measured.cx, 13);
    EXPECT_EQ(measured.cy, 7);
}

// --- faces ---

struct FaceCase {
    // One painted button and the pixels expected on it. setup changes the canvas before the
    // palette and layout are built; face then chooses how it is painted.
    std::string name;
    int32_t look;
    std::function<void(LookCanvas&)> setup;
    // Disabled is not a paint state of its own: RunFaces clears the enabled flag and paints with
    // kUp.
    FaceKind face;
    std::vector<facetest::Px> pixels;
};

void Hover(LookCanvas& c) { c.s.hover = true; }
void Nothing(LookCanvas&) {}

// Each case gets a fresh button, so no pixel or flag of an earlier case can satisfy a later one.
// No caption is set, which leaves the sampled points to the face alone.
void RunFaces(const std::vector<FaceCase>& cases) {
    for (const FaceCase& f : cases) {
        SCOPED_TRACE(f.name);
        TestButton t(f.look);
        f.setup(t.c);
        // setup may have changed inputs of the palette or the layout, and those take effect only
        // through Rebuild.
        t.Rebuild();
        // This can follow Rebuild because neither the palette nor the layout is given the enabled
        // flag.
        if (f.face == FaceKind::Disabled) t.c.s.enabled = false;
        PaintLook(t.c, f.face == FaceKind::Down ? kDown : kUp);
        for (const facetest::Px& p : f.pixels)
            EXPECT_EQ(Rgb(t.At(p.x, p.y)), Rgb(p.colour)) << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST(MultiLookFaces, FixedPointsOfTheFirstLooks) {
    const FaceKind up = FaceKind::Up, down = FaceKind::Down;
    // Most points lie in the middle column, 37, away from the corners: rows 0 and 1 are the top
    // edges, 21 and 22 the bottom ones. In scheme 3 the greys read as palette entries: 255
    // highlight, 223 light, 192 face, 128 shadow and 0 dark shadow. Look 5 shades them further,
    // with 192 + 12 = 204 and 128 - 26 = 102.
    RunFaces({
        {"look 1 up", 1, Nothing, up, {{37, 0, 0}, {37, 1, Grey(255)}, {37, 21, Grey(128)}, {37, 11, Grey(192)}}},
        {"look 1 down", 1, Nothing, down, {{37, 1, Grey(128)}, {37, 21, Grey(255)}, {37, 0, 0}}},
        {"look 2 up", 2, Nothing, up, {{0, 0, Grey(255)}, {74, 0, 0}, {37, 1, Grey(223)}, {37, 21, Grey(128)}}},
        {"look 3 up", 3, Nothing, up, {{37, 0, RGB(0, 60, 115)}, {37, 1, Grey(255)}}},
        {"look 4 up", 4, Nothing, up, {{37, 2, Grey(255)}, {37, 21, Grey(128)}}},
        {"look 4 down", 4, Nothing, down, {{37, 1, Grey(64)}}},
        {"look 5 up", 5, Nothing, up, {{37, 0, Grey(102)}, {37, 10, Grey(204)}}},
        {"look 9 hovered", 9, Hover, up, {{37, 0, RGB(0, 0, 128)}, {37, 10, RGB(173, 173, 209)}}},
    });
}

TEST(MultiLookFaces, EdgedLooks) {
    const FaceKind up = FaceKind::Up, down = FaceKind::Down, off = FaceKind::Disabled;
    auto asDefault = [](LookCanvas& c) { c.s.isDefault = true; };
    // Being the default button is not enough for look 2's frame; showFocusRect has to be on as
    // well. With it off, the button must show the ordinary bevel again.
    auto noFocusRect = [](LookCanvas& c) { c.s.isDefault = true; c.s.showFocusRect = false; };
    // The default frame pushes look 2's bevel in by one pixel: highlight moves from row 0 to 1,
    // light from 1 to 2, shadow from 21 to 20 and dark shadow from 22 to 21. The 231 of look 6 is
    // the light entry, 223, raised by 8.
    RunFaces({
        {"look 1 disabled keeps the up edges", 1, Nothing, off, {{37, 0, 0}, {37, 1, Grey(255)}, {37, 21, Grey(128)}}},
        {"look 2 default: frame and inset bevel", 2, asDefault, up,
         {{37, 0, 0}, {0, 11, 0}, {37, 1, Grey(255)}, {37, 2, Grey(223)}, {37, 21, 0}, {37, 20, Grey(128)}}},
        {"look 2 default without focus rectangle: plain bevel", 2, noFocusRect, up, {{0, 0, Grey(255)}, {37, 22, 0}}},
        {"look 2 down", 2, Nothing, down, {{0, 0, 0}, {37, 1, Grey(128)}, {37, 22, Grey(255)}, {37, 21, Grey(223)}}},
        {"look 2 default down: two frames", 2, asDefault, down,
         {{37, 0, 0}, {37, 1, Grey(128)}, {37, 21, Grey(128)}, {73, 11, Grey(128)}, {37, 2, Grey(192)}}},
        {"look 2 disabled", 2, Nothing, off, {{0, 0, Grey(255)}, {74, 11, 0}}},
        {"look 6 up", 6, Nothing, up, {{0, 0, Grey(231)}, {74, 0, Grey(128)}, {37, 1, Grey(231)}, {37, 21, Grey(128)}}},
        {"look 6 down", 6, Nothing, down, {{0, 0, Grey(128)}, {37, 1, Grey(128)}, {37, 22, Grey(231)}, {74, 11, Grey(231)}}},
        {"look 6 disabled", 6, Nothing, off, {{0, 0, Grey(231)}, {37, 22, Grey(128)}}},
        {"look 7 up: one ring", 7, Nothing, up, {{0, 0, Grey(255)}, {37, 22, Grey(128)}, {37, 1, Grey(192)}, {73, 11, Grey(192)}}},
        {"look 7 down", 7, Nothing, down, {{0, 0, Grey(128)}, {37, 22, Grey(255)}}},
        {"look 8 up: no edge away from the pointer", 8, Nothing, up, {{0, 0, Grey(192)}, {37, 22, Grey(192)}}},
        {"look 8 hovered", 8, Hover, up, {{0, 0, Grey(255)}, {37, 22, Grey(128)}}},
        {"look 8 down", 8, Nothing, down, {{0, 0, Grey(128)}, {37, 22, Grey(255)}}},
        {"look 8 disabled: no edge", 8, Nothing, off, {{0, 0, Grey(192)}}},
        {"look 12 up", 12, Nothing, up, {{0, 0, Grey(192)}, {74, 0, Grey(192)}}},
        {"look 12 hovered", 12, Hover, up, {{0, 0, Grey(255)}, {74, 0, 0}, {37, 1, Grey(223)}, {37, 21, Grey(128)}}},
        {"look 12 down", 12, Nothing, down, {{0, 0, 0}, {37, 1, Grey(128)}, {37, 22, Grey(255)}, {37, 21, Grey(223)}}},
        {"look 12 disabled", 12, Nothing, off, {{0, 0, Grey(192)}}},
    });
}

TEST(MultiLookFaces, TintedAndFramedLooks) {
    // Look 14's gradient runs down from the highlight in steps of 58 / 23, so row 10 is 255 - 25 =
    // 230. Its pressed fill is the face lowered by 9, 183.
    const FaceKind up = FaceKind::Up, down = FaceKind::Down, off = FaceKind::Disabled;
    // Focus changes look 3's ring to blue but leaves the frame and the gradient to the other
    // cases. The gradient's row 10 is 240 - 11 = 229 in red and green, and 240 - 240 * 11 / 192 =
    // 227 in blue.
    auto focused = [](LookCanvas& c) { c.s.focus = true; };
    // Look 3 (tint (240, 240, 240), blue in proportion): gradient row 10 shades by -11, the
    // pressed gradient row 10 (i = 13) shades (208, 208, 200) by -14.
    RunFaces({
        {"look 3 up: tinted ring", 3, Nothing, up,
         {{37, 10, RGB(229, 229, 227)}, {37, 21, RGB(192, 192, 180)}, {1, 10, RGB(235, 235, 234)}, {1, 1, RGB(16, 77, 123)}}},
        {"look 3 hovered: orange ring", 3, Hover, up,
         {{37, 1, RGB(255, 243, 206)}, {37, 2, RGB(255, 219, 140)}, {1, 10, RGB(255, 178, 49)}, {37, 21, RGB(231, 150, 0)},
          {2, 10, RGB(255, 203, 107)}}},
        {"look 3 focused: blue ring", 3, focused, up, {{37, 1, RGB(206, 231, 255)}, {37, 21, RGB(107, 130, 239)}}},
        {"look 3 down: gradient upwards", 3, Nothing, down,
         {{37, 10, RGB(194, 194, 186)}, {37, 0, RGB(0, 60, 115)}, {37, 1, RGB(176, 176, 167)}, {37, 21, RGB(224, 224, 216)}}},
        {"look 3 disabled", 3, Nothing, off,
         {{37, 10, RGB(216, 216, 210)}, {37, 0, RGB(156, 156, 135)}, {1, 1, RGB(168, 168, 150)}}},
        {"look 4 disabled as up", 4, Nothing, off, {{37, 2, Grey(255)}, {37, 10, Grey(223)}, {0, 5, 0}}},
        {"look 4 down", 4, Nothing, down, {{37, 10, Grey(112)}, {37, 2, Grey(96)}, {37, 20, Grey(128)}, {37, 21, Grey(112)}}},
        {"look 5 down", 5, Nothing, down, {{37, 10, Grey(144)}, {37, 0, Grey(102)}, {74, 5, Grey(255)}, {37, 22, Grey(255)}}},
        {"look 5 up: inner light frame", 5, Nothing, up, {{37, 1, Grey(255)}, {74, 10, Grey(255)}, {1, 21, Grey(154)}}},
        {"look 5 disabled", 5, Nothing, off, {{37, 0, Grey(128)}, {74, 5, Grey(128)}, {37, 10, Grey(192)}}},
        {"look 14 up: gradient from white", 14, Nothing, up,
         {{37, 0, Grey(78)}, {37, 1, Grey(183)}, {37, 2, Grey(255)}, {37, 10, Grey(230)}, {2, 10, Grey(255)}, {37, 22, Grey(78)}}},
        {"look 14 hovered: light fill", 14, Hover, up, {{37, 10, Grey(223)}, {37, 0, Grey(78)}}},
        {"look 14 down", 14, Nothing, down, {{37, 10, Grey(183)}, {37, 0, Grey(80)}, {37, 21, Grey(255)}, {73, 10, Grey(255)}}},
        {"look 14 disabled", 14, Nothing, off, {{37, 10, Grey(230)}, {37, 0, Grey(78)}}},
    });
}

// The heights are picked so that a row's exact shade falls on a half, 6 * 58 / 24 = 14.5 and 9 *
// 25 / 30 = 7.5. There the tiny error of the single precision step decides which way it rounds, so
// a change of number type in the gradient shows up as one grey level.
TEST(MultiLookFaces, GradientStepIsSinglePrecisionAndItsMultiplesExact) {
    // Look 14, 24 high: step = 58 / 24 in single precision, 2.41666675; row 6 shades the highlight
    // by -(6 x 2.41666675) = -14.5000005, to the nearest -15 (a product rounded to single precision
    // would be 14.5 and give -14).
    TestButton g14(14, kFixedColors, kW, 24);
    PaintLook(g14.c, kUp);
    // The highlight 255 less 15; rounding to 14 would leave 241.
    EXPECT_EQ(Rgb(g14.At(37, 6)), Rgb(Grey(240)));
    // Look 3, 30 high: step = 25 / 30, 0.833333313; row 9 shades the tint (240, 240, 240) by
    // -7.4999998, to -7, blue in proportion: (233, 233, 240 - 1680 \ 192).
    TestButton g3(3, kFixedColors, kW, 30);
    PaintLook(g3.c, kUp);
    // A shade of -8 would give (232, 232, 230) instead, so all three channels tell the two
    // roundings apart.
    EXPECT_EQ(Rgb(g3.At(37, 9)), Rgb(RGB(233, 233, 232)));
}

TEST(MultiLookFaces, Look5FramesItsCaptionWhileFocused) {
    // The caption box: a frame of (caption left - 2, caption top - 1), caption width + 4 by
    // caption height + 2, in (153, 153, 204), on the up and the down face, only while focused
    // with ShowFocusRect.
    const COLORREF box = RGB(153, 153, 204);
    // framed is the expected outcome. The last two rows each switch off one of the two conditions,
    // to show that neither is enough alone.
    struct Case {
        const char* name;
        bool focus, showFocusRect;
        uint8_t state;
        bool framed;
    };
    for (const Case& c : std::vector<Case>{{"focused up", true, true, kUp, true},
                                           {"focused down", true, true, kDown, true},
                                           {"not focused", false, true, kUp, false},
                                           {"no focus rectangle", true, false, kUp, false}}) {
        SCOPED_TRACE(c.name);
        TestButton t(5);
        t.c.s.focus = c.focus;
        t.c.s.showFocusRect = c.showFocusRect;
        // The frame is placed around the laid-out caption, so the caption must be set before
        // painting and the rectangle read from the same geometry afterwards.
        t.SetCaption("Ok");
        PaintLook(t.c, c.state);
        const RECT& r = t.c.geometry.caption;
        // The frame reaches 2 pixels past the caption at the left and right and 1 above and below.
        // A caption of 12 by 13 gets a frame of 16 by 15.
        const int w = r.right - r.left + 4, h = r.bottom - r.top + 2;
        const RECT frame{r.left - 2, r.top - 1, r.left - 2 + w, r.top - 1 + h};
        // Every pixel in the frame's colour is counted as on the outline or off it, which catches
        // gaps as well as stray drawing.
        int onFrame = 0, elsewhere = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (t.At(x, y) != box) continue;
                // edge holds for the left and right columns, side for the top and bottom rows. A
                // corner satisfies both but is counted once.
                const bool edge = (x == frame.left || x == frame.right - 1) && y >= frame.top && y < frame.bottom;
                const bool side = (y == frame.top || y == frame.bottom - 1) && x >= frame.left && x < frame.right;
                (edge || side ? onFrame : elsewhere)++;
            }
        }
        // The outline's length with its four corners counted once: 16 by 15 gives 2 * 31 - 4 = 58.
        EXPECT_EQ(onFrame, c.framed ? 2 * (w + h) - 4 : 0);
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST(MultiLookFaces, PlainLooks) {
    const FaceKind up = FaceKind::Up, down = FaceKind::Down, off = FaceKind::Disabled;
    // In look 9 being pressed brings the frame and hovering brings the fill. Pressed and hovered,
    // the fill is the frame colour lightened by 128, where blue becomes 128 + 127 * 128 / 255 =
    // 191. Look 13's pressed ellipse is the face lowered by 32, 160. Looks 0, 10 and 15 keep the
    // bare face in the states tried.
    RunFaces({
        {"look 9 away: no border", 9, Nothing, up, {{37, 0, Grey(192)}, {37, 10, Grey(192)}}},
        {"look 9 down away: frame only", 9, Nothing, down, {{37, 0, RGB(0, 0, 128)}, {37, 10, Grey(192)}}},
        {"look 9 down hovered: lightened frame colour", 9, Hover, down, {{37, 0, RGB(0, 0, 128)}, {37, 10, RGB(128, 128, 191)}}},
        {"look 9 disabled", 9, Nothing, off, {{37, 0, Grey(192)}}},
        {"look 10: face only", 10, Hover, up, {{0, 0, Grey(192)}, {37, 11, Grey(192)}, {74, 22, Grey(192)}}},
        {"look 13 down: dark ellipse", 13, Nothing, down, {{37, 11, Grey(160)}, {0, 11, 0}, {37, 0, 0}}},
        {"look 13 hovered: shadow outline", 13, Hover, up, {{37, 11, Grey(192)}, {0, 11, Grey(128)}}},
        {"look 13 disabled: flat face", 13, Nothing, off, {{0, 11, Grey(192)}, {37, 0, Grey(192)}}},
        {"look 0: fill only", 0, Hover, up, {{0, 0, Grey(192)}, {37, 11, Grey(192)}}},
        {"look 15: fill only", 15, Nothing, down, {{0, 0, Grey(192)}, {37, 11, Grey(192)}}},
    });
}

TEST(MultiLookFaces, EveryLookTakesItsColoursFromEachScheme) {
    // Pixels as palette entries (or shades of them), so a face that used a fixed colour in place
    // of its scheme's shows in the schemes other than 3.
    using Pick = std::function<COLORREF(const LookCanvas&)>;
    // The expected colour is a function of the canvas, so it is read from whichever palette the
    // scheme under test has built.
    struct Probe { int x, y; Pick colour; };
    struct Case { int32_t look; FaceKind face; bool hover; std::vector<Probe> probes; };
    // The member pointer is captured by value, because the returned function is called long after
    // entry has returned.
    auto entry = [](COLORREF Palette::*field) { return [field](const LookCanvas& c) { return c.palette.*field; }; };
    auto shade = [](COLORREF Palette::*field, int amount) {
        // Shading through the canvas applies the same rules as the faces do. A faulty shade would
        // therefore go unnoticed here; the fixed numbers in the tests above cover that.
        return [field, amount](const LookCanvas& c) { return c.Shade(c.palette.*field, amount); };
    };
    const FaceKind up = FaceKind::Up, down = FaceKind::Down, off = FaceKind::Disabled;
    // In scheme 3 these probes come to the numbers used above, such as 192 - 9 = 183 and 128 - 48
    // = 80 for look 14 pressed. Look 3 goes through ShadeB, whose blue is in proportion: 240 less
    // 48 is 192, but blue is 240 - 60 = 180.
    const std::vector<Case> cases = {
        {1, up, false, {{37, 0, entry(&Palette::darkShadow)}, {37, 1, entry(&Palette::highlight)}, {37, 21, entry(&Palette::shadow)}}},
        {2, down, false, {{0, 0, entry(&Palette::darkShadow)}, {37, 21, entry(&Palette::light)}}},
        {3, up, false, {{37, 21, [](const LookCanvas& c) { return c.ShadeB(c.palette.tint, -48); }}}},
        {4, up, false, {{37, 10, entry(&Palette::light)}, {2, 10, entry(&Palette::highlight)}}},
        {5, up, false, {{37, 10, shade(&Palette::face, 12)}, {37, 0, shade(&Palette::shadow, -26)}}},
        {6, up, false, {{0, 0, shade(&Palette::light, 8)}}},
        {7, down, false, {{0, 0, entry(&Palette::shadow)}, {37, 22, entry(&Palette::highlight)}}},
        {8, up, true, {{0, 0, entry(&Palette::highlight)}}},
        {9, up, true, {{37, 0, entry(&Palette::hotFrame)}, {37, 10, entry(&Palette::hotFill)}}},
        {10, up, false, {{37, 11, entry(&Palette::face)}}},
        {12, down, false, {{37, 1, entry(&Palette::shadow)}}},
        {13, down, false, {{37, 11, shade(&Palette::face, -32)}}},
        {14, down, false, {{37, 10, shade(&Palette::face, -9)}, {37, 0, shade(&Palette::shadow, -48)}}},
        {3, off, false, {{37, 10, [](const LookCanvas& c) { return c.ShadeB(c.palette.tint, -24); }}}},
        {5, off, false, {{37, 0, entry(&Palette::shadow)}}},
    };
    for (int32_t scheme : {int32_t(kSystemColors), int32_t(kCustomColors), int32_t(kFixedColors), int32_t(kParentColors)}) {
        for (const Case& k : cases) {
            SCOPED_TRACE("scheme " + std::to_string(scheme) + " look " + std::to_string(k.look));
            TestButton t(k.look, scheme);
            // Only the custom scheme reads the back colour and only the parent scheme the
            // parent's. Both differ from the fixed grey, so a colour taken from the wrong source
            // gives another pixel.
            t.palette.backColor = RGB(90, 140, 60);
            t.palette.parentBack = RGB(150, 60, 110);
            // The constructor has already built a palette from the earlier colours, so without
            // this call the two assignments would have no effect.
            t.Rebuild();
            t.c.s.hover = k.hover;
            t.c.s.enabled = k.face != FaceKind::Disabled;
            PaintLook(t.c, k.face == FaceKind::Down ? kDown : kUp);
            for (const Probe& p : k.probes)
                EXPECT_EQ(Rgb(t.At(p.x, p.y)), Rgb(p.colour(t.c))) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

// Under the fixed scheme, pressed look 9 lightens its frame colour. Here it darkens the hot fill,
// which in this scheme is the back colour: (200, 100, 50) - 32 = (168, 68, 18). The frame is the
// same colour lowered by 128.
TEST(MultiLookFaces, CustomSchemeLook9DownDarkensItsHotFill) {
    TestButton t(9, kCustomColors);
    t.palette.backColor = RGB(200, 100, 50);
    t.Rebuild();
    t.c.s.hover = true;
    PaintLook(t.c, kDown);
    EXPECT_EQ(Rgb(t.At(37, 10)), Rgb(RGB(168, 68, 18)));
    EXPECT_EQ(Rgb(t.At(37, 0)), Rgb(RGB(72, 0, 0)));
}

TEST(MultiLookFaces, Look11ShowsItsBackgroundStore) {
    // Declared before the button, so its device context is still valid for as long as the button
    // refers to it. The colour occurs nowhere in the fixed palette, so finding it proves the copy.
    facetest::Surface store(kW, kH, RGB(10, 120, 30));
    TestButton t(11);
    t.c.background = store.dc();
    PaintLook(t.c, kUp);
    // Opposite corners, to show that the copy covers the whole button.
    EXPECT_EQ(Rgb(t.At(0, 0)), Rgb(RGB(10, 120, 30)));
    EXPECT_EQ(Rgb(t.At(74, 22)), Rgb(RGB(10, 120, 30)));
    // Without a store the face fill stays.
    TestButton none(11);
    PaintLook(none.c, kDown);
    EXPECT_EQ(Rgb(none.At(37, 11)), Rgb(Grey(192)));
}

TEST(MultiLookFaces, FocusMarkOnlyWhereTheLookDrawsIt) {
    // inset is where the look's focus rectangle begins, used both as the row to compare and as the
    // margin of the columns. marked tells whether focus must change that row.
    struct Case { int32_t look; bool focus, show; FaceKind face; int inset; bool marked; };
    for (const Case& c : std::vector<Case>{
             {1, true, true, FaceKind::Up, 4, true},
             {1, true, false, FaceKind::Up, 4, false},
             {1, false, true, FaceKind::Up, 4, false},
             {1, true, true, FaceKind::Disabled, 4, false},
             {7, true, true, FaceKind::Down, 3, true},
             {14, true, true, FaceKind::Up, 6, true},
             {3, true, true, FaceKind::Up, 4, false},
             {13, true, true, FaceKind::Up, 3, false},
             {10, true, true, FaceKind::Up, 3, false},
         }) {
        // Look 3 does react to focus with its blue ring at rows 1 and 21, but the row compared
        // here is 4, where nothing may be marked.
        SCOPED_TRACE("look " + std::to_string(c.look));
        TestButton t(c.look);
        t.c.s.focus = c.focus;
        t.c.s.showFocusRect = c.show;
        if (c.face == FaceKind::Disabled) t.c.s.enabled = false;
        // Paint twice, with and without the focus, and compare the row of the mark.
        PaintLook(t.c, c.face == FaceKind::Down ? kDown : kUp);
        // The reference never has the focus but is otherwise painted in the same state, so
        // whatever differs comes from the focus.
        TestButton plain(c.look);
        if (c.face == FaceKind::Disabled) plain.c.s.enabled = false;
        PaintLook(plain.c, c.face == FaceKind::Down ? kDown : kUp);
        int differing = 0;
        for (int x = c.inset; x < kW - c.inset; ++x) differing += t.At(x, c.inset) != plain.At(x, c.inset);
        // A threshold instead of the full row lets a dotted mark pass, as it need not change each
        // pixel.
        EXPECT_EQ(differing > 10, c.marked) << differing << " pixels differ";
    }
}

// --- caption ---

// Bounding box of the pixels of one colour.
RECT BoxOf(const TestButton& t, COLORREF colour) {
    // Starts inside out, so the first match sets all four sides. When the colour is absent the box
    // keeps right at -1, which callers use as the sign that nothing was drawn.
    RECT box{kW, kH, -1, -1};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (t.At(x, y) == colour) {
                // The template argument is spelt out because RECT holds LONG and the loop counts
                // in int.
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
    // The right and bottom returned are the last matching pixels themselves, unlike an ordinary
    // RECT, whose right and bottom lie one past the end. The match is exact, which works for text
    // because the test font is not smoothed.
    return box;
}

TEST(MultiLookCaption, EffectCopiesAroundTheCaption) {
    // The plain caption's glyph box, in black on look 10's bare face.
    TestButton plain(10);
    // H has straight stems that reach the top, bottom and outer sides of the text, so a shift of
    // one pixel moves the box by exactly one.
    plain.SetCaption("HMH");
    // Only the caption is painted, without PaintLook, so that no black edge of the face gets into
    // the box.
    PaintCaption(plain.c, kCaptionNormal);
    const RECT text = BoxOf(plain, 0);
    ASSERT_GT(text.right, text.left);

    // The colours of the copies one pixel down and right and one pixel up and left, with
    // CLR_INVALID for no copy. 152 and 232 are 40 below and above the face's 192. Raised and
    // sunken swap them, and the unknown effect 7 behaves as a shadow.
    struct Case { int32_t effect; COLORREF belowRight, aboveLeft; };
    for (const Case& c : std::vector<Case>{{kRaised, Grey(152), Grey(232)}, {kSunken, Grey(232), Grey(152)},
                                           {kShadow, Grey(152), CLR_INVALID}, {7, Grey(152), CLR_INVALID}}) {
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        TestButton t(2);
        t.c.s.specialEffect = c.effect;
        t.SetCaption("HMH");
        PaintCaption(t.c, kCaptionNormal);
        const RECT caption = BoxOf(t, 0);
        // The box is the same as without an effect, so the copies neither move the caption nor
        // cover its outer pixels.
        EXPECT_TRUE(::EqualRect(&text, &caption)) << "the caption itself stays";
        const RECT below = BoxOf(t, c.belowRight);
        // Only the right and bottom sides are compared, because the caption overlaps the copy on
        // the others. For the copy above, the left and top sides are the ones that stick out.
        EXPECT_EQ(below.right, text.right + 1);
        EXPECT_EQ(below.bottom, text.bottom + 1);
        if (c.aboveLeft == CLR_INVALID) {
            EXPECT_EQ(BoxOf(t, Grey(232)).right, -1) << "a shadow has no light copy";
            continue;
        }
        const RECT above = BoxOf(t, c.aboveLeft);
        EXPECT_EQ(above.left, text.left - 1);
        EXPECT_EQ(above.top, text.top - 1);
    }
}

TEST(MultiLookCaption, ModesChooseColoursAndPlaces) {
    // Scheme 2 with distinct text colours, so each mode's colours tell apart.
    struct Case { uint8_t mode; int32_t look; COLORREF atCaption, atPressed; };
    const COLORREF face = RGB(200, 100, 50);
    const COLORREF text = RGB(1, 2, 3), hot = RGB(4, 5, 6);
    // The custom palette's shades of the face (200, 100, 50): -64, +47 and +31.
    const COLORREF shadow = RGB(136, 36, 0), highlight = RGB(247, 147, 97), light = RGB(231, 131, 81);
    for (const Case& c : std::vector<Case>{
             {kCaptionNormal, 2, text, CLR_INVALID},
             {kCaptionHot, 2, hot, CLR_INVALID},
             {kCaptionDown, 2, CLR_INVALID, hot},
             {kCaptionDown, 4, CLR_INVALID, light},
             {kCaptionEmbossed, 2, shadow, highlight},
             {kCaptionFlat, 2, shadow, CLR_INVALID},
             // The tint of look 3 is the face shaded by 48, blue in proportion: (248, 148, 62);
             // shaded again by -104 it gives (144, 44, 62 - 6448 \ 192).
             {kCaptionLook3Disabled, 3, RGB(144, 44, 29), CLR_INVALID},
             {kCaptionLook14Disabled, 14, face, highlight},
             {kCaptionLook14Down, 14, highlight, RGB(86, 0, 0)},
         }) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " look " + std::to_string(c.look));
        TestButton t(c.look, kCustomColors);
        t.palette.backColor = face;
        t.palette.foreColor = text;
        t.palette.foreOver = hot;
        // Rebuilds the palette from the three colours just set, besides laying out the caption.
        t.SetCaption("HMH");
        // A neutral ground, so the caption's own colour shows even where it is the face.
        DrawRect(t.c.dc, 0, 0, kW, kH, RGB(77, 77, 77), kFill);
        PaintCaption(t.c, c.mode);
        // Painting records its mode on the canvas, and this holds it to the mode that was asked
        // for.
        EXPECT_EQ(t.c.lastTextMode, c.mode);
        const RECT& at = t.c.geometry.caption;
        // Glyphs lie inside the rectangle they were drawn in: the caption's, or the pressed copy
        // one pixel right and down.
        auto drawnIn = [&](COLORREF colour, int shift) {
            // The box's sides are inclusive and the rectangle's right and bottom are not, hence
            // the strict comparison on those two. A colour that was not drawn gives right = -1,
            // and the first check fails.
            const RECT box = BoxOf(t, colour);
            EXPECT_GE(box.right, box.left) << Rgb(colour) << " is drawn";
            EXPECT_GE(box.left, at.left + shift);
            EXPECT_GE(box.top, at.top + shift);
            EXPECT_LT(box.right, at.right + shift);
            EXPECT_LT(box.bottom, at.bottom + shift);
        };
        if (c.atCaption != CLR_INVALID) drawnIn(c.atCaption, 0);
        if (c.atPressed != CLR_INVALID) drawnIn(c.atPressed, 1);
        // When both copies are drawn they overlap, but the lowest row of the shifted one lies
        // below the other and stays visible, so comparing the bottoms proves the offset of exactly
        // one pixel.
        if (c.atCaption != CLR_INVALID && c.atPressed != CLR_INVALID) {
            EXPECT_EQ(BoxOf(t, c.atPressed).bottom, BoxOf(t, c.atCaption).bottom + 1);
        }
    }
}

}  // namespace
