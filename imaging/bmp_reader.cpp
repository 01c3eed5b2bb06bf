#include "imaging/bmp_reader.h"

#include "imaging/bmp_decoder.h"
#include "imaging/image32.h"
#include "imaging/picture_object.h"
#include "imaging/picture_header.h"
#include "imaging/png_decoder.h"
#include "runtime/core/handles.h"

#include <algorithm>
#include <new>
#include <vector>

namespace imaging {
namespace {

// The plan's copy for the system loader; the file itself when the copy would be the same.
PictureRef LoadBmpThroughSystem(const uint8_t* data, size_t size, const BmpPlan& plan) {
    if (plan.loaderSize == size && plan.colourCountInCopy < 0 && plan.dataSizeInCopy < 0 && plan.endCodeAt == 0)
        return LoadSystemPicture(data, size);
    std::vector<uint8_t> copy(size_t(plan.loaderSize));
    BuildLoaderCopy(data, size, plan, copy.data());
    return LoadSystemPicture(copy.data(), copy.size());
}

// Another format for the system loader: refused when its header claims more than the cap.
Refusal CheckOtherFormat(const uint8_t* data, size_t size) {
    const PictureHeader header = ReadPictureHeader(data, size, kMaxDecodedPixels);
    if (header.format != PictureFormat::EnhancedMetafile && header.format != PictureFormat::PlaceableMetafile)
        return header.refusal;
    // A metafile's pixels depend on the screen's.
    rt::WindowDC screen(nullptr);
    const int dpiX = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    const int dpiY = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return ReadPictureHeader(data, size, kMaxDecodedPixels, dpiX > 0 ? uint32_t(dpiX) : 96,
                             dpiY > 0 ? uint32_t(dpiY) : 96)
        .refusal;
}

}  // namespace

ReaderResult ReadBmpStream(const uint8_t* data, size_t size, cImage32& image) {
    const BmpPlan plan = PlanBmp(data, size, kMaxDecodedPixels);
    switch (plan.route) {
    case BmpRoute::Refused: return {true, plan.refusal};
    case BmpRoute::Direct: return {true, DecodeBmpDirect(data, plan, image)};
    case BmpRoute::NotBmp:
        if (const Refusal refusal = CheckOtherFormat(data, size); refusal != Refusal::None) return {true, refusal};
        break;
    case BmpRoute::SystemLoader: break;
    }
    const bool isBmp = plan.route == BmpRoute::SystemLoader;
    PictureRef picture;
    try {
        picture = isBmp ? LoadBmpThroughSystem(data, size, plan) : LoadSystemPicture(data, size);
    } catch (const std::bad_alloc&) {
        return {true, Refusal::OutOfMemory};
    }
    if (!picture) return {isBmp, isBmp ? Refusal::SystemLoaderFailed : Refusal::NotRecognised};
    const Refusal refusal = ConvertBitmapPicture(picture.get(), image, isBmp ? plan.bitCount : 0);
    return {refusal == Refusal::None || isBmp, refusal};
}

Refusal ConvertBitmapPicture(IPicture* picture, cImage32& image, int32_t bitCount) {
    const SHORT kind = PictureKind(picture);
    if (kind == PICTYPE_NONE || kind == PICTYPE_UNINITIALIZED) return Refusal::NotRecognised;
    int32_t width = 0, height = 0;
    const Refusal size = PictureSizeInPixels(picture, kMaxDecodedPixels, width, height);
    if (size != Refusal::None) return size;
    if (!image.InitializeDIB(width, height)) return Refusal::ImageNotCreated;
    const bool metafile = kind == PICTYPE_METAFILE || kind == PICTYPE_ENHMETAFILE;
    uint8_t* bits = image.BitsPointer();
    const size_t bytes = size_t(image.ScanWidth()) * size_t(height);
    // Opaque white first: what the drawing leaves untouched becomes transparent.
    if (metafile) std::fill(bits, bits + bytes, uint8_t(255));
    DrawPictureInto(picture, image);
    if (metafile) {
        bool alpha = false;
        for (size_t i = 0; i < bytes; i += 4) {
            if (bits[i + 3] == 255) {
                bits[i] = bits[i + 1] = bits[i + 2] = bits[i + 3] = 0;
                alpha = true;
            } else {
                bits[i + 3] = 255;
            }
        }
        image.SetAlpha(alpha);
        image.SetImageType(kind == PICTYPE_METAFILE ? kImageMetafile : kImageEnhancedMetafile);
        return Refusal::None;
    }
    if (bitCount == 0) {
        BITMAP bm{};
        if (::GetObjectW(PictureHandle(picture), sizeof bm, &bm)) bitCount = bm.bmBitsPixel;
    }
    if (bitCount == 32) {
        const AlphaAnalysis analysis = AnalyseAlpha(bits, width, height, true);
        image.SetAlpha(analysis.alpha);
        image.SetImageType(analysis.kind);
    } else {
        image.SetAlpha(false);
        image.SetImageType(kImageBitmap);
    }
    return Refusal::None;
}

}  // namespace imaging

bool cBmpReader::LoadStream(const std::vector<uint8_t>& inStream, cImage32& cHost, int32_t streamOffset,
                            int32_t streamLength) {
    if (!imaging::SourceInRange(inStream, streamOffset, streamLength)) return false;
    // True only with an image, also where the chain ends here without one.
    return imaging::ReadBmpStream(inStream.data() + streamOffset, size_t(streamLength), cHost).refusal ==
           imaging::Refusal::None;
}

bool cBmpReader::ConvertstdPicTo32bpp(IPicture* stdPic, cImage32& cHost, int32_t bitCount) {
    return imaging::ConvertBitmapPicture(stdPic, cHost, bitCount) == imaging::Refusal::None;
}
