// Loading cImage32 from OLE picture objects, GDI handles and bitmap, icon and cursor resources
// under Wine: which kinds load, what becomes of the handle, and what leaves the image as it was.
#include "imaging/image32.h"

#include "imaging/bmp_reader.h"
#include "imaging/picture_object.h"
#include "chain_load.h"
#include "image_bytes.h"
#include "runtime/core/dib_info.h"

#include <gtest/gtest.h>

namespace {

using imagebytes::Bytes;

Bytes PixelAt(const cImage32& image, int x, int y) {
    const uint8_t* p = image.BitsPointer() + (size_t(image.Height() - 1 - y) * image.Width() + x) * 4;
    return Bytes(p, p + 4);
}

// A 32-bit top-down DIB section of 2 x 1 pixels holding these BGRA bytes.
HBITMAP Bitmap32(std::initializer_list<uint8_t> bgra) {
    BITMAPINFO info = rt::DibInfo(2, -1);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) std::copy(bgra.begin(), bgra.end(), static_cast<uint8_t*>(bits));
    return bitmap;
}

// A 16 x 16 icon, blue, whose mask hides the left half.
HICON MaskedIcon() {
    BITMAPINFO info = rt::DibInfo(16, 16);
    void* bits = nullptr;
    HBITMAP colour = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < 256; ++i) static_cast<uint32_t*>(bits)[i] = 0x0000FF;
    uint8_t maskBits[16 * 2];
    for (int row = 0; row < 16; ++row) {
        maskBits[2 * row] = 0xFF;
        maskBits[2 * row + 1] = 0;
    }
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, maskBits);
    ICONINFO icon{TRUE, 0, 0, mask, colour};
    HICON h = ::CreateIconIndirect(&icon);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return h;
}

// Loads a 16 x 16 icon handle whose mask hides some of it.
void LoadMaskedIcon(HICON icon, cImage32& image) {
    ASSERT_TRUE(image.LoadPicture_ByHandle(icon));
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);
    EXPECT_EQ(image.ImageType(), imaging::kImageIconMasked);
    EXPECT_TRUE(image.Alpha());
}

// Gives the image a 3 x 3 picture to keep or lose.
void LoadSome(cImage32& image) { samples::LoadThroughChain(imagebytes::Bmp(3, 3, 32), image); }

}  // namespace

TEST(PictureLoad, BitmapHandleIsTakenOver) {
    HBITMAP bitmap = Bitmap32({0, 0, 200, 128, 5, 0, 0, 0});
    ASSERT_NE(bitmap, nullptr);
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_ByHandle(bitmap));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.ImageType(), imaging::kImageBitmapStraightAlpha);
    EXPECT_EQ(PixelAt(image, 0, 0), (Bytes{0, 0, 100, 128}));
    EXPECT_EQ(PixelAt(image, 1, 0), Bytes(4, 0));
    EXPECT_EQ(::GetObjectType(bitmap), 0u) << "the handle was destroyed with the picture";
}

// 6000 x 6000 pixels lie above the cap of 2^25: refused before the image allocates anything.
TEST(PictureLoad, PicturesAboveThePixelCapAreRefused) {
    HBITMAP huge = ::CreateBitmap(6000, 6000, 1, 1, nullptr);
    ASSERT_NE(huge, nullptr);
    imaging::PictureRef picture = imaging::HandleToPicture(huge, PICTYPE_BITMAP);
    ASSERT_TRUE(picture);
    cImage32 image;
    EXPECT_EQ(imaging::ConvertBitmapPicture(picture.get(), image, 0), imaging::Refusal::TooLarge);
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_FALSE(image.LoadPicture_StdPicture(picture.get()));
}

TEST(PictureLoad, IconHandleIsTakenOver) {
    HICON icon = MaskedIcon();
    ASSERT_NE(icon, nullptr);
    cImage32 image;
    LoadMaskedIcon(icon, image);
    EXPECT_EQ(PixelAt(image, 3, 5), Bytes(4, 0));
    EXPECT_EQ(PixelAt(image, 12, 5), (Bytes{255, 0, 0, 255}));
    ICONINFO info{};
    EXPECT_FALSE(::GetIconInfo(icon, &info)) << "the handle was destroyed with the picture";
}

// A monochrome icon has no colour bitmap: its mask bitmap holds the AND mask above the XOR
// bitmap. Per column of 16: the AND mask hides the left half; the XOR bits are set in columns 0-3
// and 8-11. Shown, the right half is white in 8-11 and black in 12-15, the left half transparent.
TEST(PictureLoad, MonochromeIconTakesItsTransparencyFromTheAndMask) {
    uint8_t andBits[16 * 2], xorBits[16 * 2];
    for (int row = 0; row < 16; ++row) {
        andBits[2 * row] = 0xFF;
        andBits[2 * row + 1] = 0x00;
        xorBits[2 * row] = 0xF0;
        xorBits[2 * row + 1] = 0xF0;
    }
    HICON icon = ::CreateIcon(nullptr, 16, 16, 1, 1, andBits, xorBits);
    ASSERT_NE(icon, nullptr);
    ICONINFO parts{};
    ASSERT_TRUE(::GetIconInfo(icon, &parts));
    EXPECT_EQ(parts.hbmColor, nullptr) << "a mask bitmap of double height only";
    ::DeleteObject(parts.hbmMask);
    cImage32 image;
    LoadMaskedIcon(icon, image);
    for (int y : {0, 7, 15}) {
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const Bytes want = x < 8 ? Bytes(4, 0) : x < 12 ? Bytes(4, 255) : Bytes{0, 0, 0, 255};
            EXPECT_EQ(PixelAt(image, x, y), want);
        }
    }
}

TEST(PictureLoad, RefusedHandlesLeaveImageAndHandle) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, 0);
    HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    HENHMETAFILE emf = ::CloseEnhMetaFile(recorder);
    for (HANDLE h : {HANDLE(nullptr), HANDLE(pen), HANDLE(emf)}) {
        cImage32 image;
        LoadSome(image);
        ASSERT_NE(image.handle(), nullptr);
        EXPECT_FALSE(image.LoadPicture_ByHandle(h));
        EXPECT_EQ(image.Width(), 3) << "the present image stays";
    }
    EXPECT_EQ(::GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_NE(::GetEnhMetaFileBits(emf, 0, nullptr), 0u) << "the metafile is the caller's still";
    ::DeleteObject(pen);
    ::DeleteEnhMetaFile(emf);
}

TEST(PictureLoad, PictureObjects) {
    cImage32 image;
    LoadSome(image);
    EXPECT_FALSE(image.LoadPicture_StdPicture(nullptr));
    EXPECT_EQ(image.Width(), 3) << "no picture: the present image stays";

    // A metafile picture is neither bitmap nor icon: it fails and leaves no image.
    HDC recorder = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    imaging::PictureRef metafile = [&] {
        PICTDESC desc{};
        desc.cbSizeofstruct = sizeof desc;
        desc.picType = PICTYPE_ENHMETAFILE;
        desc.emf.hemf = ::CloseEnhMetaFile(recorder);
        imaging::PictureRef p;
        ::OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, p.put_void());
        return p;
    }();
    ASSERT_TRUE(metafile);
    EXPECT_FALSE(image.LoadPicture_StdPicture(metafile.get()));
    EXPECT_EQ(image.handle(), nullptr);

    // A bitmap picture loads; the picture keeps its bitmap.
    imaging::PictureRef bitmap = imaging::HandleToPicture(Bitmap32({1, 2, 3, 255, 4, 5, 6, 255}), PICTYPE_BITMAP);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(image.LoadPicture_StdPicture(bitmap.get()));
    EXPECT_EQ(PixelAt(image, 1, 0), (Bytes{4, 5, 6, 255}));
    EXPECT_EQ(::GetObjectType(imaging::PictureHandle(bitmap.get())), DWORD(OBJ_BITMAP));
}

TEST(PictureLoad, Resources) {
    cImage32 image;
    ASSERT_TRUE(image.LoadPicture_Resource(MAKEINTRESOURCEW(201), imaging::kResBitmap));
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.ImageType(), imaging::kImageBitmap);
    EXPECT_EQ(PixelAt(image, 2, 1), (Bytes{7, 100, 100, 0})) << "red 2 x 50, green 1 x 100, blue 7, as drawn";

    ASSERT_TRUE(image.LoadPicture_Resource(MAKEINTRESOURCEW(202), imaging::kResIcon));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.ImageType(), imaging::kImageIconMasked);
    EXPECT_TRUE(image.Alpha());

    ASSERT_TRUE(image.LoadPicture_Resource(MAKEINTRESOURCEW(203), imaging::kResCursor));
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.ImageType(), imaging::kImageCursorMasked);

    EXPECT_FALSE(image.LoadPicture_Resource(MAKEINTRESOURCEW(299), imaging::kResIcon));
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_FALSE(image.LoadPicture_Resource(MAKEINTRESOURCEW(201), 7)) << "not a picture kind";
}
