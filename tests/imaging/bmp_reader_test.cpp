// cBmpReader under Wine: the direct path's alpha kinds and row order, other BMPs and formats
// through the system picture loader, metafiles, and damaged headers refused before any system call.
#include "imaging/bmp_reader.h"

#include "imaging/image32.h"
#include "harness/harness.h"
#include "chain_load.h"
#include "image_bytes.h"
#include "refusal_print.h"
#include "runtime/core/dib_surface.h"

#include <gtest/gtest.h>

namespace {

using namespace imagebytes;
using imaging::Refusal;

// A 2 x 1 32-bit BMP holding these two BGRA pixels.
Bytes TwoPixels(std::initializer_list<int> bgra) {
    Bytes b = Bmp(2, 1, 32);
    size_t at = 54;
    for (int v : bgra) b[at++] = uint8_t(v);
    return b;
}

Bytes Pixels(const cImage32& image) {
    return Bytes(image.BitsPointer(), image.BitsPointer() + size_t(image.ScanWidth()) * size_t(image.Height()));
}

}  // namespace

TEST(BmpReader, ThirtyTwoBitAlphaKinds) {
    struct Case {
        const char* what;
        Bytes file;
        int32_t kind;
        bool alpha;
        Bytes pixels;
    } cases[] = {
        {"alpha all 0", TwoPixels({10, 20, 30, 0, 40, 50, 60, 0}), imaging::kImageBitmap, false,
         {10, 20, 30, 0, 40, 50, 60, 0}},
        {"alpha all 255", TwoPixels({10, 20, 30, 255, 40, 50, 60, 255}), imaging::kImageBitmapPremultiplied, true,
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"colour under alpha 0, then alpha 128", TwoPixels({5, 0, 0, 0, 0, 0, 200, 128}),
         imaging::kImageBitmapStraightAlpha, true, {0, 0, 0, 0, 0, 0, 100, 128}},
        {"green above alpha", TwoPixels({0, 150, 0, 100, 1, 2, 3, 255}), imaging::kImageBitmapStraightAlpha, true,
         {0, 58, 0, 100, 1, 2, 3, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_Stream(c.file));
        EXPECT_EQ(image.ImageType(), c.kind);
        EXPECT_EQ(image.Alpha(), c.alpha);
        EXPECT_EQ(Pixels(image), c.pixels);
    }
    // Without alpha the image draws opaque although its alpha bytes are 0.
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Stream(cases[0].file));
    rt::DibSurface surface = rt::DibSurface::Create(2, 1);
    surface.Fill(0xFFFFFF);
    int32_t w = 0;
    ASSERT_TRUE(image.Render(surface.Dc(), 0, 0, w, 0));
    EXPECT_EQ(surface.Color(0, 0), RGB(30, 20, 10));
    EXPECT_EQ(surface.Color(1, 0), RGB(60, 50, 40));
}

TEST(BmpReader, RowOrderRangesAndTheCallersBytes) {
    Bytes bottomUp = Bmp(2, 2, 32), topDown = Bmp(2, -2, 32);
    cImage32 up, down;
    ASSERT_TRUE(up.LoadPicture_Stream(bottomUp));
    const Bytes before = topDown;
    ASSERT_TRUE(down.LoadPicture_Stream(topDown));
    EXPECT_EQ(topDown, before);
    // The file's first row is the bottom one, or for a negative height the top one.
    EXPECT_EQ(up.BitsPointer()[0], 0);
    EXPECT_EQ(down.BitsPointer()[0], 8);
    EXPECT_EQ(down.BitsPointer()[8], 0);

    // Inside a larger array at offset 100, as the file alone.
    Bytes larger(100 + bottomUp.size() + 50, 0xEE);
    std::copy(bottomUp.begin(), bottomUp.end(), larger.begin() + 100);
    cImage32 embedded;
    ASSERT_TRUE(embedded.LoadPicture_Stream(larger, 0, 0, 100, int32_t(bottomUp.size())));
    EXPECT_EQ(Pixels(embedded), Pixels(up));
}

TEST(BmpReader, OtherDepthsThroughTheSystemLoader) {
    // 24 bits: rows of 3 x 3 bytes padded to 12; 8 bits: a grey palette.
    cImage32 rgb;
    ASSERT_TRUE(rgb.LoadPicture_Stream(Bmp(3, 4, 24)));
    EXPECT_EQ(rgb.ImageType(), imaging::kImageBitmap);
    EXPECT_FALSE(rgb.Alpha());
    ASSERT_EQ(rgb.Width(), 3);
    const uint8_t* bottomLeft = rgb.BitsPointer();
    EXPECT_EQ(bottomLeft[0], 0);
    EXPECT_EQ(bottomLeft[2], 2);
    EXPECT_EQ(bottomLeft[4 * 3 + 0], 12) << "second row from the bottom";
    cImage32 grey;
    ASSERT_TRUE(grey.LoadPicture_Stream(Bmp(60, 1, 8)));
    EXPECT_EQ(grey.BitsPointer()[4 * 59], 59) << "index 59 of a grey palette";

    const std::wstring jpeg = harness::TestDataFolder() + L"\\imaging\\packages\\go-image\\video-001.jpeg";
    cImage32 photo;
    ASSERT_TRUE(photo.LoadPicture_File(jpeg)) << "scripts/setup.sh installs the sample";
    EXPECT_EQ(photo.Width(), 150);
    EXPECT_EQ(photo.Height(), 103);
    // Not a BMP: the bit count is the loader's bitmap's, 32 here, so its alpha is analysed (opaque).
    EXPECT_EQ(photo.ImageType(), imaging::kImageBitmapPremultiplied);
}

// Headers whose pixel data lie outside the file, or which describe too many pixels, are refused by
// the reader itself: the system loader never sees them (it would read past the bytes it is given).
TEST(BmpReader, DamagedHeadersAreRefusedBeforeTheSystem) {
    const Bytes rgb = Bmp(3, 4, 24);
    struct Case {
        const char* what;
        Bytes file;
        Refusal refusal;
    } cases[] = {
        {"rows past the end", With32(rgb, 22, 40), Refusal::Truncated},
        {"negative data offset", With32(rgb, 10, uint32_t(-100)), Refusal::Truncated},
        {"data offset past the end", With32(Bmp(2, 2, 32), 10, 5000), Refusal::Truncated},
        {"width 0", With32(rgb, 18, 0), Refusal::BadHeader},
        {"100000 x 100000", With32(With32(rgb, 18, 100000), 22, 100000), Refusal::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_Stream(Bmp(2, 2, 32)));
        EXPECT_EQ(samples::LoadThroughChain(c.file, image), c.refusal);
        EXPECT_EQ(image.handle(), nullptr);
        EXPECT_FALSE(image.LoadPicture_Stream(c.file));
    }
}

// A metafile is drawn over opaque white; what the drawing leaves untouched becomes transparent.
TEST(BmpReader, EnhancedMetafileKeepsItsBackgroundTransparent) {
    HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    ::SetMapMode(recorder, MM_TEXT);
    HBRUSH red = ::CreateSolidBrush(RGB(200, 0, 0));
    RECT frame{0, 0, 40, 40};
    ::FillRect(recorder, &frame, static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    RECT inner{10, 10, 20, 20};
    ::FillRect(recorder, &inner, red);
    ::DeleteObject(red);
    // Keeps the frame's size in the picture: a pixel in each corner.
    ::SetPixelV(recorder, 0, 0, RGB(1, 2, 3));
    ::SetPixelV(recorder, 39, 39, RGB(1, 2, 3));
    HENHMETAFILE emf = ::CloseEnhMetaFile(recorder);
    ASSERT_NE(emf, nullptr);
    Bytes bytes(::GetEnhMetaFileBits(emf, 0, nullptr));
    ::GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data());
    ::DeleteEnhMetaFile(emf);

    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Stream(bytes));
    EXPECT_EQ(image.ImageType(), imaging::kImageEnhancedMetafile);
    EXPECT_TRUE(image.Alpha());
    ASSERT_GT(image.Width(), 20);
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = image.BitsPointer() + (size_t(image.Height() - 1 - yFromTop) * image.Width() + x) * 4;
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    };
    const int cx = image.Width() * 15 / 40, cy = image.Height() * 15 / 40;
    EXPECT_EQ(at(cx, cy), 0xFFC80000u) << "drawn: opaque red";
    EXPECT_EQ(at(image.Width() * 30 / 40, cy), 0u) << "untouched: transparent";
}
