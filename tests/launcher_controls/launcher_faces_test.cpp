// Pixel tables of the launcher build's faces. Every expected colour is worked out by hand from the
// face's formula: shifts are c + a * 255 rounded half to even and clamped, mixes (a + b) / 2
// rounded half to even, gradient entries c1 + (c2 - c1) * i \ n. Unless a case says otherwise the
// face is 40 by 20 pixels with base colour B = RGB(200, 100, 50) on a surface cleared to RGB(1, 2, 3).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "face_test_support.h"
#include "launcher_controls/launcher_faces.h"
#include "launcher_controls/legacy_caption.h"
#include "runtime/core/handles.h"

namespace {

using controls::Face;
using controls::FaceInput;
using facetest::kCleared;
using facetest::Checked;
using facetest::Disabled;
using facetest::FaceCase;
using facetest::Inside;
using facetest::Px;
using facetest::Rgb;
using facetest::With;

constexpr COLORREF kB = RGB(200, 100, 50);

FaceInput Base(int style, Face face, int w = 40, int h = 20) {
    FaceInput in;
    in.style = style;
    in.face = face;
    in.back = kB;
    in.containerBack = RGB(9, 8, 7);
    in.w = w;
    in.h = h;
    return in;
}
// The launcher's faces leave the caption to the button, so only regions and pixels are checked.
void RunCases(int style, const std::vector<FaceCase>& cases) {
    const controls::FacePainter paint = launcher_controls::LauncherPainterFor(style, false);
    ASSERT_NE(paint, nullptr);
    facetest::RunCases(paint, cases, false);
}

TEST(LauncherFaces, Style9TabsInEveryState) {
    // Gradient Mix(B(+0.26), white) = Mix((255, 166, 116), white) = (255, 210, 186) down to B over
    // 19 steps; row 10: 255 - 550 / 19 = 227, 210 - 1100 / 19 = 153, 186 - 1360 / 19 = 115.
    const std::vector<Px> gradient = {{0, 0, RGB(255, 210, 186)}, {20, 10, RGB(227, 153, 115)}, {39, 19, kB}};
    // Checked frame RGB(75, 75, 111)(+0.05) = (88, 88, 124).
    const COLORREF checkedFrame = RGB(88, 88, 124), blue = RGB(49, 106, 197);
    RunCases(9, {
        {"normal", Base(9, Face::Normal), gradient},
        {"disabled normal keeps the gradient", With(Base(9, Face::Normal), Disabled), gradient},
        {"hot", Base(9, Face::Hot), {{0, 0, blue}, {39, 19, blue}, {1, 1, RGB(224, 224, 224)}, {20, 10, RGB(224, 224, 224)}}},
        {"down", Base(9, Face::Down),
         {{0, 0, RGB(75, 75, 111)}, {39, 10, RGB(75, 75, 111)}, {1, 1, RGB(192, 192, 192)}}},
        {"checked", With(Base(9, Face::Normal), Checked),
         {{0, 0, checkedFrame}, {39, 19, checkedFrame}, {1, 1, RGB(225, 230, 232)}, {20, 10, RGB(225, 230, 232)}}},
        {"checked under the pointer", With(Base(9, Face::Hot), Checked),
         {{0, 0, blue}, {1, 1, RGB(192, 192, 192)}}},
        {"checked and pressed", With(Base(9, Face::Down), Checked), {{0, 0, checkedFrame}, {1, 1, RGB(225, 230, 232)}}},
        {"disabled checked", With(With(Base(9, Face::Normal), Checked), Disabled),
         {{0, 0, checkedFrame}, {1, 1, RGB(225, 230, 232)}}},
    });
}

TEST(LauncherFaces, Style7IsTheTwoBandFaceInEveryState) {
    // Split row S = Round(20 / 2.7) = 7; the lower band is Round(20 - 7.41) = 13 rows from row 7.
    // Frame B(-0.34) = (113, 13, 0).
    const COLORREF frame = RGB(113, 13, 0);
    // Normal: Mix(B(+0.09), white) = Mix((223, 123, 73), white) = (239, 189, 164) to
    // Mix(B(+0.07), B) = Mix((218, 118, 68), B) = (209, 109, 59) over 6 steps: row 1 = (234, 176, 147).
    // Lower band B to B(+0.03) = (208, 108, 58) over 12 steps: row 13 = +4, row 18 = +7.
    const std::vector<Px> normal = {{0, 0, frame}, {39, 19, frame}, {1, 1, RGB(234, 176, 147)},
                                    {5, 6, RGB(209, 109, 59)}, {5, 7, kB}, {5, 13, RGB(204, 104, 54)},
                                    {5, 18, RGB(207, 107, 57)}};
    RunCases(7, {
        {"normal", Base(7, Face::Normal), normal},
        {"disabled draws its face state", With(Base(7, Face::Normal), Disabled), normal},
        // (255, 255, 225) to (255, 234, 172): row 1 = (255, 252, 217); lower (255, 215, 103) to
        // (255, 228, 153): row 13 = (255, 221, 128).
        {"hot", Base(7, Face::Hot),
         {{0, 0, frame}, {1, 1, RGB(255, 252, 217)}, {5, 7, RGB(255, 215, 103)}, {5, 13, RGB(255, 221, 128)}}},
        // (255, 193, 88) to (255, 175, 81): row 1 = (255, 190, 87); (255, 143, 70) to
        // (255, 211, 95): row 13 = (255, 177, 82).
        {"down", Base(7, Face::Down), {{0, 0, frame}, {1, 1, RGB(255, 190, 87)}, {5, 13, RGB(255, 177, 82)}}},
        // (255, 217, 169) to (255, 192, 111): row 1 = (255, 213, 160); (255, 171, 63) to
        // (255, 225, 117): row 13 = (255, 198, 90).
        {"checked", With(Base(7, Face::Down), Checked),
         {{0, 0, frame}, {1, 1, RGB(255, 213, 160)}, {5, 13, RGB(255, 198, 90)}}},
        {"checked under the pointer takes the pressed bands", With(With(Base(7, Face::Down), Checked), Inside),
         {{0, 0, frame}, {1, 1, RGB(255, 190, 87)}, {5, 13, RGB(255, 177, 82)}}},
    });
}

TEST(LauncherFaces, OtherStylesAtTheirFixedPoints) {
    const COLORREF cornerBlue = RGB(174, 234, 255);  // RGB(97, 158, 202)(+0.3)
    // Style 2 disabled: fill B(+0.03) = (208, 108, 58), frame B(-0.1) = (174, 74, 24), corners
    // B(+0.2) = (251, 151, 101), lighter than the frame.
    RunCases(2, {{"disabled", With(Base(2, Face::Normal), Disabled),
                  {{0, 0, RGB(174, 74, 24)}, {1, 1, RGB(251, 151, 101)}, {5, 5, RGB(208, 108, 58)}}, 0, 1},
                 // Five-row band B(+0.2) to B(+0.08) = (220, 120, 70): row 2 = (236, 136, 86).
                 {"normal band", Base(2, Face::Normal), {{5, 2, RGB(236, 136, 86)}, {5, 4, RGB(220, 120, 70)}}, 0, 1},
                 // Pressed: third line B(+0.07) = (218, 118, 68) on row H - 2.
                 {"down", Base(2, Face::Down), {{10, 18, RGB(218, 118, 68)}, {10, 10, RGB(187, 87, 37)}}}});
    // Style 5, frame B(+0.3) = (255, 176, 126): the shadow steps right of the face, and pressed the
    // face moves 3 pixels onto it with no shadow left.
    RunCases(5, {{"normal", Base(5, Face::Normal),
                  {{0, 0, RGB(255, 176, 126)}, {35, 10, RGB(255, 176, 126)}, {10, 10, kB}, {36, 10, RGB(128, 128, 128)},
                   {37, 10, RGB(160, 160, 160)}, {38, 10, RGB(192, 192, 192)}, {39, 10, kCleared}},
                  0, 1},
                 {"down", Base(5, Face::Down),
                  {{1, 1, kCleared}, {3, 3, RGB(255, 176, 126)}, {4, 4, kB}, {39, 19, RGB(255, 176, 126)}}}});
    // Style 8 hot: gradient over 17 steps, row 5 = (255, 251, 213); second band from row
    // Round(20 / 1.7) = 12; frames light then grey; corner pixels over the grey frame.
    RunCases(8, {{"hot", Base(8, Face::Hot),
                  {{0, 0, RGB(255, 255, 225)}, {2, 1, RGB(128, 128, 128)}, {1, 1, cornerBlue},
                   {5, 5, RGB(255, 251, 213)}, {5, 12, RGB(255, 215, 103)}}},
                 // Pressed: one band only, row 12 = (255, 242, 191).
                 {"down", Base(8, Face::Down), {{5, 12, RGB(255, 242, 191)}, {1, 1, cornerBlue}}},
                 {"normal is flat", Base(8, Face::Normal), {{0, 0, kB}, {1, 1, kB}}, 0, 1}});
    // Style 10 normal: top band Mix(B, white)(+0.1) = (254, 204, 178) to B over 4 steps, row 1 =
    // (241, 178, 146); row 5 keeps the fill B; frame B(-0.33) = (116, 16, 0); corners B(-0.5) = (72, 0, 0).
    RunCases(10, {{"normal", Base(10, Face::Normal),
                   {{5, 1, RGB(241, 178, 146)}, {5, 5, kB}, {0, 10, RGB(116, 16, 0)}, {1, 1, RGB(72, 0, 0)}},
                   0, 1}});
    // Style 13 normal: B(+0.05) = (213, 113, 63) to B, then from row 10 B(-0.01) = (197, 97, 47).
    RunCases(13, {{"normal", Base(13, Face::Normal), {{5, 0, RGB(213, 113, 63)}, {5, 10, RGB(197, 97, 47)}}, 0, 1},
                  {"checked is the warm face", With(Base(13, Face::Down), Checked), {{0, 0, RGB(0, 0, 128)}}}});
    // Style 15: left to right B to B(+0.08) = (220, 120, 70) over 39 steps, column 38 = +19;
    // pressed B(-0.05) = (187, 87, 37) to B(+0.03) = (208, 108, 58), column 38 = +20.
    RunCases(15, {{"normal", Base(15, Face::Normal),
                   {{0, 0, RGB(126, 128, 125)}, {1, 10, kB}, {38, 10, RGB(219, 119, 69)}}, 0, 1},
                  {"down", Base(15, Face::Down), {{1, 10, RGB(187, 87, 37)}, {38, 10, RGB(207, 107, 57)}}}});
    // Styles 0, 1, 11 and 12 draw a disabled button like its face: filled, where the common
    // painter leaves the cleared ground.
    RunCases(0, {{"disabled", With(Base(0, Face::Normal), Disabled), {{10, 10, kB}}, 0, 1}});
}

TEST(LauncherFaces, Style3TakesTheContainerColourForTheNextClear) {
    facetest::Surface s(40, 20);
    FaceInput in = Base(3, Face::Normal);
    in.dc = s.dc();
    facetest::RecordingHooks hooks;
    launcher_controls::LauncherPainterFor(3, false)(in, hooks);
    ASSERT_FALSE(hooks.backColors.empty());
    EXPECT_EQ(Rgb(hooks.backColors.front()), Rgb(in.containerBack));
    EXPECT_EQ(Rgb(s.At(10, 10)), Rgb(kB)) << "the common style-6 face";
    ASSERT_FALSE(hooks.foreColors.empty());
    EXPECT_EQ(Rgb(hooks.foreColors.back()), Rgb(::GetSysColor(COLOR_BTNTEXT)));
}

TEST(LauncherFaces, Style14GlossAndBorder) {
    struct Row { const char* name; FaceInput in; COLORREF border; std::vector<Px> more; };
    FaceInput focused = Base(14, Face::Normal, 40, 30);
    focused.focused = true;
    FaceInput disabled = Base(14, Face::Normal, 40, 30);
    disabled.enabled = false;
    for (const Row& r : std::vector<Row>{
             // K = B. Gloss row 8: Mix(white, K(+0.2) = (251, 151, 101) shifted by -0.28) =
             // Mix(white, (180, 80, 30)) = (218, 168, 142). Border K(-0.34) = (113, 13, 0), corner
             // pattern K(-0.4) = (98, 0, 0).
             {"normal", Base(14, Face::Normal, 40, 30), RGB(113, 13, 0),
              {{20, 8, RGB(218, 168, 142)}, {7, 1, RGB(98, 0, 0)}, {33, 1, RGB(98, 0, 0)}}},
             // Focus shows the hot face: K = (84, 143, 213), border (0, 56, 126).
             {"focused looks hot", focused, RGB(0, 56, 126), {}},
             // Disabled: K(+0.2) = (251, 151, 101) for the border: (164, 64, 14).
             {"disabled border", disabled, RGB(164, 64, 14), {}},
         }) {
        SCOPED_TRACE(r.name);
        facetest::Surface s(40, 30);
        FaceInput in = r.in;
        in.dc = s.dc();
        facetest::RecordingHooks hooks;
        launcher_controls::PaintLauncherStyle14(in, hooks);
        EXPECT_EQ(Rgb(s.At(20, 0)), Rgb(r.border));
        EXPECT_EQ(Rgb(s.At(1, 12)), Rgb(r.border));
        for (const Px& p : r.more) EXPECT_EQ(Rgb(s.At(p.x, p.y)), Rgb(p.colour)) << p.x << ", " << p.y;
    }
}

TEST(LauncherFaces, GlossRowsFromTheOutlineMatchAPixelScan) {
    // The gloss finds each row's first column from the outline's rectangles; the scan it replaces
    // tested every pixel. Both must agree on every row, for narrow and wide faces.
    for (int w : {14, 23, 40, 121}) {
        rt::UniqueRegion gloss(::CreateRoundRectRgn(4, 1, w - 4, 16, 16, 16));
        for (int y = 0; y <= 20; ++y) {
            const int from = y == 0 ? 0 : 1;
            int scanned = -1;
            for (int x = from; x <= w / 2 && scanned < 0; ++x)
                if (::PtInRegion(gloss.get(), x, y)) scanned = x;
            EXPECT_EQ(launcher_controls::FirstColumnInRegion(gloss.get(), y, from, w / 2), scanned)
                << "width " << w << " row " << y;
        }
    }
}

TEST(LauncherFaces, RegionsAndCheckedFaces) {
    using controls::RegionShape;
    EXPECT_EQ(launcher_controls::LauncherRegionFor(14, false), RegionShape::Round18);
    EXPECT_EQ(launcher_controls::LauncherRegionFor(3, false), RegionShape::Round4);
    EXPECT_EQ(launcher_controls::LauncherRegionFor(9, false), RegionShape::Rectangle);
    EXPECT_EQ(launcher_controls::LauncherRegionFor(6, false), RegionShape::Round3);
    for (int style : {0, 3, 9}) EXPECT_FALSE(launcher_controls::LauncherCheckedShowsDown(style)) << style;
    EXPECT_TRUE(launcher_controls::LauncherCheckedShowsDown(7));
    EXPECT_EQ(launcher_controls::LauncherPainterFor(16, false), nullptr);
}

// --- caption and picture places (100 by 30 face, caption 40 by 13, picture 16 by 16) ---

TEST(LegacyCaption, PlacesByAlignments) {
    struct Case { const char* name; int pictureAlign, captionAlign; bool picture; int style; Face face; bool accessKey;
                  POINT pic; RECT caption; };
    for (const Case& c : std::vector<Case>{
             // cx = 50 - 20 = 30, cy = 15 - 6 = 9.
             {"no picture, centred", 1, 1, false, 9, Face::Normal, false, {0, 0}, {30, 9, 70, 22}},
             {"no picture, left", 1, 0, false, 9, Face::Normal, false, {0, 0}, {4, 9, 44, 22}},
             {"no picture, right", 1, 2, false, 9, Face::Normal, false, {0, 0}, {56, 9, 96, 22}},
             // px = max((100 - 16 - 40) \ 2, 4) = 22, py = 7, cx = max(50 - 20 + 8 + 3, 24) = 41.
             {"picture left of a centred caption", 1, 1, true, 9, Face::Normal, false, {22, 7}, {41, 9, 81, 22}},
             {"both left", 0, 0, true, 9, Face::Normal, false, {4, 7}, {24, 9, 64, 22}},
             // px = tw + 4 = 44, cx = 4.
             {"picture after a left caption", 3, 0, true, 9, Face::Normal, false, {44, 7}, {4, 9, 44, 22}},
             // px = 100 - 16 - 4 = 80, cx = 100 - 40 - 16 - 4 = 40.
             {"both right", 2, 2, true, 9, Face::Normal, false, {80, 7}, {40, 9, 80, 22}},
             // Picture on top: py = 4, cy = 8 + 15 - 6 + 2 = 19.
             {"picture above", 5, 1, true, 9, Face::Normal, false, {42, 4}, {30, 19, 70, 32}},
             {"access key moves the caption", 1, 1, false, 9, Face::Normal, true, {0, 0}, {33, 9, 73, 22}},
             {"style 0 pressed moves by one", 1, 1, true, 0, Face::Down, false, {23, 8}, {42, 10, 82, 23}},
             {"style 5 pressed", 1, 1, true, 5, Face::Down, false, {24, 9}, {42, 11, 82, 23}},
             {"style 5 resting", 1, 1, true, 5, Face::Normal, false, {21, 6}, {39, 7, 79, 20}},
         }) {
        SCOPED_TRACE(c.name);
        launcher_controls::LegacyPlacementInput in;
        in.w = 100;
        in.h = 30;
        in.tw = 40;
        in.th = 13;
        in.pw = in.ph = 16;
        in.hasPicture = c.picture;
        in.pictureAlign = static_cast<controls::PictureAlign>(c.pictureAlign);
        in.captionAlign = static_cast<controls::CaptionAlign>(c.captionAlign);
        in.hasAccessKey = c.accessKey;
        in.style = c.style;
        in.face = c.face;
        const launcher_controls::LegacyPlacement at = launcher_controls::PlaceLegacyCaptionAndPicture(in);
        EXPECT_EQ(at.px, c.pic.x);
        EXPECT_EQ(at.py, c.pic.y);
        EXPECT_EQ(at.caption.left, c.caption.left);
        EXPECT_EQ(at.caption.top, c.caption.top);
        EXPECT_EQ(at.caption.right, c.caption.right);
        EXPECT_EQ(at.caption.bottom, c.caption.bottom);
    }
}

TEST(LegacyCaption, FocusRectangleKeptWhilePressedAndPictureClipped) {
    launcher_controls::LegacyPlacementInput in;
    in.w = 100;
    in.h = 30;
    in.tw = 40;
    in.th = 13;
    in.style = 6;
    launcher_controls::LegacyPlacement at = launcher_controls::PlaceLegacyCaptionAndPicture(in);
    ASSERT_TRUE(at.focusRectChanged);
    EXPECT_EQ(at.focusRect.left, 28);
    EXPECT_EQ(at.focusRect.right, 71);
    EXPECT_EQ(at.focusRect.bottom, 23);
    in.face = Face::Down;
    EXPECT_FALSE(launcher_controls::PlaceLegacyCaptionAndPicture(in).focusRectChanged);
    // A picture wider than the room: px = 20 - 32 - 4 is raised to 1, and 1 + 32 > 20 gives pw = 12.
    in.w = 20;
    in.face = Face::Normal;
    in.hasPicture = true;
    in.pictureAlign = controls::kPictureRightEdge;
    in.pw = in.ph = 32;
    at = launcher_controls::PlaceLegacyCaptionAndPicture(in);
    EXPECT_EQ(at.px, 1);
    EXPECT_EQ(at.pw, 12);
    EXPECT_EQ(at.ph, 26);  // 1 + 32 > 30 gives 30 - 4
}

TEST(LegacyCaption, GreyPictureIsTheChannelMean) {
    facetest::Surface s(8, 8, RGB(0, 0, 255));
    auto picture = rt::Picture::SolidBitmap(4, 4, RGB(30, 60, 90));
    launcher_controls::DrawGreyPicture(s.dc(), *picture, 2, 2, 4, 4);
    EXPECT_EQ(Rgb(s.At(3, 3)), Rgb(RGB(60, 60, 60))) << "(30 + 60 + 90) \\ 3, drawn opaque";
    EXPECT_EQ(Rgb(s.At(1, 1)), Rgb(RGB(0, 0, 255)));
}

}  // namespace
