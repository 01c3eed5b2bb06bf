// The own PNG decoder, native: every PngSuite image and generated images of every colour type, bit
// depth and interlace against libpng, the pixel rules worked out by hand, and broken files.
#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "imaging/png_filters.h"
#include "imaging/png_pixels.h"
#include "imaging/plain_png.h"
#include "host_zlib.h"
#include "png_test_files.h"
#include "pixel_hash.h"
#include "refusal_print.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>

using namespace pngtest;
using imaging::MemoryImage;
using imaging::MemorySource;
using imaging::PngDecodeOptions;
using imaging::Refusal;

namespace {

// Passed as ZlibCalls, this makes the decoder test chunk CRCs and also hands the decompression to
// zlib. A null pointer in its place means no CRC test and the decoder's own inflater;
// HostZlib(false), used further down, gives CRC tests with the own inflater.
const HostZlib kHostZlib;

// Decodes as the reader does after the signature test.
Refusal DecodeInto(const Bytes& png, MemoryImage& image, const imaging::ZlibCalls* zlib = nullptr) {
    // EveryTruncationFailsCleanly depends on this test: a buffer shorter than the signature must
    // come back as NotRecognised, while one cut anywhere later must come back as Truncated from
    // the chunk walk.
    if (!imaging::HasPngSignature(png.data(), png.size())) return Refusal::NotRecognised;
    MemorySource source(png.data(), png.size());
    PngDecodeOptions options;
    // The caller's choice of zlib decides two things at once, whether CRCs are tested and which
    // inflater runs, so one file can rightly give different answers in two calls.
    options.zlib = zlib;
    return imaging::DecodePngChunks(source, image, options);
}

// Copies the pixels out of the holder. Use it only after a decode that returned None, because a
// refused image has a null BitsPointer.
Bytes HolderBytes(const MemoryImage& image) {
    return Bytes(image.BitsPointer(), image.BitsPointer() + image.ByteCount());
}

// Decodes one file twice, without zlib and with it, and holds both results to libpng's pixels. The
// ASSERT macros return from this helper only, so a caller's loop goes on to its next file after a
// failure here.
void ExpectSameAsLibpng(const Bytes& png, const std::string& what) {
    const Pixels reference = DecodeWithLibpng(png);
    ASSERT_TRUE(reference.ok) << what << ": libpng refused it";
    for (const imaging::ZlibCalls* zlib : {static_cast<const imaging::ZlibCalls*>(nullptr),
                                           static_cast<const imaging::ZlibCalls*>(&kHostZlib)}) {
        MemoryImage image;
        ASSERT_EQ(DecodeInto(png, image, zlib), Refusal::None) << what << (zlib ? " with zlib" : " without zlib");
        ASSERT_EQ(image.Width(), reference.width) << what;
        ASSERT_EQ(image.Height(), reference.height) << what;
        EXPECT_EQ(image.ImageType(), imaging::kImagePng);
        const Bytes ours = HolderBytes(image);
        // The whole buffers are compared first and searched only when they differ. The search goes
        // in steps of one 4-byte pixel and stops at the first difference, so a wrong image gives
        // one message and not thousands.
        if (ours != reference.bgra) {
            for (size_t i = 0; i < ours.size(); i += 4) {
                if (std::memcmp(&ours[i], &reference.bgra[i], 4) != 0) {
                    const size_t pixel = i / 4;
                    // The row is counted as the holder stores it, from the bottom of the picture.
                    // In an image 32 pixels wide, a difference at byte 132 is pixel 33, reported
                    // as holder row 1, column 1, which is the second row from the bottom.
                    ADD_FAILURE() << what << ": first difference at holder row " << pixel / reference.width
                                  << " column " << pixel % reference.width << ": ours " << int(ours[i]) << ","
                                  << int(ours[i + 1]) << "," << int(ours[i + 2]) << "," << int(ours[i + 3])
                                  << " libpng " << int(reference.bgra[i]) << "," << int(reference.bgra[i + 1]) << ","
                                  << int(reference.bgra[i + 2]) << "," << int(reference.bgra[i + 3]);
                    break;
                }
            }
        }
    }
}

// With no slash in the path, rfind gives npos, and adding 1 wraps it to 0, so the whole string is
// returned. Only forward slashes count as separators.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A text without usable lines gives an empty map and no error, so the tests that use the list
// compare its size with a count of their own.
std::map<std::string, std::string> ReferenceListIn(const std::string& folder) {
    const Bytes text = ReadFile(folder + "/reference.txt");
    return ParseReferenceList(std::string(text.begin(), text.end()));
}

}  // namespace

TEST(PngDecoder, PngSuiteMatchesLibpng) {
    const auto files = PngSuiteFiles();
    // Without this floor an empty or missing folder would let the test pass, since the loop below
    // would run zero times.
    ASSERT_GE(files.size(), 30u) << "PngSuite images missing in " << PngSuiteFolder();
    for (const std::string& path : files) ExpectSameAsLibpng(ReadFile(path), FileName(path));
}

TEST(PngDecoder, SampleImagesMatchLibpng) {
    const auto list = ReferenceListIn(SamplesFolder());
    // The loop below takes its files from the list, not from the folder, so a list that lost
    // entries would quietly test less. Adding a sample image means raising this count.
    ASSERT_EQ(list.size(), 8u) << "sample images missing in " << SamplesFolder();
    for (const auto& entry : list) ExpectSameAsLibpng(ReadFile(SamplesFolder() + "/" + entry.first), entry.first);
}

// The lists the Windows tests compare against must be libpng's own result for every file but the
// damaged ones (DamagedSamples covers those).
TEST(PngDecoder, ReferenceListsAreLibpngs) {
    for (const std::string& folder : {PngSuiteFolder(), SamplesFolder()}) {
        const auto list = ReferenceListIn(folder);
        size_t listed = 0;
        for (const std::string& path : PngFilesIn(folder)) {
            // A search by rfind from position 0 can match only at the start, so this is a
            // starts-with test. Skipped files must not be in the list either, because the count at
            // the end leaves them out.
            if (FileName(path).rfind("invalid-", 0) == 0) continue;
            ++listed;
            const Pixels reference = DecodeWithLibpng(ReadFile(path));
            ASSERT_TRUE(reference.ok) << path;
            // The hash covers the premultiplied, bottom-up BGRA bytes, so a change of row order or
            // of premultiplication changes every line whose picture is affected, even when width
            // and height stay the same.
            const std::string line = ReferenceLine(FileName(path), reference.width, reference.height,
                                                   Fnv1a64(reference.bgra.data(), reference.bgra.size()));
            const auto found = list.find(FileName(path));
            // The message prints the full line expected, ready to be put into the list when a PNG
            // is added to the folder.
            EXPECT_TRUE(found != list.end() && found->second == line) << folder << "/reference.txt should hold: " << line;
        }
        // The loop finds files that the list lacks; this count finds the reverse, entries whose
        // file is gone. Together they hold the list and the folder to the same set of names.
        EXPECT_EQ(list.size(), listed) << folder;
    }
}

// Damaged files: what a file's own checks can catch is refused; without zlib no CRC is tested, and
// the zlib checksum is never read (zlib refuses it, the own inflater then decodes the same data).
TEST(PngDecoder, DamagedSamples) {
    // This file's compressed data decode in full, so its pixels serve as the intact picture for
    // each case below that expects None. It is decoded without zlib, where the checksum at the end
    // of the stream is not read.
    MemoryImage reference;
    ASSERT_EQ(DecodeInto(ReadFile(SamplesFolder() + "/invalid-zlib.png"), reference), Refusal::None);
    const Bytes intact = HolderBytes(reference);
    // Pins the reference itself at 215296 bytes. If it were empty or of another size, the
    // comparisons below would prove nothing about the picture.
    ASSERT_EQ(intact.size(), 232u * 232u * 4u);
    struct Case {
        const char* name;
        Refusal withZlib, withoutZlib;
    } cases[] = {
        {"invalid-crc32.png", Refusal::BadChecksum, Refusal::None},
        {"invalid-noend.png", Refusal::Truncated, Refusal::Truncated},
        {"invalid-palette.png", Refusal::BadPixelIndex, Refusal::BadPixelIndex},
        {"invalid-trunc.png", Refusal::Truncated, Refusal::Truncated},
        {"invalid-zlib.png", Refusal::None, Refusal::None},
    };
    for (const Case& c : cases) {
        const Bytes png = ReadFile(SamplesFolder() + "/" + c.name);
        ASSERT_FALSE(png.empty()) << c.name;
        for (const imaging::ZlibCalls* zlib : {static_cast<const imaging::ZlibCalls*>(nullptr),
                                               static_cast<const imaging::ZlibCalls*>(&kHostZlib)}) {
            SCOPED_TRACE(std::string(c.name) + (zlib ? " with zlib" : " without zlib"));
            MemoryImage image;
            const Refusal expected = zlib ? c.withZlib : c.withoutZlib;
            EXPECT_EQ(DecodeInto(png, image, zlib), expected);
            // Three runs arrive here: invalid-crc32 without zlib, and invalid-zlib both ways.
            // Accepting a damaged file is not enough, as its pixels must equal the intact picture;
            // a refused file must leave no pixel memory behind.
            if (expected == Refusal::None) {
                EXPECT_EQ(HolderBytes(image), intact);
            } else {
                EXPECT_EQ(image.BitsPointer(), nullptr);
            }
        }
    }
}

// Encodes generated samples with libpng and compares the decoders. Eleven of the 15 formats run
// with and without tRNS and four without only, which over 6 sizes and 2 interlace settings makes
// 312 images, each decoded twice by ExpectSameAsLibpng.
TEST(PngDecoder, EveryFormatAndInterlaceMatchesLibpng) {
    struct Format {
        int colour, depth;
    } formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                   {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 5}, {13, 7}, {33, 17}};
    // The fixed seed gives the same images on each run, so a failure can be repeated. All draws
    // come from this one sequence, so adding a format or size in the middle changes the samples of
    // the images after it.
    std::mt19937 rng(1234);
    for (const Format& f : formats) {
        for (const Size& s : sizes) {
            for (int interlace = 0; interlace <= 1; ++interlace) {
                for (bool transparent : {false, true}) {
                    // The PNG standard forbids tRNS for the colour types that carry an alpha
                    // sample, 4 and 6.
                    if (transparent && (f.colour == 4 || f.colour == 6)) continue;
                    ImageSpec spec{s.w, s.h, f.colour, f.depth, interlace, {}, {}, {}};
                    const int channels = f.colour == 2 ? 3 : f.colour == 4 ? 2 : f.colour == 6 ? 4 : 1;
                    // Rows are padded to whole bytes, so the bit count is rounded up: 13 pixels of
                    // 1 bit take (13 + 7) / 8 = 2 bytes, and 33 pixels of 4 bits take (132 + 7) /
                    // 8 = 17.
                    const size_t rowBytes = (size_t(s.w) * channels * f.depth + 7) / 8;
                    spec.samples.resize(rowBytes * s.h);
                    const unsigned levels = f.depth >= 8 ? 256 : 1u << f.depth;
                    if (f.colour == 3) {
                        // The palette is filled to the last index the depth can express, 4 entries
                        // or 12 bytes at 2 bits. The random samples below may then hold any index
                        // without being refused as BadPixelIndex.
                        spec.palette.resize(3 * levels);
                        for (auto& b : spec.palette) b = uint8_t(rng());
                    }
                    // Few distinct values, so a transparency key hits some pixels and misses others
                    // that share its high byte.
                    for (auto& b : spec.samples) b = uint8_t(f.depth >= 8 ? (rng() % 3) * 0x35 : rng());
                    if (transparent) {
                        if (f.colour == 3) {
                            // At 2 and 4 bits this leaves the upper entries without an alpha of
                            // their own, 3 of 4 and 9 of 16 being covered. At 8 bits it covers 129
                            // entries, more than the samples need, as they take only the values 0,
                            // 53 and 106.
                            spec.transparency.resize(levels / 2 + 1);
                            for (auto& b : spec.transparency) b = uint8_t(rng());
                        } else if (f.depth == 16) {
                            // The key has two bytes per channel, high byte first. Here the grey
                            // key is 0x3535 and the truecolour key is 0x3535, 0x0000, 0x6A00, all
                            // made of byte values the samples can take.
                            spec.transparency = f.colour == 0 ? Bytes{0x35, 0x35} : Bytes{0x35, 0x35, 0, 0, 0x6a, 0};
                        } else if (f.depth == 8) {
                            // Samples of 8 bits still have a key of two bytes per channel, with
                            // the value in the low one: 0x35 for grey, and 0x35, 0, 0x6A for
                            // truecolour.
                            spec.transparency = f.colour == 0 ? Bytes{0, 0x35} : Bytes{0, 0x35, 0, 0, 0, 0x6a};
                        } else {
                            // The key is the highest grey of the depth, 1, 3 or 15. It must be
                            // given as the raw sample and not as the grey scaled to 255.
                            spec.transparency = Bytes{0, uint8_t(levels - 1)};
                        }
                    }
                    const std::string what = "colour " + std::to_string(f.colour) + " depth " +
                                             std::to_string(f.depth) + " " + std::to_string(s.w) + "x" +
                                             std::to_string(s.h) + (interlace ? " interlaced" : "") +
                                             (transparent ? " with tRNS" : "");
                    ExpectSameAsLibpng(EncodeWithLibpng(spec), what);
                }
            }
        }
    }
}

TEST(PngDecoder, PixelRulesByHand) {
    struct Case {
        const char* what;
        uint8_t colour, depth;
        Bytes filtered;  // one row: filter byte, then samples
        Bytes palette, trns;
        // In the first case red 200 at alpha 128 becomes 200 * 128 / 255 = 100, green 100 becomes
        // 50 and blue 50 becomes 25, stored as 25, 50, 100, 128. In the grey ramp, 0xE4 holds the
        // samples 3, 2, 1, 0 from its high bits down, each multiplied by 85.
        Bytes expected;  // holder bytes of the row, B G R A per pixel
    } cases[] = {
        {"RGBA 8-bit premultiplied", 6, 8, {0, 200, 100, 50, 128}, {}, {}, {25, 50, 100, 128}},
        {"RGBA alpha 0 clears the colour", 6, 8, {0, 200, 100, 50, 0}, {}, {}, {0, 0, 0, 0}},
        {"grey 2-bit ramp", 0, 2, {0, 0xE4}, {}, {}, {255, 255, 255, 255, 170, 170, 170, 255, 85, 85, 85, 255, 0, 0, 0, 255}},
        {"RGB 16-bit uses the high bytes", 2, 16, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {}, {}, {0x9A, 0x56, 0x12, 255}},
        {"grey 8-bit key 128", 0, 8, {0, 128, 127}, {}, {0, 128}, {0, 0, 0, 0, 127, 127, 127, 255}},
        {"grey 4-bit key 15", 0, 4, {0, 0xF7}, {}, {0, 15}, {0, 0, 0, 0, 119, 119, 119, 255}},
        {"grey 16-bit key compares all 16 bits", 0, 16, {0, 0x12, 0x34, 0x12, 0x35}, {}, {0x12, 0x34},
         {0, 0, 0, 0, 0x12, 0x12, 0x12, 255}},
        {"RGB 16-bit key compares all 16 bits", 2, 16, {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 7}, {}, {1, 2, 3, 4, 5, 6},
         {0, 0, 0, 0, 5, 3, 1, 255}},
        {"palette 4-bit, width 3", 3, 4, {0, 0x01, 0x20}, {0, 0, 0, 10, 20, 30, 40, 50, 60}, {},
         {0, 0, 0, 255, 30, 20, 10, 255, 60, 50, 40, 255}},
        {"palette with a short tRNS", 3, 8, {0, 0, 3}, {200, 100, 50, 0, 0, 0, 9, 9, 9, 90, 60, 30}, {128},
         {25, 50, 100, 128, 30, 60, 90, 255}},
        {"palette 1-bit without PLTE: black and white", 3, 1, {0, 0x40}, {}, {}, {0, 0, 0, 255, 255, 255, 255, 255}},
        {"filter type 5 keeps the stored row", 6, 8, {5, 10, 20, 30, 255}, {}, {}, {30, 20, 10, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The width follows from the expected bytes, so a new case must list each pixel in full.
        // In the 4-bit palette case 12 bytes give width 3; the row bytes 0x01 0x20 hold the
        // indices 0, 1, 2 and a last half byte that is padding.
        const uint32_t width = uint32_t(c.expected.size() / 4);
        PngBuilder b;
        b.Header(width, 1, c.depth, c.colour);
        // PLTE has to come before tRNS and both before the image data, as the PNG standard orders
        // them. An empty field leaves its chunk out, which is how the case without PLTE is made.
        if (!c.palette.empty()) b.Chunk("PLTE", c.palette);
        if (!c.trns.empty()) b.Chunk("tRNS", c.trns);
        MemoryImage image;
        ASSERT_EQ(DecodeInto(b.ImageData(c.filtered).End().bytes(), image), Refusal::None);
        EXPECT_EQ(HolderBytes(image), c.expected);
    }
}

TEST(PngDecoder, PaethPredictor) {
    // The predictor forms first + second - third and returns whichever input lies nearest. Here
    // that is 10 + 20 - 15 = 15, met exactly by the third; in the last case 0 + 255 - 255 = 0
    // picks the first.
    EXPECT_EQ(imaging::PaethPredictor(10, 20, 15), 15);
    EXPECT_EQ(imaging::PaethPredictor(10, 10, 10), 10);
    EXPECT_EQ(imaging::PaethPredictor(10, 200, 10), 200);
    EXPECT_EQ(imaging::PaethPredictor(200, 10, 10), 200);
    EXPECT_EQ(imaging::PaethPredictor(0, 255, 255), 0);
}

// Truecolour reports alpha even without tRNS, while palette and grey images report it only when
// the chunk is present. The grey key 9 matches neither pixel, so the flag follows from the chunk
// and not from a transparent pixel.
TEST(PngDecoder, AlphaFlagAndFirstRowAtTheBottom) {
    struct Case {
        uint8_t colour, depth;
        Bytes trns;
        bool alpha;
    } cases[] = {{2, 8, {}, true}, {3, 8, {}, false}, {3, 8, {7}, true}, {0, 8, {}, false}, {0, 8, {0, 9}, true}};
    for (const Case& c : cases) {
        // Two rows: the top one all 255, the bottom one all 0.
        const size_t rowBytes = c.colour == 2 ? 3 : 1;
        Bytes filtered = {0};
        filtered.insert(filtered.end(), rowBytes, 255);
        filtered.push_back(0);
        filtered.insert(filtered.end(), rowBytes, 0);
        PngBuilder b;
        b.Header(1, 2, c.depth, c.colour);
        if (c.colour == 3) {
            // All entries are black but the last, which is white. The samples 255 and 0 then give
            // the same blue values as in the grey and truecolour cases, and the two row checks
            // below fit all of them.
            Bytes palette(256 * 3, 0);
            std::fill(palette.end() - 3, palette.end(), 255);
            b.Chunk("PLTE", palette);
        }
        if (!c.trns.empty()) b.Chunk("tRNS", c.trns);
        MemoryImage image;
        ASSERT_EQ(DecodeInto(b.ImageData(filtered).End().bytes(), image), Refusal::None);
        EXPECT_EQ(image.Alpha(), c.alpha) << "colour " << int(c.colour);
        // The image is one pixel wide, so a row is 4 bytes: byte 0 is the blue of the first stored
        // row and byte 4 the blue of the second.
        EXPECT_EQ(image.BitsPointer()[0], 0) << "the bottom row comes first";
        EXPECT_EQ(image.BitsPointer()[4], 255) << "the top row comes last";
    }
}

// A holder that cannot get its memory: the decoder stops and never writes.
class RefusingHolder : public imaging::PixelHolder {
public:
    bool InitializeDIB(int32_t, int32_t) override {
        // Returning false stands for a failed allocation. The call is counted so that the test can
        // tell a decoder that stops from one that tries again or never asks.
        ++initializations;
        return false;
    }
    void DestroyDIB() override {}
    // Stays null after the failed call, so a decoder that went on to write rows would write
    // through a null pointer.
    uint8_t* BitsPointer() const override { return nullptr; }
    int32_t Width() const override { return 0; }
    int32_t Height() const override { return 0; }
    // The alpha flag and the image type share one counter, because neither may be set on a holder
    // that has no image.
    void SetAlpha(bool) override { ++settings; }
    void SetImageType(int32_t) override { ++settings; }
    int initializations = 0;
    int settings = 0;
};

TEST(PngDecoder, FailedImageAllocationStopsTheLoad) {
    for (const char* name : {"basn6a08.png", "basn3p04-31i.png"}) {
        const Bytes png = ReadFile(PngSuiteFolder() + "/" + name);
        MemorySource source(png.data(), png.size());
        RefusingHolder holder;
        EXPECT_EQ(imaging::DecodePngChunks(source, holder, PngDecodeOptions{}), Refusal::ImageNotCreated) << name;
        // Exactly one attempt: the file is good enough to reach the allocation, and a refusal
        // there is final.
        EXPECT_EQ(holder.initializations, 1) << name;
        EXPECT_EQ(holder.settings, 0) << name;
    }
}

// The decoder reconstructs rows while the image data are still decompressing, yet where faults meet
// it answers as if it had first walked every chunk, then decompressed all data, then made the image
// and then its rows: a wrong chunk checksum before a decompression fault, that before a bad row.
// A 1024 x 256 palette image (more data than one window of the inflater) whose first row names a
// colour the palette lacks, with faults further on; the same with zlib's uncompress.
TEST(PngDecoder, WhereFaultsMeetTheChunkWalkComesFirst) {
    Bytes filtered;
    std::mt19937 rng(9);
    for (int y = 0; y < 256; ++y) {
        filtered.push_back(0);
        // Only column 700 of row 0 holds index 5, beyond the palette's two entries. The rest are
        // random bits, which deflate cannot shrink far below one bit each, so much of the stream
        // still lies behind the first row when it is cut or split below.
        for (int x = 0; x < 1024; ++x) filtered.push_back(y == 0 && x == 700 ? 5 : uint8_t(rng() & 1));
    }
    uLongf size = compressBound(uLong(filtered.size()));
    Bytes stream(size);
    ASSERT_EQ(compress2(stream.data(), &size, filtered.data(), uLong(filtered.size()), 1), Z_OK);
    // compress2 has replaced size with the length it really used, so the unused rest of the bound
    // is dropped. Left in, it would shift the halfway and seven-tenths points used below.
    stream.resize(size);
    auto png = [](const Bytes& first, const Bytes& second, bool breakSecondCrc) {
        PngBuilder b;
        b.Header(1024, 256, 8, 3).Chunk("PLTE", Bytes{0, 0, 0, 255, 255, 255}).Chunk("IDAT", first);
        if (!second.empty()) b.Chunk("IDAT", second);
        Bytes bytes = b.End().bytes();
        // IEND takes the last 12 bytes, 4 each for length, type and CRC, and the 4 bytes before it
        // are the CRC of the last IDAT. One flipped bit there damages the checksum and leaves the
        // compressed data as they were.
        if (breakSecondCrc) bytes[bytes.size() - 12 - 4] ^= 1;  // the CRC before IEND
        return bytes;
    };
    const size_t half = stream.size() / 2;
    const Bytes firstHalf(stream.begin(), stream.begin() + half), secondHalf(stream.begin() + half, stream.end());
    Bytes damagedStart = firstHalf;
    damagedStart[2] = 0xff;  // the first block: final, reserved type 3
    struct Case {
        const char* what;
        Bytes png;
        Refusal refusal;
    } cases[] = {
        {"a bad colour index in the first row", png(stream, {}, false), Refusal::BadPixelIndex},
        {"and the data cut short further on", png(Bytes(stream.begin(), stream.begin() + stream.size() * 7 / 10), {}, false),
         Refusal::CompressedDataEnds},
        {"and a later chunk's checksum wrong", png(firstHalf, secondHalf, true), Refusal::BadChecksum},
        {"damaged data first, a later checksum wrong", png(damagedStart, secondHalf, true), Refusal::BadChecksum},
    };
    // Both settings test CRCs, which the checksum cases need; they differ only in who
    // decompresses. The expected refusals are the same, so the order of the answers may not depend
    // on the inflater.
    const HostZlib checksums(false);
    for (const Case& c : cases) {
        for (const imaging::ZlibCalls* zlib : {static_cast<const imaging::ZlibCalls*>(&checksums),
                                               static_cast<const imaging::ZlibCalls*>(&kHostZlib)}) {
            SCOPED_TRACE(std::string(c.what) + (zlib == &kHostZlib ? ", zlib decompresses" : ", own inflater"));
            MemoryImage image;
            EXPECT_EQ(DecodeInto(c.png, image, zlib), c.refusal);
            EXPECT_EQ(image.BitsPointer(), nullptr);
        }
    }
}

// Interlaced and plain images differ here: PixelRulesByHand expects filter type 5 in an image
// without interlace to keep the stored row, while the same type in an interlaced one is refused.
TEST(PngDecoder, InterlacedFilterTypeAboveFourFails) {
    const Bytes filtered = {5, 0};  // 1x1 interlaced: pass 1 only
    MemoryImage image;
    EXPECT_EQ(DecodeInto(PngBuilder().Header(1, 1, 8, 0, 1).ImageData(filtered).End().bytes(), image),
              Refusal::BadFilter);
    EXPECT_EQ(image.BitsPointer(), nullptr);
}

TEST(PngDecoder, RefusesBrokenFiles) {
    // Each row is one filter byte and two RGBA pixels, 9 bytes. The helpers below change a copy in
    // one place, so each refusal can be put down to that change.
    const Bytes good = PngBuilder().Header(2, 2, 8, 6).ImageData(Bytes(2 * 9, 7)).End().bytes();
    auto withHeader = [](uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace = 0,
                         uint8_t compression = 0, uint8_t filter = 0) {
        // The 64 bytes of image data do not depend on the size in the header. A header of 40 000 x
        // 40 000 must therefore be refused as TooLarge from its own numbers, before the amount of
        // data matters.
        return PngBuilder().Header(w, h, depth, colour, interlace, compression, filter).ImageData(Bytes(64, 0)).End().bytes();
    };
    auto patched = [&](const char* chunk, size_t at, uint8_t value) {
        Bytes b = good;
        // FindChunk gives the position of the chunk's length field, so the data start at offset 8.
        // For IHDR, with 13 bytes of data, 8 + 13 is the first CRC byte; for IDAT, 8 + 2 is the
        // first byte after the two-byte zlib header.
        b[FindChunk(b, chunk) + at] = value;
        return b;
    };
    auto lengthOfIdat = [&](uint32_t length) {
        Bytes b = good;
        // Only the length field changes. The cases use values at the signed and unsigned 32-bit
        // limits, where a position plus length worked out in 32 bits could wrap and seem to lie
        // inside the file.
        PutBigEndian32(&b[FindChunk(b, "IDAT")], length);
        return b;
    };
    struct Case {
        const char* what;
        Bytes png;
        bool withZlib;
        Refusal refusal;
    } cases[] = {
        {"no IEND", Bytes(good.begin(), good.end() - 12), false, Refusal::Truncated},
        {"bit depth 3", withHeader(2, 2, 3, 0), false, Refusal::BadHeader},
        {"colour type 5", withHeader(2, 2, 8, 5), false, Refusal::BadHeader},
        {"RGB at bit depth 4", withHeader(2, 2, 4, 2), false, Refusal::BadHeader},
        {"interlace 2", withHeader(2, 2, 8, 0, 2), false, Refusal::BadHeader},
        {"compression 1", withHeader(2, 2, 8, 0, 0, 1), false, Refusal::BadHeader},
        {"filter method 1", withHeader(2, 2, 8, 0, 0, 0, 1), false, Refusal::BadHeader},
        {"width 0", withHeader(0, 2, 8, 0), false, Refusal::BadHeader},
        {"height 0", withHeader(2, 0, 8, 0), false, Refusal::BadHeader},
        {"width 2^31", withHeader(0x80000000u, 1, 8, 0), false, Refusal::BadHeader},
        {"width 70 000 000", withHeader(70000000, 1, 8, 6), false, Refusal::TooLarge},
        {"40 000 x 40 000", withHeader(40000, 40000, 8, 6), false, Refusal::TooLarge},
        {"one pixel over the cap", withHeader(8193, 4096, 8, 0), false, Refusal::TooLarge},
        {"IDAT length 2^31 - 1", lengthOfIdat(0x7fffffff), false, Refusal::Truncated},
        {"IDAT length 2^31", lengthOfIdat(0x80000000u), false, Refusal::Truncated},
        {"IDAT length 2^32 - 1", lengthOfIdat(0xffffffffu), false, Refusal::Truncated},
        {"IDAT CRC wrong, zlib present", patched("IDAT", 8 + 3, 0x55), true, Refusal::BadChecksum},
        {"IHDR CRC wrong, zlib present", patched("IHDR", 8 + 13, 0x55), true, Refusal::BadChecksum},
        {"deflate data damaged", patched("IDAT", 8 + 2, 0xFF), false, Refusal::BadBlockType},
        {"short IHDR", PngBuilder().Chunk("IHDR", Bytes(12, 1)).ImageData(Bytes(4, 0)).End().bytes(), false,
         Refusal::BadHeader},
        {"no IDAT", PngBuilder().Header(1, 1, 8, 0).End().bytes(), false, Refusal::NoImageData},
        {"no IHDR", PngBuilder().ImageData(Bytes{0, 0}).End().bytes(), false, Refusal::BadHeader},
        {"PLTE length not a multiple of 3",
         PngBuilder().Header(1, 1, 8, 3).Chunk("PLTE", Bytes(4, 0)).ImageData(Bytes{0, 0}).End().bytes(), false,
         Refusal::BadPalette},
        {"palette index beyond the palette",
         PngBuilder().Header(2, 1, 8, 3).Chunk("PLTE", Bytes(6, 9)).ImageData(Bytes{0, 1, 2}).End().bytes(), false,
         Refusal::BadPixelIndex},
        {"compressed data far beyond the image",
         PngBuilder().Header(1, 1, 8, 0).Chunk("IDAT", Bytes(70000, 0)).End().bytes(), false,
         Refusal::ExcessImageData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryImage image;
        EXPECT_EQ(DecodeInto(c.png, image, c.withZlib ? &kHostZlib : nullptr), c.refusal);
        EXPECT_EQ(image.BitsPointer(), nullptr);
        // The size must stay 0 as well, so that a caller who looks only at the dimensions does not
        // take a refused image for a picture.
        EXPECT_EQ(image.Width(), 0);
    }
}

TEST(PngDecoder, CrcIsTestedOnlyWithZlib) {
    const Bytes good = PngBuilder().Header(1, 1, 8, 0).Chunk("teXt", Bytes{'a', 0, 'b'}).ImageData(Bytes{0, 9}).End().bytes();
    Bytes badIdat = good;
    // The chunk's position plus 8 plus its data length is the first byte of its CRC. The length is
    // read from the file because the size of the compressed data is not known here.
    badIdat[FindChunk(badIdat, "IDAT") + 8 + BigEndian32(&badIdat[FindChunk(badIdat, "IDAT")])] ^= 1;
    Bytes badText = good;
    badText[FindChunk(badText, "teXt") + 8 + 3] ^= 1;
    // One image serves all the decodes below, so the later ones start with a holder that already
    // has a picture from an earlier success.
    MemoryImage image;
    EXPECT_EQ(DecodeInto(badIdat, image, &kHostZlib), Refusal::BadChecksum);
    EXPECT_EQ(DecodeInto(badIdat, image, nullptr), Refusal::None);
    EXPECT_EQ(DecodeInto(badText, image, &kHostZlib), Refusal::None) << "an unknown chunk is skipped without a CRC test";
    // A stored CRC of 0 is a value like any other: tested, and here it does not match.
    for (const char* chunk : {"IHDR", "IDAT"}) {
        SCOPED_TRACE(chunk);
        Bytes zero = good;
        const size_t at = FindChunk(zero, chunk);
        PutBigEndian32(&zero[at + 8 + BigEndian32(&zero[at])], 0);
        EXPECT_EQ(DecodeInto(zero, image, &kHostZlib), Refusal::BadChecksum);
        EXPECT_EQ(DecodeInto(zero, image, nullptr), Refusal::None);
    }
}

TEST(PngDecoder, EveryTruncationFailsCleanly) {
    const Bytes whole = ReadFile(PngSuiteFolder() + "/basn3p04-31i.png");
    ASSERT_FALSE(whole.empty());
    // The cuts run up to one byte short of the whole file, so even an IEND lacking just the last
    // byte of its CRC counts as Truncated. CRCs are not tested in these runs; the missing bytes
    // alone decide.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + cut);
        MemoryImage image;
        ASSERT_EQ(DecodeInto(part, image), cut < imaging::kPngSignatureSize ? Refusal::NotRecognised : Refusal::Truncated)
            << "cut at " << cut;
        ASSERT_EQ(image.BitsPointer(), nullptr);
    }
}

TEST(PngDecoder, SplitImageDataAndCallerBytesUntouched) {
    const Bytes one = ReadFile(PngSuiteFolder() + "/basn6a08.png");
    const size_t at = FindChunk(one, "IDAT");
    // The length of the one IDAT that is taken over. Whatever follows it in the file is replaced
    // by the new tail, so a sample used here must hold its whole compressed stream in a single
    // IDAT.
    const uint32_t length = BigEndian32(&one[at]);
    // The same stream in two IDAT chunks with an ancillary chunk between them.
    const Bytes data(one.begin() + at + 8, one.begin() + at + 8 + length);
    Bytes split(one.begin(), one.begin() + at);
    PngBuilder tail;
    // The cut at a third falls at an arbitrary byte of the compressed stream, so the decoder has
    // to carry its state over the chunk border and past the tEXt chunk between.
    tail.Chunk("IDAT", Bytes(data.begin(), data.begin() + length / 3))
        .Chunk("tEXt", Bytes{'k', 0, 'v'})
        .Chunk("IDAT", Bytes(data.begin() + length / 3, data.end()))
        .End();
    const Bytes rest = tail.bytes();
    // The builder's bytes open with an 8-byte signature of their own. It is skipped because the
    // front part taken from the sample already has one, and a second in mid-file would be read as
    // a chunk.
    split.insert(split.end(), rest.begin() + 8, rest.end());

    const Bytes before = split;
    MemoryImage a, b;
    ASSERT_EQ(DecodeInto(one, a, &kHostZlib), Refusal::None);
    ASSERT_EQ(DecodeInto(split, b, &kHostZlib), Refusal::None);
    EXPECT_EQ(HolderBytes(a), HolderBytes(b));
    // The source was given a pointer to this buffer, so the comparison with the copy shows that
    // decoding did not write into the caller's bytes.
    EXPECT_EQ(split, before);
}

// Every colour against every alpha, through the four-pixel path and the single-pixel tail, for the
// formats with an alpha sample: truncated by default, rounded when asked (the system decoder's way).
TEST(PngDecoder, PremultiplicationTruncatesOrRounds) {
    struct Format {
        const char* what;
        uint8_t colour, depth, bytesPerSample, samples;
    } formats[] = {{"RGBA 8-bit", 6, 8, 1, 4}, {"RGBA 16-bit", 6, 16, 2, 4}, {"grey-alpha 8-bit", 4, 8, 1, 2}};
    const uint32_t width = 259, height = 256;  // colour x % 256 at alpha y; 259 leaves a tail of three
    for (const Format& f : formats) {
        Bytes filtered;
        for (uint32_t a = 0; a < height; ++a) {
            filtered.push_back(0);
            for (uint32_t x = 0; x < width; ++x) {
                for (uint8_t s = 0; s < f.samples; ++s) {
                    // The last sample of a pixel is its alpha, equal to the row number; the others
                    // all get the same colour. The three tail pixels, x from 256 to 258, have the
                    // colours 0, 1 and 2.
                    const uint8_t value = s + 1 == f.samples ? uint8_t(a) : uint8_t(x % 256);
                    filtered.push_back(value);
                    if (f.bytesPerSample == 2) filtered.push_back(0x5A);  // the low byte is ignored
                }
            }
        }
        PngBuilder b;
        b.Header(width, height, f.depth, f.colour);
        const Bytes png = b.ImageData(filtered).End().bytes();
        for (const auto rule : {imaging::Premultiplication::Truncated, imaging::Premultiplication::Rounded}) {
            const bool rounded = rule == imaging::Premultiplication::Rounded;
            SCOPED_TRACE(std::string(f.what) + (rounded ? ", rounded" : ", truncated"));
            MemorySource source(png.data(), png.size());
            PngDecodeOptions options;
            options.premultiplication = rule;
            MemoryImage image;
            ASSERT_EQ(imaging::DecodePngChunks(source, image, options), Refusal::None);
            int wrong = 0;
            // Five wrong pixels end the search for this format and rule. A mistake in the
            // arithmetic could otherwise report tens of thousands.
            for (uint32_t a = 0; a < height && wrong < 5; ++a) {
                // Rows are stored from the bottom up, so the row written with alpha 0 is the last
                // in memory, at index 255, and alpha 255 is at index 0.
                const uint8_t* row = image.BitsPointer() + size_t(height - 1 - a) * width * 4;
                for (uint32_t x = 0; x < width && wrong < 5; ++x) {
                    const unsigned c = x % 256;
                    // Colour 1 at alpha 128 tells the rules apart: 128 / 255 truncates to 0, while
                    // (128 + 127) / 255 gives 1. Blue alone is compared below, as the red and
                    // green samples are equal to it.
                    const unsigned want = rounded ? (c * a + 127) / 255 : c * a / 255;
                    if (row[4 * x] != want || row[4 * x + 3] != a) {
                        ADD_FAILURE() << "colour " << c << " alpha " << a << ": " << int(row[4 * x]) << " alpha "
                                      << int(row[4 * x + 3]) << ", want " << want;
                        ++wrong;
                    }
                }
            }
        }
    }
}

// Plain PNGs are those whose colours no decoder corrects: 8-bit grey or truecolour with alpha and
// no colour chunk before the image data (one after it counts for nothing).
TEST(PngDecoder, PlainPngsAreTold) {
    const Bytes rows = {0, 10, 20, 30, 40};
    // The bytes are 0x000186A0 = 100000, which is how gAMA writes a gamma of 1.0. The presence of
    // the chunk is enough to make a PNG not plain, whatever its value.
    const Bytes gamma = {0, 1, 0x86, 0xA0};
    struct Case {
        const char* what;
        Bytes png;
        bool plain;
    } cases[] = {
        {"8-bit RGBA", PngBuilder().Header(1, 1, 8, 6).ImageData(rows).End().bytes(), true},
        {"8-bit grey-alpha", PngBuilder().Header(1, 1, 8, 4).ImageData({0, 1, 2}).End().bytes(), true},
        {"8-bit RGB", PngBuilder().Header(1, 1, 8, 2).ImageData({0, 1, 2, 3}).End().bytes(), false},
        {"8-bit grey", PngBuilder().Header(1, 1, 8, 0).ImageData({0, 1}).End().bytes(), false},
        {"16-bit grey-alpha", PngBuilder().Header(1, 1, 16, 4).ImageData({0, 1, 2, 3, 4}).End().bytes(), false},
        {"gamma", PngBuilder().Header(1, 1, 8, 6).Chunk("gAMA", gamma).ImageData(rows).End().bytes(), false},
        {"sRGB", PngBuilder().Header(1, 1, 8, 6).Chunk("sRGB", {0}).ImageData(rows).End().bytes(), false},
        {"ICC profile", PngBuilder().Header(1, 1, 8, 6).Chunk("iCCP", {'p', 0, 0}).ImageData(rows).End().bytes(), false},
        {"chromaticities", PngBuilder().Header(1, 1, 8, 6).Chunk("cHRM", Bytes(32)).ImageData(rows).End().bytes(), false},
        {"gamma after the data", PngBuilder().Header(1, 1, 8, 6).ImageData(rows).Chunk("gAMA", gamma).End().bytes(), true},
        {"text first", PngBuilder().Header(1, 1, 8, 6).Chunk("tEXt", {'a', 0, 'b'}).ImageData(rows).End().bytes(), true},
        {"no image data", PngBuilder().Header(1, 1, 8, 6).End().bytes(), false},
        {"header only", PngBuilder().Header(1, 1, 8, 6).bytes(), false},
        {"signature only", PngBuilder().bytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(imaging::IsPlainPng(c.png.data(), c.png.size()), c.plain);
        MemoryImage image;
        const Refusal refusal = imaging::DecodePlainPng(c.png.data(), c.png.size(), image, nullptr);
        if (c.plain) {
            EXPECT_EQ(refusal, Refusal::None);
        } else {
            // NotRecognised here does not mean a broken file: the 8-bit RGB case, for one, is a
            // format that DecodePngChunks accepts. Such a file is turned away before the holder is
            // touched.
            EXPECT_EQ(refusal, Refusal::NotRecognised);
            EXPECT_EQ(image.BitsPointer(), nullptr) << "nothing is decoded";
        }
    }
    // A chunk whose length runs past the end, before any image data.
    Bytes cut = PngBuilder().Header(1, 1, 8, 6).Chunk("tEXt", {'a', 0, 'b'}).ImageData(rows).End().bytes();
    // With its true length this is the "text first" case, which is plain. The false length reaches
    // past the end of the buffer, so the walk must stop there and must not count the IDAT behind
    // it as found.
    PutBigEndian32(&cut[FindChunk(cut, "tEXt")], 0x7FFFFFF0u);
    EXPECT_FALSE(imaging::IsPlainPng(cut.data(), cut.size()));
}
