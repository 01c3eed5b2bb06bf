// Multi-look button pictures on memory surfaces: the per-pixel rules of RenderPicture, its
// buffers of odd widths, icons keyed by the translated mask colour, and which picture each face
// draws where.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "controls/multi_look/caption_paint.h"
#include "controls/multi_look/faces.h"
#include "controls/multi_look/picture_paint.h"
#include "controls/multi_look/render_picture.h"
#include "face_test_support.h"
#include "multi_look_canvas.h"
#include "runtime/core/dib_surface.h"

namespace {

using namespace controls::multilook;
using facetest::Rgb;
using mltest::Grey;
using mltest::TestButton;

// One pixel through ComposePixel, colours as RGB.
COLORREF Compose(COLORREF background, COLORREF picture, const RenderOptions& o) {
    // The bytes run blue, green, red, as in a 24-bit bitmap, so the colours are swapped on the way
    // in and back again on the way out.
    uint8_t bg[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
    const uint8_t pic[3] = {GetBValue(picture), GetGValue(picture), GetRValue(picture)};
    // The result replaces bg in place. A pixel that is keyed out leaves bg alone, so the
    // background colour is returned.
    ComposePixel(bg, pic, o);
    return RGB(bg[2], bg[1], bg[0]);
}

// Each option set differs from plain in as little as possible, so a failing row points to one
// rule. The combined sets settle which rule wins.
TEST(MultiLookRenderPicture, PixelRules) {
    RenderOptions plain;
    plain.key = RGB(192, 192, 192);
    RenderOptions grey = plain, blend = plain, solid = plain, dark = plain, unkeyed = plain;
    grey.greyscale = true;
    blend.blend = true;
    solid.solid = RGB(9, 8, 7);
    // Copied from solid so that it keeps the silhouette colour as well as the key; darkOnly then
    // limits which pixels receive that colour.
    dark = solid;
    dark.darkOnly = true;
    unkeyed.useKey = false;
    RenderOptions greyBlend = grey;
    greyBlend.blend = true;
    // The options are held by reference, so the sets above must stay alive while the table is in
    // use.
    struct Case { const char* name; COLORREF bg, pic; const RenderOptions& o; COLORREF out; };
    const COLORREF bg = RGB(0, 0, 255);
    // Blending takes two parts picture and one part background: red over blue gives 2 * 255 / 3 =
    // 170 and 255 / 3 = 85. With 0 over 1 the sum is 1, and 1 / 3 drops to 0. White turned grey
    // gives 254, which other tests use to recognise a grey pass. The dark limit includes 384: 3 *
    // 128 is dark, one more is not.
    for (const Case& c : std::vector<Case>{
             {"picture itself", bg, RGB(10, 20, 30), plain, RGB(10, 20, 30)},
             {"key colour leaves the background", bg, RGB(192, 192, 192), plain, bg},
             {"without a key the key colour is drawn", bg, RGB(192, 192, 192), unkeyed, Grey(192)},
             {"grey of white", bg, Grey(255), grey, Grey(254)},
             {"grey of red", bg, RGB(255, 0, 0), grey, Grey(76)},
             {"grey of green", bg, RGB(0, 150, 0), grey, Grey(88)},
             {"grey wins over blend", bg, RGB(255, 0, 0), greyBlend, Grey(76)},
             {"blend two thirds picture", bg, RGB(255, 0, 0), blend, RGB(170, 0, 85)},
             {"blend drops the remainder", RGB(1, 1, 1), RGB(0, 0, 0), blend, RGB(0, 0, 0)},
             {"silhouette", bg, RGB(250, 250, 250), solid, RGB(9, 8, 7)},
             {"silhouette keeps the key out", bg, RGB(192, 192, 192), solid, bg},
             {"dark only: sum 384 is dark", bg, RGB(128, 128, 128), dark, RGB(9, 8, 7)},
             {"dark only: sum 385 is not", bg, RGB(128, 128, 129), dark, bg},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rgb(Compose(c.bg, c.pic, c.o)), Rgb(c.out));
    }
}

// A bitmap picture whose every pixel tells its place: (10 x, 10 y, 77).
std::shared_ptr<rt::Picture> PlacePicture(int w, int h) {
    // The factor 10 keeps neighbouring pixels well apart, and the largest width used, 13, gives at
    // most 120, so no channel overflows.
    rt::DibSurface s = rt::DibSurface::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Row(y)[x] = rt::PixelOf(RGB(10 * x, 10 * y, 77));
    rt::UniqueBitmap bitmap(reinterpret_cast<HBITMAP>(::CopyImage(s.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return rt::Picture::FromBitmap(std::move(bitmap));
}

// Bitmap rows are padded to a multiple of four bytes. At three bytes a pixel, width 13 needs 39
// bytes and takes 40, width 1 takes 4 for 3, and width 4 fits exactly at 12. Ignoring the padding
// would shift each row against the one before it.
TEST(MultiLookRenderPicture, OddWidthsDrawWithoutShearing) {
    for (int w : {13, 1, 2, 3, 4}) {
        SCOPED_TRACE("width " + std::to_string(w));
        auto picture = PlacePicture(w, 5);
        ASSERT_TRUE(picture);
        facetest::Surface s(20, 12, RGB(0, 0, 255));
        RenderPicture(s.dc(), 2, 3, w, 5, *picture, RenderOptions{});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(Rgb(s.At(2 + x, 3 + y)), Rgb(RGB(10 * x, 10 * y, 77))) << x << "," << y;
        // The pixels just left of, right of and below the picture must keep the ground colour, so
        // nothing is written past its rectangle.
        EXPECT_EQ(Rgb(s.At(1, 3)), Rgb(RGB(0, 0, 255)));
        EXPECT_EQ(Rgb(s.At(2 + w, 3)), Rgb(RGB(0, 0, 255)));
        EXPECT_EQ(Rgb(s.At(2, 8)), Rgb(RGB(0, 0, 255)));
    }
    // Nothing for an empty size.
    facetest::Surface s(4, 4, RGB(0, 0, 255));
    // A width of zero must return without drawing, even though the picture itself is a real one.
    RenderPicture(s.dc(), 0, 0, 0, 4, *PlacePicture(4, 4), RenderOptions{});
    EXPECT_EQ(Rgb(s.At(0, 0)), Rgb(RGB(0, 0, 255)));
}

// A 16 by 16 icon: its left half transparent, its right half red.
std::shared_ptr<rt::Picture> HalfIcon() {
    // Only the right half of the colour bitmap is painted. The mask decides the left half: a white
    // mask bit means that the screen shows through.
    rt::DibSurface colour = rt::DibSurface::Create(16, 16);
    rt::UniqueBitmap mask(::CreateBitmap(16, 16, 1, 1, nullptr));
    {
        // The inner scope takes the mask out of the device context again before CreateIconIndirect
        // uses it.
        rt::UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
        rt::ScopedSelect use(dc.get(), mask.get());
        ::PatBlt(dc.get(), 0, 0, 16, 16, BLACKNESS);
        ::PatBlt(dc.get(), 0, 0, 8, 16, WHITENESS);
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) colour.Row(y)[x] = rt::PixelOf(RGB(255, 0, 0));
    // TRUE asks for an icon, so the two hot spot values are ignored. Windows copies both bitmaps,
    // which may then be freed at the end of this function.
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.Bitmap()};
    return rt::Picture::FromIcon(rt::UniqueIcon(::CreateIconIndirect(&info)));
}

TEST(MultiLookRenderPicture, IconGroundIsTheTranslatedMaskColour) {
    // A system colour as MaskColor: the icon's transparent half is keyed out, not shown as a box.
    auto icon = HalfIcon();
    ASSERT_TRUE(icon);
    // Two system colours and one plain colour. A system colour is an index with a flag and not a
    // pixel value, so it has to be translated before it can match anything drawn.
    for (rt::OleColor mask : {rt::SystemColor(COLOR_BTNFACE), rt::SystemColor(COLOR_WINDOW), rt::OleColor(RGB(1, 2, 3))}) {
        SCOPED_TRACE(Rgb(mask));
        TestButton t(10);
        t.palette.maskColor = mask;
        t.c.pictureNormal = icon.get();
        // The size must be set before Rebuild, which works out the picture's position from it.
        t.c.geometry.pw = t.c.geometry.ph = 16;
        t.Rebuild();
        PaintLook(t.c, kUp);
        const LookGeometry& g = t.c.geometry;
        // Column 2 lies in the transparent half and column 12 in the red half, which starts at
        // column 8.
        EXPECT_EQ(Rgb(t.At(g.px + 2, g.py + 8)), Rgb(Grey(192))) << "the face shows through";
        EXPECT_EQ(Rgb(t.At(g.px + 12, g.py + 8)), Rgb(RGB(255, 0, 0)));
    }
    // Without the key the ground is drawn: the whole picture rectangle, mask colour included.
    TestButton t(10);
    t.palette.maskColor = RGB(0, 255, 0);
    t.c.pictureNormal = icon.get();
    t.c.geometry.pw = t.c.geometry.ph = 16;
    // The icon is still drawn on a ground of the mask colour, but now nothing removes that ground,
    // so the green must reach the button.
    t.c.s.useMaskColor = false;
    t.Rebuild();
    PaintLook(t.c, kUp);
    EXPECT_EQ(Rgb(t.At(t.c.geometry.px + 2, t.c.geometry.py + 8)), Rgb(RGB(0, 255, 0)));
}

// --- which picture where ---

// A 4 by 4 picture: white with one dark pixel at (1, 1) and the mask colour at (3, 3).
std::shared_ptr<rt::Picture> DotPicture(COLORREF dot = RGB(40, 40, 40)) {
    // The three kinds of pixel answer different questions: the dark dot shows where the picture
    // was put, white shows that light pixels are treated differently, and the key pixel shows what
    // lies beneath.
    rt::DibSurface s = rt::DibSurface::Create(4, 4);
    s.Fill(rt::PixelOf(RGB(255, 255, 255)));
    s.Row(1)[1] = rt::PixelOf(dot);
    s.Row(3)[3] = rt::PixelOf(RGB(192, 192, 192));
    return rt::Picture::FromBitmap(
        rt::UniqueBitmap(reinterpret_cast<HBITMAP>(::CopyImage(s.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))));
}

// A button with a 4 by 4 picture that remembers where the layout put it, so tests can name pixels
// relative to the picture.
struct PictureButton : TestButton {
    // The pictures are plain pointers and are not owned, so the test must keep them alive until
    // painting is done. The size is set first, then Rebuild, and only then is the position read.
    PictureButton(int32_t look, const rt::Picture* normal, const rt::Picture* over = nullptr) : TestButton(look) {
        c.pictureNormal = normal;
        c.pictureOver = over;
        c.geometry.pw = c.geometry.ph = 4;
        Rebuild();
        x = c.geometry.px;
        y = c.geometry.py;
    }
    int x = 0, y = 0;
};

TEST(MultiLookPaintPicture, NormalHoverAndDownPictures) {
    auto normal = DotPicture(), over = DotPicture(RGB(0, 0, 200));
    {
        SCOPED_TRACE("a hover picture alone is never shown");
        // With no normal picture the hover picture is ignored even while hovering, so the place of
        // its dot shows the bare face.
        PictureButton t(2, nullptr, over.get());
        t.c.s.hover = true;
        PaintLook(t.c, kUp);
        EXPECT_EQ(Rgb(t.At(t.x + 1, t.y + 1)), Rgb(Grey(192)));
    }
    {
        SCOPED_TRACE("up, away from the pointer: the normal picture, keyed");
        PictureButton t(2, normal.get(), over.get());
        PaintLook(t.c, kUp);
        EXPECT_EQ(Rgb(t.At(t.x + 1, t.y + 1)), Rgb(RGB(40, 40, 40)));
        EXPECT_EQ(Rgb(t.At(t.x, t.y)), Rgb(Grey(255)));
        EXPECT_EQ(Rgb(t.At(t.x + 3, t.y + 3)), Rgb(Grey(192)));
    }
    {
        SCOPED_TRACE("up, hovered: the hover picture in the normal box");
        PictureButton t(2, normal.get(), over.get());
        // Set after Rebuild: the box computed for the normal picture is used unchanged for the
        // hover picture.
        t.c.s.hover = true;
        PaintLook(t.c, kUp);
        EXPECT_EQ(Rgb(t.At(t.x + 1, t.y + 1)), Rgb(RGB(0, 0, 200)));
    }
    {
        SCOPED_TRACE("down: the hover picture one pixel down, except look 5");
        PictureButton t(2, normal.get(), over.get()), five(5, normal.get(), over.get());
        // hover stays false here, so it is the pressed face alone that selects the hover picture.
        PaintLook(t.c, kDown);
        PaintLook(five.c, kDown);
        // The dot sits at (1, 1) in the picture, so finding it at (2, 2) means a move of one pixel
        // right and down. Look 5 shows it unmoved.
        EXPECT_EQ(Rgb(t.At(t.x + 2, t.y + 2)), Rgb(RGB(0, 0, 200)));
        EXPECT_EQ(Rgb(five.At(five.x + 1, five.y + 1)), Rgb(RGB(0, 0, 200)));
    }
    {
        SCOPED_TRACE("down without a hover picture: moved one pixel, except looks 5 and 9");
        PictureButton t(2, normal.get()), nine(9, normal.get());
        PaintLook(t.c, kDown);
        PaintLook(nine.c, kDown);
        EXPECT_EQ(Rgb(t.At(t.x + 2, t.y + 2)), Rgb(RGB(40, 40, 40)));
        EXPECT_EQ(Rgb(nine.At(nine.x + 1, nine.y + 1)), Rgb(RGB(40, 40, 40)));
    }
}

TEST(MultiLookPaintPicture, Look9BlendsAwayAndLiftsOffItsShadowWhenHovered) {
    auto normal = DotPicture();
    PictureButton away(9, normal.get());
    PaintLook(away.c, kUp);
    // (2 * 40 + 192) / 3 and (2 * 255 + 192) / 3.
    EXPECT_EQ(Rgb(away.At(away.x + 1, away.y + 1)), Rgb(Grey(90)));
    EXPECT_EQ(Rgb(away.At(away.x, away.y)), Rgb(Grey(234)));

    PictureButton grey(9, normal.get());
    grey.c.s.useGreyscale = true;
    PaintLook(grey.c, kUp);
    // The dot is already grey, so it keeps its 40. A blend would have given 90.
    EXPECT_EQ(Rgb(grey.At(grey.x + 1, grey.y + 1)), Rgb(Grey(40))) << "grey wins over the blend";

    PictureButton hovered(9, normal.get());
    hovered.c.s.hover = true;
    PaintLook(hovered.c, kUp);
    const int x = hovered.x, y = hovered.y;
    // The picture at (-1, -1) in its colours over its shadow at (+1, +1), on the hot fill; each
    // keeps its key pixel out.
    EXPECT_EQ(Rgb(hovered.At(x, y)), Rgb(RGB(40, 40, 40)));
    // The lifted picture ends at offset 2 and the shadow reaches from 1 to 4, so the shadow is the
    // only thing here.
    EXPECT_EQ(Rgb(hovered.At(x + 3, y + 3)), Rgb(Grey(128)));
    EXPECT_EQ(Rgb(hovered.At(x + 2, y + 2)), Rgb(Grey(128))) << "the shadow under the picture's key pixel";
    // Offset 4 is the shadow's own (3, 3), the key pixel, so the hot fill is seen through it.
    EXPECT_EQ(Rgb(hovered.At(x + 4, y + 4)), Rgb(RGB(173, 173, 209))) << "the shadow's key pixel";
}

TEST(MultiLookPaintPicture, DisabledPicturesAreDarkPixelSilhouettes) {
    auto normal = DotPicture();
    struct Case { int32_t look; std::vector<facetest::Px> pixels; };
    // The dot has the sum 120, under the limit of 384, while white has 765, so only the dot leaves
    // a mark. Looks 6 and 9 draw it once and have bare face at (2, 2). Look 3 draws the whole
    // picture instead: (1, 2) is a white pixel turned to 254 and (4, 4) is the key pixel.
    for (const Case& c : std::vector<Case>{
             // Embossed: highlight one pixel down and right, shadow at the origin; light pixels
             // leave the face.
             {2, {{1, 1, Grey(128)}, {2, 2, Grey(255)}, {0, 0, Grey(192)}, {3, 3, Grey(192)}}},
             {6, {{1, 1, Grey(128)}, {2, 2, Grey(192)}}},
             {9, {{1, 1, Grey(141)}, {2, 2, Grey(192)}}},
             // Look 3: in grey, one pixel down and right, on its disabled fill (216, 216, 210).
             {3, {{2, 2, Grey(40)}, {1, 2, Grey(254)}, {4, 4, RGB(216, 216, 210)}}},
         }) {
        SCOPED_TRACE("look " + std::to_string(c.look));
        PictureButton t(c.look, normal.get());
        // Changed after the layout is built. The face is still asked for as up, and this flag
        // alone brings the disabled drawing.
        t.c.s.enabled = false;
        PaintLook(t.c, kUp);
        for (const facetest::Px& p : c.pixels)
            EXPECT_EQ(Rgb(t.At(t.x + p.x, t.y + p.y)), Rgb(p.colour)) << p.x << "," << p.y;
    }
}

// Unlike the disabled silhouettes, these take in the white pixels too: the ones checked come from
// the picture's white corners. They are read just outside the 4 by 4 box, where the picture on top
// does not hide them.
TEST(MultiLookPaintPicture, EffectSilhouettesBehindThePicture) {
    auto normal = DotPicture();
    PictureButton t(2, normal.get());
    t.c.s.specialEffect = kRaised;
    PaintLook(t.c, kUp);
    // Dark copy at (+1, +1), light copy at (-1, -1), the picture over both.
    EXPECT_EQ(Rgb(t.At(t.x + 4, t.y + 1)), Rgb(Grey(152)));
    EXPECT_EQ(Rgb(t.At(t.x - 1, t.y - 1)), Rgb(Grey(232)));
    // Both copies overlap this point, so white here proves that the picture is painted last.
    EXPECT_EQ(Rgb(t.At(t.x, t.y)), Rgb(Grey(255)));

    PictureButton shadow(2, normal.get());
    shadow.c.s.specialEffect = kShadow;
    PaintLook(shadow.c, kUp);
    EXPECT_EQ(Rgb(shadow.At(shadow.x + 4, shadow.y + 1)), Rgb(Grey(152)));
    // The plain shadow has no light copy, so the pixel up and left keeps the face colour.
    EXPECT_EQ(Rgb(shadow.At(shadow.x - 1, shadow.y - 1)), Rgb(Grey(192)));
}

TEST(MultiLookPaintPicture, CaptionDrawnAgainOverAPictureBehindIt) {
    // A picture covering the whole caption box; the caption must show over it.
    auto cover = rt::Picture::SolidBitmap(60, 20, RGB(0, 128, 0));
    // Both positions put the picture behind the caption, where it would hide the text if the text
    // were not drawn again.
    for (int32_t position : {4, 9}) {
        SCOPED_TRACE("position " + std::to_string(position));
        TestButton t(2);
        t.c.pictureNormal = cover.get();
        t.c.geometry.pw = 60;
        t.c.geometry.ph = 20;
        t.c.s.picturePosition = position;
        t.c.s.hover = true;
        t.SetCaption("HMH");
        PaintLook(t.c, kUp);
        // The caption is repeated in the mode it was first drawn in, which is the hot one because
        // hover is set.
        EXPECT_EQ(t.c.lastTextMode, kCaptionHot);
        // Counts pure black pixels. The green cover adds none, and the low limit of 10 avoids
        // depending on the exact shape of the font.
        int text = 0;
        for (int y = 0; y < t.c.s.h; ++y)
            for (int x = 0; x < t.c.s.w; ++x) text += t.At(x, y) == 0;
        EXPECT_GT(text, 10);
    }
    // Look 10 never shows its caption, not even over a picture.
    TestButton ten(10);
    ten.c.pictureNormal = cover.get();
    ten.c.geometry.pw = 60;
    ten.c.geometry.ph = 20;
    ten.c.s.picturePosition = 4;
    // Gives the button a caption mode to repeat, so the test would notice if look 10 took the same
    // path as look 2.
    ten.c.lastTextMode = kCaptionNormal;
    ten.SetCaption("HMH");
    PaintLook(ten.c, kUp);
    int text = 0;
    for (int y = 0; y < ten.c.s.h; ++y)
        for (int x = 0; x < ten.c.s.w; ++x) text += ten.At(x, y) == 0;
    // The whole surface is searched, so neither the caption nor the up face itself may contain a
    // black pixel.
    EXPECT_EQ(text, 0);
}

}  // namespace
