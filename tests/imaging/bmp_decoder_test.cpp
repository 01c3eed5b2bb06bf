// The BMP reader's header checks, its direct path and the alpha analysis, natively under the
// sanitizers: every damaged or oversized header is refused before anything is allocated or handed
// on, and the caller's bytes are never changed.
#include "imaging/bmp_decoder.h"

#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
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
    Case cases[] = {
        {"32-bit bottom-up", good, BmpRoute::Direct, Refusal::None},
        {"32-bit top-down", Bmp(3, -2, 32), BmpRoute::Direct, Refusal::None},
        {"not a BMP", std::vector<uint8_t>(64, 'x'), BmpRoute::NotBmp, Refusal::None},
        {"24-bit", Bmp(3, 2, 24), BmpRoute::SystemLoader, Refusal::None},
        {"8-bit", Bmp(3, 2, 8), BmpRoute::SystemLoader, Refusal::None},
        {"32-bit bit fields", Bmp(3, 2, 32, 3), BmpRoute::SystemLoader, Refusal::None},
        {"core header", core, BmpRoute::SystemLoader, Refusal::None},
        {"16-byte header", os2, BmpRoute::SystemLoader, Refusal::None},
        {"width 0", with(good, 18, 0), BmpRoute::Refused, Refusal::BadHeader},
        {"negative width", with(good, 18, uint32_t(-3)), BmpRoute::Refused, Refusal::BadHeader},
        {"height 0", with(good, 22, 0), BmpRoute::Refused, Refusal::BadHeader},
        {"header size 8", with(good, 14, 8), BmpRoute::Refused, Refusal::BadHeader},
        {"unknown compression", with(good, 30, 9), BmpRoute::Refused, Refusal::BadHeader},
        {"bit count 7", [&] { auto b = good; Put16(b, 28, 7); return b; }(), BmpRoute::Refused, Refusal::BadHeader},
        {"data offset inside the header", with(good, 10, 40), BmpRoute::Refused, Refusal::BadHeader},
        {"negative data offset", with(good, 10, uint32_t(-8)), BmpRoute::Refused, Refusal::Truncated},
        {"data offset past the end", with(good, 10, 4000), BmpRoute::Refused, Refusal::Truncated},
        {"last pixel byte missing", cut, BmpRoute::Refused, Refusal::Truncated},
        {"24-bit rows past the end", with(Bmp(3, 2, 24), 22, 3), BmpRoute::Refused, Refusal::Truncated},
        {"RLE data past the end", with(Bmp(3, 2, 8, 1), 34, 500), BmpRoute::Refused, Refusal::Truncated},
        {"rows x height beyond 32 bits", with(with(good, 18, 0x40000000), 22, 0x40000000), BmpRoute::Refused,
         Refusal::TooLarge},
        {"one pixel above the cap", with(with(good, 18, (1u << 25) + 1), 22, 1), BmpRoute::Refused, Refusal::TooLarge},
        {"the most negative height", with(good, 22, 0x80000000u), BmpRoute::Refused, Refusal::TooLarge},
        {"file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14), BmpRoute::Refused,
         Refusal::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::BmpPlan plan = Plan(c.bytes);
        EXPECT_EQ(plan.route, c.route);
        EXPECT_EQ(plan.refusal, c.refusal);
    }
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
