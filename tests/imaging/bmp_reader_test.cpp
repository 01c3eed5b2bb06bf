// cBmpReader under Wine: the direct path's alpha kinds and row order, other BMPs and formats
// through the system picture loader (which never reads past the bytes it is given), metafiles, and
// damaged or oversized headers refused before any system call.
#include "imaging/bmp_reader.h"

#include "imaging/image32.h"
#include "imaging/picture_header.h"
#include "harness/harness.h"
#include "bmp_loader_reading.h"
#include "chain_load.h"
#include "image_bytes.h"
#include "loader_fakes.h"
#include "refusal_print.h"
#include "runtime/core/dib_surface.h"

#include <gtest/gtest.h>

#include <cstdio>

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

// Blue, green and red of each pixel, bottom row first (the alpha bytes of an image without alpha
// carry no meaning).
Bytes Colours(const cImage32& image) {
    Bytes c;
    const Bytes p = Pixels(image);
    for (size_t i = 0; i < p.size(); i += 4) c.insert(c.end(), p.begin() + long(i), p.begin() + long(i) + 3);
    return c;
}

// Colour-table entry k of the paletted samples (blue, green, red).
Bytes Entry(int k) { return {uint8_t(40 * k), uint8_t(255 - 30 * k), uint8_t(20 * k + 5)}; }

// The colours of `indices` (bottom row first) through those entries.
Bytes Through(std::initializer_list<int> indices) {
    Bytes c;
    for (int i : indices) {
        const Bytes e = Entry(i);
        c.insert(c.end(), e.begin(), e.end());
    }
    return c;
}

// A BMP with a 40-byte header (or the 12-byte core header, whose colour entries have 3 bytes),
// `entries` colours of Entry and the pixel data as given.
Bytes PalettedBmp(int width, int height, int bits, uint32_t compression, int entries, const Bytes& data,
                  bool core = false) {
    const size_t header = core ? 12 : 40;
    Bytes b(14 + header, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, uint32_t(header));
    if (core) {
        Put16(b, 18, uint32_t(width));
        Put16(b, 20, uint32_t(height));
        Put16(b, 22, 1);
        Put16(b, 24, uint32_t(bits));
    } else {
        Put32(b, 18, uint32_t(width));
        Put32(b, 22, uint32_t(height));
        Put16(b, 26, 1);
        Put16(b, 28, uint32_t(bits));
        Put32(b, 30, compression);
        Put32(b, 34, compression ? uint32_t(data.size()) : 0);
        Put32(b, 46, uint32_t(entries));
    }
    for (int k = 0; k < entries; ++k) {
        const Bytes e = Entry(k);
        b.insert(b.end(), e.begin(), e.end());
        if (!core) b.push_back(0);
    }
    Put32(b, 10, uint32_t(b.size()));
    b.insert(b.end(), data.begin(), data.end());
    Put32(b, 2, uint32_t(b.size()));
    return b;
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

// Headers whose pixel data start past the end of the file, or which describe no pixels or too many,
// are refused by the reader itself: the system loader never sees them.
TEST(BmpReader, DamagedHeadersAreRefusedBeforeTheSystem) {
    const Bytes rgb = Bmp(3, 4, 24);
    struct Case {
        const char* what;
        Bytes file;
        Refusal refusal;
    } cases[] = {
        {"negative data offset", With32(rgb, 10, uint32_t(-100)), Refusal::Truncated},
        {"data offset past the end", With32(Bmp(2, 2, 32), 10, 5000), Refusal::Truncated},
        {"width 0", With32(rgb, 18, 0), Refusal::BadHeader},
        {"100000 x 100000", With32(With32(rgb, 18, 100000), 22, 100000), Refusal::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_Stream(Bmp(2, 2, 32)));
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        EXPECT_EQ(samples::LoadThroughChain(c.file, image), c.refusal);
        EXPECT_TRUE(loader.given.empty());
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

// Other depths and compressions, read by the system loader, against pixels worked out from the
// format: run-length codes of 8 and 4 bits, 1, 4 and 16 bits per pixel, and the core header.
TEST(BmpReader, OtherFormatsLoadTheirPixels) {
    struct Case {
        const char* what;
        Bytes file;
        int width, height;
        Bytes colours;  // bottom row first
    } cases[] = {
        {"run-length, 8 bits", PalettedBmp(6, 2, 8, 1, 8, {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 6, 5, 0, 1}), 6, 2,
         Through({1, 1, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5})},
        {"run-length, 4 bits", PalettedBmp(6, 2, 4, 2, 8, {6, 0x12, 0, 0, 0, 3, 0x34, 0x50, 3, 0x66, 0, 1}), 6, 2,
         Through({1, 2, 1, 2, 1, 2, 3, 4, 5, 6, 6, 6})},
        {"1 bit", PalettedBmp(10, 2, 1, 0, 2, {0xB0, 0x40, 0, 0, 0x0F, 0x80, 0, 0}), 10, 2,
         Through({1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0})},
        {"4 bits", PalettedBmp(5, 2, 4, 0, 8, {0x01, 0x23, 0x40, 0, 0x76, 0x54, 0x30, 0}), 5, 2,
         Through({0, 1, 2, 3, 4, 7, 6, 5, 4, 3})},
        // 5 bits to a channel: 31 and 0 are 255 and 0 whatever the widening.
        {"16 bits",
         PalettedBmp(3, 2, 16, 0, 0, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0x7F, 0, 0, 0x1F, 0x7C, 0, 0}),
         3,
         2,
         {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 255}},
        {"core header, 4 bits", PalettedBmp(3, 2, 4, 0, 16, {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0}, true), 3, 2,
         Through({1, 2, 3, 4, 5, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(c.file, image), Refusal::None);
        ASSERT_EQ(image.Width(), c.width);
        ASSERT_EQ(image.Height(), c.height);
        EXPECT_EQ(image.ImageType(), imaging::kImageBitmap);
        EXPECT_FALSE(image.Alpha());
        EXPECT_EQ(Colours(image), c.colours);
    }
}

// BMPs whose colour table or run-length data the file cannot hold: the loader is given a copy that
// holds all of them, so a colour index past the file's table reads the copy's zeros (black), never
// memory past the bytes.
TEST(BmpReader, TheLoaderNeverReadsPastItsBytes) {
    auto oneEntry = [](uint32_t coloursUsed) {
        Bytes b = PalettedBmp(1, 1, 8, 0, 1, {255, 0, 0, 0});
        Put32(b, 46, coloursUsed);
        return b;
    };
    Bytes cutRunLength = PalettedBmp(1000, 1000, 8, 1, 0, {5, 1, 0, 0, 5, 2});
    Put32(cutRunLength, 34, 0);
    struct Case {
        const char* what;
        Bytes file;
        bool black;  // the one pixel is black
    } cases[] = {
        {"room for 1 of 256 colours, index 255", oneEntry(0), true},
        {"the same, 0x7FFFFFFF colours used", oneEntry(0x7FFFFFFF), true},
        {"1000 x 1000 run-length codes cut after 6 bytes", cutRunLength, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.file.size(), c.black ? 62u : 60u);
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        const Refusal refusal = samples::LoadThroughChain(c.file, image);
        ASSERT_EQ(loader.given.size(), 1u);
        EXPECT_TRUE(bmpreading::Covers(loader.given[0])) << loader.given[0].size() << " bytes given";
        if (c.black) {
            ASSERT_EQ(refusal, Refusal::None);
            EXPECT_EQ(Colours(image), Bytes(3, 0));
        } else {
            std::printf("%s: %s\n", c.what, imaging::RefusalText(refusal));
        }
    }
}

// Files short of a few bytes, and headers of unusual sizes, compressions or depths, go to the
// loader, which decides: those it reads load as it reads them.
TEST(BmpReader, ShortAndUnusualFilesGoToTheLoader) {
    const Bytes rgb = Bmp(3, 2, 24);
    // Pixel bytes 0, 1, 2, ... in rows of 9 bytes padded to 12: pixel x of row y has 12y + 3x.
    Bytes want;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            want.insert(want.end(),
                        {uint8_t(12 * y + 3 * x), uint8_t(12 * y + 3 * x + 1), uint8_t(12 * y + 3 * x + 2)});
    Bytes longHeader = With32(rgb, 14, 132);
    longHeader.insert(longHeader.begin() + 54, 92, 0);
    Put32(longHeader, 10, 54 + 92);
    struct Case {
        const char* what;
        Bytes file;
        bool loads;  // the loader here reads it; otherwise it may or may not
    } cases[] = {
        {"24 bits short of the last row's padding", Bytes(rgb.begin(), rgb.end() - 3), true},
        {"header of 132 bytes", longHeader, true},
        {"header of 13 bytes", With32(rgb, 14, 13), false},
        {"header of 15 bytes", With32(rgb, 14, 15), false},
        {"unknown compression", With32(rgb, 30, 9), false},
        {"2 bits per pixel", Bmp(3, 2, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        const Refusal refusal = samples::LoadThroughChain(c.file, image);
        ASSERT_EQ(loader.given.size(), 1u) << "refused before the loader: " << imaging::RefusalText(refusal);
        EXPECT_TRUE(bmpreading::Covers(loader.given[0]));
        if (c.loads) {
            ASSERT_EQ(refusal, Refusal::None);
            EXPECT_EQ(Colours(image), want);
        } else {
            EXPECT_TRUE(refusal == Refusal::None || refusal == Refusal::SystemLoaderFailed)
                << imaging::RefusalText(refusal);
            std::printf("%s: %s\n", c.what, imaging::RefusalText(refusal));
        }
    }
}

// A picture whose header claims more than the cap never reaches the loader, whatever its format.
TEST(BmpReader, PicturesAboveTheCapNeverReachTheLoader) {
    Bytes emf(88, 0);
    Put32(emf, 0, 1);
    Put32(emf, 32, 2000000);  // a frame 20 m wide and 1 m high
    Put32(emf, 36, 100000);
    Put32(emf, 40, 0x464D4520);
    GifParts twoFrames;
    twoFrames.afterFrame = GifFrameBlock(8192, 4097);
    struct Case {
        const char* what;
        Bytes data;
    } cases[] = {
        {"JPEG of 30000 x 30000 in 190 bytes", Jpeg(30000, 30000)},
        {"enhanced metafile of 75591 x 3780 pixels", emf},
        {"BMP of 100000 x 100000", With32(With32(Bmp(3, 4, 24), 18, 100000), 22, 100000)},
        {"JPEG of 8192 x 4097 behind a picture-stream prefix", StreamPrefix(Jpeg(8192, 4097))},
        {"GIF whose second frame is 8192 x 4097", Gif(twoFrames)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples::RecordingLoader loader(false);
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        EXPECT_EQ(samples::LoadThroughChain(c.data, image), Refusal::TooLarge);
        EXPECT_TRUE(loader.given.empty());
    }
}

// A picture behind picture-stream prefixes, however many: the loader is given the picture alone,
// as it would be given the picture's own file, a BMP in the copy that holds all its header
// announces (so that a BMP of 88 bytes claiming 100 x 100 shows no memory beyond its bytes).
TEST(BmpReader, ThePictureBehindStreamPrefixesIsGivenAlone) {
    const Bytes whole = Bmp(100, 100, 24), cut(whole.begin(), whole.begin() + 88);
    for (const Bytes& file : {StreamPrefix(cut), StreamPrefix(StreamPrefix(StreamPrefix(cut)))}) {
        SCOPED_TRACE(file.size());
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        cImage32 first, again;
        ASSERT_EQ(samples::LoadThroughChain(file, first), Refusal::None);
        ASSERT_EQ(samples::LoadThroughChain(file, again), Refusal::None);
        ASSERT_EQ(loader.given.size(), 2u);
        EXPECT_EQ(loader.given[0][0], 'B');
        EXPECT_EQ(loader.given[0][1], 'M');
        EXPECT_TRUE(bmpreading::Covers(loader.given[0])) << loader.given[0].size() << " bytes given";
        ASSERT_EQ(first.Width(), 100);
        EXPECT_EQ(Pixels(first), Pixels(again));
        // Past the file's 34 pixel bytes the rows are the copy's zeros.
        EXPECT_EQ(Colours(first), [&] {
            Bytes c(size_t(100) * 100 * 3, 0);
            std::copy(cut.begin() + 54, cut.end(), c.begin());
            return c;
        }());
    }
}

// Data whose size no reader can read never reach the loader: data of no known format (also where
// the loader would read its first bytes as a prefix), and icon files whose directory the icon
// reader refuses.
TEST(BmpReader, DataNoReaderMeasuresNeverReachTheLoader) {
    Bytes headerless = {'x', 'y', 'z', 'w', 0, 0, 0, 0};
    const Bytes rgb = Bmp(3, 2, 24);
    Put32(headerless, 4, uint32_t(rgb.size()));
    headerless.insert(headerless.end(), rgb.begin(), rgb.end());
    Bytes pastTheEnd = Icon({{0, 0, 32, PngEntryHeader(8192, 4097, 8, 6)}});
    Put32(pastTheEnd, 6 + 8, 100000);
    struct Case {
        const char* what;
        Bytes data;
        Refusal refusal;
    } cases[] = {
        {"bytes of no known format", Bytes(100, 'x'), Refusal::NotRecognised},
        {"a BMP behind 8 bytes the loader reads as a prefix", headerless, Refusal::NotRecognised},
        {"an icon whose one entry runs past the file", pastTheEnd, Refusal::Truncated},
        {"an icon entry of no known depth", Icon({{16, 16, 0, IconBitmapEntry(16, 16, 8, 0)}}), Refusal::BadHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        EXPECT_EQ(samples::LoadThroughChain(c.data, image), c.refusal);
        EXPECT_TRUE(loader.given.empty());
    }
}

// The reader's own entry point answers True only when it made an image, also where it ends the
// chain without one.
TEST(BmpReader, LoadStreamIsTrueOnlyWithAnImage) {
    const Bytes rgb = Bmp(3, 2, 24);
    samples::RecordingLoader failing(false);
    cBmpReader reader;
    cImage32 image;
    EXPECT_FALSE(reader.LoadStream(With32(rgb, 18, 0), image, 0, int32_t(rgb.size()))) << "width 0";
    EXPECT_FALSE(reader.LoadStream(With32(rgb, 22, 0), image, 0, int32_t(rgb.size()))) << "height 0";
    {
        imaging::ScopedPictureLoader seam(failing);
        EXPECT_FALSE(reader.LoadStream(rgb, image, 0, int32_t(rgb.size()))) << "the loader fails";
    }
    EXPECT_EQ(failing.given.size(), 1u);
    EXPECT_TRUE(reader.LoadStream(rgb, image, 0, int32_t(rgb.size())));
    EXPECT_EQ(image.Width(), 3);
}

// A JPEG the system loader cannot read is refused as the loader's refusal, not as data of no
// known format.
TEST(BmpReader, AJpegTheLoaderRefusesIsReportedSo) {
    samples::RecordingLoader loader;
    imaging::ScopedPictureLoader seam(loader);
    cImage32 image;
    // A frame header and image data, but no tables to decode them with.
    EXPECT_EQ(samples::LoadThroughChain(Jpeg(150, 103), image), Refusal::SystemLoaderFailed);
    EXPECT_EQ(loader.given.size(), 1u);
    EXPECT_EQ(image.handle(), nullptr);
}

// Each scan of a progressive JPEG is a pass of the system's decoder over the whole picture: one of
// the most scans allowed is decoded (mid-grey throughout), one of a scan more never reaches it.
TEST(BmpReader, ProgressiveJpegsUpToTheMostScans) {
    samples::RecordingLoader loader;
    imaging::ScopedPictureLoader seam(loader);
    cImage32 image;
    ASSERT_EQ(samples::LoadThroughChain(ProgressiveJpeg(40, 24, imaging::kMaxJpegScans), image), Refusal::None);
    ASSERT_EQ(image.Width(), 40);
    ASSERT_EQ(image.Height(), 24);
    const Bytes grey = [] {
        Bytes b;
        for (int i = 0; i < 40 * 24; ++i) b.insert(b.end(), {128, 128, 128});
        return b;
    }();
    EXPECT_EQ(Colours(image), grey);
    EXPECT_EQ(samples::LoadThroughChain(ProgressiveJpeg(40, 24, imaging::kMaxJpegScans + 1), image),
              Refusal::TooManyScans);
    EXPECT_EQ(loader.given.size(), 1u) << "only the first";
    EXPECT_EQ(image.handle(), nullptr);
}
