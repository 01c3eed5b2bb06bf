// Placement of the caption and picture on a button face, worked out by hand from the placement
// rules (\ truncates toward zero), and the caption and symbol drawn over a face.
#include <gtest/gtest.h>

#include <vector>
#include "controls/caption_layout.h"
#include "face_test_support.h"
#include "runtime/core/handles.h"

namespace {

using controls::ButtonSettings;
using controls::Face;

std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Lays out, and draws, the caption and symbols of `settings` over the whole of surface `s`.
controls::CaptionLayout LayOut(const facetest::Surface& s, const ButtonSettings& settings, Face face = Face::Normal) {
    controls::LayoutInput in;
    in.dc = s.dc();
    in.w = s.w();
    in.h = s.h();
    in.face = face;
    in.settings = &settings;
    controls::CaptionLayout layout;
    controls::LayoutCaptionAndPicture(in, layout);
    return layout;
}

std::shared_ptr<rt::Picture> Picture16() { return rt::Picture::SolidBitmap(16, 16, RGB(1, 1, 1)); }

TEST(CaptionLayout, CaptionAndPicturePlaces) {
    // A 100 by 30 face; a caption measured 40 wide and 13 high unless the row says otherwise; a
    // 16 by 16 picture where the row has one. (H - 13) \ 2 = 8; (H - 16) \ 2 = 7.
    struct Row {
        const char* name;
        int captionAlign, pictureAlign;
        bool picture, dropDown;
        RECT measured;
        int style;
        int h;
        RECT caption;
        POINT pictureAt;
    };
    const RECT m{0, 0, 40, 13};
    const POINT none{-99, -99};
    for (const Row& r : std::vector<Row>{
             {"left, no picture: moved by (2, 8)", 0, 1, false, false, m, 1, 30, {2, 8, 42, 21}, none},
             {"centre: (100 - 40) \\ 2 = 30", 1, 1, false, false, m, 1, 30, {30, 8, 70, 21}, none},
             {"centre with a drop-down: 8 further left", 1, 1, false, true, m, 1, 30, {22, 8, 62, 21}, none},
             {"right: 100 - 40 - 4 = 56", 2, 1, false, false, m, 1, 30, {56, 8, 96, 21}, none},
             {"right with a drop-down: 16 further left", 2, 1, false, true, m, 1, 30, {40, 8, 80, 21}, none},
             // (100 + 16 - 40) \ 2 = 38; picture left of the caption: 38 - 16 - 4 = 18.
             {"centre, picture left", 1, 1, true, false, m, 1, 30, {38, 8, 78, 21}, {18, 7}},
             // Left caption at 2 overlaps the picture: left = 16 + 4, right = 42 + 20.
             {"left caption after a picture at the edge", 0, 0, true, false, m, 1, 30, {20, 8, 62, 21}, {3, 7}},
             // 78 <= 100 - 16 - 4, so only the 12 to the left; picture at 100 - 16 - 3 = 81.
             {"centre, picture right", 1, 2, true, false, m, 1, 30, {26, 8, 66, 21}, {81, 7}},
             // Measured 92 wide: moved by (100 + 16 - 92) \ 2 = 12 to (12, 104); cut to 80, left 12 - 20, then -12.
             {"long caption cut before the picture", 1, 2, true, false, {0, 0, 92, 13}, 1, 30, {-20, 8, 68, 21}, {81, 7}},
             // Centre then -(16 \ 2); below a picture on top: down by 16 \ 2; picture at ((100 - 16) \ 2, 4).
             {"picture above", 1, 5, true, false, m, 1, 30, {30, 16, 70, 29}, {42, 4}},
             {"picture below", 1, 8, true, false, m, 1, 30, {30, 0, 70, 13}, {42, 15}},
             // Picture right after the caption: 42 + 4 - 16 = 30, at least 42 + 2.
             {"picture after the caption with a drop-down", 0, 3, true, true, m, 1, 30, {2, 8, 42, 21}, {44, 7}},
             {"picture centred under the caption", 1, 4, true, false, m, 1, 30, {22, 8, 62, 21}, {42, 7}},
             // Style 13 keeps the caption 4 pixels inside: (2, 1, 42, 14) on a 16 high face.
             {"style 13 inset", 0, 1, false, false, m, 13, 16, {4, 4, 42, 12}, none},
         }) {
        SCOPED_TRACE(r.name);
        ButtonSettings s;
        s.captionAlign = static_cast<controls::CaptionAlign>(r.captionAlign);
        s.pictureAlign = static_cast<controls::PictureAlign>(r.pictureAlign);
        s.buttonStyle = r.style;
        s.caption = L"Caption";
        if (r.picture) s.pictureNormal = Picture16();
        if (r.dropDown) s.dropDownSymbol = 6;
        const int pic = r.picture ? 16 : 0;
        RECT c = controls::PlaceCaption(r.measured, 100, r.h, pic, pic, s);
        EXPECT_EQ(Text(c), Text(r.caption));
        POINT p = controls::PlacePicture(none, c, 100, r.h, pic, pic, s);
        EXPECT_EQ(p.x, r.pictureAt.x);
        EXPECT_EQ(p.y, r.pictureAt.y);
    }
}

TEST(CaptionLayout, BlankCaptionCentresThePicture) {
    ButtonSettings s;
    s.pictureNormal = Picture16();
    s.pictureAlign = controls::kPictureLeftOfCaption;
    s.caption = L"   ";
    const RECT c{10, 8, 50, 21};
    POINT p = controls::PlacePicture(POINT{}, c, 100, 30, 16, 16, s);
    EXPECT_EQ(p.x, 42);  // (100 - 16) \ 2
    EXPECT_EQ(p.y, 7);
    s.dropDownSeparator = true;
    EXPECT_EQ(controls::PlacePicture(POINT{}, c, 100, 30, 16, 16, s).x, 34);
    s.pictureAlign = controls::PictureAlign(9);
    s.caption = L"X";
    EXPECT_EQ(controls::PlacePicture(POINT{5, 6}, c, 100, 30, 16, 16, s).x, 5) << "unknown alignment keeps the place";
}

TEST(CaptionLayout, PictureOfEachFace) {
    ButtonSettings s;
    auto normal = Picture16(), hot = Picture16(), down = Picture16();
    s.pictureNormal = normal;
    EXPECT_EQ(controls::PictureForFace(s, Face::Hot), normal.get());
    EXPECT_EQ(controls::PictureForFace(s, Face::Down), normal.get());
    s.pictureHot = hot;
    EXPECT_EQ(controls::PictureForFace(s, Face::Hot), hot.get());
    EXPECT_EQ(controls::PictureForFace(s, Face::Down), hot.get());
    EXPECT_EQ(controls::PictureForFace(s, Face::Normal), normal.get());
    s.pictureDown = down;
    EXPECT_EQ(controls::PictureForFace(s, Face::Down), down.get());
    s.mode = controls::kCheckMode;
    s.value = true;
    EXPECT_EQ(controls::PictureForFace(s, Face::Normal), down.get()) << "a checked button shows its pressed picture";
    EXPECT_EQ(controls::PictureForFace(ButtonSettings{}, Face::Normal), nullptr);
}

// Counts pixels of exactly `colour` inside r.
int CountColour(const facetest::Surface& s, const RECT& r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (s.At(x, y) == colour) ++n;
    return n;
}

TEST(CaptionLayout, CaptionColourPerFaceAndGreyWhenDisabled) {
    rt::UniqueFont font(::CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                                      L"Tahoma"));
    struct Row { const char* name; Face face; bool enabled; COLORREF text; };
    const COLORREF fore = RGB(200, 0, 0), hover = RGB(0, 0, 200);
    for (const Row& r : std::vector<Row>{{"normal", Face::Normal, true, fore},
                                         {"hot uses the hover colour", Face::Hot, true, hover},
                                         {"disabled", Face::Normal, false, ::GetSysColor(COLOR_GRAYTEXT)}}) {
        SCOPED_TRACE(r.name);
        facetest::Surface s(100, 30, RGB(255, 255, 255));
        rt::ScopedSelect use(s.dc(), font.get());
        ButtonSettings settings;
        settings.caption = L"Wide";
        settings.foreColor = fore;
        settings.foreColorHover = hover;
        settings.enabled = r.enabled;
        settings.buttonStyle = 1;
        const controls::CaptionLayout layout = LayOut(s, settings, r.face);
        const RECT& c = layout.captionRect;
        EXPECT_GT(c.right - c.left, 10);
        EXPECT_EQ(c.left + c.right, 100) << "centred";  // (W - width) \ 2 with an even width
        EXPECT_GT(CountColour(s, c, r.text), 10);
        EXPECT_EQ(CountColour(s, RECT{0, 0, 100, 30}, r.text), CountColour(s, c, r.text)) << "no text outside";
        EXPECT_EQ(::GetBkMode(s.dc()), OPAQUE) << "the DC is left as found";
    }
}

TEST(CaptionLayout, DropDownSymbolAndItsPressedShift) {
    struct Row { int style; Face face; int shift; };
    // Styles 0, 1, 6, 7, 11 and 12 move the symbol by 2 when pressed, 5 and 10 by 1, the others not.
    for (const Row& r : std::vector<Row>{{1, Face::Normal, 0}, {1, Face::Down, 2}, {5, Face::Down, 1},
                                         {2, Face::Down, 0}, {12, Face::Down, 2}}) {
        SCOPED_TRACE(r.style);
        facetest::Surface s(60, 30, RGB(255, 255, 255));
        ButtonSettings settings;
        settings.buttonStyle = r.style;
        settings.dropDownSymbol = 6;  // the Marlett down arrow
        settings.foreColor = RGB(0, 0, 0);
        const controls::CaptionLayout layout = LayOut(s, settings, r.face);
        // (W - 15, Round(30 / 2 - 7), W, Round(30 / 2 + 8)) = (45, 8, 60, 23) before the shift.
        EXPECT_EQ(Text(layout.glyphRect), Text(RECT{45 + r.shift, 8 + r.shift, 60 + r.shift, 23 + r.shift}));
        EXPECT_GT(CountColour(s, layout.glyphRect, RGB(0, 0, 0)), 3) << "the arrow is drawn";
    }
}

TEST(CaptionLayout, SeparatorShadesThePixelAtSevenSeven) {
    facetest::Surface s(60, 30, RGB(100, 150, 200));
    ButtonSettings settings;
    settings.dropDownSeparator = true;
    settings.caption = L"";
    LayOut(s, settings);
    // Column W - 16 = 44: (100, 150, 200)(-0.1) = 74.5, 124.5, 174.5 -> (74, 124, 174), rows 3 to 26;
    // column 45: (+0.1) = 125.5, 175.5, 225.5 -> (126, 176, 226).
    EXPECT_EQ(facetest::Rgb(s.At(44, 3)), facetest::Rgb(RGB(74, 124, 174)));
    EXPECT_EQ(facetest::Rgb(s.At(44, 26)), facetest::Rgb(RGB(74, 124, 174)));
    EXPECT_EQ(facetest::Rgb(s.At(44, 27)), facetest::Rgb(RGB(100, 150, 200)));
    EXPECT_EQ(facetest::Rgb(s.At(45, 10)), facetest::Rgb(RGB(126, 176, 226)));
}

}  // namespace
