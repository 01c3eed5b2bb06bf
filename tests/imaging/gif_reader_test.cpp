// cGifReader under Wine: the first frame of built GIFs through the system picture loader, its
// transparent colour and colour tables, the colour indices read exactly from whatever bitmap the
// loader makes, and damaged GIFs ending the chain without an image.
#include "imaging/gif_reader.h"

#include "imaging/gif_frame.h"
#include "imaging/png_decoder.h"
#include "imaging/image32.h"
#include "chain_load.h"
#include "image_bytes.h"
#include "loader_fakes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace imagebytes;
using imaging::Refusal;

// The BGRA pixels, bottom row first, that `indices` (top row first) give with a table of entries
// i -> (base + 10i, ...) as the builder makes them; `transparent` pixels all 0.
Bytes Expected(const GifParts& p, int transparent) {
    Bytes out(size_t(p.width) * p.height * 4, 0);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int i = p.indices[size_t(y) * p.width + x];
            uint8_t* d = &out[(size_t(p.height - 1 - y) * p.width + x) * 4];
            if (i == transparent || i >= (2 << (p.localBits ? p.localBits : p.globalBits))) continue;
            const uint8_t r = uint8_t(p.localBits ? 200 + i : 10 * i);
            const uint8_t g = uint8_t(p.localBits ? 201 : 10 * i + 1), b = uint8_t(p.localBits ? 202 : 10 * i + 2);
            d[0] = b;
            d[1] = g;
            d[2] = r;
            d[3] = 255;
        }
    }
    return out;
}

Bytes Pixels(const cImage32& image) {
    Bytes p(image.BitsPointer(), image.BitsPointer() + size_t(image.ScanWidth()) * size_t(image.Height()));
    if (!image.Alpha())
        for (size_t i = 3; i < p.size(); i += 4) p[i] = 255;
    return p;
}

// A second frame of indices 1, for GifParts::afterFrame: its descriptor and data from a GIF of its
// own, without header and trailer.
Bytes SecondFrame() {
    GifParts s;
    s.indices = {1, 1, 1, 1, 1, 1};
    const Bytes gif = Gif(s);
    return Bytes(gif.begin() + 13 + 12, gif.end() - 1);
}

GifParts Frame() {
    GifParts p;
    p.indices = {0, 1, 2, 3, 3, 1};
    return p;
}

}  // namespace

TEST(GifReader, FirstFrameColoursAndTransparency) {
    struct Case {
        const char* what;
        GifParts parts;
        int transparent;  // -1: none
        bool alpha;
    };
    std::vector<Case> cases;
    cases.push_back({"no control extension", Frame(), -1, false});
    GifParts p = Frame();
    p.beforeFrame = Gce(true, 3);
    cases.push_back({"transparent index 3", p, 3, true});
    p.beforeFrame = Gce(false, 3);
    cases.push_back({"transparency flag clear", p, -1, false});
    p.beforeFrame = Gce(true, 1);
    Bytes later = Gce(true, 0);
    p.beforeFrame.insert(p.beforeFrame.end(), later.begin(), later.end());
    cases.push_back({"the later of two control extensions", p, 0, true});
    p = Frame();
    p.signature = "gif89a";
    cases.push_back({"lower-case signature", p, -1, false});
    p = Frame();
    p.beforeFrame = {0, 0, 0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0};
    cases.push_back({"comment and stray zero bytes", p, -1, false});
    p = Frame();
    p.globalBits = 0;
    p.localBits = 2;
    p.indices = {7, 6, 5, 4, 0, 1};
    cases.push_back({"local table", p, -1, false});
    p = Frame();
    p.indices = {0, 1, 2, 3, 9, 1};
    cases.push_back({"an index beyond the table", p, -1, true});
    p = Frame();
    p.width = 300;
    p.height = 2;
    p.indices.assign(600, 2);
    p.indices[299] = 1;
    cases.push_back({"rows of more than one sub-block", p, -1, false});
    p = Frame();
    p.screenWidth = 640;
    p.left = 500;
    p.top = 20;
    p.afterFrame = SecondFrame();
    cases.push_back({"the first of two frames, off the screen's corner", p, -1, false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes gif = Gif(c.parts);
        const Bytes before = gif;
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(gif, image), Refusal::None);
        EXPECT_EQ(gif, before);
        EXPECT_EQ(image.ImageType(), imaging::kImageGif);
        EXPECT_EQ(image.Alpha(), c.alpha);
        ASSERT_EQ(image.Width(), c.parts.width);
        ASSERT_EQ(image.Height(), c.parts.height);
        EXPECT_EQ(Pixels(image), Expected(c.parts, c.transparent));
    }
}

TEST(GifReader, InsideALargerArray) {
    GifParts p = Frame();
    p.width = p.height = 8;
    p.indices.assign(64, 1);
    p.indices[9] = 2;
    p.beforeFrame = Gce(true, 2);
    const Bytes gif = Gif(p);
    Bytes larger(33 + gif.size() + 40, 'x');
    std::copy(gif.begin(), gif.end(), larger.begin() + 33);
    cImage32 alone, embedded;
    ASSERT_EQ(samples::LoadThroughChain(gif, alone), Refusal::None);
    ASSERT_TRUE(embedded.LoadPicture_Stream(larger, 0, 0, 33, int32_t(gif.size()), true));
    EXPECT_EQ(Pixels(embedded), Pixels(alone));
    Bytes kept;
    ASSERT_TRUE(embedded.GetOrginalFormat(kept));
    EXPECT_EQ(kept, larger) << "the whole array is kept";
}

TEST(GifReader, DamagedGifsLeaveNoImage) {
    GifParts p = Frame();
    const Bytes gif = Gif(p);
    GifParts noTable = Frame();
    noTable.globalBits = 0;
    GifParts zero = Frame();
    zero.height = 0;
    struct Case {
        const char* what;
        Bytes gif;
        Refusal refusal;
    } cases[] = {
        {"cut inside the image data", Bytes(gif.begin(), gif.end() - 4), Refusal::Truncated},
        {"cut inside the colour table", Bytes(gif.begin(), gif.begin() + 20), Refusal::Truncated},
        // The system loader fails on such a GIF (under Wine it crashes): it is never handed one.
        {"no colour table", Gif(noTable), Refusal::BadPalette},
        {"the trailer before any frame", [] { GifParts t = Frame(); t.beforeFrame = {0x3B}; return Gif(t); }(),
         Refusal::BadHeader},
        {"a frame without rows", Gif(zero), Refusal::BadHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(Gif(Frame()), image), Refusal::None);
        EXPECT_EQ(samples::LoadThroughChain(c.gif, image), c.refusal);
        EXPECT_EQ(image.handle(), nullptr);
    }
}

// The loader's bitmap differs between systems and displays: a device-dependent bitmap of the
// display's depth (here 32 bits; 16 bits stands for a display of 15 or 16), or a section holding
// the decoded indices themselves (of 8 or 4 bits, in either row order). Each index is read exactly.
TEST(GifReader, IndicesAreReadExactlyFromAnyBitmapTheLoaderMakes) {
    GifParts all = Frame();
    all.globalBits = 7;
    all.width = all.height = 16;
    all.indices.resize(256);
    std::iota(all.indices.begin(), all.indices.end(), uint8_t(0));
    all.beforeFrame = Gce(true, 7);
    GifParts sixteen = Frame();
    sixteen.globalBits = 3;
    sixteen.width = 5;
    sixteen.height = 3;
    sixteen.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
    using Reshape = samples::ReshapingLoader::Reshape;
    struct Case {
        const char* what;
        GifParts parts;
        Reshape reshape;
    } cases[] = {
        {"a display of 16 bits", all, [](imaging::PictureRef real) { return samples::AtDepth(real, 16); }},
        {"8-bit indices, bottom-up", all,
         [&](imaging::PictureRef) { return samples::IndexedSection(16, 16, 8, false, all.indices); }},
        {"8-bit indices, top-down", all,
         [&](imaging::PictureRef) { return samples::IndexedSection(16, 16, 8, true, all.indices); }},
        {"4-bit indices", sixteen,
         [&](imaging::PictureRef) { return samples::IndexedSection(5, 3, 4, false, sixteen.indices); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples::ReshapingLoader loader(0, c.reshape);
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(Gif(c.parts), image), Refusal::None);
        EXPECT_EQ(loader.calls, 1);
        EXPECT_EQ(image.ImageType(), imaging::kImageGif);
        EXPECT_EQ(Pixels(image), Expected(c.parts, c.parts.beforeFrame.empty() ? -1 : 7));
    }
}

// When the loader cannot read the rebuilt frame, or makes a bitmap whose colours no longer tell the
// indices (a display of 256 colours), the frame alone is rebuilt in its own colours and drawn as
// the loader shows it: never the GIF itself, of which the loader would decode every frame.
TEST(GifReader, WhatTheLoaderCannotReadIsDrawnAsOneFrameInItsOwnColours) {
    using Reshape = samples::ReshapingLoader::Reshape;
    struct Case {
        const char* what;
        Reshape reshape;
    } cases[] = {
        {"no picture of the rebuilt frame", [](imaging::PictureRef) { return imaging::PictureRef{}; }},
        {"a display of 8 bits", [](imaging::PictureRef real) { return samples::AtDepth(real, 8); }},
    };
    GifParts p = Frame();
    p.afterFrame = SecondFrame();
    const Bytes gif = Gif(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        samples::ReshapingLoader loader(0, c.reshape);
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(gif, image), Refusal::None);
        ASSERT_EQ(loader.calls, 2) << "the rebuilt frame with the index table, then in its own colours";
        const imaging::GifPlan given =
            imaging::PlanGif(loader.given[1].data(), loader.given[1].size(), imaging::kMaxDecodedPixels);
        EXPECT_EQ(given.frames, 1u);
        EXPECT_EQ(given.frame.tableCount, 4u) << "the frame's own table";
        EXPECT_EQ(image.ImageType(), imaging::kImageGif);
        EXPECT_FALSE(image.Alpha());
        EXPECT_EQ(Pixels(image), Expected(p, -1));

        samples::ReshapingLoader again(0, c.reshape);
        imaging::ScopedPictureLoader seamAgain(again);
        EXPECT_TRUE(cGifReader().LoadStream(gif, image, 0, int32_t(gif.size())));
    }
}

// Behind picture-stream prefixes a GIF goes through the GIF reader as the same bytes alone: one
// frame to the loader, its transparency kept.
TEST(GifReader, BehindStreamPrefixes) {
    GifParts p = Frame();
    p.beforeFrame = Gce(true, 3);
    p.afterFrame = GifFrameBlock(3, 2);
    const Bytes gif = Gif(p);
    for (const Bytes& file : {StreamPrefix(gif), StreamPrefix(StreamPrefix(gif))}) {
        SCOPED_TRACE(file.size());
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(file, image), Refusal::None);
        ASSERT_EQ(loader.given.size(), 1u);
        EXPECT_EQ(imaging::PlanGif(loader.given[0].data(), loader.given[0].size(), imaging::kMaxDecodedPixels).frames,
                  1u);
        EXPECT_EQ(image.ImageType(), imaging::kImageGif);
        EXPECT_TRUE(image.Alpha());
        EXPECT_EQ(Pixels(image), Expected(p, 3));
    }
}
