// Picture drawing of the multistyle button: the per-pixel rules and real bitmaps and icons drawn on
// a 32-bit memory surface. Expected values are worked out by hand (\ truncates).
#include <gtest/gtest.h>

#include <vector>
#include "controls/caption_layout.h"
#include "controls/picture_blend.h"
#include "face_test_support.h"
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"

namespace {

using controls::PictureStyle;
using facetest::Rgb;

TEST(PictureBlend, EffectTables) {
    // Lightening scales by 293 / 255 and drops the remainder: 229.8 becomes 229.
    EXPECT_EQ(controls::LightenChannel(200), 229);  // 200 * 293 \ 255 = 58600 \ 255
    EXPECT_EQ(controls::LightenChannel(240), 255);  // 275, capped
    // Darkening scales by 217 / 255, and 200 * 217 = 43400. It needs no cap, since the result
    // cannot exceed the input.
    EXPECT_EQ(controls::DarkenChannel(200), 170);   // 43400 \ 255
    EXPECT_EQ(controls::DarkenChannel(0), 0);
}

TEST(PictureBlend, PixelRules) {
    struct Row {
        const char* name;
        PictureStyle style;
        uint8_t alpha;
        bool ownAlpha;
        uint8_t expected;  // every channel: destination 100, picture (R 200, G 100, B 50) -> red channel checked
    };
    // Builds a style from plain values to keep the table short. A solid of -1 means no silhouette,
    // so the picture's own colours are used.
    auto style = [](uint8_t opacity, int effect, bool grey, int32_t solid) {
        PictureStyle s;
        s.opacity = opacity;
        s.effect = static_cast<controls::PictureEffect>(effect);
        s.grey = grey;
        s.solid = solid;
        return s;
    };
    for (const Row& r : std::vector<Row>{
             {"opaque copy", style(255, 0, false, -1), 255, false, 200},
             {"opaque lighten", style(255, 1, false, -1), 255, false, 229},
             {"opaque darken", style(255, 2, false, -1), 255, false, 170},
             {"half opacity: (128 * 200 + 127 * 100) \\ 256", style(128, 0, false, -1), 255, false, 149},
             // Grey: Round(Round(200 * 0.3) + 100 * 0.59 + 50 * 0.11) = Round(124.5) = 124 (half to even).
             {"grey", style(255, 0, true, -1), 255, false, 124},
             {"silhouette", style(255, 0, false, static_cast<int32_t>(RGB(7, 8, 9))), 255, false, 7},
             {"invisible", style(0, 0, false, -1), 255, false, 100},
             {"own alpha 128 at full opacity: o = 128", style(255, 0, false, -1), 128, true, 149},
             {"own alpha 255 at opacity 52: (52 * 200 + 203 * 100) \\ 256", style(52, 0, false, -1), 255, true, 119},
             {"own alpha 200 at opacity 100: o = 20000 \\ 255 = 78", style(100, 0, false, -1), 200, true, 130},
             {"own alpha 0", style(255, 0, false, -1), 0, true, 100},
         }) {
        SCOPED_TRACE(r.name);
        // Made afresh for each row, because BlendPixel writes its result into it.
        uint8_t dest[3] = {100, 100, 100};
        const uint8_t picture[3] = {50, 100, 200};  // blue, green, red
        controls::BlendPixel(dest, picture, r.alpha, r.ownAlpha, r.style);
        // Index 2 is red, the channel in which picture and destination differ most clearly, 200
        // against 100.
        EXPECT_EQ(dest[2], r.expected);
    }
}

// A top-down bitmap from 0xAARRGGBB pixels, 32 or 24 bits deep.
rt::UniqueBitmap MakeBitmap(int w, int h, const std::vector<uint32_t>& pixels, int bits = 32) {
    // The negative height puts the first row at the top, so pixels can be listed in reading order.
    const BITMAPINFO bi = rt::DibInfo(w, -h, static_cast<WORD>(bits));
    void* data = nullptr;
    // The pixel memory belongs to the bitmap and lives as long as it does, so data is only written
    // to here and never freed.
    rt::UniqueBitmap bmp(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &data, nullptr, 0));
    auto* bytes = static_cast<uint8_t*>(data);
    // Rows are rounded up to four bytes: two pixels of 24 bits take 6 bytes and get 8.
    const int stride = ((w * bits / 8) + 3) & ~3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[y * w + x];
            uint8_t* o = bytes + y * stride + x * (bits / 8);
            o[0] = p & 0xFF;
            o[1] = (p >> 8) & 0xFF;
            o[2] = (p >> 16) & 0xFF;
            // A 24-bit pixel has no fourth byte; writing one would overwrite the blue of the next
            // pixel or run into the padding.
            if (bits == 32) o[3] = p >> 24;
        }
    return bmp;
}

TEST(PictureBlend, TwentyFourBitPictureKeyedByItsMaskColour) {
    // Pixels 0x00RRGGBB: mask colour E0E0E0 at (0, 0), red at (1, 0).
    auto picture = rt::Picture::FromBitmap(MakeBitmap(2, 1, {0xE0E0E0, 0xC80000}, 24));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(controls::IsPicture32bpp(*picture));
    // The same picture is drawn with and without the key, so the only pixel allowed to change is
    // the one in the mask colour.
    for (bool useMask : {true, false}) {
        SCOPED_TRACE(useMask);
        facetest::Surface s(6, 4, RGB(100, 100, 100));
        PictureStyle style;
        style.useMask = useMask;
        style.mask = RGB(0xE0, 0xE0, 0xE0);
        // Drawn away from the corner of a larger surface, so a wrong offset shows. The pixel at
        // (4, 1) is the first one past the right edge.
        controls::DrawButtonPicture(s.dc(), 2, 1, 2, 1, *picture, style);
        EXPECT_EQ(Rgb(s.At(2, 1)), Rgb(useMask ? RGB(100, 100, 100) : RGB(0xE0, 0xE0, 0xE0)));
        EXPECT_EQ(Rgb(s.At(3, 1)), Rgb(RGB(200, 0, 0)));
        EXPECT_EQ(Rgb(s.At(4, 1)), Rgb(RGB(100, 100, 100)));
    }
}

// The picture's depth decides which rule applies. The second pixel disappears through its alpha of
// 0, and the first stays although it equals the mask, which is ignored for such a picture.
TEST(PictureBlend, ThirtyTwoBitPictureUsesItsAlphaAndNoMask) {
    // Alpha 255 red, alpha 0 mask-coloured, alpha 128 red (128 * 200 + 127 * 100) \ 256 = 149.
    auto picture = rt::Picture::FromBitmap(MakeBitmap(3, 1, {0xFFC80000, 0x00E0E0E0, 0x80C80000}));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(controls::IsPicture32bpp(*picture));
    facetest::Surface s(3, 1, RGB(100, 100, 100));
    PictureStyle style;
    style.mask = RGB(0xC8, 0, 0);  // would key the red pixels of a 24-bit picture
    controls::DrawButtonPicture(s.dc(), 0, 0, 3, 1, *picture, style);
    EXPECT_EQ(Rgb(s.At(0, 0)), Rgb(RGB(200, 0, 0)));
    EXPECT_EQ(Rgb(s.At(1, 0)), Rgb(RGB(100, 100, 100)));
    EXPECT_EQ(Rgb(s.At(2, 0)), Rgb(RGB(149, 49, 49)));  // green and blue: 127 * 100 \ 256 = 49
}

TEST(PictureBlend, IconBackgroundIsTheSilhouetteGreyAndKeyedOnlyWithTheMask) {
    // A 2 by 1 icon: pixel 0 opaque blue, pixel 1 transparent (AND mask bit set).
    rt::UniqueBitmap colour = MakeBitmap(2, 1, {0xFF0000FF, 0x00000000});
    const uint8_t maskRow[2] = {0x40, 0x00};  // 1 bit per pixel from the high bit, rows of 16 bits: 01
    rt::UniqueBitmap mask(::CreateBitmap(2, 1, 1, 1, maskRow));
    // The icon takes copies of both bitmaps, so colour and mask remain owned by this test.
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
    auto icon = rt::Picture::FromIcon(rt::UniqueIcon(::CreateIconIndirect(&info)));
    ASSERT_TRUE(icon);
    controls::ButtonSettings settings;
    for (bool useMask : {true, false}) {
        SCOPED_TRACE(useMask);
        settings.useMaskColor = useMask;
        // The last argument says that the picture is an icon. The mask is then the fixed grey that
        // serves as the icon's ground, and not the maskColor of the settings.
        PictureStyle style = controls::PictureStyleFor(settings, controls::Face::Normal, true);
        EXPECT_EQ(Rgb(style.mask), Rgb(RGB(192, 192, 192)));
        facetest::Surface s(2, 1, RGB(100, 100, 100));
        controls::DrawButtonPicture(s.dc(), 0, 0, 2, 1, *icon, style);
        EXPECT_EQ(Rgb(s.At(0, 0)), Rgb(RGB(0, 0, 255)));
        // The transparent pixel first becomes the grey ground. With the mask in use that grey is
        // keyed out again, and without it the grey is drawn.
        EXPECT_EQ(Rgb(s.At(1, 0)), Rgb(useMask ? RGB(100, 100, 100) : RGB(192, 192, 192)));
    }
}

// The opacities and effects are all different from one another, so a value taken from the wrong
// setting shows up in the result.
TEST(PictureBlend, StylePerFaceAndState) {
    controls::ButtonSettings s;
    s.pictureOpacity = 200;
    s.pictureOpacityOnOver = 150;
    s.pictureEffectOnOver = controls::kLighten;
    s.pictureEffectOnDown = controls::kDarken;
    // The high bit marks a system colour and the low byte is its index, 5 for COLOR_WINDOW.
    s.maskColor = 0x80000005;  // the system window colour names the mask
    struct Row { const char* name; controls::Face face; bool enabled; int disabledMode; uint8_t opacity; int effect; bool grey; };
    // Only the hot face has an opacity of its own; the down face keeps 200 and changes just the
    // effect. When disabled, mode 1 scales the normal opacity, 200 * 0.75 = 150, and turns grey,
    // while mode 2 hides the picture by an opacity of 0.
    for (const Row& r : std::vector<Row>{
             {"normal", controls::Face::Normal, true, 0, 200, 0, false},
             {"hot", controls::Face::Hot, true, 0, 150, 1, false},
             {"down", controls::Face::Down, true, 0, 200, 2, false},
             {"disabled mode 0", controls::Face::Normal, false, 0, 52, 0, false},
             {"disabled mode 1: Round(200 * 0.75)", controls::Face::Normal, false, 1, 150, 0, true},
             {"disabled mode 2 hides it", controls::Face::Normal, false, 2, 0, 0, false},
         }) {
        SCOPED_TRACE(r.name);
        // The settings object is reused, so each row sets both the flag and the mode and nothing
        // is left over from the row before.
        s.enabled = r.enabled;
        s.disabledPictureMode = static_cast<controls::DisabledPictureMode>(r.disabledMode);
        PictureStyle style = controls::PictureStyleFor(s, r.face, false);
        EXPECT_EQ(style.opacity, r.opacity);
        EXPECT_EQ(style.effect, r.effect);
        EXPECT_EQ(style.grey, r.grey);
        // Compared with the live system colour, since the window colour depends on the user's
        // settings.
        EXPECT_EQ(Rgb(style.mask), Rgb(::GetSysColor(COLOR_WINDOW)));
    }
}

}  // namespace
