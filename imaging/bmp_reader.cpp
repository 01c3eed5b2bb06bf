#include "imaging/bmp_reader.h"

#include "imaging/bmp_decoder.h"
#include "imaging/gif_reader.h"
#include "imaging/image32.h"
#include "imaging/picture_object.h"
#include "imaging/picture_header.h"
#include "imaging/png_decoder.h"
#include "imaging/png_reader.h"
#include "runtime/core/handles.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace imaging {
namespace {

// The picture's header as the screen shows it: a metafile's pixels depend on the screen's. A
// metafile whose records are refused is refused at any size, without asking the screen (which
// would connect the process to the display for nothing).
PictureHeader MeasureForScreen(const uint8_t* data, size_t size) {
    const PictureHeader header = ReadPictureHeader(data, size, kMaxDecodedPixels);
    if (header.format != PictureFormat::EnhancedMetafile && header.format != PictureFormat::PlaceableMetafile)
        return header;
    if (header.refusal != Refusal::None && header.refusal != Refusal::TooLarge) return header;
    rt::WindowDC screen(nullptr);
    const int dpiX = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    const int dpiY = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return ReadPictureHeader(data, size, kMaxDecodedPixels, dpiX > 0 ? uint32_t(dpiX) : 96,
                             dpiY > 0 ? uint32_t(dpiY) : 96);
}

}  // namespace

ReaderResult ReadBmpStream(const uint8_t* data, size_t size, cImage32& image, int32_t iconCx, int32_t iconCy) {
    const PictureHeader header = MeasureForScreen(data, size);
    const uint8_t* picture = data + header.start;
    const size_t length = header.length;
    // Behind picture-stream prefixes: the picture goes through the readers as if it came alone (a
    // GIF, icon or cursor there through their own readers).
    if (header.start > 0) return OfferToReaders({picture, length, iconCx, iconCy}, image);
    BmpPlan plan;
    LoaderBytes bytes;
    switch (header.format) {
        case PictureFormat::Bmp:
            plan = PlanBmp(picture, length, kMaxDecodedPixels);
            if (plan.route == BmpRoute::Refused) return {true, plan.refusal};
            if (plan.route == BmpRoute::Direct) return {true, DecodeBmpDirect(picture, plan, image)};
            // The copy that holds everything the header announces, made in the loader's own block.
            bytes = LoaderBytes(size_t(plan.loaderSize));
            if (bytes) BuildLoaderCopy(picture, length, plan, bytes.data());
            break;
        // Formats of the readers before this one, met only when this reader is called by itself: never
        // handed to the loader, which would decode every frame of a GIF.
        case PictureFormat::Png: return ReadPngStream(picture, length, image);
        case PictureFormat::Gif: return ReadGifStream(picture, length, image);
        case PictureFormat::Unknown: return {false, header.refusal};
        default:
            if (header.refusal != Refusal::None) return {true, header.refusal};
            bytes = LoaderBytes(picture, length);
            break;
    }
    if (!bytes) return {true, Refusal::OutOfMemory};
    const PictureRef loaded = LoadSystemPicture(std::move(bytes));
    if (!loaded) return {true, Refusal::SystemLoaderFailed};
    return {true, ConvertBitmapPicture(loaded.get(), image, header.format == PictureFormat::Bmp ? plan.bitCount : 0)};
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
               imaging::Refusal::None &&
           cHost.handle();
}

bool cBmpReader::ConvertstdPicTo32bpp(IPicture* stdPic, cImage32& cHost, int32_t bitCount) {
    return imaging::ConvertBitmapPicture(stdPic, cHost, bitCount) == imaging::Refusal::None;
}
