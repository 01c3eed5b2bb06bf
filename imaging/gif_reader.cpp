#include "imaging/gif_reader.h"

#include "imaging/bmp_reader.h"
#include "imaging/byte_view.h"
#include "imaging/gif_frame.h"
#include "imaging/image32.h"
#include "imaging/picture_object.h"
#include "imaging/png_decoder.h"
#include "runtime/core/handles.h"

#include <new>
#include <utility>
#include <vector>

namespace imaging {
namespace {

// The frame alone, as the rebuilt GIF of `colours`, read by the system loader; none when it
// cannot be had or read.
PictureRef LoadFrame(const uint8_t* data, const GifFrame& frame, FrameColours colours, Refusal& refusal) {
    std::vector<uint8_t> gif;
    try {
        gif = BuildSingleFrameGif(data, frame, colours);
    } catch (const std::bad_alloc&) {
        refusal = Refusal::OutOfMemory;
        return {};
    }
    LoaderBytes bytes(gif.data(), gif.size());
    if (!bytes) {
        refusal = Refusal::OutOfMemory;
        return {};
    }
    PictureRef picture = LoadSystemPicture(std::move(bytes));
    refusal = picture ? Refusal::None : Refusal::SystemLoaderFailed;
    return picture;
}

// The frame through the index table: the decoded colour indices read back exactly and coloured
// here. SystemLoaderFailed, with no image, when the loader cannot read the frame or makes a bitmap
// whose colours no longer tell the indices (a display of 256 colours).
Refusal ReadThroughIndexTable(const uint8_t* data, const GifFrame& frame, cImage32& image) {
    Refusal refusal = Refusal::None;
    const PictureRef picture = LoadFrame(data, frame, FrameColours::IndexTable, refusal);
    if (!picture) return refusal;
    const HBITMAP bitmap = static_cast<HBITMAP>(PictureHandle(picture.get()));
    BITMAP bm{};
    if (PictureKind(picture.get()) != PICTYPE_BITMAP || !::GetObjectW(bitmap, sizeof bm, &bm))
        return Refusal::SystemLoaderFailed;
    if (bm.bmWidth < 1 || bm.bmHeight < 1 || uint64_t(bm.bmWidth) * uint64_t(bm.bmHeight) > kMaxDecodedPixels)
        return Refusal::TooLarge;
    const uint32_t depth = bm.bmBitsPixel;
    const bool packedIndices = bm.bmBits && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
    // A bitmap of a palette display holds the display's nearest colours: the indices are lost.
    if (!packedIndices && depth < 15) return Refusal::SystemLoaderFailed;
    if (!image.InitializeDIB(bm.bmWidth, bm.bmHeight)) return Refusal::ImageNotCreated;
    rt::WindowDC screen(nullptr);
    if (packedIndices) {
        // The decoded indices themselves: asked for at their own depth, the system copies them
        // as they are (and in bottom-up rows, whichever order the bitmap keeps).
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info{};
        info.header = Dib32Info(bm.bmWidth, bm.bmHeight).bmiHeader;
        info.header.biBitCount = WORD(depth);
        info.header.biSizeImage = 0;
        std::vector<uint8_t> rows;
        try {
            rows.resize(size_t(AlignedRowBytes(uint64_t(bm.bmWidth), depth)) * size_t(bm.bmHeight));
        } catch (const std::bad_alloc&) {
            image.DestroyDIB();
            return Refusal::OutOfMemory;
        }
        if (::GetDIBits(screen.get(), bitmap, 0, UINT(bm.bmHeight), rows.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS) != bm.bmHeight) {
            image.DestroyDIB();
            return Refusal::SystemLoaderFailed;
        }
        IndicesFromPackedRows(image, rows.data(), depth);
    } else {
        // The colours of the index table, as the system hands them out in 32-bit bottom-up rows;
        // they tell their indices at any depth from 15 bits on.
        BITMAPINFO info = Dib32Info(bm.bmWidth, bm.bmHeight);
        if (::GetDIBits(screen.get(), bitmap, 0, UINT(bm.bmHeight), image.BitsPointer(), &info, DIB_RGB_COLORS) !=
            bm.bmHeight) {
            image.DestroyDIB();
            return Refusal::SystemLoaderFailed;
        }
        IndicesFromColours(image);
    }
    image.SetAlpha(ColourGifIndices(image, data, frame));
    image.SetImageType(kImageGif);
    return Refusal::None;
}

// The frame in its own colours, drawn as the loader shows it, opaque.
Refusal DrawInOwnColours(const uint8_t* data, const GifFrame& frame, cImage32& image) {
    Refusal refusal = Refusal::None;
    const PictureRef picture = LoadFrame(data, frame, FrameColours::Own, refusal);
    if (!picture) return refusal;
    // Taken as a bitmap without alpha, whatever the display's depth.
    refusal = ConvertBitmapPicture(picture.get(), image, 24);
    if (refusal == Refusal::None) image.SetImageType(kImageGif);
    return refusal;
}

}  // namespace

ReaderResult ReadGifStream(const uint8_t* data, size_t size, cImage32& image) {
    const GifPlan plan = PlanGif(data, size, kMaxDecodedPixels);
    if (!plan.taken) return {false, plan.refusal};
    if (plan.refusal != Refusal::None) {
        image.DestroyDIB();
        return {true, plan.refusal};
    }
    const Refusal indexed = ReadThroughIndexTable(data, plan.frame, image);
    if (indexed != Refusal::SystemLoaderFailed) return {true, indexed};
    // Only ever the one frame: the loader given a whole GIF would decode every frame of it.
    return {true, DrawInOwnColours(data, plan.frame, image)};
}

}  // namespace imaging

bool cGifReader::LoadStream(const std::vector<uint8_t>& inStream, cImage32& cHost, int32_t streamOffset,
                            int32_t streamLength) {
    if (!imaging::SourceInRange(inStream, streamOffset, streamLength)) return false;
    return imaging::ReadGifStream(inStream.data() + streamOffset, size_t(streamLength), cHost).taken;
}
