#include "imaging/gif_reader.h"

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

ReaderResult ReadGifStream(const uint8_t* data, size_t size, cImage32& image) {
    const GifPlan plan = PlanGif(data, size, kMaxDecodedPixels);
    if (!plan.taken) return {false, plan.refusal};
    if (plan.refusal != Refusal::None) {
        image.DestroyDIB();
        return {true, plan.refusal};
    }
    std::vector<uint8_t> gif;
    try {
        gif = BuildSingleFrameGif(data, plan.frame);
    } catch (const std::bad_alloc&) {
        return {true, Refusal::OutOfMemory};
    }
    LoaderBytes bytes(gif.data(), gif.size());
    if (!bytes) return {true, Refusal::OutOfMemory};
    // A rebuilt frame the system loader cannot read is left to the next readers.
    PictureRef picture = LoadSystemPicture(std::move(bytes));
    if (!picture) return {false, Refusal::SystemLoaderFailed};
    const HBITMAP bitmap = static_cast<HBITMAP>(PictureHandle(picture.get()));
    BITMAP bm{};
    if (PictureKind(picture.get()) != PICTYPE_BITMAP || !::GetObjectW(bitmap, sizeof bm, &bm))
        return {false, Refusal::SystemLoaderFailed};
    if (bm.bmWidth < 1 || bm.bmHeight < 1 || uint64_t(bm.bmWidth) * uint64_t(bm.bmHeight) > kMaxDecodedPixels)
        return {true, Refusal::TooLarge};
    const uint32_t depth = bm.bmBitsPixel;
    const bool packedIndices = bm.bmBits && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
    // A bitmap of a palette display holds the display's nearest colours: the indices are lost.
    if (!packedIndices && depth < 15) return {false, Refusal::SystemLoaderFailed};
    if (!image.InitializeDIB(bm.bmWidth, bm.bmHeight)) return {true, Refusal::ImageNotCreated};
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
            return {true, Refusal::OutOfMemory};
        }
        if (::GetDIBits(screen.get(), bitmap, 0, UINT(bm.bmHeight), rows.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS) != bm.bmHeight) {
            image.DestroyDIB();
            return {false, Refusal::SystemLoaderFailed};
        }
        IndicesFromPackedRows(image, rows.data(), depth);
    } else {
        // The colours of the index table, as the system hands them out in 32-bit bottom-up rows;
        // they tell their indices at any depth from 15 bits on.
        BITMAPINFO info = Dib32Info(bm.bmWidth, bm.bmHeight);
        if (::GetDIBits(screen.get(), bitmap, 0, UINT(bm.bmHeight), image.BitsPointer(), &info, DIB_RGB_COLORS) !=
            bm.bmHeight) {
            image.DestroyDIB();
            return {false, Refusal::SystemLoaderFailed};
        }
        IndicesFromColours(image);
    }
    image.SetAlpha(ColourGifIndices(image, data, plan.frame));
    image.SetImageType(kImageGif);
    return {true, Refusal::None};
}

}  // namespace imaging

bool cGifReader::LoadStream(const std::vector<uint8_t>& inStream, cImage32& cHost, int32_t streamOffset,
                            int32_t streamLength) {
    if (!imaging::SourceInRange(inStream, streamOffset, streamLength)) return false;
    return imaging::ReadGifStream(inStream.data() + streamOffset, size_t(streamLength), cHost).taken;
}
