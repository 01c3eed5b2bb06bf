#include "imaging/gif_reader.h"

#include "imaging/gif_frame.h"
#include "imaging/image32.h"
#include "imaging/picture_object.h"
#include "imaging/png_decoder.h"
#include "runtime/core/handles.h"

#include <new>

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
    PictureRef picture = LoadSystemPicture(gif.data(), gif.size());
    if (!picture) return {true, Refusal::SystemLoaderFailed};

    // The loader's bitmap may have no bits of its own to read (it is device-dependent): the
    // system copies its pixels out as 32-bit bottom-up rows.
    const HBITMAP bitmap = static_cast<HBITMAP>(PictureHandle(picture.get()));
    BITMAP bm{};
    if (PictureKind(picture.get()) != PICTYPE_BITMAP || !::GetObjectW(bitmap, sizeof bm, &bm))
        return {true, Refusal::SystemLoaderFailed};
    if (bm.bmWidth < 1 || bm.bmHeight < 1 || uint64_t(bm.bmWidth) * uint64_t(bm.bmHeight) > kMaxDecodedPixels)
        return {true, Refusal::TooLarge};
    if (!image.InitializeDIB(bm.bmWidth, bm.bmHeight)) return {true, Refusal::ImageNotCreated};
    BITMAPINFO info = Dib32Info(bm.bmWidth, bm.bmHeight);
    rt::WindowDC screen(nullptr);
    if (::GetDIBits(screen.get(), bitmap, 0, UINT(bm.bmHeight), image.BitsPointer(), &info, DIB_RGB_COLORS) !=
        bm.bmHeight) {
        image.DestroyDIB();
        return {true, Refusal::SystemLoaderFailed};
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
