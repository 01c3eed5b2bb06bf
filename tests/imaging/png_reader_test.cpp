// cPngReader under Wine: the PngSuite images through the own decoder (zlib present and absent) and
// through GDI+, against libpng's pixels; zlib's CRC test; writing PNG through GDI+.
#include "imaging/gdiplus_png.h"
#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "imaging/plain_png.h"
#include "imaging/png_reader.h"
#include "harness/harness.h"
#include "imaging/pixel_hash.h"
#include "runtime/core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::wstring SuiteFolderOfImages() { return harness::TestDataFolder() + L"\\imaging\\pngsuite"; }

// A file that can't be read comes back as an empty vector, so a wrong path shows up later, as a
// failed load or as the exception `at()` throws on a short array.
std::vector<uint8_t> FileBytes(const std::wstring& path) {
    auto bytes = harness::ReadFileBytes(path);
    return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

// An unreadable reference.txt is parsed as empty text. A loop over an empty list would pass
// without testing anything, so the callers need a check on how much was covered.
std::map<std::string, std::string> ReferenceList(const std::wstring& folder = SuiteFolderOfImages()) {
    auto text = harness::ReadFileBytes(folder + L"\\reference.txt");
    return pngtest::ParseReferenceList(text ? *text : std::string());
}

// The PngSuite images, then the larger sample images, each with the reference list of its folder.
std::vector<std::pair<std::wstring, std::map<std::string, std::string>>> ImageFolders() {
    const std::wstring samples = harness::TestDataFolder() + L"\\imaging\\png_samples";
    return {{SuiteFolderOfImages(), ReferenceList()}, {samples, ReferenceList(samples)}};
}

// The hash runs over ScanWidth() * Height() bytes in stored order, so a flipped image or swapped
// colour channels give another line even when the size is right.
std::string LineOf(const std::string& name, const cImage32& image) {
    return pngtest::ReferenceLine(name, image.Width(), image.Height(),
                                  pngtest::Fnv1a64(image.BitsPointer(), size_t(image.ScanWidth()) * image.Height()));
}

// The first byte is widened before its shift because a value of 128 or more shifted by 24 doesn't
// fit a signed int; the other shifts stay within it. Bytes 0, 0, 0, 13 give 13.
uint32_t BigEndian32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

// The walk starts behind the 8-byte signature and steps over length, type, data and CRC: IHDR at 8
// with 13 data bytes puts the next chunk at 8 + 12 + 13 = 33. 0 can mean "not found" because the
// signature is at that offset.
size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
    for (size_t pos = 8; pos + 8 <= png.size(); pos += 12 + size_t(BigEndian32(&png[pos])))
        if (std::memcmp(&png[pos + 4], type, 4) == 0) return pos;
    return 0;
}

// One library combination to run the images under; `what` goes into the failure messages to tell
// which combination failed.
struct Setting {
    const char* what;
    bool zlib;
    bool gdiplus;
};

}  // namespace

TEST(PngReader, PngSuiteMatchesLibpngWithoutGdiPlus) {
    for (const auto& [folder, reference] : ImageFolders()) {
        // Guards against a lost or cut reference list, with which the loops below would pass after
        // comparing little or nothing.
        ASSERT_GE(reference.size(), 8u) << rt::ToUtf8(folder);
        for (const Setting& s : {Setting{"zlib present", true, false}, Setting{"zlib absent", false, false}}) {
            // An empty folder name leaves zlib unfound. The choice lasts until the end of this
            // loop body, so both loads of each image run under it.
            imaging::ScopedLibraryChoice choice(s.zlib ? harness::SuiteFolder() : L"", s.gdiplus);
            // Shows that the choice took effect. If zlib were found in both rounds, the decoder's
            // own inflating would go untested while the test still passed.
            ASSERT_EQ(imaging::Zlib() != nullptr, s.zlib) << "zlib.dll in " << rt::ToUtf8(harness::SuiteFolder());
            for (const auto& [name, line] : reference) {
                cImage32 image;
                ASSERT_TRUE(image.LoadPicture_File(folder + L"\\" + rt::FromUtf8(name))) << name << ", " << s.what;
                EXPECT_EQ(LineOf(name, image), line) << s.what;
                EXPECT_EQ(image.ImageType(), 10);
                // The same bytes from an array.
                cImage32 fromBytes;
                ASSERT_TRUE(fromBytes.LoadPicture_Stream(FileBytes(folder + L"\\" + rt::FromUtf8(name))));
                EXPECT_EQ(LineOf(name, fromBytes), line) << s.what << ", from bytes";
            }
        }
    }
}

// GDI+ draws the picture into the image itself. Opaque pixels must come out exactly as libpng
// decodes them; where alpha lies between 0 and 255 the alpha must match and each colour may differ
// from the truncated premultiplication by the rounding GDI+ applies (at most 1).
TEST(PngReader, PngSuiteThroughGdiPlus) {
    if (!imaging::GdiPlusAvailable()) GTEST_SKIP() << "no GDI+ here";
    for (const auto& [folder, reference] : ImageFolders()) {
        for (const auto& [name, line] : reference) {
            const std::wstring path = folder + L"\\" + rt::FromUtf8(name);
            cImage32 own;
            {
                // The own decoder's image is first tied to the reference line, so comparing GDI+
                // with it below is comparing GDI+ with libpng. The inner block ends this choice
                // before the GDI+ one starts.
                imaging::ScopedLibraryChoice choice(L"", false);
                ASSERT_TRUE(own.LoadPicture_File(path));
                ASSERT_EQ(LineOf(name, own), line);
            }
            imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), true);
            cImage32 image;
            ASSERT_TRUE(image.LoadPicture_File(path)) << name;
            EXPECT_EQ(image.ImageType(), 10);
            // Pictures with an alpha channel load in a pixel format with the alpha flag, 16-bit ones too.
            const uint8_t colourType = FileBytes(path).at(25);
            if (colourType == 4 || colourType == 6) {
                EXPECT_TRUE(image.Alpha()) << name;
            }
            ASSERT_EQ(image.Width(), own.Width()) << name;
            ASSERT_EQ(image.Height(), own.Height()) << name;
            int worst = 0;
            // One index serves both buffers, which is why width and height are asserted first.
            // Pixels are counted in stored order, so the number in a message isn't counted from
            // the top left.
            for (size_t i = 0; i < size_t(own.ScanWidth()) * own.Height(); i += 4) {
                const uint8_t* a = own.BitsPointer() + i;
                const uint8_t* b = image.BitsPointer() + i;
                ASSERT_EQ(a[3], b[3]) << name << ": alpha of pixel " << i / 4;
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(int(a[c]) - int(b[c]));
                    // Premultiplying by 255 leaves a colour unchanged and by 0 gives 0, so no
                    // rounding can excuse a difference. Between them it can: 101 * 128 / 255 is
                    // 50.7, which is 50 truncated and 51 rounded.
                    if (a[3] == 255 || a[3] == 0) {
                        ASSERT_EQ(d, 0) << name << ": pixel " << i / 4 << " channel " << c;
                    }
                    worst = std::max(worst, d);
                }
            }
            EXPECT_LE(worst, 1) << name;
        }
    }
}

// The test images without their colour chunks: those left plain decode through the own decoder
// exactly as GDI+ leaves them, byte for byte and with the same alpha flag, translucent pixels too.
TEST(PngReader, PlainPngsDecodeAsGdiPlusLeavesThem) {
    if (!imaging::GdiPlusAvailable()) GTEST_SKIP() << "no GDI+ here";
    imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), true);
    // Counts of what was really compared. Images that DecodePlainPng refuses are passed over, so
    // without the minimums at the end a decoder that refused nearly everything could pass.
    int plain = 0, translucent = 0;
    for (const auto& [folder, reference] : ImageFolders()) {
        for (const auto& [name, line] : reference) {
            std::vector<uint8_t> png = FileBytes(folder + L"\\" + rt::FromUtf8(name));
            for (const char* colour : {"gAMA", "cHRM", "iCCP", "sRGB"}) {
                // A chunk takes 12 bytes besides its data, so a gAMA chunk of 4 data bytes removes
                // 16. The other chunks stay valid, since each CRC covers its own chunk. The first
                // chunk of each type is removed.
                if (const size_t at = FindChunk(png, colour))
                    png.erase(png.begin() + at, png.begin() + at + 12 + BigEndian32(&png[at]));
            }
            cImage32 own;
            // The decoder itself decides what is plain: a refusal means the image is outside its
            // range and there is nothing to compare.
            if (imaging::DecodePlainPng(png.data(), png.size(), own, imaging::Zlib()) != imaging::Refusal::None) {
                // Depth and colour type can still be read at their fixed offsets after the
                // erasing, because IHDR comes first and the removed chunks follow it.
                const uint8_t depth = png.at(24), colour = png.at(25);
                EXPECT_FALSE(depth == 8 && (colour == 4 || colour == 6)) << name << ": 8-bit with alpha is plain";
                continue;
            }
            ++plain;
            cImage32 system;
            // GDI+ is called directly. LoadPicture_Stream could fall back to the own decoder,
            // which would then be compared with itself.
            ASSERT_TRUE(imaging::LoadWithGdiPlus(png.data(), png.size(), L"", system)) << name;
            ASSERT_EQ(own.Width(), system.Width()) << name;
            ASSERT_EQ(own.Height(), system.Height()) << name;
            EXPECT_EQ(own.Alpha(), system.Alpha()) << name;
            const size_t size = size_t(own.ScanWidth()) * own.Height();
            for (size_t i = 0; i < size; i += 4) {
                // Partly transparent pixels are the ones where the rounding of the
                // premultiplication shows, so they are counted to prove that the comparison met
                // enough of them.
                if (own.BitsPointer()[i + 3] != 0 && own.BitsPointer()[i + 3] != 255) ++translucent;
                if (std::memcmp(own.BitsPointer() + i, system.BitsPointer() + i, 4) != 0) {
                    ADD_FAILURE() << name << ": pixel " << i / 4 << " differs";
                    // One failure per image is enough; a wrong rounding rule would otherwise
                    // report thousands of pixels.
                    break;
                }
            }
        }
    }
    EXPECT_GE(plain, 4);
    EXPECT_GT(translucent, 1000);
}

TEST(PngReader, ChunkCrcTestedOnlyWithZlib) {
    std::vector<uint8_t> png = FileBytes(SuiteFolderOfImages() + L"\\basn2c08.png");
    const size_t idat = FindChunk(png, "IDAT");
    ASSERT_NE(idat, 0u);
    // The CRC follows 4 length bytes, 4 type bytes and the data. Flipping one bit is sure to make
    // it wrong, while the compressed pixels stay intact, so the checksum is the one reason to
    // refuse the file.
    png[idat + 8 + BigEndian32(&png[idat])] ^= 0x01;  // the IDAT's stored CRC
    {
        imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), false);
        cImage32 image;
        EXPECT_FALSE(image.LoadPicture_Stream(png));
        EXPECT_EQ(image.handle(), nullptr);
        // LoadPicture_Stream tells just success or failure; the reader's result shows that the
        // data was recognised as PNG and then refused for its checksum.
        const imaging::ReaderResult result = imaging::ReadPngStream(png.data(), png.size(), image);
        EXPECT_TRUE(result.taken);
        EXPECT_EQ(result.refusal, imaging::Refusal::BadChecksum);
    }
    {
        // Same bytes, but with no zlib to compute a CRC the wrong one goes unnoticed and the
        // intact image data decodes.
        imaging::ScopedLibraryChoice choice(L"", false);
        cImage32 image;
        EXPECT_TRUE(image.LoadPicture_Stream(png));
    }
}

// The rows expected true have bit 0x00040000 or 0x00080000 set and those expected false have
// neither. 64bppPARGB has just the second of them here, so a test of the first bit alone would
// fail on it.
TEST(PngReader, AlphaFollowsThePixelFormatsAlphaFlag) {
    struct Case {
        const char* format;
        int32_t value;
        bool alpha;
    } cases[] = {
        {"32bppARGB", 0x0026200A, true},   {"32bppPARGB", 0x000E200B, true},  {"64bppARGB", 0x0034400D, true},
        {"64bppPARGB", 0x001A400E, true},  {"16bppARGB1555", 0x00061007, true}, {"32bppRGB", 0x00022009, false},
        {"24bppRGB", 0x00021808, false},   {"48bppRGB", 0x0010300C, false},  {"8bppIndexed", 0x00030803, false},
    };
    for (const Case& c : cases) EXPECT_EQ(imaging::PixelFormatHasAlpha(c.value), c.alpha) << c.format;
}

TEST(PngReader, OwnDecoderRunsWhenGdiPlusRefuses) {
    if (!imaging::GdiPlusAvailable()) GTEST_SKIP() << "no GDI+ here";
    // Zero zlib header bytes (and so a wrong CRC): GDI+ refuses the data, the own decoder, which
    // skips the header and without zlib tests no CRC, reads it.
    std::vector<uint8_t> png = FileBytes(SuiteFolderOfImages() + L"\\basn6a08.png");
    const size_t idat = FindChunk(png, "IDAT");
    // The chunk's data starts 8 bytes after its offset, and its first two bytes are the zlib
    // header. The compressed blocks behind them are unchanged.
    png[idat + 8] = png[idat + 9] = 0;
    // GDI+ is allowed but zlib is not: with zlib the CRC, now wrong, would be tested and the own
    // decoder would refuse the file too.
    imaging::ScopedLibraryChoice choice(L"", true);
    cImage32 probe;
    // The precondition of the test: since GDI+ alone fails on these bytes, an image from
    // LoadPicture_Stream below must come from the own decoder.
    ASSERT_FALSE(imaging::LoadWithGdiPlus(png.data(), png.size(), L"", probe));
    EXPECT_EQ(probe.handle(), nullptr) << "a refused GDI+ load leaves no image";
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Stream(png));
    EXPECT_EQ(image.Width(), 32);
    // The damage touches no pixel data, so the result must equal the reference line of the
    // undamaged file. The gAMA chunk is still there; the next test removes it to make the file
    // plain.
    EXPECT_EQ(LineOf("basn6a08.png", image), ReferenceList()["basn6a08.png"]);
}

// A damaged plain PNG that GDI+ refuses is premultiplied by the own decoder as GDI+ would have done
// it, as the icon button's plain path (DecodePlainPng) does: the two give the same pixels.
TEST(PngReader, DamagedPlainPngDecodesAsThePlainPathDecodesIt) {
    if (!imaging::GdiPlusAvailable()) GTEST_SKIP() << "no GDI+ here";
    std::vector<uint8_t> png = FileBytes(SuiteFolderOfImages() + L"\\basn6a08.png");
    const size_t gamma = FindChunk(png, "gAMA");
    ASSERT_NE(gamma, 0u);
    png.erase(png.begin() + long(gamma), png.begin() + long(gamma + 12 + BigEndian32(&png[gamma])));
    // Looked up after the erasing, which moved the IDAT 16 bytes towards the start; an offset
    // taken earlier would put the zeros in the wrong place.
    const size_t idat = FindChunk(png, "IDAT");
    png[idat + 8] = png[idat + 9] = 0;
    imaging::ScopedLibraryChoice choice(L"", true);
    cImage32 probe;
    ASSERT_FALSE(imaging::LoadWithGdiPlus(png.data(), png.size(), L"", probe));
    cImage32 library, plain;
    ASSERT_TRUE(library.LoadPicture_Stream(png));
    // Under this choice Zlib() gives null, so the CRC that the zeroed header bytes made wrong
    // isn't tested here either.
    ASSERT_EQ(imaging::DecodePlainPng(png.data(), png.size(), plain, imaging::Zlib()), imaging::Refusal::None);
    ASSERT_EQ(library.Width(), plain.Width());
    const size_t size = size_t(plain.ScanWidth()) * size_t(plain.Height());
    size_t differ = 0;
    // Counts the differing bytes instead of stopping at the first, so the message tells a rounding
    // difference in a few bytes from a wholly different image.
    for (size_t i = 0; i < size; ++i) differ += library.BitsPointer()[i] != plain.BitsPointer()[i];
    EXPECT_EQ(differ, 0u) << "bytes of " << size;
}

// LoadStream returns whether the data is PNG, not whether an image was made. A caller that needs
// the image must look at its handle, as the truncated case shows.
TEST(PngReader, ReaderResultMeansRecognised) {
    imaging::ScopedLibraryChoice choice(L"", false);
    std::vector<uint8_t> png = FileBytes(SuiteFolderOfImages() + L"\\basn0g08.png");
    cPngReader reader;
    cImage32 image;
    EXPECT_TRUE(reader.LoadStream(png, image, 0, int32_t(png.size())));
    EXPECT_NE(image.handle(), nullptr);
    // Truncated: still PNG (true) but no image.
    cImage32 cut;
    // The byte left out is the last of IEND's CRC. The image data is complete and no CRC is tested
    // without zlib, yet a file whose last chunk is cut short is refused.
    EXPECT_TRUE(reader.LoadStream(png, cut, 0, int32_t(png.size()) - 1));
    EXPECT_EQ(cut.handle(), nullptr);
    EXPECT_EQ(imaging::ReadPngStream(png.data(), png.size() - 1, cut).refusal, imaging::Refusal::Truncated);
    // Not PNG, or a window outside the array.
    std::vector<uint8_t> other(png.size(), 'x');
    EXPECT_FALSE(reader.LoadStream(other, image, 0, int32_t(other.size())));
    // Start 10 plus the full size ends 10 bytes past the array. The next call starts before it.
    // Both windows must be rejected, not trimmed to fit.
    EXPECT_FALSE(reader.LoadStream(png, image, 10, int32_t(png.size())));
    EXPECT_FALSE(reader.LoadStream(png, image, -1, 8));
    EXPECT_FALSE(reader.LoadFile(L"x:\\no\\such.png", image));
    EXPECT_EQ(imaging::ReadPngFile(L"x:\\no\\such.png", image).refusal, imaging::Refusal::UnreadableSource);
}

TEST(PngReader, GdiPlusAlphaAndSavingPng) {
    if (!imaging::GdiPlusAvailable()) GTEST_SKIP() << "no GDI+ here";
    harness::ScratchFolder folder(L"png_reader_save");
    imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), true);
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_File(SuiteFolderOfImages() + L"\\basn6a08.png"));
    EXPECT_TRUE(image.Alpha()) << "an RGBA PNG carries alpha";

    // Pixels of alpha 0 and 255 only, so the round trip through straight alpha is exact.
    cImage32 opaque;
    ASSERT_TRUE(opaque.InitializeDIB(3, 2));
    // Two rows of three pixels as B, G, R, A, the bottom row first. Four bytes a pixel make rows
    // of 12 bytes with no padding, so one copy of 24 bytes fills the image. The transparent pixels
    // have zero colours, as premultiplied pixels must.
    const uint8_t pixels[] = {10, 20, 30, 255, 0, 0, 0, 0, 40, 50, 60, 255, 1, 2, 3, 255, 4, 5, 6, 255, 0, 0, 0, 0};
    std::memcpy(opaque.BitsPointer(), pixels, sizeof pixels);
    opaque.SetAlpha(true);
    cPngReader writer;
    std::vector<uint8_t> encoded;
    // With an empty path the PNG is delivered in `encoded`; the calls further down pass a path and
    // write a file.
    ASSERT_TRUE(writer.SaveTo(L"", encoded, opaque));
    // The signature plus one empty chunk is 20 bytes, so the two comparisons that follow stay
    // inside the array.
    ASSERT_GT(encoded.size(), 8u + 12u);
    EXPECT_EQ(std::memcmp(encoded.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::memcmp(&encoded[encoded.size() - 12], "\0\0\0\0IEND\xae\x42\x60\x82", 12), 0)
        << "the array ends with IEND: it has the stream's real length";
    EXPECT_EQ(std::memcmp(opaque.BitsPointer(), pixels, sizeof pixels), 0) << "saving leaves the image as it was";
    {
        // Read back by the own decoder, so a mistake that GDI+ made alike in writing and reading,
        // such as a flipped image, can't cancel itself out.
        imaging::ScopedLibraryChoice own(L"", false);
        cImage32 back;
        ASSERT_TRUE(back.LoadPicture_Stream(encoded));
        ASSERT_EQ(back.Width(), 3);
        EXPECT_EQ(std::memcmp(back.BitsPointer(), pixels, sizeof pixels), 0) << "saved upright, decoded the same";
    }

    // Onto an existing read-only file: replaced.
    const std::wstring target = folder.WriteFile(L"old.png", "old");
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(writer.SaveTo(target, encoded, opaque));
    cImage32 reloaded;
    EXPECT_TRUE(reloaded.LoadPicture_File(target));
    EXPECT_EQ(reloaded.Width(), 3);

    // Never given a bitmap, so there is nothing to encode and SaveTo must report failure.
    cImage32 empty;
    EXPECT_FALSE(writer.SaveTo(folder / L"empty.png", encoded, empty));
    {
        imaging::ScopedLibraryChoice off(harness::SuiteFolder(), false);
        // The failed save must also leave an existing file alone, so the writer may not delete or
        // empty the target before it knows that it can encode.
        const std::wstring kept = folder.WriteFile(L"kept.png", "kept");
        EXPECT_FALSE(writer.SaveTo(kept, encoded, opaque)) << "no PNG writer without GDI+";
        EXPECT_EQ(harness::ReadFileBytes(kept), "kept");
    }
}

// A valid PNG of 8193 x 4096 pixels (1-bit grey), just over the decoded-size cap of 2^25 pixels. GDI+
// could decode it, but neither path may make an image of it.
TEST(PngReader, DecodedSizeCapHoldsOnBothPaths) {
    const std::wstring path = harness::TestDataFolder() + L"\\imaging\\fixtures\\over_cap.png";
    const std::vector<uint8_t> png = FileBytes(path);
    // Without this an unreadable fixture would satisfy the failed loads below for the wrong
    // reason.
    ASSERT_FALSE(png.empty());
    // 8192 x 4096 is exactly 2^25 pixels, so one more column puts this image 4096 pixels over the
    // cap. The cap has to be applied before GDI+ gets the data, or the first round would yield an
    // image.
    for (bool gdiplus : {true, false}) {
        imaging::ScopedLibraryChoice choice(harness::SuiteFolder(), gdiplus);
        cImage32 image;
        EXPECT_FALSE(image.LoadPicture_Stream(png)) << "GDI+ " << gdiplus;
        EXPECT_FALSE(image.LoadPicture_File(path)) << "GDI+ " << gdiplus;
        EXPECT_EQ(image.handle(), nullptr);
        // The exact refusal shows that the size was the cause, and not damage or an unreadable
        // file.
        EXPECT_EQ(imaging::ReadPngFile(path, image).refusal, imaging::Refusal::TooLarge) << "GDI+ " << gdiplus;
    }
}
