// The sizes pictures claim in their own headers, read before the system sees them, natively under
// the sanitizers: the cap holds for every format handed to the system, and a header that cannot
// be read to its size is refused rather than handed on.
#include "imaging/picture_header.h"

#include "imaging/png_decoder.h"
#include "image_bytes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

namespace {

using namespace imagebytes;
using imaging::PictureFormat;
using imaging::Refusal;

// A whole enhanced metafile of no drawing, its frame as given.
Bytes Emf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Bytes b = EnhancedMetafile({}, right, bottom);
    Put32(b, 24, uint32_t(left));
    Put32(b, 28, uint32_t(top));
    return b;
}

Bytes PlaceableWmf(int right, int bottom, int perInch) { return PlaceableMetafile({}, right, bottom, perInch); }

// A GIF of a small first frame and `later` more frames at the cap.
Bytes GifOfFramesAtTheCap(int later) {
    GifParts p;
    for (int i = 0; i < later; ++i) {
        const Bytes frame = GifFrameBlock(8192, 4096);
        p.afterFrame.insert(p.afterFrame.end(), frame.begin(), frame.end());
    }
    return Gif(p);
}

Bytes PngHeader(uint32_t width, uint32_t height) {
    Bytes b = PngEntryHeader(width, height, 8, 6);
    b.resize(57, 0);
    return b;
}

}  // namespace

// The sizes of every format, and a picture behind picture-stream prefixes, however many: the one
// measured, with its own format, size and place (the prefix's length bounds it; where fewer bytes
// follow, it is those). Without a prefix the picture is all the data.
TEST(PictureHeader, SizesAndRefusals) {
    const Bytes jpeg = Jpeg(150, 103), large = Jpeg(8192, 4097), bmp = Bmp(3, 2, 24);
    Bytes noFrame = jpeg;
    noFrame[82] = 0xC4;  // the frame header becomes a Huffman table: the image data come first
    Bytes gif = Gif(GifParts{});
    GifParts two;
    two.afterFrame = GifFrameBlock(8192, 4097);
    const Bytes gifTwoFrames = Gif(two);
    GifParts unknown;
    unknown.afterFrame = {0x99};
    const Bytes gifUnknownBlock = Gif(unknown);
    // The most scans, the first one's data holding a stuffed 0xFF, a restart marker and fill bytes
    // before the next marker: none of them ends the scan.
    Bytes jpegMarkersInData = ProgressiveJpeg(16, 16, imaging::kMaxJpegScans);
    size_t firstScan = 0;
    while (!(jpegMarkersInData[firstScan] == 0xFF && jpegMarkersInData[firstScan + 1] == 0xDA)) ++firstScan;
    firstScan += 10;
    jpegMarkersInData.insert(jpegMarkersInData.begin() + long(firstScan), {0xFF, 0x00, 0xFF, 0xD3, 0xFF, 0xFF});
    Bytes trailing = StreamPrefix(bmp);
    trailing.insert(trailing.end(), 50, 0xEE);
    constexpr size_t kAll = SIZE_MAX;  // the picture is all the data
    struct Case {
        const char* what;
        Bytes data;
        PictureFormat format;
        Refusal refusal;
        uint64_t width, height;  // 0: not compared
        size_t start = 0, length = kAll;
    } cases[] = {
        {"JPEG", jpeg, PictureFormat::Jpeg, Refusal::None, 150, 103},
        {"JPEG of 30000 x 30000 in 190 bytes", Jpeg(30000, 30000), PictureFormat::Jpeg, Refusal::TooLarge, 30000,
         30000},
        {"JPEG of 8192 x 4096, the cap itself", Jpeg(8192, 4096), PictureFormat::Jpeg, Refusal::None, 8192, 4096},
        {"JPEG of 8192 x 4097", large, PictureFormat::Jpeg, Refusal::TooLarge, 8192, 4097},
        {"JPEG without a frame before its image data", noFrame, PictureFormat::Jpeg, Refusal::BadHeader, 0, 0},
        {"JPEG whose height comes after the image data", Jpeg(150, 0), PictureFormat::Jpeg, Refusal::BadHeader, 0, 0},
        {"JPEG cut inside a segment", Bytes(jpeg.begin(), jpeg.begin() + 40), PictureFormat::Jpeg, Refusal::Truncated,
         0, 0},
        {"JPEG cut inside its frame header", Bytes(jpeg.begin(), jpeg.begin() + 88), PictureFormat::Jpeg,
         Refusal::Truncated, 0, 0},
        {"GIF", gif, PictureFormat::Gif, Refusal::None, 40, 30},
        {"GIF with a screen of 65535 x 65535", With16(With16(gif, 6, 65535), 8, 65535), PictureFormat::Gif,
         Refusal::TooLarge, 65535, 65535},
        {"GIF with a second frame beyond the cap", gifTwoFrames, PictureFormat::Gif, Refusal::TooLarge, 0, 0},
        {"GIF with a block of no known kind after its frame", gifUnknownBlock, PictureFormat::Gif, Refusal::BadHeader,
         0, 0},
        {"GIF of seven more frames at the cap", GifOfFramesAtTheCap(7), PictureFormat::Gif, Refusal::None, 40, 30},
        {"GIF of eight more frames at the cap", GifOfFramesAtTheCap(8), PictureFormat::Gif, Refusal::TooLarge, 0, 0},
        {"progressive JPEG of the most scans", ProgressiveJpeg(64, 32, imaging::kMaxJpegScans), PictureFormat::Jpeg,
         Refusal::None, 64, 32},
        {"progressive JPEG of one scan more", ProgressiveJpeg(64, 32, imaging::kMaxJpegScans + 1), PictureFormat::Jpeg,
         Refusal::TooManyScans, 0, 0},
        {"progressive JPEG of 2000 scans at the cap", ProgressiveJpeg(8192, 4096, 2000), PictureFormat::Jpeg,
         Refusal::TooManyScans, 0, 0},
        {"JPEG whose image data hold stuffed bytes, restarts and fill", jpegMarkersInData, PictureFormat::Jpeg,
         Refusal::None, 16, 16},
        {"JPEG cut inside its image data", Bytes(jpeg.begin(), jpeg.end() - 20), PictureFormat::Jpeg, Refusal::None,
         150, 103},
        // 2540 hundredths of a millimetre: an inch, 96 pixels.
        {"EMF", Emf(0, 0, 2540, 1270), PictureFormat::EnhancedMetafile, Refusal::None, 96, 48},
        {"EMF of a frame 20 m wide", Emf(-1000000, 0, 1000000, 100000), PictureFormat::EnhancedMetafile,
         Refusal::TooLarge, 75591, 3780},
        {"placeable WMF", PlaceableWmf(1440, 720, 1440), PictureFormat::PlaceableMetafile, Refusal::None, 96, 48},
        {"placeable WMF of 32767 x 32767 units at 10 per inch", PlaceableWmf(32767, 32767, 10),
         PictureFormat::PlaceableMetafile, Refusal::TooLarge, 314563, 314563},
        {"placeable WMF without units", PlaceableWmf(100, 100, 0), PictureFormat::PlaceableMetafile, Refusal::BadHeader,
         0, 0},
        // What the system loader reads of a placeable metafile whose handle and left edge read as a
        // length no longer than the data: the picture behind them, as behind a picture-stream prefix.
        {"placeable WMF the loader would read as a prefix", With16(PlaceableWmf(1440, 720, 1440), 4, 16),
         PictureFormat::PlaceableMetafile, Refusal::BadHeader, 0, 0},
        {"PNG", PngHeader(300, 200), PictureFormat::Png, Refusal::None, 300, 200},
        {"PNG of 30000 x 30000", PngHeader(30000, 30000), PictureFormat::Png, Refusal::TooLarge, 30000, 30000},
        {"BMP of 100000 x 100000", With32(With32(bmp, 18, 100000), 22, 100000), PictureFormat::Bmp,
         Refusal::TooLarge, 0, 0},
        {"anything else", Bytes(64, 'x'), PictureFormat::Unknown, Refusal::NotRecognised, 0, 0},
        {"JPEG beyond the cap behind a prefix", StreamPrefix(large), PictureFormat::Jpeg, Refusal::TooLarge, 8192, 4097,
         8, large.size()},
        {"the same behind three prefixes", StreamPrefix(StreamPrefix(StreamPrefix(large))), PictureFormat::Jpeg,
         Refusal::TooLarge, 8192, 4097, 24, large.size()},
        {"BMP behind a prefix", StreamPrefix(bmp), PictureFormat::Bmp, Refusal::None, 3, 2, 8, bmp.size()},
        {"the same with bytes after it", trailing, PictureFormat::Bmp, Refusal::None, 3, 2, 8, bmp.size()},
        {"the same, the prefix claiming more than follows", StreamPrefix(bmp, 5000), PictureFormat::Bmp, Refusal::None,
         3, 2, 8, bmp.size()},
        {"a prefix whose length cuts the BMP's header", StreamPrefix(bmp, 20), PictureFormat::Bmp, Refusal::Truncated,
         0, 0, 8, 20},
        {"nothing behind the prefix", StreamPrefix({}), PictureFormat::Unknown, Refusal::NotRecognised, 0, 0, 8, 0},
        {"a prefix cut in its length", Bytes{'l', 't', 0, 0, 9}, PictureFormat::Unknown, Refusal::Truncated, 0, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::PictureHeader h =
            imaging::ReadPictureHeader(c.data.data(), c.data.size(), imaging::kMaxDecodedPixels);
        EXPECT_EQ(h.format, c.format);
        EXPECT_EQ(h.refusal, c.refusal);
        if (c.width) {
            EXPECT_EQ(h.width, c.width);
            EXPECT_EQ(h.height, c.height);
        }
        EXPECT_EQ(h.start, c.start);
        EXPECT_EQ(h.length, c.length == kAll ? c.data.size() : c.length);
    }
}
