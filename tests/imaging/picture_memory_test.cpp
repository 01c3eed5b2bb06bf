// Small files that claim pictures beyond the pixel cap, or whose contents would have the system's
// decoders crash, read the process's memory, take memory without bound or run for minutes, each
// loaded as LoadPicture_File loads it in a process of its own (picture_load_probe): refused, with no
// crash, within the memory a process takes to refuse a file no reader knows. The system picture
// loader is the one that would otherwise allocate for them, so this is measured in whole processes,
// never in the test's own.
#include "harness/harness.h"
#include "image_bytes.h"
#include "runtime/core/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using namespace imagebytes;

// The cap is 2^25 pixels: 8192 x 4096.
constexpr int kWide = 8192, kTall = 4097;

// Screen and first frame 2 x 2, the first frame behind a graphic control extension of 5 bytes (so
// that a walk which takes every such extension for 4 bytes long cannot rebuild the frame), then a
// frame of 16384 x 8192 in 90 KB.
Bytes GifWithLargeSecondFrame() {
    GifParts p;
    p.screenWidth = p.screenHeight = 2;
    p.left = p.top = 0;
    p.width = p.height = 2;
    p.indices = {0, 1, 1, 0};
    p.beforeFrame = {0x21, 0xF9, 5, 0, 0, 0, 0, 0, 0};
    p.afterFrame = GifFrameBlock(16384, 8192, GifImageDataOfIndexZero(uint64_t(16384) * 8192));
    return Gif(p);
}

// A PNG entry beyond the cap (130 KB), then a 16 x 16 entry whose size runs past the end of the file.
Bytes IconWithEntryPastTheEnd() {
    const Bytes entry = IconBitmapEntry(16, 16, 32);
    Bytes icon = Icon({{0, 0, 32, PngOfZeros(kWide, kTall)}, {16, 16, 32, entry}});
    Put32(icon, 6 + 16 + 8, uint32_t(entry.size() + 100000));
    return icon;
}

// 24 frames at the cap, each 8192 x 4096 of index 0 in 23 KB.
Bytes GifOfFramesAtTheCap() {
    const Bytes imageData = GifImageDataOfIndexZero(uint64_t(kWide) * 4096);
    GifParts p;
    p.screenWidth = kWide;
    p.screenHeight = 4096;
    p.left = p.top = 0;
    p.width = 2;
    p.height = 2;
    p.indices = {0, 1, 1, 0};
    for (int i = 0; i < 23; ++i) {
        const Bytes frame = GifFrameBlock(kWide, 4096, imageData);
        p.afterFrame.insert(p.afterFrame.end(), frame.begin(), frame.end());
    }
    Bytes gif = Gif(p);
    // The first frame at the cap too: its descriptor and image data in place of the small one.
    const size_t first = 13 + 3 * 4;
    const Bytes large = GifFrameBlock(kWide, 4096, imageData);
    const size_t smallEnd = first + 10 + GifImageData(p.indices).size();
    gif.erase(gif.begin() + long(first), gif.begin() + long(smallEnd));
    gif.insert(gif.begin() + long(first), large.begin(), large.end());
    return gif;
}

constexpr uint32_t kSrcCopy = 0x00CC0020;

// The metafiles whose records the system's player trusts: a bitmap of 8192 x 4096 at 32 bits with no
// bits, a polygon of 0x10000000 points, and bitmaps of 64 x 64 with 12 bytes of bits (the player
// draws whatever memory follows).
Bytes MetafileOfABitmapWithoutBits() {
    return PlaceableMetafile({WmfRecord(
        0x0F43,
        Join({Fields32({kSrcCopy}), Fields16({0, 4096, 8192, 0, 0, 4096, 8192, 0, 0}), DibHeader(8192, 4096, 32)}))});
}
Bytes MetafileOfAPolygonOfTooManyPoints() {
    Bytes polygon = Fields32({0, 0, 10, 10, 0x10000000});
    polygon.resize(polygon.size() + 8 * 27, 1);
    return EnhancedMetafile({EmfRecord(3, polygon)});
}
Bytes MetafileOfABitmapShortOfBits(uint16_t function) {
    const Bytes fields = function == 0x0F43 ? Join({Fields32({kSrcCopy}), Fields16({0, 64, 64, 0, 0, 64, 64, 0, 0})})
                                            : Join({Fields32({kSrcCopy}), Fields16({0, 0, 64, 64, 0, 0})});
    return PlaceableMetafile({WmfRecord(function, Join({fields, PackedDib(64, 64, 12)}))});
}

struct Outcome {
    std::string result;  // "loaded" or "refused"
    std::string line;
    uint64_t peak = 0;  // bytes
};

Outcome Probe(const harness::ScratchFolder& folder, const std::string& name, const Bytes& bytes) {
    const std::wstring file = folder.WriteFile(
        rt::FromUtf8(name), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    wchar_t self[MAX_PATH] = L"";
    const std::wstring path(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    const std::wstring probe = path.substr(0, path.find_last_of(L'\\')) + L"\\picture_load_probe.exe";
    std::string output;
    Outcome o;
    if (harness::RunProgram(L"\"" + probe + L"\" \"" + file + L"\"", &output) != 0) {
        o.line = "the probe failed: " + output;
        return o;
    }
    o.line = output.substr(0, output.find('\n'));
    std::istringstream words(o.line);
    words >> o.result;
    const size_t peak = o.line.find(" peak ");
    if (peak != std::string::npos) o.peak = std::stoull(o.line.substr(peak + 6));
    return o;
}

}  // namespace

TEST(PictureMemory, HostilePicturesAreRefusedWithinTheMemoryOfARefusedFile) {
    harness::ScratchFolder folder(L"picture-memory");
    const Outcome unknown = Probe(folder, "unknown.bin", Bytes(200, 'x'));
    ASSERT_EQ(unknown.result, "refused") << unknown.line;
    ASSERT_GT(unknown.peak, 0u) << unknown.line;
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"a JPEG behind a picture-stream prefix", StreamPrefix(DecodableJpeg(kWide, kTall))},
        {"a JPEG behind three prefixes", StreamPrefix(StreamPrefix(StreamPrefix(DecodableJpeg(kWide, kTall))))},
        {"a GIF whose second frame is beyond the cap", GifWithLargeSecondFrame()},
        {"an icon of a PNG entry beyond the cap and an entry running past the file", IconWithEntryPastTheEnd()},
        {"a GIF of 24 frames at the cap", GifOfFramesAtTheCap()},
        {"the same behind a picture-stream prefix", StreamPrefix(GifOfFramesAtTheCap())},
        {"a progressive JPEG of 2000 scans at the cap", ProgressiveJpeg(kWide, 4096, 2000)},
        {"a metafile stretching an 8192 x 4096 bitmap of no bits", MetafileOfABitmapWithoutBits()},
        {"an enhanced metafile of a polygon of 0x10000000 points", MetafileOfAPolygonOfTooManyPoints()},
        {"a metafile stretching a 64 x 64 bitmap of 12 bytes", MetafileOfABitmapShortOfBits(0x0F43)},
        {"a metafile transferring a 64 x 64 bitmap of 12 bytes", MetafileOfABitmapShortOfBits(0x0940)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Probe(folder, "case" + std::to_string(n++) + ".bin", c.file);
        std::printf("%s (%zu bytes): %s\n", c.what, c.file.size(), o.line.c_str());
        EXPECT_EQ(o.result, "refused") << o.line;
        // A refusal reads the file and its structures, nothing more: no decoder, no display
        // connection (which alone takes about 4 MB of the emulator's libraries).
        EXPECT_LE(o.peak, unknown.peak + (3u << 20)) << o.line << "; a refused file: " << unknown.line;
    }
}
