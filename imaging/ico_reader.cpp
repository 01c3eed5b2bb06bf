/*
 * Makes a 32-bit image from icon or cursor data in two ways: from file bytes, by choosing a
 * directory entry and decoding it, or from a picture object, by asking GDI for its colour and mask
 * bitmaps. Both fill the image's DIB first and then apply transparency to it, which needs the
 * colours in place. Bitmaps and screen DCs are held by owning wrappers, so early returns release
 * them. A failure after the DIB was created has to destroy it explicitly, because callers judge
 * success by whether the image has a surface.
 */
#include "imaging/ico_reader.h"

#include "imaging/byte_view.h"
#include "imaging/ico_directory.h"
#include "imaging/image32.h"
#include "imaging/picture_object.h"
#include "imaging/png_decoder.h"
#include "imaging/png_reader.h"
#include "runtime/core/handles.h"

#include <new>

namespace imaging {
namespace {

constexpr int32_t kDefaultIconSide = 32;

Refusal ReadBitmapEntry(const uint8_t* data, size_t size, const IconEntry& entry, bool cursor, cImage32& image) {
    IconBitmap bitmap;
    try {
        // The directory kept only the entry, not its layout, so it is worked out again for the
        // chosen one. Refusals up to this point leave the host's previous image untouched;
        // InitializeDIB below discards it.
        const Refusal layout = LayOutIconBitmap(data, size, entry, bitmap);
        if (layout != Refusal::None) return layout;
    } catch (const std::bad_alloc&) {
        return Refusal::OutOfMemory;
    }
    if (!image.InitializeDIB(bitmap.width, bitmap.height)) return Refusal::ImageNotCreated;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bitmap.info.data());
    rt::WindowDC screen(nullptr);
    // GDI reads the colour rows in place; the header and palette are our own copies.
    rt::UniqueBitmap colour(::CreateDIBitmap(screen.get(), &info->bmiHeader, CBM_INIT, data + bitmap.bitsOffset, info,
                                             DIB_RGB_COLORS));
    BITMAPINFO info32 = Dib32Info(bitmap.width, bitmap.height);
    // GDI expands the palette or packed colours to 32 bits here. Any line count other than the
    // full height means a partly filled image, which is dropped.
    if (!colour || ::GetDIBits(screen.get(), colour.get(), 0, UINT(bitmap.height), image.BitsPointer(), &info32,
                               DIB_RGB_COLORS) != bitmap.height) {
        image.DestroyDIB();
        return Refusal::SystemLoaderFailed;
    }
    // Alpha is taken from the entry's own 32-bit rows, not from the pixels that went through the
    // screen bitmap, which need not carry it. Other depths pass null and so use the mask.
    ApplyIconTransparency(image, bitmap.bitCount == 32 ? data + bitmap.bitsOffset : nullptr, data + bitmap.maskOffset,
                          bitmap.maskRowBytes, cursor);
    return Refusal::None;
}

// Width and height of a bitmap as GDI describes it; false when it cannot.
bool BitmapSize(HDC dc, HBITMAP bitmap, int32_t& width, int32_t& height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a bit count of 0 and no buffer, GetDIBits only fills in the header, so no colour table
    // is written behind it.
    if (!::GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS)) return false;
    width = info.bmiHeader.biWidth;
    height = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
    return width > 0 && height > 0;
}

}  // namespace

ReaderResult ReadIconStream(const uint8_t* data, size_t size, int32_t wantedWidth, int32_t wantedHeight,
                            cImage32& image) {
    IconDirectory dir;
    try {
        dir = ReadIconDirectory(data, size);
    } catch (const std::bad_alloc&) {
        return {false, Refusal::OutOfMemory};
    }
    if (!dir.taken || dir.refusal != Refusal::None) return {dir.taken, dir.refusal};
    const size_t chosen = SelectBestEntry(dir.entries, wantedWidth < 1 ? kDefaultIconSide : wantedWidth,
                                          wantedHeight < 1 ? kDefaultIconSide : wantedHeight);
    if (chosen == 0) return {true, Refusal::NoImageData};
    // SelectBestEntry numbers from 1 and keeps 0 for no choice, hence the subtraction.
    const IconEntry& entry = dir.entries[chosen - 1];
    if (entry.png) {
        const ReaderResult png = ReadPngStream(data + entry.offset, entry.size, image);
        // A refused PNG may leave no image, so the type is set only when there is a bitmap to
        // describe.
        if (image.handle()) image.SetImageType(kImagePngIconEntry);
        return png;
    }
    return {true, ReadBitmapEntry(data, size, entry, dir.cursor, image)};
}

Refusal ConvertIconPicture(IPicture* picture, cImage32& image) {
    if (PictureKind(picture) != PICTYPE_ICON) return Refusal::NotRecognised;
    ICONINFO icon{};
    if (!::GetIconInfo(static_cast<HICON>(PictureHandle(picture)), &icon)) return Refusal::SystemLoaderFailed;
    // GetIconInfo hands out copies of both bitmaps that the caller must delete. `colour` is null
    // for a monochrome icon.
    const rt::UniqueBitmap colour(icon.hbmColor), mask(icon.hbmMask);
    rt::WindowDC screen(nullptr);
    int32_t width = 0, height = 0;
    if (colour) {
        if (!BitmapSize(screen.get(), colour.get(), width, height)) return Refusal::SystemLoaderFailed;
        // The product is taken in 64 bits so that large sides cannot wrap below the limit.
        if (uint64_t(width) * uint64_t(height) > kMaxDecodedPixels) return Refusal::TooLarge;
        if (!image.InitializeDIB(width, height)) return Refusal::ImageNotCreated;
        BITMAPINFO info = Dib32Info(width, height);
        if (::GetDIBits(screen.get(), colour.get(), 0, UINT(height), image.BitsPointer(), &info, DIB_RGB_COLORS) !=
            height) {
            image.DestroyDIB();
            return Refusal::SystemLoaderFailed;
        }
    }
    int32_t maskWidth = 0, maskHeight = 0;
    // The colour branch may already have made a DIB, so it goes when the mask cannot be read;
    // without one, DestroyDIB has nothing to free.
    if (!mask || !BitmapSize(screen.get(), mask.get(), maskWidth, maskHeight)) {
        image.DestroyDIB();
        return Refusal::SystemLoaderFailed;
    }
    if (!colour) {
        // A monochrome icon: its mask bitmap holds the AND half above the XOR half.
        width = maskWidth;
        // A mask bitmap of 32 x 64 therefore makes a 32 x 32 image.
        height = maskHeight / 2;
        if (uint64_t(width) * uint64_t(height) > kMaxDecodedPixels) return Refusal::TooLarge;
        if (!image.InitializeDIB(width, height)) return Refusal::ImageNotCreated;
        DrawPictureInto(picture, image);
    }
    // BITMAPINFO has room for one colour only, while GetDIBits writes two for a 1-bit bitmap; the
    // second element keeps that write inside the struct.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } maskInfo{};
    maskInfo.header = Dib32Info(width, height).bmiHeader;
    maskInfo.header.biBitCount = 1;
    // Dib32Info filled in the size for 32 bits per pixel; 0 is valid for uncompressed rows and
    // avoids a wrong figure.
    maskInfo.header.biSizeImage = 0;
    maskInfo.header.biClrUsed = 2;
    const size_t rowBytes = size_t(AlignedRowBytes(uint64_t(width), 1));
    std::vector<uint8_t> maskBits;
    try {
        maskBits.assign(rowBytes * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        image.DestroyDIB();
        return Refusal::OutOfMemory;
    }
    if (::GetDIBits(screen.get(), mask.get(), 0, UINT(height), maskBits.data(),
                    reinterpret_cast<BITMAPINFO*>(&maskInfo), DIB_RGB_COLORS) == 0) {
        image.DestroyDIB();
        return Refusal::SystemLoaderFailed;
    }
    // Passing no colour rows forces the mask path, even for an icon whose colour bitmap has alpha.
    ApplyIconTransparency(image, nullptr, maskBits.data(), rowBytes, !icon.fIcon);
    return Refusal::None;
}

}  // namespace imaging

// True means the data were recognised as an icon or cursor, not that an image was made: a damaged
// file gives true too. The range test must precede the pointer arithmetic.
bool cIcoReader::LoadStream(const std::vector<uint8_t>& inStream, int32_t desiredWidth, int32_t desiredHeight,
                            cImage32& cHost, int32_t streamOffset, int32_t streamLength) {
    if (!imaging::SourceInRange(inStream, streamOffset, streamLength)) return false;
    return imaging::ReadIconStream(inStream.data() + streamOffset, size_t(streamLength), desiredWidth, desiredHeight,
                                   cHost)
        .taken;
}

// Unlike LoadStream, true here does mean that the image was made.
bool cIcoReader::ConvertstdPicTo32bpp(IPicture* stdPic, cImage32& cHost) {
    return imaging::ConvertIconPicture(stdPic, cHost) == imaging::Refusal::None;
}
