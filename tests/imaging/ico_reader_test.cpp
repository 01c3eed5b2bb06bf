// cIcoReader under Wine: bitmap entries converted by GDI with their mask or alpha, headers that
// would mislead GDI mended or refused, and the caller's bytes left as they were.
#include "imaging/ico_reader.h"

#include "imaging/image32.h"
#include "harness/harness.h"
#include "runtime/core/text.h"
#include "chain_load.h"
#include "image_bytes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

namespace {

using namespace imagebytes;
using imaging::Refusal;

// BGRA of the pixel (x, y from the top).
Bytes PixelAt(const cImage32& image, int x, int y) {
    const uint8_t* p = image.BitsPointer() + (size_t(image.Height() - 1 - y) * image.Width() + x) * 4;
    return Bytes(p, p + 4);
}

// A 16 x 16 entry at `bits` whose mask hides the top-left pixel (the last mask row is the top row).
Bytes MaskedEntry(int bits, int headerWidth = -1) {
    Bytes entry = IconBitmapEntry(16, 16, bits, -1, headerWidth);
    entry[entry.size() - 4] = 0x80;
    return entry;
}

}  // namespace

TEST(IcoReader, BitmapEntriesAndTheirMask) {
    for (int bits : {4, 8, 24}) {
        SCOPED_TRACE(bits);
        const Bytes icon = Icon({{16, 16, 0, MaskedEntry(bits)}});
        const Bytes before = icon;
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_Stream(icon));
        EXPECT_EQ(icon, before) << "the entry's header and depth are read, never written back";
        EXPECT_EQ(image.ImageType(), imaging::kImageIconMasked);
        EXPECT_TRUE(image.Alpha());
        EXPECT_EQ(PixelAt(image, 0, 0), Bytes(4, 0)) << "masked";
        // Bottom-left pixel: the first colour byte(s) 1, 2, 3: palette entry 0 (bytes 0, 1, 2) at 4 bits
        // (index 0 in the high half of byte 1), entry 1 (bytes 4, 5, 6) at 8 bits, or the bytes themselves.
        const Bytes want = bits == 4 ? Bytes{0, 1, 2, 255} : bits == 8 ? Bytes{4, 5, 6, 255} : Bytes{1, 2, 3, 255};
        EXPECT_EQ(PixelAt(image, 0, 15), want);
    }
    // No mask bit set: no alpha.
    cImage32 plain;
    ASSERT_TRUE(plain.LoadPicture_Stream(Icon({{16, 16, 0, IconBitmapEntry(16, 16, 24)}})));
    EXPECT_FALSE(plain.Alpha());
    EXPECT_EQ(plain.ImageType(), imaging::kImageIconMasked);
}

// A 32-bit entry whose alpha bytes are all 0 takes its transparency from the mask, as the system
// draws such icons; one with alpha uses it, premultiplied.
TEST(IcoReader, ThirtyTwoBitEntries) {
    Bytes zeroAlpha = MaskedEntry(32);
    for (size_t i = 40 + 3; i < 40 + 16 * 16 * 4; i += 4) zeroAlpha[i] = 0;
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_Stream(Icon({{16, 16, 0, zeroAlpha}}, type)));
        EXPECT_EQ(image.ImageType(), type == 1 ? imaging::kImageIconMasked : imaging::kImageCursorMasked);
        EXPECT_EQ(PixelAt(image, 0, 0), Bytes(4, 0));
        EXPECT_EQ(PixelAt(image, 0, 15), (Bytes{1, 2, 3, 255}));
    }
    Bytes withAlpha = zeroAlpha;
    for (size_t i = 40 + 3; i < 40 + 16 * 16 * 4; i += 4) withAlpha[i] = 128;
    withAlpha[40] = 0;
    withAlpha[42] = 200;  // bottom-left: red 200 at alpha 128
    for (int type : {1, 2}) {
        cImage32 image;
        ASSERT_TRUE(image.LoadPicture_Stream(Icon({{16, 16, 0, withAlpha}}, type)));
        EXPECT_EQ(image.ImageType(), type == 1 ? imaging::kImageIconAlpha : imaging::kImageCursorAlpha);
        EXPECT_EQ(PixelAt(image, 0, 15), (Bytes{0, 1, 100, 128}));
        EXPECT_EQ(PixelAt(image, 0, 0)[3], 128) << "alpha bytes win over the mask";
    }
}

TEST(IcoReader, MisleadingEntries) {
    // A header width other than the entry's: the entry's is used, the rows read as the entry lays them.
    cImage32 wide;
    ASSERT_TRUE(wide.LoadPicture_Stream(Icon({{16, 16, 0, MaskedEntry(24, 4000)}})));
    EXPECT_EQ(wide.Width(), 16);
    EXPECT_EQ(PixelAt(wide, 1, 15), (Bytes{4, 5, 6, 255}));

    Bytes compressed = IconBitmapEntry(16, 16, 8);
    Put32(compressed, 16, 1);
    Bytes outside = Icon({{16, 16, 0, IconBitmapEntry(16, 16, 8)}});
    Put32(outside, 18, 0x7FFFFF00);
    Bytes cut = IconBitmapEntry(16, 16, 8);
    Put32(cut, 0, 600);  // the rows would start past the entry
    struct Case {
        const char* what;
        Bytes icon;
        Refusal refusal;
    } cases[] = {
        {"compressed entry: taken, no image", Icon({{16, 16, 0, compressed}}), Refusal::Unsupported},
        {"entry outside the file", outside, Refusal::Truncated},
        {"header pushing the rows out of the entry", Icon({{16, 16, 0, cut}}), Refusal::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        EXPECT_EQ(samples::LoadThroughChain(c.icon, image), c.refusal);
        EXPECT_EQ(image.handle(), nullptr);
    }
}

TEST(IcoReader, ChoiceAndRange) {
    // 16 x 16 at 8 bits and 32 x 32 at 24 bits: no wanted size means 32.
    const Bytes icon = Icon({{16, 16, 0, IconBitmapEntry(16, 16, 8)}, {32, 32, 0, IconBitmapEntry(32, 32, 24)}});
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Stream(icon));
    EXPECT_EQ(image.Width(), 32);
    ASSERT_TRUE(image.LoadPicture_Stream(icon, 16, 16));
    EXPECT_EQ(image.Width(), 16);
    Bytes larger(77 + icon.size(), 0);
    std::copy(icon.begin(), icon.end(), larger.begin() + 77);
    cImage32 embedded;
    ASSERT_TRUE(embedded.LoadPicture_Stream(larger, 16, 16, 77, int32_t(icon.size())));
    EXPECT_EQ(Bytes(embedded.BitsPointer(), embedded.BitsPointer() + 16 * 16 * 4),
              Bytes(image.BitsPointer(), image.BitsPointer() + 16 * 16 * 4));
}

// Files the system's own icon loader reads: two entries sharing their data, and an icon with an
// extra all-zero directory entry. They load as the same icon alone does.
TEST(IcoReader, EntriesSharingDataAndAnEmptyEntry) {
    Bytes entry = IconBitmapEntry(32, 32, 32);
    for (size_t i = 40 + 3; i < 40 + 32 * 32 * 4; i += 4) entry[i] = 200;
    const Bytes alone = Icon({{32, 32, 32, entry}});
    Bytes shared = Icon({{32, 32, 32, entry}, {32, 32, 32, entry}});
    Put32(shared, 6 + 16 + 12, Get32(shared, 6 + 12));
    shared.resize(shared.size() - entry.size());
    Bytes emptyEntry = Icon({{32, 32, 32, entry}, {0, 0, 0, {}}});
    std::fill(emptyEntry.begin() + 22, emptyEntry.begin() + 38, 0);
    cImage32 reference;
    ASSERT_EQ(samples::LoadThroughChain(alone, reference), Refusal::None);
    const Bytes want(reference.BitsPointer(), reference.BitsPointer() + 32 * 32 * 4);
    harness::ScratchFolder folder(L"ico-reader");
    for (const auto& [name, icon] :
         {std::pair<const wchar_t*, Bytes>{L"shared.ico", shared}, {L"empty.ico", emptyEntry}}) {
        SCOPED_TRACE(rt::ToUtf8(name));
        const std::wstring file =
            folder.WriteFile(name, std::string_view(reinterpret_cast<const char*>(icon.data()), icon.size()));
        HICON system = static_cast<HICON>(::LoadImageW(nullptr, file.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
        EXPECT_NE(system, nullptr) << "the system loads it";
        if (system) ::DestroyIcon(system);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(icon, image), Refusal::None);
        EXPECT_EQ(image.ImageType(), imaging::kImageIconAlpha);
        ASSERT_EQ(image.Width(), 32);
        EXPECT_EQ(Bytes(image.BitsPointer(), image.BitsPointer() + 32 * 32 * 4), want);
    }
}

// Behind a picture-stream prefix an icon or cursor goes through the icon reader as the same bytes
// alone, its entry chosen by the wanted size.
TEST(IcoReader, BehindAStreamPrefix) {
    const Bytes icon = Icon({{16, 16, 0, MaskedEntry(8)}, {32, 32, 0, IconBitmapEntry(32, 32, 24)}}, 2);
    for (int32_t wanted : {16, 32}) {
        SCOPED_TRACE(wanted);
        cImage32 alone, prefixed;
        ASSERT_EQ(samples::LoadThroughChain(icon, alone, wanted, wanted), Refusal::None);
        ASSERT_EQ(samples::LoadThroughChain(StreamPrefix(StreamPrefix(icon)), prefixed, wanted, wanted), Refusal::None);
        EXPECT_EQ(prefixed.Width(), wanted);
        EXPECT_EQ(prefixed.ImageType(), imaging::kImageCursorMasked);
        EXPECT_EQ(prefixed.Alpha(), alone.Alpha());
        EXPECT_EQ(Bytes(prefixed.BitsPointer(), prefixed.BitsPointer() + wanted * wanted * 4),
                  Bytes(alone.BitsPointer(), alone.BitsPointer() + wanted * wanted * 4));
    }
}
