// The BMP reader's header checks, the copy it gives the system loader, its direct path and the alpha
// analysis, natively under the sanitizers: an oversized header, or one that cannot be bounded, is
// refused before anything is allocated or handed on; the loader's copy holds everything any other
// header announces; the caller's bytes are never changed.
#include "imaging/bmp_decoder.h"

#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "bmp_loader_reading.h"
#include "image_bytes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using imaging::BmpRoute;
using imaging::Refusal;

using namespace imagebytes;

imaging::BmpPlan Plan(const std::vector<uint8_t>& b) {
    return imaging::PlanBmp(b.data(), b.size(), imaging::kMaxDecodedPixels);
}

Bytes LoaderCopy(const Bytes& file) {
    const imaging::BmpPlan plan = Plan(file);
    Bytes copy(size_t(plan.loaderSize), 0xEE);
    imaging::BuildLoaderCopy(file.data(), file.size(), plan, copy.data());
    return copy;
}

// A 1 x 1 BMP of 8 bits whose pixel has `index`, with room for one colour entry only: 62 bytes.
Bytes OneColourEntry(uint8_t index, uint32_t coloursUsed = 0) {
    Bytes b = Bmp(1, 1, 8);
    b.resize(54);
    Append(b, {10, 20, 30, 0, index, 0, 0, 0});
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 58);
    Put32(b, 46, coloursUsed);
    return b;
}

// A 1000 x 1000 run-length BMP of 60 bytes, its codes cut off before their end and no size stated.
Bytes CutRunLength() {
    Bytes b = Bmp(1, 1, 8, 1);
    b.resize(54);
    Put32(b, 10, 54);
    Put32(b, 18, 1000);
    Put32(b, 22, 1000);
    Append(b, {5, 1, 0, 0, 5, 2});
    return b;
}

Bytes ShortBy(Bytes b, size_t n) {
    b.resize(b.size() - n);
    return b;
}

// The BMP with its header size changed to `headerSize`: a longer header is followed by zeros up to
// its end; a shorter one leaves the 40-byte header's fields in their places.
Bytes WithHeaderSize(const Bytes& bmp, uint32_t headerSize) {
    Bytes b = bmp;
    Put32(b, 14, headerSize);
    if (headerSize > 40) {
        b.insert(b.begin() + 54, headerSize - 40, 0);
        Put32(b, 2, uint32_t(b.size()));
        Put32(b, 10, Get32(bmp, 10) + headerSize - 40);
    }
    return b;
}

}  // namespace

TEST(BmpDecoder, RoutesAndRefusals) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        BmpRoute route;
        Refusal refusal;
    };
    auto with = With32;
    const std::vector<uint8_t> good = Bmp(3, 2, 32);
    std::vector<uint8_t> core(26 + 2 * 12);  // 12-byte header, 3 x 2 at 24 bits
    core[0] = 'B';
    core[1] = 'M';
    Put32(core, 10, 26);
    Put32(core, 14, 12);
    Put16(core, 18, 3);
    Put16(core, 20, 2);
    Put16(core, 22, 1);
    Put16(core, 24, 24);
    std::vector<uint8_t> os2 = with(Bmp(3, 2, 32), 14, 16);  // a 16-byte header: not the direct path
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    const Bytes rgb = Bmp(3, 2, 24);
    Case cases[] = {
        {"32-bit bottom-up", good, BmpRoute::Direct, Refusal::None},
        {"32-bit top-down", Bmp(3, -2, 32), BmpRoute::Direct, Refusal::None},
        {"not a BMP", std::vector<uint8_t>(64, 'x'), BmpRoute::NotBmp, Refusal::None},
        {"24-bit", rgb, BmpRoute::SystemLoader, Refusal::None},
        {"8-bit", Bmp(3, 2, 8), BmpRoute::SystemLoader, Refusal::None},
        {"32-bit bit fields", Bmp(3, 2, 32, 3), BmpRoute::SystemLoader, Refusal::None},
        {"core header", core, BmpRoute::SystemLoader, Refusal::None},
        {"16-byte header", os2, BmpRoute::SystemLoader, Refusal::None},
        // Short or unusual: the loader may still read them.
        {"header size 13", WithHeaderSize(rgb, 13), BmpRoute::SystemLoader, Refusal::None},
        {"header size 15", WithHeaderSize(rgb, 15), BmpRoute::SystemLoader, Refusal::None},
        {"header size 132", WithHeaderSize(rgb, 132), BmpRoute::SystemLoader, Refusal::None},
        {"unknown compression", with(good, 30, 9), BmpRoute::SystemLoader, Refusal::None},
        {"bit count 2", Bmp(3, 2, 2), BmpRoute::SystemLoader, Refusal::None},
        {"bit count 7", With16(good, 28, 7), BmpRoute::SystemLoader, Refusal::None},
        {"data offset inside the header", with(good, 10, 40), BmpRoute::Direct, Refusal::None},
        {"last pixel byte missing", cut, BmpRoute::SystemLoader, Refusal::None},
        {"24-bit rows past the end", with(rgb, 22, 3), BmpRoute::SystemLoader, Refusal::None},
        {"RLE data past the end", with(Bmp(3, 2, 8, 1), 34, 500), BmpRoute::SystemLoader, Refusal::None},
        // Refused.
        {"width 0", with(good, 18, 0), BmpRoute::Refused, Refusal::BadHeader},
        {"negative width", with(good, 18, uint32_t(-3)), BmpRoute::Refused, Refusal::BadHeader},
        {"height 0", with(good, 22, 0), BmpRoute::Refused, Refusal::BadHeader},
        {"header size 8", with(good, 14, 8), BmpRoute::Refused, Refusal::BadHeader},
        {"run-length data inside the header", with(Bmp(3, 2, 8, 1), 10, 40), BmpRoute::Refused, Refusal::BadHeader},
        {"header past the end", with(good, 14, 4000), BmpRoute::Refused, Refusal::Truncated},
        {"negative data offset", with(good, 10, uint32_t(-8)), BmpRoute::Refused, Refusal::Truncated},
        {"data offset past the end", with(good, 10, 4000), BmpRoute::Refused, Refusal::Truncated},
        {"data offset at the end", with(good, 10, uint32_t(good.size())), BmpRoute::Refused, Refusal::Truncated},
        {"rows x height beyond 32 bits", with(with(good, 18, 0x40000000), 22, 0x40000000), BmpRoute::Refused,
         Refusal::TooLarge},
        {"one pixel above the cap", with(with(good, 18, (1u << 25) + 1), 22, 1), BmpRoute::Refused, Refusal::TooLarge},
        {"the most negative height", with(good, 22, 0x80000000u), BmpRoute::Refused, Refusal::TooLarge},
        // Within the cap, but its missing rows of 64-bit pixels outgrow the largest 32-bit picture.
        {"a copy beyond the cap's bytes", With16(with(with(good, 18, 5000), 22, 5000), 28, 64), BmpRoute::Refused,
         Refusal::TooLarge},
        {"a stated compressed size beyond the cap's bytes", with(with(good, 30, 4), 34, 0xFFFFFFF0u), BmpRoute::Refused,
         Refusal::TooLarge},
        {"file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14), BmpRoute::Refused,
         Refusal::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::BmpPlan plan = Plan(c.bytes);
        EXPECT_EQ(plan.route, c.route);
        EXPECT_EQ(plan.refusal, c.refusal);
        if (plan.route == BmpRoute::SystemLoader) EXPECT_TRUE(bmpreading::Covers(LoaderCopy(c.bytes)));
    }
}

// The copy the loader gets holds every byte the header announces: zeros where the file ends
// early, a colour count the table can hold, and an end code and size for cut run-length data.
TEST(BmpDecoder, LoaderCopyHoldsWhatTheHeaderAnnounces) {
    struct Case {
        const char* what;
        Bytes file;
        size_t copySize;
        uint32_t coloursInCopy;
        uint32_t statedSizeInCopy;
    } cases[] = {
        {"8 bits with room for one of 256 colours", OneColourEntry(255), 14 + 40 + 1024, 0, 0},
        {"the same, 0x7FFFFFFF colours used", OneColourEntry(255, 0x7FFFFFFF), 14 + 40 + 1024, 0, 0},
        {"1000 x 1000 run-length codes cut after 6 bytes", CutRunLength(), 14 + 40 + 1024, 0, 8},
        {"24 bits short of the last row's padding", ShortBy(Bmp(3, 2, 24), 3), 54 + 24, 0, 0},
        {"header size 13", WithHeaderSize(Bmp(3, 2, 24), 13), 54 + 24, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::BmpPlan plan = Plan(c.file);
        ASSERT_EQ(plan.route, BmpRoute::SystemLoader);
        const Bytes copy = LoaderCopy(c.file);
        EXPECT_EQ(copy.size(), std::max(c.copySize, c.file.size()));
        EXPECT_TRUE(bmpreading::Covers(copy));
        EXPECT_EQ(Get32(copy, 46), c.coloursInCopy);
        EXPECT_EQ(Get32(copy, 34), c.statedSizeInCopy);
        // The file's own bytes, but for the fields restated, then zeros.
        Bytes expected = c.file;
        expected.resize(copy.size(), 0);
        Put32(expected, 46, c.coloursInCopy);
        Put32(expected, 34, c.statedSizeInCopy);
        if (plan.endCodeAt) expected[plan.endCodeAt + 1] = 1;
        EXPECT_EQ(copy, expected);
    }
    // The cut run-length data end with the end code where their next code would begin.
    const Bytes rle = LoaderCopy(CutRunLength());
    EXPECT_EQ(rle[60], 0);
    EXPECT_EQ(rle[61], 1);
}

TEST(BmpDecoder, DirectPathKeepsRowOrderAndLeavesTheSourceAlone) {
    for (int32_t height : {2, -2}) {
        SCOPED_TRACE(height);
        std::vector<uint8_t> file = Bmp(3, height, 32);
        for (size_t i = 54; i < file.size(); i += 4) file[i + 3] = 255;  // opaque
        const std::vector<uint8_t> before = file;
        imaging::MemoryImage image;
        ASSERT_EQ(imaging::DecodeBmpDirect(file.data(), Plan(file), image), Refusal::None);
        EXPECT_EQ(file, before);
        ASSERT_EQ(image.Width(), 3);
        ASSERT_EQ(image.Height(), 2);
        // The file's first row is the bottom row when the height is positive, the top row otherwise.
        const uint8_t* bottom = image.BitsPointer();
        EXPECT_EQ(bottom[0], height > 0 ? 0 : 12);
        EXPECT_EQ(bottom[12], height > 0 ? 12 : 0);
        EXPECT_EQ(image.ImageType(), imaging::kImageBitmapPremultiplied);
        EXPECT_TRUE(image.Alpha());
    }
}

TEST(BmpDecoder, AlphaAnalysis) {
    using Px = std::vector<uint8_t>;  // BGRA pixels in memory order
    struct Case {
        const char* what;
        Px pixels;
        int32_t kind;
        bool alpha;
        Px after;
    } cases[] = {
        {"all alpha 0: no alpha, colours kept", {9, 8, 7, 0, 1, 2, 3, 0}, imaging::kImageBitmap, false, {9, 8, 7, 0, 1, 2, 3, 0}},
        {"all alpha 255", {9, 8, 7, 255, 1, 2, 3, 255}, imaging::kImageBitmapPremultiplied, true, {9, 8, 7, 255, 1, 2, 3, 255}},
        {"premultiplied already", {0, 0, 0, 0, 100, 128, 3, 128}, imaging::kImageBitmapPremultiplied, true,
         {0, 0, 0, 0, 100, 128, 3, 128}},
        {"colour under alpha 0, then alpha 128", {5, 0, 0, 0, 0, 0, 200, 128}, imaging::kImageBitmapStraightAlpha, true,
         {0, 0, 0, 0, 0, 0, 100, 128}},
        {"green above its alpha", {0, 150, 0, 100, 10, 20, 30, 255}, imaging::kImageBitmapStraightAlpha, true,
         {0, 150 * 100 / 255, 0, 100, 10, 20, 30, 255}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::AlphaAnalysis a = imaging::AnalyseAlpha(c.pixels.data(), 2, 1, true);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.alpha, c.alpha);
        EXPECT_EQ(c.pixels, c.after);
    }
}
