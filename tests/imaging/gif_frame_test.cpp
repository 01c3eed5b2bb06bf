// The GIF reader's block walk, the rebuilt one-frame GIF and the colouring of decoded indices,
// natively under the sanitizers.
#include "imaging/gif_frame.h"

#include "imaging/memory_image.h"
#include "imaging/png_decoder.h"
#include "image_bytes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using imaging::Refusal;
using namespace imagebytes;

imaging::GifPlan Plan(const Bytes& b, uint64_t maxPixels = imaging::kMaxDecodedPixels) {
    return imaging::PlanGif(b.data(), b.size(), maxPixels);
}

}  // namespace

TEST(GifFrame, WalkToTheFirstFrame) {
    GifParts lower;
    lower.signature = "gif89a";
    GifParts extensions;
    // A stray zero, a comment, an application extension and two graphic control extensions.
    extensions.beforeFrame = {0, 0x21, 0xFE, 3, 'a', 'b', 'c', 0, 0x21, 0xFF, 11};
    for (char c : std::string("NETSCAPE2.0")) extensions.beforeFrame.push_back(uint8_t(c));
    Append(extensions.beforeFrame, {3, 1, 0, 0, 0});
    for (const Bytes& g : {Gce(true, 1), Gce(true, 3)}) extensions.beforeFrame.insert(extensions.beforeFrame.end(), g.begin(), g.end());
    GifParts local;
    local.globalBits = 0;
    local.localBits = 2;
    GifParts noTable;
    noTable.globalBits = 0;
    GifParts unknownBlock;
    unknownBlock.beforeFrame = {0x3B};
    GifParts zeroWidth;
    zeroWidth.width = 0;
    struct Case {
        const char* what;
        Bytes gif;
        bool taken;
        Refusal refusal;
        int32_t transparent;
        uint32_t tableCount;
    } cases[] = {
        {"plain", Gif({}), true, Refusal::None, -1, 4},
        {"lower-case signature", Gif(lower), true, Refusal::None, -1, 4},
        {"extensions: the later control extension applies", Gif(extensions), true, Refusal::None, 3, 4},
        {"local table", Gif(local), true, Refusal::None, -1, 8},
        {"no colour table", Gif(noTable), true, Refusal::BadPalette, -1, 0},
        {"trailer before any frame", Gif(unknownBlock), true, Refusal::BadHeader, -1, 4},
        {"zero width", Gif(zeroWidth), true, Refusal::BadHeader, -1, 4},
        {"not a GIF", Bytes(40, 'G'), false, Refusal::NotRecognised, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const imaging::GifPlan plan = Plan(c.gif);
        EXPECT_EQ(plan.taken, c.taken);
        EXPECT_EQ(plan.refusal, c.refusal);
        if (plan.refusal != Refusal::None) continue;
        EXPECT_EQ(plan.frame.transparentIndex, c.transparent);
        EXPECT_EQ(plan.frame.tableCount, c.tableCount);
        EXPECT_EQ(plan.frame.width, 3);
        EXPECT_EQ(plan.frame.left, 7);
        EXPECT_EQ(plan.frame.frameEnd, c.gif.size() - 1) << "the frame ends before the trailer";
    }
    EXPECT_EQ(Plan(Gif({}), 5).refusal, Refusal::TooLarge) << "3 x 2 pixels above a cap of 5";
}

// Extension blocks are walked by their sub-block lengths, a graphic control extension too: its size
// byte says how long its first sub-block is, and its fields are read only where that block holds them.
TEST(GifFrame, ExtensionsAreWalkedByTheirLengths) {
    struct Case {
        const char* what;
        Bytes gce;
        int32_t transparent;
    } cases[] = {
        {"the usual 4 bytes", Gce(true, 2), 2},
        {"5 bytes", {0x21, 0xF9, 5, 1, 0, 0, 2, 9, 0}, 2},
        {"6 bytes", {0x21, 0xF9, 6, 1, 0, 0, 3, 9, 9, 0}, 3},
        {"4 bytes and a further sub-block", {0x21, 0xF9, 4, 1, 0, 0, 1, 2, 7, 7, 0}, 1},
        {"3 bytes: no transparent index", {0x21, 0xF9, 3, 1, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GifParts p;
        p.beforeFrame = c.gce;
        const Bytes source = Gif(p);
        const imaging::GifPlan plan = Plan(source);
        ASSERT_EQ(plan.refusal, Refusal::None);
        EXPECT_EQ(plan.frame.transparentIndex, c.transparent);
        EXPECT_EQ(plan.frame.frameStart, 13 + 12 + c.gce.size());
        // The rebuilt frame's control extension has the usual 4 bytes, whatever the source's.
        const Bytes gif = imaging::BuildSingleFrameGif(source.data(), plan.frame);
        const size_t at = 13 + 768;
        const Bytes usual = {0x21, 0xF9, 4, 0, 0, 0, uint8_t(c.transparent < 0 ? 0 : c.transparent), 0, 0x2C};
        EXPECT_EQ(Bytes(gif.begin() + long(at), gif.begin() + long(at + usual.size())), usual);
    }
}

// Every frame's size is read before anything of the GIF is used: one frame beyond the cap refuses
// the GIF, whatever its first frame. A block of no known kind after the first frame ends the walk.
TEST(GifFrame, EveryFrameIsMeasured) {
    const Bytes small = GifFrameBlock(2, 2), large = GifFrameBlock(8192, 4097);
    Bytes behindComment = {0x21, 0xFE, 1, 'x', 0}, behindUnknown = {0x99};
    behindComment.insert(behindComment.end(), large.begin(), large.end());
    behindUnknown.insert(behindUnknown.end(), large.begin(), large.end());
    struct Case {
        const char* what;
        Bytes afterFrame;
        Refusal refusal;
        uint32_t frames;
        bool unknownBlock;
    } cases[] = {
        {"one frame", {}, Refusal::None, 1, false},
        {"a second frame within the cap", small, Refusal::None, 2, false},
        {"a second frame beyond it", large, Refusal::TooLarge, 2, false},
        {"beyond it behind a comment", behindComment, Refusal::TooLarge, 2, false},
        {"a block of no known kind, then a large frame", behindUnknown, Refusal::None, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GifParts p;
        p.afterFrame = c.afterFrame;
        const imaging::GifPlan plan = Plan(Gif(p));
        EXPECT_TRUE(plan.taken);
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_EQ(plan.frames, c.frames);
        EXPECT_EQ(plan.unknownBlock, c.unknownBlock);
    }
    // All frames together: eight pictures of the cap at most, the first frame counted too.
    for (int later : {7, 8}) {
        SCOPED_TRACE(later);
        GifParts p;
        for (int i = 0; i < later; ++i) {
            const Bytes frame = GifFrameBlock(8192, 4096);
            p.afterFrame.insert(p.afterFrame.end(), frame.begin(), frame.end());
        }
        const imaging::GifPlan plan = Plan(Gif(p));
        EXPECT_EQ(plan.frames, uint32_t(later + 1));
        EXPECT_EQ(plan.framePixels, 6 + uint64_t(later) * imaging::kMaxDecodedPixels);
        EXPECT_EQ(plan.refusal, later == 7 ? Refusal::None : Refusal::TooLarge);
    }
    // Cut inside the large frame's descriptor: its size is read as far as it is there.
    GifParts cut;
    cut.afterFrame = Bytes(large.begin(), large.begin() + 9);
    Bytes gif = Gif(cut);
    gif.pop_back();
    EXPECT_EQ(Plan(gif).refusal, Refusal::TooLarge);
    gif.resize(gif.size() - 2);
    EXPECT_EQ(Plan(gif).refusal, Refusal::None) << "its height is not there";
}

// Every read of the walk is bounds-checked: each shortened copy is refused as truncated (or not
// taken when too short for a signature), never read past its end.
TEST(GifFrame, EveryTruncationIsRefused) {
    GifParts p;
    p.beforeFrame = Gce(true, 2);
    Append(p.beforeFrame, {0x21, 0xFE, 2, 'h', 'i', 0});
    p.localBits = 1;
    const Bytes whole = Gif(p);
    for (size_t n = 0; n + 1 < whole.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(whole.begin(), whole.begin() + long(n));
        const imaging::GifPlan plan = Plan(cut);
        EXPECT_NE(plan.refusal, Refusal::None);
        EXPECT_EQ(plan.taken, n >= 6);
    }
}

TEST(GifFrame, RebuiltFrame) {
    for (bool localTable : {false, true}) {
        SCOPED_TRACE(localTable ? "local table" : "global table");
        GifParts p;
        p.signature = "gIf87A";
        p.beforeFrame = Gce(true, 2);
        if (localTable) p.localBits = 1;
        const Bytes source = Gif(p);
        const Bytes before = source;
        const imaging::GifPlan plan = Plan(source);
        ASSERT_EQ(plan.refusal, Refusal::None);
        const Bytes gif = imaging::BuildSingleFrameGif(source.data(), plan.frame);
        EXPECT_EQ(source, before);
        EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF87a");
        EXPECT_EQ(gif[6] | (gif[7] << 8), 3) << "screen width = frame width";
        EXPECT_EQ(gif[8] | (gif[9] << 8), 2);
        // Header, the index table where the frame's table was, control extension, frame.
        const size_t header = localTable ? 13 + 3 * 4 : 13 + 768;
        const size_t table = localTable ? header + 8 + 10 : 13;
        EXPECT_EQ(localTable ? gif[header + 8 + 9] : gif[10], 0x87) << "a table of 256 entries";
        // Entry i spreads its bits over the top of red (3), green (3) and blue (2).
        for (int i = 0; i < 256; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(gif[table + 3 * i], i & 0xE0);
            ASSERT_EQ(gif[table + 3 * i + 1], (i << 3) & 0xE0);
            ASSERT_EQ(gif[table + 3 * i + 2], (i << 6) & 0xC0);
        }
        EXPECT_EQ(gif[header], 0x21);
        EXPECT_EQ(gif[header + 3] & 1, 0) << "transparency is applied afterwards, not by the loader";
        EXPECT_EQ(gif[header + 8], 0x2C);
        EXPECT_EQ(gif[header + 9] | gif[header + 10] | gif[header + 11] | gif[header + 12], 0) << "left and top";
        const Bytes imageData = {2, 3, 1, 2, 3, 2, 4, 5, 0, 0x3B};
        EXPECT_EQ(Bytes(gif.end() - 10, gif.end()), imageData);
        EXPECT_EQ(gif.size(), header + 8 + 10 + (localTable ? 768 : 0) + imageData.size());
    }
}

// In its own colours the frame keeps its colour table, where it was, and its transparency.
TEST(GifFrame, RebuiltFrameInItsOwnColours) {
    for (bool localTable : {false, true}) {
        SCOPED_TRACE(localTable ? "local table" : "global table");
        GifParts p;
        p.beforeFrame = Gce(true, 2);
        if (localTable) p.localBits = 1;
        const Bytes source = Gif(p);
        const imaging::GifPlan plan = Plan(source);
        ASSERT_EQ(plan.refusal, Refusal::None);
        const Bytes gif = imaging::BuildSingleFrameGif(source.data(), plan.frame, imaging::FrameColours::Own);
        EXPECT_EQ(gif[6] | (gif[7] << 8), 3) << "screen width = frame width";
        EXPECT_EQ(Bytes(gif.begin() + 10, gif.begin() + long(plan.frame.headerEnd)),
                  Bytes(source.begin() + 10, source.begin() + long(plan.frame.headerEnd)))
            << "the screen's colour table";
        const size_t header = plan.frame.headerEnd;
        EXPECT_EQ(Bytes(gif.begin() + long(header), gif.begin() + long(header) + 8), Gce(true, 2));
        EXPECT_EQ(gif[header + 8], 0x2C);
        EXPECT_EQ(gif[header + 9] | gif[header + 10] | gif[header + 11] | gif[header + 12], 0) << "left and top";
        const size_t frameTail = plan.frame.frameStart + 9;
        EXPECT_EQ(Bytes(gif.begin() + long(header) + 17, gif.end() - 1),
                  Bytes(source.begin() + long(frameTail), source.begin() + long(plan.frame.frameEnd)))
            << "the frame's own table and image data";
        EXPECT_EQ(gif.back(), 0x3B);
        const imaging::GifPlan again = Plan(gif);
        EXPECT_EQ(again.refusal, Refusal::None);
        EXPECT_EQ(again.frames, 1u);
        EXPECT_EQ(again.frame.transparentIndex, 2);
        EXPECT_EQ(again.frame.tableCount, plan.frame.tableCount);
    }
}

// Decoded indices (as grey levels) become the source table's colours; the transparent index and an
// index beyond the table (here 4 and 9 of a 4-colour table) are left transparent.
TEST(GifFrame, IndicesBecomeColours) {
    GifParts p;
    p.beforeFrame = Gce(true, 2);
    const Bytes source = Gif(p);
    imaging::GifFrame frame = Plan(source).frame;
    imaging::MemoryImage image;
    ASSERT_TRUE(image.InitializeDIB(5, 1));
    const uint8_t indices[] = {0, 1, 2, 3, 9};
    for (int i = 0; i < 5; ++i) std::memset(image.BitsPointer() + 4 * i, indices[i], 3);
    EXPECT_TRUE(imaging::ColourGifIndices(image, source.data(), frame));
    const Bytes want = {2, 1, 0, 255, 12, 11, 10, 255, 0, 0, 0, 0, 32, 31, 30, 255, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(image.BitsPointer(), image.BitsPointer() + 20), want);

    frame.transparentIndex = -1;
    std::memset(image.BitsPointer(), 3, 4);
    std::memset(image.BitsPointer() + 4, 4, 16);
    EXPECT_TRUE(imaging::ColourGifIndices(image, source.data(), frame)) << "index 4 lies beyond the table";
    std::memset(image.BitsPointer(), 1, 20);
    EXPECT_FALSE(imaging::ColourGifIndices(image, source.data(), frame));
}

// The index table's colours tell their indices after a display of 15 or 16 bits per pixel has kept
// the top 5 (or 6) bits of each channel and the system has widened them again to 8, by either
// rule; grey levels would not.
TEST(GifFrame, IndicesSurviveDisplaysOf15And16Bits) {
    const Bytes gif = imaging::BuildSingleFrameGif(Gif(GifParts{}).data(), Plan(Gif(GifParts{})).frame);
    for (int greenBits : {5, 6}) {
        for (bool replicate : {false, true}) {
            auto widen = [replicate](uint8_t v, int bits) {
                const unsigned q = v >> (8 - bits);
                return uint8_t(replicate ? (q << (8 - bits)) | (q >> (2 * bits - 8)) : q << (8 - bits));
            };
            for (int i = 0; i < 256; ++i) {
                SCOPED_TRACE(i);
                const uint8_t* rgb = &gif[13 + 3 * i];
                ASSERT_EQ(imaging::IndexOfColour(widen(rgb[0], 5), widen(rgb[1], greenBits), widen(rgb[2], 5)), i);
            }
        }
    }
}

// Indices packed 1, 4 or 8 bits to a pixel, most significant bits first, rows padded to 4 bytes.
TEST(GifFrame, IndicesFromPackedRows) {
    struct Case {
        uint32_t bits;
        Bytes rows;            // two rows of 3 pixels, bottom row first
        Bytes bottomRowFirst;  // the indices as the image holds them
    } cases[] = {
        {1, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}, {1, 0, 1, 0, 1, 1}},
        {4, {0x12, 0x30, 0, 0, 0xFE, 0xD0, 0, 0}, {1, 2, 3, 15, 14, 13}},
        {8, {7, 8, 9, 0, 200, 201, 255, 0}, {7, 8, 9, 200, 201, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        imaging::MemoryImage image;
        ASSERT_TRUE(image.InitializeDIB(3, 2));
        imaging::IndicesFromPackedRows(image, c.rows.data(), c.bits);
        Bytes got;
        for (int i = 0; i < 6; ++i) got.push_back(image.BitsPointer()[4 * i]);
        EXPECT_EQ(got, c.bottomRowFirst);
    }
}
