// Pixel tables of the button faces. Every expected colour is worked out by hand from the face's
// formula (the arithmetic is in the comments): shifts are c + a * 255 rounded half to even and
// clamped, mixes (a + b) / 2 rounded half to even, gradient entries c1 + (c2 - c1) * i \ n.
// Unless a case says otherwise the face is 40 by 20 pixels with base colour B = RGB(200, 100, 50)
// on a surface cleared to RGB(1, 2, 3).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "controls/face_primitives.h"
#include "controls/faces/face_painter.h"
#include "face_test_support.h"

namespace {

using controls::Face;
using controls::FaceInput;
using facetest::kCleared;
using facetest::Checked;
using facetest::Disabled;
using facetest::FaceCase;
using facetest::FullFocus;
using facetest::Inside;
using facetest::Px;
using facetest::Rgb;
using facetest::RunCases;
using facetest::With;

// The three channels differ, so a pixel with red and blue swapped cannot match. The values also
// reach both clamps in the tables below: a shift of +0.25 takes red to 263.75, clamped to 255, and
// -0.25 takes blue to -13.75, clamped to 0.
constexpr COLORREF kB = RGB(200, 100, 50);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Reads the colour from the running session, so expectations built on it follow the desktop's
// current settings. Such a row checks which system colour lands on a pixel, not a fixed RGB value.
COLORREF Sys(int index) { return ::GetSysColor(index); }

// The flags keep whatever default FaceInput gives them, and dc is not set here: tests that call a
// painter directly must assign in.dc first. The style still matters when the painter is named
// outright, because PaintStyle0 draws styles 0, 1, 11 and 12 differently. Rows layer checked,
// disabled or focus states on top through With().
FaceInput Base(int style, Face face) {
    FaceInput in;
    in.style = style;
    in.face = face;
    in.back = kB;
    in.w = 40;
    in.h = 20;
    return in;
}
// The system colours the Edge() kinds draw with, per DrawEdge's contract.
const COLORREF kLight = Sys(COLOR_3DLIGHT), kHilight = Sys(COLOR_3DHILIGHT), kShadow = Sys(COLOR_3DSHADOW),
               kDkShadow = Sys(COLOR_3DDKSHADOW);

TEST(FacePrimitives, LinesFramesCornersAndGradientEdges) {
    facetest::Surface s(12, 10);
    controls::PaintLine(s.dc(), 1, 1, 5, 1, kWhite);  // x 1..4
    EXPECT_EQ(Rgb(s.At(4, 1)), Rgb(kWhite));
    EXPECT_EQ(Rgb(s.At(5, 1)), Rgb(kCleared)) << "the end point is not drawn";
    controls::FrameBox(s.dc(), 2, 3, 4, 3, kB);  // rectangle (2, 3, 6, 6): inner edge only
    // The arguments are left, top, width and height, so the last drawn column is 2 + 4 - 1 = 5 and
    // the last row 3 + 3 - 1 = 5. (3, 4) lies inside the frame and (6, 5) one column past it, so
    // both keep the cleared colour.
    EXPECT_EQ(Rgb(s.At(5, 5)), Rgb(kB));
    EXPECT_EQ(Rgb(s.At(3, 4)), Rgb(kCleared));
    EXPECT_EQ(Rgb(s.At(6, 5)), Rgb(kCleared));
    // The marked pixels sit one in from each corner, so the far ones are at 12 - 2 = 10 and 10 - 2
    // = 8. (1, 1) is still white from PaintLine at this point, so finding it black also shows that
    // the corner write replaces what was there.
    controls::SetCornerPixels(s.dc(), 12, 10, kBlack);  // (1, 1), (1, 8), (10, 1), (10, 8)
    for (POINT p : {POINT{1, 1}, POINT{1, 8}, POINT{10, 1}, POINT{10, 8}}) EXPECT_EQ(Rgb(s.At(p.x, p.y)), Rgb(kBlack));

    // The frame drawn above left kB on (2, 4), which is probed again below. Clearing first means
    // the value found there has to come from the gradient.
    s.Fill(kCleared);
    // In both calls the zero size is the one across the gradient: five rows of width 0, then five
    // columns of height 0. The entry count along the gradient is still 5, so the empty block has
    // to be caught separately from the single-entry case.
    controls::DrawGradient(s.dc(), 0, 0, 0, 5, kWhite, kWhite, controls::kTopToBottom);
    controls::DrawGradient(s.dc(), 0, 0, 5, 0, kWhite, kWhite, controls::kLeftToRight);
    EXPECT_EQ(Rgb(s.At(0, 0)), Rgb(kCleared)) << "an empty block draws nothing";
    // One column left to right: n = 0, the single entry is c2 \ 2 + c1 \ 2 per channel:
    // white: 127 + 127 = 254; (201, 100, 51) to (99, 3, 7): 49 + 100, 1 + 50, 3 + 25.
    controls::DrawGradient(s.dc(), 2, 2, 1, 3, kWhite, kWhite, controls::kLeftToRight);
    EXPECT_EQ(Rgb(s.At(2, 4)), Rgb(RGB(254, 254, 254)));
    controls::DrawGradient(s.dc(), 3, 2, 1, 1, RGB(201, 100, 51), RGB(99, 3, 7), controls::kTopToBottom);
    EXPECT_EQ(Rgb(s.At(3, 2)), Rgb(RGB(149, 51, 28)));
}

TEST(FacePrimitives, GradientDirections) {
    facetest::Surface s(8, 8);
    // Each channel divides evenly by 4, the n of all three blocks below, so no entry loses a
    // fraction and a mismatch points to a wrong index or direction rather than to rounding. The
    // blocks do not overlap: they cover (0, 0) to (2, 2), (4, 4) to (6, 6), and row 7.
    const COLORREF c2 = RGB(200, 100, 40);
    // 3 by 3 diagonals, n = 3 + 3 - 2 = 4, entry i = (c2 * i) \ 4 from black.
    controls::DrawGradient(s.dc(), 0, 0, 3, 3, kBlack, c2, controls::kDiagonalDown);
    EXPECT_EQ(Rgb(s.At(2, 2)), Rgb(c2));                    // i = 2 + 2
    EXPECT_EQ(Rgb(s.At(1, 0)), Rgb(RGB(50, 25, 10)));       // i = 1
    // The upward diagonal counts columns from the left and rows from the bottom: i = (x - 4) + (6
    // - y). For (4, 4) that is 0 + 2, half of n = 4, hence half of c2.
    controls::DrawGradient(s.dc(), 4, 4, 3, 3, kBlack, c2, controls::kDiagonalUp);
    EXPECT_EQ(Rgb(s.At(4, 6)), Rgb(kBlack));                // bottom-left, i = 0
    EXPECT_EQ(Rgb(s.At(4, 4)), Rgb(RGB(100, 50, 20)));      // i = 0 + 2 rows from the bottom
    // Left to right over 5 columns, n = 4: column 3 is 200 * 3 \ 4 = 150, 75, 30.
    controls::DrawGradient(s.dc(), 0, 7, 5, 1, kBlack, c2, controls::kLeftToRight);
    EXPECT_EQ(Rgb(s.At(3, 7)), Rgb(RGB(150, 75, 30)));
}

TEST(FacePainters, Style0ClassicEdges) {
    const COLORREF appWork = Sys(COLOR_APPWORKSPACE);
    // The two numbers that end some rows are the expected caption layouts and then the expected
    // region calls; rows without them use FaceCase's defaults. The pairs (0, 0), (1, 1) and (38,
    // 18), (39, 19) probe the outer and inner ring of a two-pixel edge at opposite corners. For
    // style 1 Hot the edge is one pixel thick, so (1, 1) is already fill.
    RunCases(controls::PaintStyle0, {
        {"0 Normal: fill and raised edge", Base(0, Face::Normal),
         {{0, 0, kLight}, {1, 1, kHilight}, {38, 18, kShadow}, {39, 19, kDkShadow}, {20, 10, kB}}, 1, 1},
        {"1 Hot: inner raised edge only", Base(1, Face::Hot), {{0, 0, kHilight}, {39, 19, kShadow}, {1, 1, kB}}},
        {"0 Down: (172, 168, 153) inside a black frame", Base(0, Face::Down),
         {{0, 0, kBlack}, {39, 10, kBlack}, {1, 1, RGB(172, 168, 153)}, {38, 18, RGB(172, 168, 153)}, {2, 2, kB}}},
        // White frame, then a grey-text frame one pixel larger: grey on top and left only.
        {"1 Down: white frame under a grey frame offset down-right", Base(1, Face::Down),
         {{0, 0, Sys(COLOR_GRAYTEXT)}, {0, 19, Sys(COLOR_GRAYTEXT)}, {39, 0, Sys(COLOR_GRAYTEXT)},
          {39, 10, kWhite}, {20, 19, kWhite}}},
        {"11 Down: sunken edge", Base(11, Face::Down),
         {{0, 0, kShadow}, {1, 1, kDkShadow}, {38, 18, kLight}, {39, 19, kHilight}}},
        {"12 Normal: flat", Base(12, Face::Normal), {{0, 0, kB}, {39, 19, kB}}, 1, 1},
        // B(+0.02): 200 + 5.1, 100 + 5.1, 50 + 5.1 -> (205, 105, 55).
        {"0 checked and focused: lighter fill, sunken, app-workspace frame at 4", With(Base(0, Face::Down), [](FaceInput& i) {
             // The row starts from the Down face, yet the corner is the sunken shadow and not the
             // black Down frame, so the checked look takes precedence. The focus frame includes
             // its far corner: it runs from 4 to W - 4 = 36 and from 4 to H - 4 = 16, and (5, 5)
             // shows it is one pixel thick.
             Checked(i); i.focused = i.showFocusRect = true; }),
         {{20, 10, RGB(205, 105, 55)}, {0, 0, kShadow}, {4, 4, appWork}, {36, 16, appWork}, {5, 5, RGB(205, 105, 55)}}},
        {"12 checked: lighter fill without edge", With(Base(12, Face::Hot), Checked),
         {{0, 0, RGB(205, 105, 55)}, {39, 19, RGB(205, 105, 55)}}},
        {"0 disabled: edge on the cleared surface", With(Base(0, Face::Normal), Disabled),
         {{0, 0, kLight}, {20, 10, kCleared}}},
        {"11 disabled: nothing but the caption", With(Base(11, Face::Normal), Disabled), {{0, 0, kCleared}, {20, 10, kCleared}}},
        // Default-button look: raised edge of (0, 0, 39, 19), app-workspace frame there, black outline.
        {"0 Normal focused: default-button outline", With(Base(0, Face::Normal), FullFocus),
         {{0, 0, kBlack}, {39, 0, kBlack}, {39, 19, kBlack}, {38, 18, appWork}, {1, 1, kHilight}, {37, 17, kShadow}}, 1, 1},
    });
}

TEST(FacePainters, Style0FocusRectangleNeedsRunModeAndActiveOwner) {
    // The member top is the inset of the focus rectangle on its sides as well as its top row. It
    // is filled in even for rows that expect no dots, because the test then checks that the same
    // stretch of pixels is plain fill.
    struct Row { const char* name; int style; bool runMode, ownerActive, showAsDefaultOnly; int top; bool dots; };
    for (const Row& r : std::vector<Row>{
             {"style 0 at (4, 4, W - 4, H - 4)", 0, true, true, false, 4, true},
             {"style 1 at (3, 3, W - 3, H - 3), default flag counts", 1, true, true, true, 3, true},
             {"owner window inactive", 0, true, false, false, 4, false},
             {"design mode", 1, false, true, false, 3, false},
         }) {
        SCOPED_TRACE(r.name);
        facetest::Surface s(40, 20);
        // With full focus the Normal face of style 0 changes to the default-button outline, as the
        // table above shows. The Hot face keeps its ordinary edge and a plain kB fill on the
        // probed row, so dots are the only thing that can change there.
        FaceInput in = Base(r.style, Face::Hot);
        in.dc = s.dc();
        in.showFocusRect = true;
        // Exactly one of the two flags is set per row. The style 1 row therefore proves that
        // showAsDefault is enough for dots without real focus.
        in.focused = !r.showAsDefaultOnly;
        in.showAsDefault = r.showAsDefaultOnly;
        in.runMode = r.runMode;
        in.ownerActive = r.ownerActive;
        facetest::RecordingHooks hooks;
        controls::PaintStyle0(in, hooks);
        // The scan starts one column in from the rectangle's corner: for top = 4 it is given
        // columns 5 and 35 on row 4. The dots invert the background, so kB must be the exact fill
        // of that row.
        auto dots = facetest::FocusDotsOnRow(s, r.top, r.top + 1, 40 - r.top - 1, kB);
        // Asking for more than zero, not an exact count, leaves the phase of the dot pattern open.
        // Together with others == 0, a row that expects no dots requires untouched background.
        EXPECT_EQ(dots.inverted > 0, r.dots);
        EXPECT_EQ(dots.others, 0);
    }
}

// ASSERT_EQ leaves the test at once, so on a session with a different button-face colour this test
// fails before any row is painted, including the rows that do not depend on that colour.
TEST(FacePainters, Style2SchemesRimsAndFrame) {
    // The disabled row's arithmetic uses the session's button-face colour.
    ASSERT_EQ(Rgb(Sys(COLOR_BTNFACE)), Rgb(RGB(245, 245, 245)));
    // Outer frame of schemes 0, 2 and 3 in the rows below. Scheme 1 has its own green frame,
    // scheme 4 draws none, and a disabled face takes its frame from B.
    const COLORREF frame0 = RGB(0, 60, 116);
    // RGB(0, 60, 116)(+0.3): + 76.5 -> 76.5, 136.5, 192.5 rounded to even: (76, 136, 192).
    const COLORREF corner0 = RGB(76, 136, 192);
    RunCases(controls::PaintStyle2, {
        // Full gradient B(+0.07) = (218, 118, 68) -> B, n = 19; top block B(+0.1) = (225.5, 125.5, 75.5) ->
        // (226, 126, 76) to B(+0.08) = (220, 120, 70), n = 3.
        {"scheme 0 Normal", Base(2, Face::Normal),
         {{20, 0, frame0},
          {20, 2, RGB(222, 122, 72)},   // 226 + (-6 * 2) \ 3 = 222
          {20, 3, RGB(220, 120, 70)},   // last row of the top block
          {20, 4, RGB(215, 115, 65)},   // 218 + (-18 * 4) \ 19 = 218 - 3
          {20, 10, RGB(209, 109, 59)},  // 218 + (-180) \ 19 = 218 - 9
          {20, 15, RGB(204, 104, 54)},  // 218 + (-270) \ 19 = 218 - 14
          {20, 16, RGB(197, 97, 47)},   // line B(-0.01): 200 - 2.55 = 197.45
          {20, 17, RGB(187, 87, 37)},   // line B(-0.05): 200 - 12.75
          {20, 18, RGB(177, 77, 27)},   // line B(-0.09): 200 - 22.95
          {38, 10, RGB(180, 80, 30)},   // right line B(-0.08): 200 - 20.4 = 179.6
          {1, 10, RGB(228, 178, 152)},  // left line Mix(white, B): 227.5, 177.5, 152.5 -> even
          {1, 1, corner0}, {38, 18, corner0}, {39, 19, frame0}},
         1, 1},
        // H = 21: Round(10.5) = 10 rows each; B(+0.22) = (256.1 -> 255, 156, 106).
        {"scheme 2 Normal, H = 21", With(Base(2, Face::Normal), [](FaceInput& i) { i.colorScheme = controls::ColorScheme(2); i.h = 21; }),
         {{20, 1, RGB(249, 150, 100)},  // 255 + (-55) \ 9 = 249; 156 + (-56) \ 9 = 150; 106 - 6
          {20, 9, kB},                  // last row of the upper block
          {20, 10, RGB(197, 97, 47)},   // B(-0.01)
          {20, 19, RGB(162, 62, 12)},   // B(-0.15): 200 - 38.25 = 161.75
          {20, 20, frame0}, {1, 5, kWhite}, {38, 5, kWhite}},
         1, 1},
        // Upper block B(-0.2) = (149, 49, 0) -> B(+0.05) = (213, 113, 63) over 14 rows, n = 13; lower block
        // B(+0.08) = (220, 120, 70) -> white from row 14, n = 18.
        {"scheme 2 Down", With(Base(2, Face::Down), [](FaceInput& i) { i.colorScheme = controls::ColorScheme(2); }),
         {{20, 5, RGB(173, 73, 24)},    // 149 + 64 * 5 \ 13 = 149 + 24; 0 + 63 * 5 \ 13 = 24
          {20, 14, RGB(220, 120, 70)},
          {20, 16, RGB(223, 135, 90)},  // 220 + 35 * 2 \ 18 = 223; 120 + 135 * 2 \ 18 = 135; 70 + 20
          {20, 17, RGB(225, 142, 100)}, // 220 + 105 \ 18 = 225; 120 + 405 \ 18 = 142; 70 + 555 \ 18 = 100
          {1, 10, kWhite}, {20, 18, kWhite}, {1, 1, corner0}, {0, 0, frame0}}},
        {"scheme 0 Hot: orange hover rim", Base(2, Face::Hot),
         {{20, 1, RGB(255, 240, 207)}, {20, 2, RGB(253, 216, 137)}, {1, 10, RGB(249, 189, 73)},
          {38, 10, RGB(249, 189, 73)}, {2, 10, RGB(252, 210, 122)}, {2, 2, RGB(252, 210, 122)},
          {37, 10, RGB(252, 210, 122)}, {20, 17, RGB(248, 179, 48)}, {20, 18, RGB(229, 151, 0)},
          {20, 10, RGB(209, 109, 59)}, {1, 1, corner0}}},
        // Scheme 1 frame RGB(55, 98, 6)(+0.3): 131.5, 174.5, 82.5 -> (132, 174, 82).
        {"scheme 1 Normal with the focused look: green rim", With(Base(2, Face::Normal), [](FaceInput& i) {
             // The green rim needs both flags; the scheme 3 row below sets focused alone and gets
             // none. The rim replaces rows 1, 2, 17 and 18 and the side line, while row 16 keeps
             // the ordinary B(-0.01) line.
             i.colorScheme = controls::ColorScheme(1); i.focused = i.ownerActive = true; }),
         {{20, 1, RGB(177, 203, 128)}, {20, 2, RGB(194, 209, 143)}, {1, 10, RGB(160, 200, 104)},
          {20, 17, RGB(160, 200, 104)}, {20, 18, RGB(168, 167, 102)}, {20, 16, RGB(197, 97, 47)},
          {0, 10, RGB(55, 98, 6)}, {1, 1, RGB(132, 174, 82)}},
         1, 1},
        {"scheme 3 Normal focused but owner inactive: no rim", With(Base(2, Face::Normal), [](FaceInput& i) {
             // With ownerActive left unset the side line is back to Mix(white, B), the same (228,
             // 178, 152) as in the scheme 0 Normal row.
             i.colorScheme = controls::ColorScheme(3); i.focused = true; }),
         {{20, 1, RGB(224, 124, 74)},  // top block row 1: 226 + (-6) \ 3 = 224
          {1, 10, RGB(228, 178, 152)}, {0, 10, frame0}},
         1, 1},
        {"scheme 4: neither fill nor caption", With(Base(2, Face::Normal), [](FaceInput& i) { i.colorScheme = controls::ColorScheme(4); }),
         {{20, 10, kCleared}, {0, 0, kCleared}, {1, 10, kCleared}}, 0, 1},
        {"scheme 4 Hot: hover rim alone", With(Base(2, Face::Hot), [](FaceInput& i) { i.colorScheme = controls::ColorScheme(4); }),
         {{20, 1, RGB(255, 240, 207)}, {20, 10, kCleared}, {0, 0, kCleared}}, 0, 0},
        // Mix(button face (245, 245, 245), B(+0.1) = (226, 126, 76)): 235.5, 185.5, 160.5 -> (236, 186, 160);
        // frame and corners B(-0.1): 174.5, 74.5, 24.5 -> (174, 74, 24).
        {"disabled", With(Base(2, Face::Hot), Disabled),
         {{20, 10, RGB(236, 186, 160)}, {0, 0, RGB(174, 74, 24)}, {1, 1, RGB(174, 74, 24)}, {2, 2, RGB(236, 186, 160)}},
         1, 1},
    });
}

TEST(FacePainters, Style3GlassFaces) {
    // Shared by the Normal, Hot, Down and focused rows. It does not depend on B; only the disabled
    // face derives its corners from the base colour.
    const COLORREF corner = RGB(95, 150, 190);
    // The upper block starts at row 1, so its index is row - 1, while the lower one uses row - 10.
    // A gradient's n comes from the block's nominal height, not from the rows that fit: with n =
    // 17 from row 10, the bottom row 19 is just i = 9, so the lower end colour is not reached. The
    // Hot side bands start at columns 1 and 34. (3, 5) and (36, 5) mirror each other at i = 2, yet
    // differ by one because truncation works from opposite ends: 205 + 11 = 216 against 228 - 11 =
    // 217.
    RunCases(controls::PaintStyle3, {
        // Upper gradient B(+0.05) = (212.75, 112.75, 62.75) -> (213, 113, 63) to B from row 1, n = 19; lower
        // B(-0.02) = (195, 95, 45) to B(-0.15) = (162, 62, 12) from row Round(20 / 2) = 10, n = 17.
        {"Normal", Base(3, Face::Normal),
         {{20, 5, RGB(211, 111, 61)},   // row 5 is i = 4: 213 + (-13 * 4) \ 19 = 213 - 2
          {20, 9, RGB(208, 108, 58)},   // i = 8: -104 \ 19 = -5
          {20, 12, RGB(192, 92, 42)},   // i = 2: 195 + (-33 * 2) \ 17 = 195 - 3
          {20, 0, RGB(112, 112, 112)}, {39, 10, RGB(112, 112, 112)}, {1, 10, kWhite}, {38, 10, kWhite},
          {20, 18, kWhite}, {1, 1, corner}},
         1, 1},
        {"Hot: blue halves and side bands", Base(3, Face::Hot),
         {{20, 5, RGB(224, 246, 255)},  // (228, 247, 255) -> (218, 243, 255), n = 9, i = 4: 228 - 40 \ 9, 247 - 16 \ 9
          {20, 12, RGB(191, 233, 255)}, // (193, 233, 255) -> (174, 225, 253), n = 17, i = 2: 193 - 38 \ 17, 233 - 16 \ 17
          {3, 5, RGB(216, 242, 255)},   // left band (205, 238, 255) -> (228, 247, 255), n = 4, i = 2: 205 + 46 \ 4
          {36, 5, RGB(217, 243, 255)},  // right band reversed: 228 + (-46) \ 4 = 228 - 11, 247 - 4
          // lower left band to (172, 225, 253)(+0.01) = (174.55, 227.55, 255.55) -> (175, 228, 255):
          {3, 12, RGB(159, 221, 252)},  // 143 + 32 * 2 \ 4, 214 + 14 * 2 \ 4, 250 + 5 * 2 \ 4
          {0, 10, RGB(50, 117, 167)}, {1, 10, kWhite}, {1, 1, corner}}},
        {"Down: flat blues, dark top lines, side bands", Base(3, Face::Down),
         {{20, 5, RGB(194, 228, 246)}, {20, 12, RGB(154, 210, 240)}, {20, 1, RGB(113, 156, 179)},
          {20, 2, RGB(169, 198, 214)}, {20, 3, RGB(185, 217, 236)},
          {1, 2, RGB(115, 176, 207)},   // left line over row 2
          {1, 5, RGB(150, 205, 235)},   // band start (145, 200, 230)(+0.02): + 5.1
          {0, 10, RGB(29, 65, 92)}, {1, 1, corner}}},
        // B(+0.03) = (207.65, ...) -> (208, 108, 58); B(-0.25) = (136.25, 36.25, -13.75) -> (136, 36, 0);
        // B(+0.25) = (263.75 -> 255, 164, 114); corners B(-0.03) = (192.35, 92.35, 42.35) -> (192, 92, 42).
        {"disabled", With(Base(3, Face::Normal), Disabled),
         {{20, 10, RGB(208, 108, 58)}, {0, 0, RGB(136, 36, 0)}, {20, 1, RGB(255, 164, 114)}, {1, 1, RGB(192, 92, 42)}},
         1, 1},
        {"Normal focused: blue rim", With(Base(3, Face::Normal), FullFocus),
         {{0, 10, RGB(50, 117, 167)}, {1, 10, RGB(72, 216, 251)}, {1, 1, corner}}, 1, 1},
    });
}

// Style 3 is stricter than style 1 above: showAsDefault without focused draws no dots here. The
// Hot face is used in both passes, so the background on the probed row is the same.
TEST(FacePainters, Style3DottedRectangleOnlyForRealFocus) {
    for (bool realFocus : {true, false}) {
        SCOPED_TRACE(realFocus ? "focused" : "default button only");
        facetest::Surface s(40, 20);
        FaceInput in = Base(3, Face::Hot);
        in.dc = s.dc();
        in.ownerActive = in.showFocusRect = true;
        in.focused = realFocus;
        in.showAsDefault = !realFocus;
        facetest::RecordingHooks hooks;
        controls::PaintStyle3(in, hooks);
        // Row 2 of the hot face: (228, 247, 255) -> (218, 243, 255), i = 1: 228 - 10 \ 9 = 227, 247, 255.
        auto dots = facetest::FocusDotsOnRow(s, 2, 7, 33, RGB(227, 247, 255));
        // The probe covers row 2 between columns 7 and 33, which stays clear of the side bands in
        // columns 1 to 5 and 34 to 38. Inside them the background would change from column to
        // column and could not be compared with one colour.
        EXPECT_EQ(dots.inverted > 0, realFocus);
        EXPECT_EQ(dots.others, 0);
    }
}

// A scheme supplies a fill F and a frame colour C; the state picks the shift applied to F, while C
// is drawn unshifted. The unknown scheme shows this: its fill moves from 0 to 8 but the frame
// stays at 0.
TEST(FacePainters, Style4FlatSchemes) {
    // Scheme 0: F = (193, 210, 238), C = (49, 106, 197).
    const COLORREF c0 = RGB(49, 106, 197);
    // The checked rows start from the Down face but do not get its -0.08, which would give 173 in
    // red. Checked is decided first, and then the pointer position chooses between -0.05 (180) and
    // -0.01 (190).
    RunCases(controls::PaintStyle4, {
        {"Normal: plain B, no frame, no region", Base(4, Face::Normal), {{0, 0, kB}, {20, 10, kB}}},
        {"Hot: F(+0.03) framed", Base(4, Face::Hot),  // 193 + 7.65 = 200.65, 217.65, 245.65
         {{20, 10, RGB(201, 218, 246)}, {0, 0, c0}, {39, 19, c0}}},
        {"Down: F(-0.08) framed", Base(4, Face::Down),  // 193 - 20.4 = 172.6, 189.6, 217.6
         {{20, 10, RGB(173, 190, 218)}, {0, 10, c0}}},
        {"checked, pointer away: F(-0.05)", With(Base(4, Face::Down), Checked),  // 180.25, 197.25, 225.25
         {{20, 10, RGB(180, 197, 225)}, {0, 0, c0}}},
        {"checked, pointer over: F(-0.01)", With(With(Base(4, Face::Down), Checked), Inside),  // 190.45, 207.45, 235.45
         {{20, 10, RGB(190, 207, 235)}, {0, 0, c0}}},
        // Scheme 3: F = B, C = B(-0.12) = (169.4, 69.4, 19.4); Hot B(+0.03) = (208, 108, 58).
        {"scheme 3 Hot", With(Base(4, Face::Hot), [](FaceInput& i) { i.colorScheme = controls::ColorScheme(3); }),
         {{20, 10, RGB(208, 108, 58)}, {0, 0, RGB(169, 69, 19)}}},
        {"unknown scheme Hot: black shifted by +0.03 = 7.65", With(Base(4, Face::Hot), [](FaceInput& i) { i.colorScheme = controls::ColorScheme(7); }),
         {{20, 10, RGB(8, 8, 8)}, {0, 0, kBlack}}},
        {"disabled looks like its face", With(Base(4, Face::Hot), Disabled), {{20, 10, RGB(201, 218, 246)}, {0, 0, c0}}},
    });
}

TEST(FacePainters, Style5WarmHighlights) {
    // Frame of the Hot, Down and checked faces. The Normal face has none: its (20, 0) is already
    // the first entry of the upper gradient.
    const COLORREF navy = RGB(0, 0, 128);
    // In the Normal face the upper gradient ends in B on row 9 and the lower one starts with B on
    // row 10, so the halves meet without a step. The other faces use one gradient over the whole
    // height with colours that do not depend on B, so row 10 is i = 10 of n = 19.
    RunCases(controls::PaintStyle5, {
        // Upper: Mix(white, B(+0.08) = (220, 120, 70)) = (237.5, 187.5, 162.5) -> (238, 188, 162) to B, n = 9;
        // lower from row 10 over Round(11) rows: B to B(-0.15) = (162, 62, 12), n = 10.
        {"Normal", Base(5, Face::Normal),
         {{20, 0, RGB(238, 188, 162)},
          {20, 4, RGB(222, 149, 113)},  // 238 + (-38 * 4) \ 9 = 238 - 16; 188 - 352 \ 9 = 188 - 39; 162 - 448 \ 9
          {20, 9, kB}, {20, 10, kB},
          {20, 15, RGB(181, 81, 31)},   // 200 - 38 * 5 \ 10 = 181
          {20, 19, RGB(166, 66, 16)}},  // 200 - 342 \ 10 = 200 - 34
         1, 1},
        {"Hot", Base(5, Face::Hot),  // (255, 244, 204) -> (255, 208, 145), n = 19, row 10: 244 - 360 \ 19, 204 - 590 \ 19
         {{20, 10, RGB(255, 226, 173)}, {0, 0, navy}}},
        {"Down", Base(5, Face::Down),  // (254, 145, 78) -> (255, 211, 142): 254 + 10 \ 19, 145 + 660 \ 19, 78 + 640 \ 19
         {{20, 10, RGB(254, 179, 111)}, {39, 19, navy}}},
        {"checked, pointer away", With(Base(5, Face::Down), Checked),  // (255, 213, 140) -> (255, 173, 85): 213 - 400 \ 19
         {{20, 10, RGB(255, 192, 112)}, {0, 0, navy}}},
        {"checked, pointer over: the pressed colours", With(With(Base(5, Face::Normal), Checked), Inside),
         {{20, 10, RGB(254, 179, 111)}, {0, 0, navy}}},
        {"disabled keeps the face", With(Base(5, Face::Normal), Disabled), {{20, 0, RGB(238, 188, 162)}}, 1, 1},
    });
}

TEST(FacePainters, Style6FlatWithForeColor) {
    // This painter also sets the caption colour, which the rows list in fore in the order of the
    // calls, so the test has its own row type and loop.
    struct Row { const char* name; FaceInput in; std::vector<Px> pixels; std::vector<COLORREF> fore; int regions; };
    const COLORREF text = Sys(COLOR_BTNTEXT);
    for (const Row& r : std::vector<Row>{
             {"Normal: flat B", Base(6, Face::Normal), {{0, 0, kB}, {20, 10, kB}}, {text}, 1},
             // Halves (254, 254, 253) -> (244, 244, 238) and (244, 244, 238) -> (241, 241, 234), n = 9 each;
             // corners (212, 212, 201)(-0.05) = (199.25, 199.25, 188.25).
             {"Hot", Base(6, Face::Hot),
              {{20, 4, RGB(250, 250, 247)},   // 254 - 40 \ 9 = 250; 253 - 60 \ 9 = 247
               {20, 12, RGB(244, 244, 238)},  // 244 - 6 \ 9, 238 - 8 \ 9
               {20, 15, RGB(243, 243, 236)},  // 244 - 15 \ 9, 238 - 20 \ 9
               {20, 16, RGB(238, 237, 229)}, {20, 17, RGB(228, 225, 214)}, {20, 18, RGB(215, 210, 198)},
               {38, 10, RGB(234, 231, 224)}, {37, 10, RGB(240, 240, 234)}, {38, 17, RGB(228, 225, 214)},
               {0, 10, RGB(206, 206, 195)}, {1, 1, RGB(199, 199, 188)}},
              {text}, 0},
             // Lines (220, 218, 209)(-0.02) -> (215, 213, 204); (227, 225, 218)(-0.02) -> (222, 220, 213);
             // (230, 229, 222)(+0.02) -> (235, 234, 227); (235, 234, 229)(+0.02) -> (240, 239, 234);
             // corners (181, 180, 171)(-0.2) = - 51.
             {"Down: white caption", Base(6, Face::Down),
              {{20, 10, RGB(229, 228, 221)}, {20, 1, RGB(215, 213, 204)}, {20, 2, RGB(222, 220, 213)},
               {20, 17, RGB(235, 234, 227)}, {20, 18, RGB(240, 239, 234)}, {0, 0, RGB(157, 157, 146)},
               {1, 1, RGB(130, 129, 120)}},
              {kWhite}, 0},
             // Corners (160, 179, 193)(-0.2) = (109, 128, 142).
             {"checked", With(Base(6, Face::Normal), Checked),
              {{20, 10, RGB(254, 254, 254)}, {0, 0, RGB(122, 152, 175)}, {1, 1, RGB(109, 128, 142)},
               {20, 17, RGB(254, 254, 254)}},
              {text, text}, 0},
             {"checked under the pointer: bottom shading", With(Base(6, Face::Hot), Checked),
              {{38, 10, RGB(242, 240, 237)}, {20, 18, RGB(228, 222, 216)}, {20, 17, RGB(239, 236, 232)},
               {20, 16, RGB(250, 249, 248)}, {38, 17, RGB(239, 236, 232)}},
              {text, text}, 0},
             {"checked and held with the mouse: the pressed face", With(Base(6, Face::Normal), [](FaceInput& i) {
                  // Holding the mouse replaces the checked colours with those of the Down row, but
                  // the caption stays in the button text colour and is set once. White text
                  // therefore does not follow from the pressed colours alone.
                  Checked(i); i.mouseHeld = true; }),
              {{20, 10, RGB(229, 228, 221)}, {0, 0, RGB(157, 157, 146)}},
              {text}, 0},
         }) {
        SCOPED_TRACE(r.name);
        facetest::Surface s(40, 20);
        // The table row is const and has no device context, so a copy takes the surface of this
        // pass. The surface is new for each row, which keeps pixels of an earlier face out of the
        // next check.
        FaceInput in = r.in;
        in.dc = s.dc();
        facetest::RecordingHooks hooks;
        controls::PaintStyle6(in, hooks);
        EXPECT_EQ(hooks.layouts, 1);
        EXPECT_EQ(hooks.regions, r.regions);
        // Compares the whole sequence of calls, so a missing, repeated or reordered colour fails
        // even when the last one set is right. This is why the checked rows list the text colour
        // twice.
        EXPECT_EQ(hooks.foreColors, r.fore);
        for (const Px& p : r.pixels) EXPECT_EQ(Rgb(s.At(p.x, p.y)), Rgb(p.colour)) << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST(FacePainters, Style7LightBlue) {
    // Corners RGB(97, 158, 202)(+0.3): 173.5, 234.5, 278.5 -> (174, 234, 255).
    const COLORREF corner = RGB(174, 234, 255), frame = RGB(97, 158, 202);
    // The Hot gradient would run on to i = 17, but the flat block covers it from row 12. Row 11 is
    // i = 10, so red drops from 222 straight to 208 there. Disabled takes precedence over Hot:
    // neither the frame nor the corner pixels are drawn.
    RunCases(controls::PaintStyle7, {
        {"Normal: flat", Base(7, Face::Normal), {{0, 0, kB}, {20, 10, kB}}, 1, 1},
        // (241, 249, 253) -> (208, 236, 248) from row 1, n = 17; flat (208, 236, 248) from Round(20 / 1.7) = 12.
        {"Hot", Base(7, Face::Hot),
         {{20, 5, RGB(234, 246, 252)},   // i = 4: 241 - 132 \ 17 = 241 - 7; 249 - 52 \ 17; 253 - 20 \ 17
          {20, 11, RGB(222, 242, 251)},  // i = 10: 241 - 330 \ 17 = 241 - 19; 249 - 7; 253 - 2
          {20, 12, RGB(208, 236, 248)}, {0, 10, frame}, {1, 10, kWhite}, {1, 1, corner}}},
        {"Down", Base(7, Face::Down),  // (176, 222, 241) -> (219, 241, 249): 176 + 172 \ 17, 222 + 76 \ 17, 241 + 32 \ 17
         {{20, 5, RGB(186, 226, 242)}, {0, 10, frame}, {1, 1, corner}}},
        {"disabled: flat, corners in B", With(Base(7, Face::Hot), Disabled), {{0, 0, kB}, {1, 1, kB}, {20, 10, kB}}},
    });
}

TEST(FacePainters, Style8TwoBands) {
    // Split row S = Round(20 / 2.7) = Round(7.41) = 7; lower block Round(20 - 7.41) = 13 rows.
    // Frame B(-0.34): 200 - 86.7 = 113.3, 13.3, -36.7 -> (113, 13, 0).
    const COLORREF frame = RGB(113, 13, 0);
    RunCases(controls::PaintStyle8, {
        // Upper: Mix(B(+0.09) = (223, 123, 73), white) = (239, 189, 164) to Mix(B(+0.07), B) = (209, 109, 59), n = 6;
        // lower: B to B(+0.03) = (208, 108, 58), n = 12.
        {"Normal", Base(8, Face::Normal),
         {{20, 3, RGB(224, 149, 112)},  // 239 - 90 \ 6 = 224; 189 - 240 \ 6 = 149; 164 - 315 \ 6 = 164 - 52
          {20, 7, kB}, {20, 13, RGB(204, 104, 54)}, {0, 0, frame}, {20, 19, frame}}},
        {"Hot", Base(8, Face::Hot),
         {{20, 3, RGB(255, 245, 199)},   // 255 - 63 \ 6 = 255 - 10; 225 - 159 \ 6 = 225 - 26
          {20, 13, RGB(255, 221, 128)}}}, // 215 + 78 \ 12 = 221; 103 + 300 \ 12 = 128
        {"Down", Base(8, Face::Down),
         {{20, 3, RGB(255, 184, 85)},    // 193 - 54 \ 6; 88 - 21 \ 6 = 88 - 3
          {20, 13, RGB(255, 177, 82)}}}, // 143 + 408 \ 12; 70 + 150 \ 12 = 70 + 12
        {"checked, pointer away", With(Base(8, Face::Down), Checked),
         {{20, 3, RGB(255, 205, 140)},   // 217 - 75 \ 6 = 217 - 12; 169 - 174 \ 6 = 169 - 29
          {20, 13, RGB(255, 198, 90)}, {0, 0, frame}}},
        {"checked, pointer over: the pressed bands", With(With(Base(8, Face::Normal), Checked), Inside),
         {{20, 3, RGB(255, 184, 85)}, {20, 13, RGB(255, 177, 82)}, {0, 0, frame}}},
    });
}

TEST(FacePainters, Style9WhiteTopGradient) {
    // Corners B(+0.05) = (213, 113, 63); outer frame B(-0.2) = (149, 49, 0); bottom line B(-0.25) = (136, 36, 0).
    const COLORREF corner = RGB(213, 113, 63);
    // The bottom line is drawn over the frame but stops short of its ends: (20, 19) has the line's
    // colour while (1, 19) still has the frame's. In the Down face the second gradient starts at
    // row 10 and is 20 rows long, so half of it falls below the face, and row 15 is i = 5 of n =
    // 19. Disabled overrides Hot and brings back the region call that a Hot face does not make.
    RunCases(controls::PaintStyle9, {
        {"Normal", Base(9, Face::Normal),
         {{20, 5, RGB(225, 169, 142)},  // white -> B, n = 9, i = 5: 255 - 275 \ 9 = 225; 255 - 775 \ 9 = 169; 255 - 1025 \ 9
          {20, 15, kB}, {1, 10, kWhite}, {38, 10, kWhite}, {20, 1, kWhite}, {20, 19, RGB(136, 36, 0)},
          {1, 19, RGB(149, 49, 0)}, {0, 10, RGB(149, 49, 0)}, {1, 1, corner}, {1, 18, corner}},
         1, 1},
        {"Hot looks like Normal, without the region", Base(9, Face::Hot), {{20, 5, RGB(225, 169, 142)}, {1, 1, corner}}},
        // white -> B(-0.1) = (174, 74, 24), n = 9; then B(-0.1) -> B(-0.05) = (187, 87, 37) over 20 rows, n = 19;
        // frame B(-0.23) = (141.35, 41.35, -8.65) -> (141, 41, 0); line B(-0.4) = (98, -2, -52) -> (98, 0, 0).
        {"Down", Base(9, Face::Down),
         {{20, 5, RGB(210, 155, 127)},  // 255 - 405 \ 9 = 210; 255 - 905 \ 9 = 155; 255 - 1155 \ 9 = 127
          {20, 15, RGB(177, 77, 27)},   // i = 5: 174 + 65 \ 19 = 177
          {0, 10, RGB(141, 41, 0)}, {20, 19, RGB(98, 0, 0)}, {1, 1, corner}}},
        {"disabled and hot: drawn as Normal", With(Base(9, Face::Hot), Disabled), {{20, 5, RGB(225, 169, 142)}}, 1, 1},
    });
    facetest::Surface s(40, 20);
    FaceInput in = Base(9, Face::Normal);
    in.dc = s.dc();
    // The focused flag is not set, so the dots must come from showAsDefault. Style 9 agrees with
    // style 1 in this and differs from style 3.
    in.showAsDefault = in.ownerActive = in.showFocusRect = true;
    facetest::RecordingHooks hooks;
    controls::PaintStyle9(in, hooks);
    // Row 3 of white -> B: 255 - 165 \ 9 = 237; 255 - 465 \ 9 = 204; 255 - 615 \ 9 = 187.
    auto dots = facetest::FocusDotsOnRow(s, 3, 4, 36, RGB(237, 204, 187));
    EXPECT_GT(dots.inverted, 0);
    EXPECT_EQ(dots.others, 0);
}

// The face is stacked as five gradient rows (0 to 4) ending in B, a single row 5 in F, and a lower
// gradient from row 6. The lower n of 18 reaches past the bottom: row 19 is i = 13, so the mixed
// end colour does not appear, and row 10 is i = 4. The states change the shifts and keep this
// layout, which is why the same rows can be probed in each.
TEST(FacePainters, Style10FiveRowTop) {
    // Mix(B, white) = (227.5, 177.5, 152.5) -> (228, 178, 152).
    RunCases(controls::PaintStyle10, {
        // F = B(-0.03) = (192, 92, 42); top (228, 178, 152)(+0.1) = (253.5, 203.5, 177.5) -> (254, 204, 178) to B,
        // n = 4; lower from row 6 B(-0.05) = (187, 87, 37) to Mix(white, B(+0.1) = (226, 126, 76)) = (240, 190, 166),
        // n = 18; frame B(-0.33) = (115.85, 15.85, -34.15) -> (116, 16, 0); corners B(-0.36) -> (108, 8, 0).
        {"Normal", Base(10, Face::Normal),
         {{20, 2, RGB(227, 152, 114)},  // 254 - 108 \ 4 = 227; 204 - 208 \ 4 = 152; 178 - 256 \ 4 = 114
          {20, 4, kB}, {20, 5, RGB(192, 92, 42)}, {20, 6, RGB(187, 87, 37)},
          {20, 10, RGB(198, 109, 65)},  // i = 4: 187 + 212 \ 18 = 198; 87 + 412 \ 18 = 109; 37 + 516 \ 18 = 65
          {0, 10, RGB(116, 16, 0)}, {1, 1, RGB(108, 8, 0)}},
         1, 1},
        // top (228, 178, 152)(+0.15) = (255, 216, 190); lower to Mix(white, B(+0.2) = (251, 151, 101)) =
        // (253, 203, 178); frame B(-0.28) = (128.6, 28.6, -21.4) -> (129, 29, 0).
        {"Hot", Base(10, Face::Hot),
         {{20, 2, RGB(228, 158, 120)},  // 255 - 110 \ 4 = 255 - 27; 216 - 58; 190 - 70
          {20, 10, RGB(201, 112, 68)},  // 187 + 264 \ 18 = 201; 87 + 464 \ 18 = 112; 37 + 564 \ 18 = 68
          {0, 10, RGB(129, 29, 0)}}},
        // F = B; top (+0.05) = (241, 191, 165); lower B(-0.02) = (195, 95, 45) to Mix(white, B(+0.08)) =
        // (238, 188, 162); frame B(-0.2) = (149, 49, 0); corners B(-0.23) = (141, 41, 0).
        {"disabled", With(Base(10, Face::Normal), Disabled),
         {{20, 5, kB}, {20, 2, RGB(221, 146, 108)},  // 241 - 82 \ 4 = 241 - 20; 191 - 182 \ 4 = 191 - 45; 165 - 57
          {20, 10, RGB(204, 115, 71)},                // 195 + 172 \ 18 = 204; 95 + 372 \ 18 = 115; 45 + 468 \ 18 = 71
          {0, 10, RGB(149, 49, 0)}, {1, 1, RGB(141, 41, 0)}}},
    });
}

TEST(FacePainters, Style13UsesTheSystemFaceOrFallsBackToStyle2) {
    // The second argument decides style 13 alone: false gives the style 2 painter, true the themed
    // one. The table below passes false for the remaining styles.
    EXPECT_EQ(controls::StandardPainterFor(13, false), &controls::PaintStyle2);
    EXPECT_EQ(controls::StandardPainterFor(13, true), &controls::PaintStyle13);
    struct Row { int style; controls::FacePainter painter; };
    // Four style numbers share PaintStyle0. Numbers without a painter, such as 14 and -1, give a
    // null pointer, so a caller has to test the result before calling through it.
    for (const Row& r : std::vector<Row>{{0, controls::PaintStyle0}, {1, controls::PaintStyle0},
                                          {11, controls::PaintStyle0}, {12, controls::PaintStyle0},
                                          {2, controls::PaintStyle2}, {3, controls::PaintStyle3},
                                          {4, controls::PaintStyle4}, {5, controls::PaintStyle5},
                                          {6, controls::PaintStyle6}, {7, controls::PaintStyle7},
                                          {8, controls::PaintStyle8}, {9, controls::PaintStyle9},
                                          {10, controls::PaintStyle10}, {14, nullptr}, {-1, nullptr}})
        EXPECT_EQ(controls::StandardPainterFor(r.style, false), r.painter) << r.style;

    // The themed face sets the surface colour to the system button face and still lays out the caption.
    facetest::Surface s(40, 20);
    FaceInput in = Base(13, Face::Normal);
    in.dc = s.dc();
    facetest::RecordingHooks hooks;
    // No pixels are compared, since the themed drawing depends on the session. The test relies on
    // what the hooks recorded instead: exactly one surface colour and one caption layout.
    controls::PaintStyle13(in, hooks);
    EXPECT_EQ(hooks.backColors, std::vector<COLORREF>{Sys(COLOR_BTNFACE)});
    EXPECT_EQ(hooks.layouts, 1);
    struct StateRow { Face face; bool enabled, focusedActive; int state; };
    // The rows fix the order of precedence. Disabled beats Hot (4, not 2), Hot and Down beat focus
    // (2 and 3, not 5), and focus in an active owner changes just the Normal face, from 1 to 5.
    for (const StateRow& r : std::vector<StateRow>{{Face::Normal, true, false, 1}, {Face::Hot, true, true, 2},
                                                   {Face::Down, true, true, 3}, {Face::Hot, false, false, 4},
                                                   {Face::Normal, true, true, 5}}) {
        // No dc is assigned, so the state has to be worked out from the input's flags and face
        // without drawing.
        FaceInput q = Base(13, r.face);
        q.enabled = r.enabled;
        q.focused = q.ownerActive = r.focusedActive;
        EXPECT_EQ(controls::ThemedPushButtonState(q), r.state);
    }
}

}  // namespace
