// Metafiles through the image's readers under Wine: those the system itself records (drawn with
// the real recording calls: lines, text, filled shapes, bitmaps, brushes, pens, regions) load and
// draw; those whose records do not hold what they declare never reach the system loader.
#include "imaging/image32.h"
#include "imaging/picture_header.h"
#include "imaging/png_decoder.h"
#include "runtime/core/handles.h"
#include "chain_load.h"
#include "image_bytes.h"
#include "loader_fakes.h"
#include "refusal_print.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace imagebytes;
using imaging::Refusal;

constexpr int kSide = 100;
constexpr COLORREF kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 200);

// A 24-bit bitmap of 8 x 8 red pixels, bottom-up, and its header. The header states the size of
// its bits: Wine's recorder of metafiles of 16-bit Windows copies only that many bytes of bits
// (none for 0), and a record without its bits is refused, as its player would read past it.
struct SmallDib {
    BITMAPINFO info{};
    Bytes bits;
    SmallDib() {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 8;
        info.bmiHeader.biHeight = 8;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biSizeImage = 8 * 24;
        bits.assign(8 * 24, 0);
        for (size_t i = 0; i < bits.size(); i += 3) bits[i + 2] = 220;
    }
};

// What both recorders draw: a pixel in each corner (the picture's extent), lines, a filled
// polygon and polygons, shapes, text, bitmaps stretched, transferred and set, a bitmap pattern brush,
// a clip region, arcs. `enhanced` adds what only enhanced metafiles record.
void DrawScene(HDC dc, bool enhanced) {
    ::SetPixel(dc, 0, 0, RGB(1, 2, 3));
    ::SetPixel(dc, kSide - 1, kSide - 1, RGB(1, 2, 3));
    const SmallDib dib;
    rt::UniquePen pen(::CreatePen(PS_SOLID, 1, kBlue));
    rt::UniqueBrush green(::CreateSolidBrush(kGreen));
    rt::UniqueFont font(::CreateFontW(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    rt::UniqueBitmap bitmap(
        ::CreateDIBitmap(dc, &dib.info.bmiHeader, CBM_INIT, dib.bits.data(), &dib.info, DIB_RGB_COLORS));
    rt::UniqueMemoryDC memory(::CreateCompatibleDC(nullptr));
    struct {
        BITMAPINFOHEADER header;
        uint8_t bits[8 * 24];
    } packed{dib.info.bmiHeader, {}};
    std::copy(dib.bits.begin(), dib.bits.end(), packed.bits);
    rt::UniqueBrush pattern(::CreateDIBPatternBrushPt(&packed, DIB_RGB_COLORS));
    rt::UniqueRegion clip(::CreateRectRgn(45, 88, 60, 96));
    LOGBRUSH solid{BS_SOLID, kBlue, 0};
    const DWORD dashes[] = {2, 1};
    rt::UniquePen styled(::ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &solid, 2, dashes));
    rt::UniqueRegion round(::CreateEllipticRgn(88, 5, 98, 15));
    rt::ScopedSelect penInUse(dc, pen.get()), brushInUse(dc, green.get()), fontInUse(dc, font.get());
    rt::ScopedSelect source(memory.get(), bitmap.get());

    ::MoveToEx(dc, 5, 5, nullptr);
    ::LineTo(dc, 60, 5);
    const POINT line[] = {{5, 10}, {30, 12}, {60, 10}};
    ::Polyline(dc, line, 3);
    const POINT polygon[] = {{10, 20}, {40, 20}, {40, 50}, {10, 50}};
    ::Polygon(dc, polygon, 4);
    const POINT shapes[] = {{50, 20}, {60, 20}, {55, 30}, {70, 20}, {80, 20}, {75, 30}};
    const INT counts[] = {3, 3};
    ::PolyPolygon(dc, shapes, counts, 2);
    ::Ellipse(dc, 50, 35, 60, 45);
    ::Rectangle(dc, 62, 35, 70, 45);
    ::RoundRect(dc, 72, 35, 82, 45, 3, 3);
    ::Arc(dc, 84, 35, 94, 45, 84, 35, 94, 45);
    ::Pie(dc, 84, 46, 94, 56, 84, 46, 94, 56);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kBlue);
    ::TextOutW(dc, 5, 55, L"Text", 4);
    const RECT opaque{5, 70, 40, 84};
    ::ExtTextOutW(dc, 5, 70, ETO_OPAQUE | ETO_CLIPPED, &opaque, L"Tidewell", 8, nullptr);
    ::StretchDIBits(dc, 50, 60, 16, 16, 0, 0, 8, 8, dib.bits.data(), &dib.info, DIB_RGB_COLORS, SRCCOPY);
    ::SetDIBitsToDevice(dc, 70, 60, 8, 8, 0, 0, 0, 8, dib.bits.data(), &dib.info, DIB_RGB_COLORS);
    ::BitBlt(dc, 80, 60, 8, 8, memory.get(), 0, 0, SRCCOPY);
    ::StretchBlt(dc, 80, 70, 16, 8, memory.get(), 0, 0, 8, 8, SRCCOPY);
    ::PatBlt(dc, 5, 88, 10, 5, PATCOPY);
    const RECT patternArea{20, 88, 40, 96};
    ::FillRect(dc, &patternArea, pattern.get());
    ::SelectClipRgn(dc, clip.get());
    ::PatBlt(dc, 40, 86, 30, 12, PATCOPY);
    ::SelectClipRgn(dc, nullptr);
    if (!enhanced) return;
    const POINT curve[] = {{5, 96}, {10, 90}, {20, 99}, {30, 96}};
    ::PolyBezier(dc, curve, 4);
    const BYTE kinds[] = {PT_MOVETO, PT_LINETO, PT_LINETO};
    const POINT drawn[] = {{62, 90}, {70, 92}, {75, 90}};
    ::PolyDraw(dc, drawn, kinds, 3);
    {
        rt::ScopedSelect dashed(dc, styled.get());
        ::MoveToEx(dc, 80, 90, nullptr);
        ::LineTo(dc, 95, 90);
    }
    TRIVERTEX vertices[] = {{84, 92, 0xFF00, 0, 0, 0}, {96, 98, 0, 0, 0xFF00, 0}};
    GRADIENT_RECT rect{0, 1};
    ::GdiGradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H);
    ::FillRgn(dc, round.get(), green.get());
    ::FrameRgn(dc, round.get(), green.get(), 1, 1);
    const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ::GdiAlphaBlend(dc, 70, 5, 8, 8, memory.get(), 0, 0, 8, 8, half);
    ::GdiTransparentBlt(dc, 70, 14, 8, 8, memory.get(), 0, 0, 8, 8, RGB(255, 255, 255));
    ::SaveDC(dc);
    ::IntersectClipRect(dc, 0, 0, 50, 50);
    ::RestoreDC(dc, -1);
}

Bytes RecordedEnhancedMetafile() {
    HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!recorder) return {};
    DrawScene(recorder, true);
    HENHMETAFILE emf = ::CloseEnhMetaFile(recorder);
    Bytes bytes(::GetEnhMetaFileBits(emf, 0, nullptr));
    ::GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data());
    ::DeleteEnhMetaFile(emf);
    return bytes;
}

// Recorded in logical units of `kSide` to the picture, behind a placeable header that says so.
Bytes RecordedPlaceableMetafile() {
    HDC recorder = ::CreateMetaFileW(nullptr);
    if (!recorder) return {};
    ::SetMapMode(recorder, MM_ANISOTROPIC);
    ::SetWindowOrgEx(recorder, 0, 0, nullptr);
    ::SetWindowExtEx(recorder, kSide, kSide, nullptr);
    DrawScene(recorder, false);
    HMETAFILE wmf = ::CloseMetaFile(recorder);
    Bytes body(::GetMetaFileBitsEx(wmf, 0, nullptr));
    ::GetMetaFileBitsEx(wmf, UINT(body.size()), body.data());
    ::DeleteMetaFile(wmf);
    // The placeable header of an empty placeable metafile, bounds kSide at 96 units an inch.
    Bytes file = PlaceableMetafile({}, kSide, kSide, 96);
    file.resize(22);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The record kinds of a metafile, for the test's messages.
std::string Kinds(const Bytes& file, bool enhanced) {
    std::string kinds;
    size_t at = enhanced ? 0 : 22 + 18;
    while (at + 8 <= file.size()) {
        const uint32_t size = enhanced ? Get32(file, at + 4) : 2 * Get32(file, at);
        char text[16];
        std::snprintf(text, sizeof text, enhanced ? "%u " : "%04X ",
                      enhanced ? Get32(file, at) : uint32_t(file[at + 4] | (file[at + 5] << 8)));
        kinds += text;
        if (size == 0) break;
        at += size;
    }
    return kinds;
}

// BGRA of the pixel (x, y from the top), scaled from the scene's coordinates.
uint32_t SceneColour(const cImage32& image, int x, int y) {
    const int px = x * image.Width() / kSide, py = y * image.Height() / kSide;
    const uint8_t* p = image.BitsPointer() + (size_t(image.Height() - 1 - py) * image.Width() + px) * 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

TEST(MetafileLoad, MetafilesTheSystemRecordsLoad) {
    struct Case {
        const char* what;
        Bytes file;
        bool enhanced;
        int32_t kind;
    } cases[] = {
        {"enhanced metafile", RecordedEnhancedMetafile(), true, imaging::kImageEnhancedMetafile},
        {"placeable metafile", RecordedPlaceableMetafile(), false, imaging::kImageMetafile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.file.size(), 200u);
        const imaging::PictureHeader header =
            imaging::ReadPictureHeader(c.file.data(), c.file.size(), imaging::kMaxDecodedPixels);
        EXPECT_EQ(header.refusal, Refusal::None) << "records: " << Kinds(c.file, c.enhanced);
        samples::RecordingLoader loader;
        imaging::ScopedPictureLoader seam(loader);
        cImage32 image;
        ASSERT_EQ(samples::LoadThroughChain(c.file, image), Refusal::None);
        EXPECT_EQ(loader.given.size(), 1u);
        EXPECT_EQ(loader.given[0], c.file) << "the loader is given the file as it is";
        EXPECT_EQ(image.ImageType(), c.kind);
        ASSERT_GE(image.Width(), kSide / 2);
        EXPECT_EQ(SceneColour(image, 25, 35), 0xFF00A000u) << "inside the green polygon";
        EXPECT_EQ(SceneColour(image, 57, 70), 0xFFDC0000u) << "inside the stretched red bitmap";
        EXPECT_EQ(SceneColour(image, 45, 62), 0u) << "untouched: transparent";
    }
}

// The faults of records that the player trusts: each such metafile is refused by the walk, and the
// loader never sees it. (In a process of their own, the loader crashed on the first two, and the
// third drew the process's memory into the picture.)
TEST(MetafileLoad, MetafilesWhoseRecordsMisleadNeverReachTheLoader) {
    const Bytes source = Join({Fields32({0x00CC0020}), Fields16({0, 4096, 8192, 0, 0, 4096, 8192, 0, 0})});
    const Bytes heapBitmap = Join({Fields32({0x00CC0020}), Fields16({0, 64, 64, 0, 0, 64, 64, 0, 0})});
    Bytes polygon = Join({Fields32({0, 0, 10, 10, 0x10000000})});
    polygon.resize(polygon.size() + 8 * 27, 1);
    struct Case {
        const char* what;
        Bytes file;
        Refusal refusal;
    } cases[] = {
        {"a placeable metafile stretching a 8192 x 4096 bitmap of no bits",
         PlaceableMetafile({WmfRecord(0x0F43, Join({source, DibHeader(8192, 4096, 32)}))}), Refusal::BadRecord},
        {"an enhanced metafile of a polygon of 0x10000000 points", EnhancedMetafile({EmfRecord(3, polygon)}),
         Refusal::BadRecord},
        {"a placeable metafile stretching a 64 x 64 bitmap of 12 bytes",
         PlaceableMetafile({WmfRecord(0x0F43, Join({heapBitmap, PackedDib(64, 64, 12)}))}), Refusal::BadRecord},
        {"a placeable metafile transferring a 64 x 64 bitmap of 12 bytes",
         PlaceableMetafile({WmfRecord(
             0x0940, Join({Fields32({0x00CC0020}), Fields16({0, 0, 64, 64, 0, 0}), PackedDib(64, 64, 12)}))}),
         Refusal::BadRecord},
        {"an enhanced metafile stretching a 64 x 64 bitmap of 12 bytes",
         EnhancedMetafile(
             {EmfRecord(81, Join({Fields32({0, 0, 10, 10, 0, 0, 0, 0, 64, 64, 80, 40, 120, 12, 0, 0x00CC0020, 64, 64}),
                                  PackedDib(64, 64, 12)}))}),
         Refusal::BadRecord},
        {"a record of an unknown kind", EnhancedMetafile({EmfRecord(200, Fields32({1, 2}))}), Refusal::UnknownRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Bytes& file : {c.file, StreamPrefix(c.file)}) {
            samples::RecordingLoader loader(false);
            imaging::ScopedPictureLoader seam(loader);
            cImage32 image;
            EXPECT_EQ(samples::LoadThroughChain(file, image), c.refusal);
            EXPECT_TRUE(loader.given.empty());
            EXPECT_EQ(image.handle(), nullptr);
        }
    }
}
