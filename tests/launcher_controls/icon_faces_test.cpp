// The icon button's faces, gradients and marks on a memory DC. Unless a case says otherwise the
// face is 100 x 30 pixels with corner size 5 on a surface cleared to RGB(1, 2, 3). Expected colours
// are worked by hand from each face's steps: GradientFill rows and columns are pinned only where
// they start (interiors may differ by implementation); four-corner gradients are our own ramps,
// c + step * i with the step in single precision, rounded half to even.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "face_test_support.h"
#include "launcher_controls/icon_button/face_plan.h"
#include "launcher_controls/icon_button/face_steps.h"
#include "launcher_controls/icon_button/gradients.h"
#include "launcher_controls/icon_button/marks.h"
#include "launcher_controls/icon_button/theme_faces.h"
#include "runtime/core/handles.h"

namespace {

namespace ib = launcher_controls::icon_button;
using facetest::kCleared;
using facetest::Rgb;
using ib::IconFace;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Px {
    int x, y;
    COLORREF colour;
};

struct FaceCase {
    std::string name;
    int theme;
    IconFace face;
    std::vector<Px> pixels;
    // Overlays are checked as the redraw shows them, on the normal face; false paints the face alone.
    bool overNormal = true;
    int w = 100, h = 30;
};

void RunFaces(const std::vector<FaceCase>& cases) {
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ib::ThemeFacePainter paint = ib::ThemePainter(c.theme);
        ASSERT_NE(paint, nullptr);
        facetest::Surface s(c.w, c.h);
        const bool overlay = c.face != IconFace::Normal && c.face != IconFace::Disabled;
        if (overlay && c.overNormal) paint(s.dc(), c.w, c.h, 5, IconFace::Normal);
        paint(s.dc(), c.w, c.h, 5, c.face);
        for (const Px& p : c.pixels) {
            EXPECT_EQ(Rgb(s.At(p.x, p.y)), Rgb(p.colour)) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST(IconThemeFaces, Theme1SteelBlue) {
    // K = 15, M = 14. Row 28 is the border's bottom edge; nothing reaches row 29.
    RunFaces({
        {"normal", 1, IconFace::Normal,
         {{50, 0, RGB(45, 80, 130)}, {50, 1, RGB(213, 222, 236)}, {50, 2, RGB(249, 253, 255)},
          {50, 3, RGB(243, 248, 255)}, {50, 15, RGB(208, 220, 235)}, {2, 2, RGB(249, 252, 255)},
          {96, 2, RGB(249, 252, 255)}, {50, 27, RGB(144, 168, 205)}, {50, 28, RGB(45, 80, 130)}, {50, 29, kCleared}}},
        // The inner border stops at (W - 3, H - 3): column 96 is its edge, 97 the flat fill.
        {"disabled", 1, IconFace::Disabled,
         {{50, 0, RGB(198, 197, 201)}, {50, 1, kWhite}, {50, 15, RGB(240, 240, 240)}, {96, 15, kWhite},
          {97, 15, RGB(240, 240, 240)}, {99, 15, RGB(240, 240, 240)}}},
        {"hover", 1, IconFace::Hover,
         {{50, 0, RGB(45, 80, 130)}, {50, 1, RGB(245, 232, 161)}, {50, 2, RGB(239, 207, 134)},
          {1, 2, RGB(245, 232, 161)}, {50, 15, RGB(208, 220, 235)}, {50, 26, RGB(241, 184, 96)},
          {50, 27, RGB(218, 121, 38)}}},
        {"focus", 1, IconFace::Focus,
         {{50, 0, RGB(45, 86, 176)}, {50, 1, RGB(139, 192, 234)}, {50, 2, RGB(163, 185, 224)},
          {1, 2, RGB(113, 161, 217)}, {50, 26, RGB(94, 129, 188)}, {50, 27, RGB(63, 109, 177)}}},
        {"pressed splits one row higher", 1, IconFace::Pressed,
         {{50, 0, RGB(45, 80, 130)}, {50, 1, RGB(213, 222, 236)}, {50, 2, RGB(119, 146, 186)},
          {50, 3, RGB(166, 184, 207)}, {50, 14, RGB(227, 235, 243)}, {1, 20, RGB(119, 146, 186)},
          {97, 20, RGB(119, 146, 186)}, {1, 27, RGB(217, 233, 255)}, {50, 27, RGB(217, 233, 255)}}},
    });
}

TEST(IconThemeFaces, Theme4CoolGreyAndWarmGlows) {
    // T = 10, B = 20, C = 50, C1 = 49. Upper left hover block, top row, column 48:
    // (255, 253, 228) + ((-1, 0, 4) / 50) * 48 = (254.04, 253, 231.84) -> (254, 253, 232).
    // Lower right hover block, row 19 of 20, column 0: (255, 213, 94) + ((0, 28, 105) / 20) * 19
    // = (255, 239.6, 193.75) -> (255, 240, 194).
    // Pressed upper left block, row 1 of 10, column 9: left ramp (243.4, 173.6, 104.6) -> (243, 174, 105),
    // right ramp (254.1, 190.9, 106.5) -> (254, 191, 106); across, (243, 174, 105) + ((11, 17, 1) / 50) * 9
    // = (244.98, 177.06, 105.18) -> (245, 177, 105).
    RunFaces({
        {"normal: no paint in the last column and row", 4, IconFace::Normal,
         {{50, 0, RGB(174, 176, 180)}, {50, 1, RGB(232, 234, 237)}, {50, 10, RGB(180, 187, 197)},
          {98, 15, RGB(174, 176, 180)}, {97, 15, RGB(232, 234, 237)}, {99, 15, kCleared}, {50, 29, kCleared}}},
        {"disabled", 4, IconFace::Disabled,
         {{50, 0, RGB(198, 197, 201)}, {50, 1, RGB(240, 240, 240)}, {50, 10, RGB(225, 225, 225)}, {99, 15, kCleared}}},
        {"focus covers the inner border", 4, IconFace::Focus,
         {{50, 0, RGB(216, 201, 149)}, {50, 1, RGB(207, 211, 218)}, {50, 10, RGB(180, 187, 197)}}},
        {"hover", 4, IconFace::Hover,
         {{50, 0, RGB(216, 201, 149)}, {50, 1, RGB(255, 253, 228)}, {1, 1, RGB(255, 253, 228)},
          {49, 1, RGB(254, 253, 232)}, {1, 10, RGB(255, 213, 69)}, {50, 10, RGB(255, 213, 94)},
          {50, 29, RGB(255, 240, 194)}, {99, 5, kCleared}}},
        {"pressed", 4, IconFace::Pressed,
         {{50, 0, RGB(197, 155, 96)}, {50, 1, RGB(232, 183, 114)}, {10, 2, RGB(245, 177, 105)},
          {1, 10, RGB(232, 183, 114)}, {50, 10, RGB(255, 169, 78)}}},
    });
}

TEST(IconThemeFaces, Theme2DarkGloss) {
    // M = 15, T = 20, tiles 25 x 10 at columns 0, 25, 49 and 74; column 99 below row 20 is left alone.
    // Normal tile 1, row 9: left ramp D -> E (13, 29, 51) -> (9, 20, 35): (9.4, 20.9, 36.6) -> (9, 21, 37);
    // right ramp D -> F (25, 79, 111): (23.8, 74, 105) -> (24, 74, 105); column 24 of 25:
    // (9, 21, 37) + ((15, 53, 68) / 25) * 24 = (23.4, 71.88, 102.28) -> (23, 72, 102).
    // Tile 4 mirrors it: column 24 of row 9 runs back to (10, 23, 40) (9.6, 23.12, 39.72).
    // Hover tile 1 row 8: (16, 64, 84) -> (10, 39, 52): (11.2, 44, 58.4) -> (11, 44, 58).
    // Tile 3 column 0, row 9 (D -> F): hover (77.2, 161.2, 177.6) -> (77, 161, 178),
    // focus (48.4, 121.6, 152.4) -> (48, 122, 152).
    RunFaces({
        {"normal", 2, IconFace::Normal,
         {{50, 0, RGB(196, 204, 204)}, {50, 15, kBlack}, {0, 20, RGB(13, 29, 51)}, {25, 20, RGB(13, 29, 51)},
          {0, 28, RGB(10, 22, 38)}, {0, 29, RGB(9, 21, 37)}, {24, 29, RGB(23, 72, 102)},
          {49, 29, RGB(24, 74, 105)}, {98, 29, RGB(10, 23, 40)}, {99, 25, kCleared}}},
        {"disabled: no band, no glow", 2, IconFace::Disabled,
         {{50, 0, RGB(182, 193, 195)}, {50, 15, kBlack}, {99, 15, kBlack}}},
        {"hover", 2, IconFace::Hover,
         {{50, 0, RGB(196, 204, 204)}, {50, 15, RGB(10, 39, 52)}, {0, 20, RGB(16, 64, 84)},
          {0, 28, RGB(11, 44, 58)}, {49, 29, RGB(77, 161, 178)}}},
        {"focus differs from hover only in the glow", 2, IconFace::Focus,
         {{50, 15, RGB(10, 39, 52)}, {0, 28, RGB(11, 44, 58)}, {49, 29, RGB(48, 122, 152)}}},
        {"pressed starts from the disabled grey", 2, IconFace::Pressed,
         {{50, 0, RGB(182, 193, 195)}, {50, 15, kBlack}, {0, 20, RGB(17, 39, 70)}}},
        // M = 20 (20.5 to even), T = 27 (41 - 13.67): row 27 is the tiles' top edge.
        {"87 x 41", 2, IconFace::Normal, {{0, 27, RGB(13, 29, 51)}, {0, 20, kBlack}}, true, 87, 41},
    });
}

TEST(IconThemeFaces, Theme3Glass) {
    // S = 14. White surface, white inner borders on rows 1 and 2, white corner pixels at columns 3
    // and 95, rows 3 and 25.
    const std::vector<Px> frame = {{50, 0, RGB(161, 189, 207)}, {50, 1, kWhite}, {50, 2, kWhite}, {3, 3, kWhite},
                                   {95, 3, kWhite}, {3, 25, kWhite}, {95, 25, kWhite}, {99, 29, kWhite}};
    auto with = [&](std::vector<Px> own) {
        own.insert(own.end(), frame.begin(), frame.end());
        return own;
    };
    RunFaces({
        {"normal", 3, IconFace::Normal, with({{50, 3, RGB(246, 249, 251)}, {50, 14, RGB(146, 193, 217)}})},
        {"disabled differs in the lower top colour", 3, IconFace::Disabled,
         with({{50, 3, RGB(246, 249, 251)}, {50, 14, RGB(163, 203, 223)}})},
        {"hover", 3, IconFace::Hover, with({{50, 3, RGB(245, 249, 252)}, {50, 14, RGB(78, 153, 200)}})},
        {"focus", 3, IconFace::Focus, with({{50, 3, RGB(245, 249, 252)}, {50, 14, RGB(123, 179, 209)}})},
        {"pressed", 3, IconFace::Pressed, with({{50, 3, RGB(239, 245, 251)}, {50, 14, RGB(78, 149, 205)}})},
        // Odd heights: 11.5 rounds to 12 and 10.5 to 10.
        {"H = 25 splits on row 12", 3, IconFace::Normal, {{50, 12, RGB(146, 193, 217)}}, true, 100, 25},
        {"H = 23 splits on row 10", 3, IconFace::Normal, {{50, 10, RGB(146, 193, 217)}}, true, 100, 23},
    });
}

TEST(IconThemeFaces, Theme5Cushion) {
    // M = 14, C = 50. Upper left block, row 1 column 1: left ramp (211.57, 211.64, 212.64) -> (212, 212, 213),
    // right ramp 239 - 5 / 14 -> 239; across (212, 212, 213) + ((27, 27, 26) / 50) -> (213, 213, 214).
    // Lower right block row 1: (228, 229, 228) + (8, 7, 8) / 14 = (228.57, 229.5, 228.57) -> (229, 230, 229).
    RunFaces({
        {"normal", 5, IconFace::Normal,
         {{50, 0, RGB(99, 99, 99)}, {0, 0, RGB(251, 251, 251)}, {99, 0, RGB(251, 251, 251)},
          {50, 1, kWhite}, {2, 2, RGB(213, 213, 214)}, {50, 14, RGB(228, 229, 228)}, {50, 15, RGB(229, 230, 229)},
          {50, 27, kWhite}, {50, 28, RGB(99, 99, 99)}, {50, 29, kWhite}}},
        {"disabled", 5, IconFace::Disabled, {{50, 0, RGB(178, 178, 178)}, {50, 1, kWhite}, {50, 14, RGB(238, 238, 238)}}},
        {"hover", 5, IconFace::Hover,
         {{50, 0, RGB(32, 87, 170)}, {0, 0, RGB(254, 254, 254)}, {50, 1, RGB(231, 255, 251)}, {50, 14, RGB(220, 253, 254)}}},
        {"focus", 5, IconFace::Focus, {{50, 0, RGB(32, 87, 170)}, {50, 1, RGB(249, 252, 253)}, {50, 14, RGB(234, 254, 254)}}},
        {"pressed", 5, IconFace::Pressed, {{50, 0, RGB(32, 87, 170)}, {0, 0, RGB(245, 248, 251)}, {50, 14, RGB(217, 244, 253)}}},
    });
}

TEST(IconThemeFaces, Theme6Silver) {
    // M = 14, N = 13, Q = 25, C = 50, X3 = 74. Pressed block 4, row 0 column 1: (79, 161, 210) +
    // ((14, 20, 16) / 25) = (79.56, 161.8, 210.64) -> (80, 162, 211). Block 1, row 1 column 1: left ramp
    // (216, 242.07, 253.71) -> (216, 242, 254), right (236.71, 252.93, 255) -> (237, 253, 255); across
    // (216.84, 242.44, 254.04) -> (217, 242, 254).
    RunFaces({
        {"normal", 6, IconFace::Normal,
         {{50, 0, RGB(75, 86, 93)}, {0, 0, RGB(247, 249, 250)}, {99, 0, RGB(247, 249, 250)},
          {1, 14, RGB(220, 226, 232)}, {50, 14, RGB(184, 191, 200)}}},
        {"disabled", 6, IconFace::Disabled,
         {{50, 0, RGB(178, 178, 178)}, {50, 1, RGB(250, 250, 250)}, {50, 15, RGB(238, 238, 238)}}},
        {"hover", 6, IconFace::Hover,
         {{50, 0, RGB(31, 87, 168)}, {0, 0, kWhite}, {50, 14, RGB(138, 215, 255)}, {1, 14, RGB(216, 251, 255)},
          {50, 27, RGB(191, 255, 255)}}},
        {"focus", 6, IconFace::Focus,
         {{50, 0, RGB(31, 87, 168)}, {0, 0, RGB(239, 247, 252)}, {50, 14, RGB(144, 197, 241)}, {50, 27, RGB(185, 253, 247)}}},
        {"pressed", 6, IconFace::Pressed,
         {{50, 0, RGB(31, 87, 168)}, {50, 1, RGB(145, 192, 223)}, {50, 27, RGB(145, 192, 223)},
          {0, 0, RGB(199, 223, 242)}, {1, 14, RGB(67, 148, 200)}, {2, 2, RGB(217, 242, 254)},
          {2, 14, RGB(80, 162, 211)}, {25, 14, RGB(93, 181, 226)}, {74, 14, RGB(93, 181, 226)}}},
    });
}

TEST(IconThemeFaces, Themes7To9Rings) {
    // The hover ring painted alone: outer lines on row 1, column 1, row 27 and column 97, inner
    // ones a pixel further in; each line stops short of its end point, so the ring's corners stay.
    const std::vector<Px> orangeRing = {
        {2, 1, RGB(255, 240, 207)},  {50, 1, RGB(255, 240, 207)}, {1, 15, RGB(250, 195, 88)},
        {50, 27, RGB(229, 151, 0)},  {97, 15, RGB(252, 202, 105)}, {50, 2, RGB(253, 216, 137)},
        {2, 2, RGB(251, 200, 96)},   {2, 15, RGB(251, 200, 96)},   {50, 26, RGB(248, 179, 48)},
        {96, 15, RGB(250, 199, 97)}, {96, 26, RGB(250, 199, 97)},  {1, 1, kCleared},
        {97, 1, kCleared},           {97, 27, kCleared},           {1, 27, kCleared}};
    RunFaces({
        {"7 normal", 7, IconFace::Normal, {{50, 0, RGB(0, 60, 116)}, {0, 0, RGB(252, 252, 251)}, {99, 0, RGB(252, 252, 251)}}},
        {"8 normal", 8, IconFace::Normal, {{50, 0, RGB(55, 98, 6)}, {0, 0, RGB(254, 255, 242)}}},
        {"9 normal", 9, IconFace::Normal, {{50, 0, RGB(0, 60, 116)}, {0, 0, kWhite}}},
        {"7 disabled", 7, IconFace::Disabled, {{50, 0, RGB(201, 199, 186)}, {0, 0, RGB(245, 244, 234)}, {50, 15, RGB(245, 244, 234)}}},
        {"8 disabled", 8, IconFace::Disabled, {{50, 0, RGB(201, 199, 186)}, {50, 15, RGB(245, 244, 234)}}},
        {"9 disabled", 9, IconFace::Disabled, {{50, 0, RGB(201, 199, 186)}, {50, 15, RGB(245, 244, 234)}}},
        {"7 hover ring", 7, IconFace::Hover, orangeRing, false},
        {"9 hover ring is 7's", 9, IconFace::Hover, orangeRing, false},
        {"8 hover", 8, IconFace::Hover, {{50, 1, RGB(252, 197, 149)}, {50, 0, RGB(55, 98, 6)}}},
        {"7 focus", 7, IconFace::Focus, {{50, 1, RGB(206, 231, 255)}, {1, 15, RGB(156, 187, 234)}, {2, 15, RGB(157, 188, 235)}}},
        {"8 focus", 8, IconFace::Focus, {{50, 1, RGB(194, 209, 143)}, {96, 15, RGB(152, 195, 93)}}},
        {"9 focus: white inner sides", 9, IconFace::Focus,
         {{50, 1, RGB(206, 231, 255)}, {1, 15, RGB(160, 190, 236)}, {2, 15, kWhite}, {96, 15, kWhite},
          {50, 2, RGB(188, 212, 246)}}},
        {"7 pressed", 7, IconFace::Pressed,
         {{50, 0, RGB(0, 60, 116)}, {0, 0, RGB(229, 228, 221)}, {50, 1, RGB(209, 204, 193)}, {50, 2, RGB(220, 216, 207)}}},
        {"8 pressed", 8, IconFace::Pressed, {{0, 0, RGB(238, 230, 210)}, {50, 27, RGB(248, 244, 228)}}},
        {"9 pressed", 9, IconFace::Pressed,
         {{0, 0, RGB(172, 171, 189)}, {50, 1, kWhite}, {1, 15, kWhite}, {50, 27, kWhite}, {97, 15, kWhite}}},
    });
}

TEST(IconThemeFaces, Theme9PressedLeavesTheInnerRingToItsGradient) {
    facetest::Surface pressed(100, 30), gradient(100, 30);
    ib::PaintTheme9(pressed.dc(), 100, 30, 5, IconFace::Pressed);
    ib::GradientV(gradient.dc(), 0, 0, 100, 30, RGB(172, 171, 189), kWhite);
    for (const Px& p : std::vector<Px>{{50, 2, 0}, {2, 15, 0}, {50, 26, 0}, {96, 15, 0}}) {
        EXPECT_EQ(Rgb(pressed.At(p.x, p.y)), Rgb(gradient.At(p.x, p.y))) << p.x << ", " << p.y;
    }
}

TEST(IconThemeFaces, OnlyThemesOneToNineHavePainters) {
    for (int theme : {0, 10, -1}) EXPECT_EQ(ib::ThemePainter(theme), nullptr) << theme;
    for (int theme = 1; theme <= 9; ++theme) EXPECT_NE(ib::ThemePainter(theme), nullptr) << theme;
}

TEST(IconThemeFaces, TinyButtonsStillPaintWithoutFault) {
    // Reversed and empty rectangles on a 3 x 2 button: every face of every theme draws (or skips)
    // without touching memory outside the surface.
    for (int theme = 1; theme <= 9; ++theme) {
        for (IconFace face : {IconFace::Disabled, IconFace::Normal, IconFace::Hover, IconFace::Focus, IconFace::Pressed}) {
            facetest::Surface s(3, 2);
            ib::ThemePainter(theme)(s.dc(), 3, 2, 1, face);
            EXPECT_NE(s.At(0, 0), CLR_INVALID);
        }
    }
}

// --- the redraw's order of faces ---

TEST(IconFacePlan, StatesRankDisabledPressedHoverFocusNormal) {
    // Theme 5: (50, 14) shows the face, (3, 2) turns black only with the dotted mark.
    struct Row {
        const char* name;
        ib::ButtonState state;
        COLORREF face;
        bool dots;
    };
    const COLORREF disabled = RGB(238, 238, 238), normal = RGB(228, 229, 228), hover = RGB(220, 253, 254),
                   focus = RGB(234, 254, 254), pressed = RGB(217, 244, 253);
    const std::vector<Row> rows = {
        {"disabled wins over everything, no dots", {false, true, true, true, true}, disabled, false},
        {"normal", {true, false, false, false, true}, normal, false},
        {"pressed and hovered shows pressed", {true, true, true, false, true}, pressed, false},
        {"pressed and focused shows the mark", {true, true, false, true, true}, pressed, true},
        {"pressed and focused without FocusDottedRect", {true, true, false, true, false}, pressed, false},
        {"hovered and focused: hover without dots", {true, false, true, true, true}, hover, false},
        {"focused alone: focus with dots", {true, false, false, true, true}, focus, true},
        {"focused without FocusDottedRect", {true, false, false, true, false}, focus, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        facetest::Surface s(100, 30);
        ib::PaintPlan(s.dc(), ib::ThemePainter(5), 100, 30, 5, ib::PlanFaces(r.state));
        EXPECT_EQ(Rgb(s.At(50, 14)), Rgb(r.face));
        EXPECT_EQ(s.At(3, 2) == kBlack, r.dots);
    }
}

// --- gradients ---

TEST(IconGradients, FourColourRampsHalvesToEven) {
    facetest::Surface s(4, 1);
    ASSERT_TRUE(ib::DrawGradientFourColour(s.dc(), 0, 0, 4, 1, kBlack, kWhite, kBlack, kWhite));
    const int expected[] = {0, 64, 128, 191};  // 63.75 * i: 127.5 goes to 128
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Rgb(s.At(x, 0)), Rgb(RGB(expected[x], expected[x], expected[x]))) << x;
}

TEST(IconGradients, FourColourRowsOfEveryWidthLandInPlace) {
    // Width 5 makes 15-byte rows that GDI reads as 16: every row must sit where it belongs.
    // Red runs 0 to 250 across (steps of 50), blue 0 to 90 down (steps of 30).
    facetest::Surface s(7, 5);
    ASSERT_TRUE(ib::DrawGradientFourColour(s.dc(), 1, 1, 5, 3, RGB(0, 0, 0), RGB(250, 0, 0), RGB(0, 0, 90), RGB(250, 0, 90)));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Rgb(s.At(1 + x, 1 + y)), Rgb(RGB(50 * x, 0, 30 * y))) << x << ", " << y;
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(s.At(x, 0), kCleared);
        EXPECT_EQ(s.At(x, 4), kCleared);
    }
    EXPECT_EQ(s.At(6, 2), kCleared) << "nothing right of the block";
}

TEST(IconGradients, FourColourLargeBlockInBands) {
    // 300 x 1000 goes to GDI in several bands; blue grows 0.25 per row: row 291 is 72.75 -> 73.
    facetest::Surface s(300, 1000);
    ASSERT_TRUE(ib::DrawGradientFourColour(s.dc(), 0, 0, 300, 1000, 0, 0, RGB(0, 0, 250), RGB(0, 0, 250)));
    for (int y : {0, 290, 291, 582, 583, 999}) {
        const int blue = static_cast<int>(std::nearbyint(0.25 * y));
        EXPECT_EQ(Rgb(s.At(0, y)), Rgb(RGB(0, 0, blue))) << y;
        EXPECT_EQ(Rgb(s.At(299, y)), Rgb(RGB(0, 0, blue))) << y;
    }
}

TEST(IconGradients, FourColourEqualCornersFillAndEmptySizesAreRefused) {
    facetest::Surface s(6, 4);
    const COLORREF c = RGB(10, 200, 30);
    ASSERT_TRUE(ib::DrawGradientFourColour(s.dc(), 1, 1, 4, 2, c, c, c, c));
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 4; ++x) EXPECT_EQ(s.At(x, y), c);
    // The high byte of a colour (a system-colour flag) is ignored, not translated.
    facetest::Surface t(2, 1);
    ASSERT_TRUE(ib::DrawGradientFourColour(t.dc(), 0, 0, 2, 1, 0x80000005, 0x80000005, 0, 0));
    EXPECT_EQ(t.At(0, 0), RGB(5, 0, 0));
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {-2, 3}, {3, -1}, {-5, -5}}) {
        facetest::Surface u(4, 4);
        EXPECT_FALSE(ib::DrawGradientFourColour(u.dc(), 0, 0, w, h, c, c, c, c)) << w << " x " << h;
        EXPECT_EQ(u.At(0, 0), kCleared);
    }
}

TEST(IconGradients, ColorRampEndsExactlyAndHandlesZeroSteps) {
    std::vector<ib::RampEntry> ramp;
    ib::ColorRamp(ramp, 3, ib::EntryOf(RGB(0, 100, 200)), ib::EntryOf(RGB(255, 100, 0)));
    ASSERT_EQ(ramp.size(), 4u);
    EXPECT_EQ(ramp[0], ib::EntryOf(RGB(0, 100, 200)));
    EXPECT_EQ(ramp[1], ib::EntryOf(RGB(85, 100, 133)));  // 85, 133.33
    EXPECT_EQ(ramp[3], ib::EntryOf(RGB(255, 100, 0)));
    ib::ColorRamp(ramp, 0, ib::EntryOf(RGB(1, 2, 3)), ib::EntryOf(RGB(9, 9, 9)));
    ASSERT_EQ(ramp.size(), 1u);
    EXPECT_EQ(ramp[0], ib::EntryOf(RGB(1, 2, 3)));
    ib::ColorRamp(ramp, -1, ib::EntryOf(0), ib::EntryOf(0));
    EXPECT_TRUE(ramp.empty());
    // The step is single precision and its multiples exact: 1 / 6 held as 0.166666672, entry 3
    // is 0.500000015 and rounds to 1 (a product rounded to single precision would be 0.5 and 0);
    // 13 / 6 held as 2.16666675, entry 3 is 6.50000024, to 7.
    ib::ColorRamp(ramp, 6, ib::EntryOf(RGB(0, 0, 0)), ib::EntryOf(RGB(1, 13, 0)));
    EXPECT_EQ(ramp[3], ib::EntryOf(RGB(1, 7, 0)));
}

// --- focus dots, caption and icon places ---

TEST(IconMarks, FocusDotsOnTwentyByTwelve) {
    facetest::Surface s(20, 12, kWhite);
    ib::DrawFocusDots(s.dc(), 20, 12);
    std::set<std::pair<int, int>> expected;
    for (int x = 3; x <= 15; x += 2) expected.insert({x, 2}), expected.insert({x, 8});
    for (int y = 4; y <= 8; y += 2) expected.insert({2, y}), expected.insert({16, y});
    std::set<std::pair<int, int>> black;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (s.At(x, y) == kBlack) black.insert({x, y});
    EXPECT_EQ(black, expected);
    EXPECT_EQ(black.count({2, 2}), 0u);
}

TEST(IconMarks, CaptionPlacesForEveryAlignment) {
    // W = 100, H = 40, text 30 x 13, offsets 3 and 4: x = 4 | 50 - 15 - 1 + 3 = 37 | 100 - 30 - 3 + 3 = 70;
    // y = 4 | 20 - 6.5 - 1 + 4 = 16.5 -> 16 | 40 - 13 - 1 + 4 = 30.
    struct Row {
        int alignment;
        POINT at;
    };
    for (const Row& r : std::vector<Row>{{1, {4, 4}}, {2, {4, 16}}, {3, {4, 30}}, {4, {37, 4}}, {5, {37, 16}},
                                         {6, {37, 30}}, {7, {70, 4}}, {8, {70, 16}}, {9, {70, 30}}, {0, {0, 0}},
                                         {10, {0, 0}}}) {
        const POINT p = ib::CaptionPosition(100, 40, 30, 13, r.alignment, 3, 4);
        EXPECT_EQ(p.x, r.at.x) << r.alignment;
        EXPECT_EQ(p.y, r.at.y) << r.alignment;
    }
    const POINT centred = ib::CaptionPosition(100, 40, 30, 13, 5, 0, 0);
    EXPECT_EQ(centred.x, 34);
    EXPECT_EQ(centred.y, 12) << "12.5 rounds to even";
}

TEST(IconMarks, IconPlaces) {
    EXPECT_EQ(ib::IconPosition(100, 40, 32, 32, 1, {}).x, 5);
    EXPECT_EQ(ib::IconPosition(100, 40, 32, 32, 1, {}).y, 4);
    EXPECT_EQ(ib::IconPosition(100, 40, 32, 32, 2, {}).x, 63);
    EXPECT_EQ(ib::IconPosition(100, 40, 32, 33, 2, {}).y, 4) << "3.5 rounds to even";
    const POINT other = ib::IconPosition(100, 40, 32, 32, 3, SIZE{32, 32});
    EXPECT_EQ(other.x, 32);
    EXPECT_EQ(other.y, 32);
}

// A caption drawn with one effect equals its plain copies laid over each other in order.
class CaptionEffects : public ::testing::Test {
protected:
    CaptionEffects()
        : font_(::CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Tahoma")) {}
    struct Copy {
        int dx, dy;
        COLORREF colour;
    };
    // Pixels of the plain caption at its place, as a mask.
    std::vector<bool> Mask(const ib::CaptionStyle& style) {
        facetest::Surface s(kW, kH, kWhite);
        rt::ScopedSelect use(s.dc(), font_.get());
        ib::CaptionStyle plain = style;
        plain.effect = 1;
        plain.enabled = true;
        plain.colour = kBlack;
        EXPECT_TRUE(ib::DrawCaption(s.dc(), kW, kH, L"Ag", plain));
        std::vector<bool> mask(kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) mask[y * kW + x] = s.At(x, y) == kBlack;
        return mask;
    }
    // `copies` are relative to the plain caption of `placed` (by default the style itself).
    void Expect(const ib::CaptionStyle& style, const std::vector<Copy>& copies, const ib::CaptionStyle* placed = nullptr) {
        const std::vector<bool> mask = Mask(placed ? *placed : style);
        facetest::Surface s(kW, kH, kWhite);
        rt::ScopedSelect use(s.dc(), font_.get());
        ib::DrawCaption(s.dc(), kW, kH, L"Ag", style);
        int inked = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                COLORREF want = kWhite;
                for (const Copy& c : copies) {
                    const int sx = x - c.dx, sy = y - c.dy;
                    if (sx >= 0 && sy >= 0 && sx < kW && sy < kH && mask[sy * kW + sx]) want = c.colour;
                }
                inked += want != kWhite;
                ASSERT_EQ(Rgb(s.At(x, y)), Rgb(want)) << x << ", " << y;
            }
        }
        EXPECT_EQ(inked > 0, !copies.empty());
    }
    static constexpr int kW = 60, kH = 30;
    rt::UniqueFont font_;
};

TEST_F(CaptionEffects, EachEffectLaysItsCopiesInOrder) {
    const COLORREF fore = RGB(0, 0, 200), effect = RGB(200, 0, 0), grey = RGB(128, 128, 128);
    ib::CaptionStyle style;
    style.alignment = 5;
    style.colour = fore;
    style.effectColour = effect;
    style.shadowX = 2;
    style.shadowY = 3;
    struct Row {
        int effect;
        bool enabled;
        std::vector<Copy> copies;
    };
    const std::vector<Row> rows = {
        {1, true, {{0, 0, fore}}},
        {2, true, {{-1, -1, effect}, {1, 1, grey}, {0, 0, fore}}},
        {3, true, {{1, 1, effect}, {-1, 0, grey}, {0, 0, fore}}},
        {4, true, {{1, 0, effect}, {-1, 0, effect}, {0, -1, effect}, {0, 1, effect}, {0, 0, fore}}},
        {5, true, {{2, 3, effect}, {0, 0, fore}}},
        {6, true, {}},
        {6, false, {{0, 0, fore}}},  // disabled: one plain copy whatever the effect
        {5, false, {{0, 0, fore}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "effect " << r.effect << (r.enabled ? "" : " disabled"));
        style.effect = r.effect;
        style.enabled = r.enabled;
        Expect(style, r.copies);
    }
}

TEST_F(CaptionEffects, OffsetsOutsideAByteDrawNoCaption) {
    ib::CaptionStyle style, valid;
    style.colour = RGB(0, 0, 200);
    for (int offset : {-1, 256}) {
        for (bool enabled : {true, false}) {
            style.offsetX = offset;
            style.enabled = enabled;
            Expect(style, {}, &valid);
        }
    }
    style.offsetX = 0;
    style.effect = 5;
    style.enabled = true;
    style.shadowY = 300;
    Expect(style, {}, &valid);
    // Alignments outside 1 to 9 do not read the offsets: the caption sits at (0, 0), one pixel
    // left of alignment 1 without offsets.
    style.effect = 1;
    style.alignment = 0;
    style.offsetX = 256;
    ib::CaptionStyle topLeft;
    topLeft.alignment = 1;
    Expect(style, {{-1, 0, style.colour}}, &topLeft);
}

}  // namespace
