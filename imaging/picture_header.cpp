#include "imaging/picture_header.h"

#include "imaging/bmp_decoder.h"
#include "imaging/byte_view.h"
#include "imaging/gif_frame.h"
#include "imaging/metafile_records.h"
#include "imaging/word_access.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

constexpr uint32_t kEmfHeaderRecord = 1, kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint8_t kStreamPrefix[4] = {'l', 't', 0, 0};
constexpr size_t kStreamPrefixSize = 8;  // the mark and the 32-bit length
constexpr size_t kEmfHeaderSize = 44, kPlaceableHeaderSize = 22;
constexpr uint64_t kHiMetricPerInch = 2540;

uint32_t BigEndian16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
int32_t Signed32(const ByteView& v, size_t at) { return int32_t(v.U32Or0(at)); }
int32_t Signed16(const ByteView& v, size_t at) { return int16_t(v.U16Or0(at)); }

// A length in the units of `perInch` at `dpi` pixels per inch, rounded.
uint64_t ToPixels(int64_t length, uint64_t dpi, uint64_t perInch) {
    return uint64_t(std::llround(double(std::llabs(length)) * double(dpi) / double(perInch)));
}

PictureHeader Sized(PictureFormat format, uint64_t width, uint64_t height, uint64_t maxPixels) {
    PictureHeader h{format, Refusal::None, width, height};
    // Both sides below 2^32: the product cannot wrap.
    if (width > UINT32_MAX || height > UINT32_MAX || width * height > maxPixels) h.refusal = Refusal::TooLarge;
    return h;
}

PictureHeader Failed(PictureFormat format, Refusal refusal) { return {format, refusal, 0, 0}; }

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The segments up to the first frame header, stepping over stray bytes between them as decoders do,
// and from there every scan: the image data of each run to the next marker that is neither a
// stuffed byte nor a restart. Data that end after the frame header end the walk as they end a
// decoder's reading.
PictureHeader ReadJpeg(const uint8_t* data, size_t size, uint64_t maxPixels) {
    PictureHeader frame;
    bool haveFrame = false;
    uint32_t scans = 0;
    size_t p = 2;
    for (;;) {
        while (p < size && data[p] != 0xFF) ++p;
        while (p < size && data[p] == 0xFF) ++p;
        if (p >= size) return haveFrame ? frame : Failed(PictureFormat::Jpeg, Refusal::Truncated);
        const uint8_t marker = data[p++];
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9) return haveFrame ? frame : Failed(PictureFormat::Jpeg, Refusal::BadHeader);
        // Image data before any frame header: nothing to size, nothing to decode.
        if (marker == 0xDA && !haveFrame) return Failed(PictureFormat::Jpeg, Refusal::BadHeader);
        if (size - p < 2) return haveFrame ? frame : Failed(PictureFormat::Jpeg, Refusal::Truncated);
        const uint32_t length = BigEndian16(data + p);
        if (length < 2) return haveFrame ? frame : Failed(PictureFormat::Jpeg, Refusal::BadHeader);
        if (IsFrameMarker(marker) && !haveFrame) {
            if (size - p < 7) return Failed(PictureFormat::Jpeg, Refusal::Truncated);
            const uint32_t height = BigEndian16(data + p + 3), width = BigEndian16(data + p + 5);
            // A height of 0 is defined only after the image data: no size to check beforehand.
            if (width == 0 || height == 0) return Failed(PictureFormat::Jpeg, Refusal::BadHeader);
            frame = Sized(PictureFormat::Jpeg, width, height, maxPixels);
            if (frame.refusal != Refusal::None) return frame;
            haveFrame = true;
        }
        if (size - p < length) return haveFrame ? frame : Failed(PictureFormat::Jpeg, Refusal::Truncated);
        p += length;
        if (marker != 0xDA) continue;
        // Each scan is a pass of the decoder over the whole picture.
        if (++scans > kMaxJpegScans) return Failed(PictureFormat::Jpeg, Refusal::TooManyScans);
        for (;; ++p) {
            const void* mark = std::memchr(data + p, 0xFF, size - p);
            if (!mark) return frame;
            p = size_t(static_cast<const uint8_t*>(mark) - data);
            if (size - p < 2) return frame;
            const uint8_t next = data[p + 1];
            if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
        }
    }
}

bool HasGifSignature(const uint8_t* d, size_t size) {
    if (size < 6) return false;
    auto lower = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; };
    return lower(d[0]) == 'g' && lower(d[1]) == 'i' && lower(d[2]) == 'f' && d[3] == '8' &&
           (d[4] == '7' || d[4] == '9') && lower(d[5]) == 'a';
}

PictureHeader ReadGif(const uint8_t* data, size_t size, uint64_t maxPixels) {
    const ByteView view(data, size);
    uint16_t w = 0, h = 0;
    if (!view.U16(6, w) || !view.U16(8, h)) return Failed(PictureFormat::Gif, Refusal::Truncated);
    const GifPlan plan = PlanGif(data, size, maxPixels);
    if (plan.refusal != Refusal::None) return Failed(PictureFormat::Gif, plan.refusal);
    // What lies past such a block may be read by a decoder, not by this walk.
    if (plan.unknownBlock) return Failed(PictureFormat::Gif, Refusal::BadHeader);
    return Sized(PictureFormat::Gif, w, h, maxPixels);
}

// The system loader takes the first 8 bytes of data whose first 4 it does not know for a picture
// prefix when the length in them is no longer than the data.
bool ReadAsStreamPrefix(const ByteView& view) {
    uint32_t length = 0;
    return view.U32(4, length) && length != 0 && length <= view.Size();
}

PictureHeader ReadOwnHeader(const uint8_t* data, size_t size, uint64_t maxPixels, uint32_t dpiX, uint32_t dpiY) {
    const ByteView view(data, size);
    uint32_t first = 0;
    view.U32(0, first);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        const BmpPlan plan = PlanBmp(data, size, maxPixels);
        if (plan.route == BmpRoute::Refused) return Failed(PictureFormat::Bmp, plan.refusal);
        const uint64_t rows = plan.height < 0 ? uint64_t(-int64_t(plan.height)) : uint64_t(plan.height);
        return Sized(PictureFormat::Bmp, uint64_t(plan.width), rows, maxPixels);
    }
    static const uint8_t kPng[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (size >= 8 && std::equal(kPng, kPng + 8, data)) {
        if (size < 24) return Failed(PictureFormat::Png, Refusal::Truncated);
        if (!std::equal(data + 12, data + 16, "IHDR")) return Failed(PictureFormat::Png, Refusal::BadHeader);
        return Sized(PictureFormat::Png, LoadBig32(data + 16), LoadBig32(data + 20), maxPixels);
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return ReadJpeg(data, size, maxPixels);
    if (HasGifSignature(data, size)) return ReadGif(data, size, maxPixels);
    uint32_t signature = 0;
    if (first == kEmfHeaderRecord && view.U32(40, signature) && signature == kEmfSignature) {
        if (size < kEmfHeaderSize) return Failed(PictureFormat::EnhancedMetafile, Refusal::Truncated);
        // The frame, in hundredths of a millimetre (HIMETRIC), inclusive.
        const int64_t w = int64_t(Signed32(view, 32)) - Signed32(view, 24);
        const int64_t h = int64_t(Signed32(view, 36)) - Signed32(view, 28);
        PictureHeader emf = Sized(PictureFormat::EnhancedMetafile, ToPixels(w, dpiX, kHiMetricPerInch),
                                  ToPixels(h, dpiY, kHiMetricPerInch), maxPixels);
        if (emf.refusal == Refusal::None) emf.refusal = CheckEnhancedMetafile(data, size, maxPixels);
        return emf;
    }
    if (first == kPlaceableKey) {
        if (size < kPlaceableHeaderSize) return Failed(PictureFormat::PlaceableMetafile, Refusal::Truncated);
        uint16_t perInch = 0;
        view.U16(14, perInch);
        if (perInch == 0 || ReadAsStreamPrefix(view))
            return Failed(PictureFormat::PlaceableMetafile, Refusal::BadHeader);
        const int64_t w = int64_t(Signed16(view, 10)) - Signed16(view, 6);
        const int64_t h = int64_t(Signed16(view, 12)) - Signed16(view, 8);
        PictureHeader wmf =
            Sized(PictureFormat::PlaceableMetafile, ToPixels(w, dpiX, perInch), ToPixels(h, dpiY, perInch), maxPixels);
        if (wmf.refusal == Refusal::None) wmf.refusal = CheckPlaceableMetafile(data, size, maxPixels);
        return wmf;
    }
    return {};
}

}  // namespace

PictureHeader ReadPictureHeader(const uint8_t* data, size_t size, uint64_t maxPixels, uint32_t dpiX, uint32_t dpiY) {
    size_t start = 0, length = size;
    while (length >= sizeof kStreamPrefix && std::equal(kStreamPrefix, kStreamPrefix + 4, data + start)) {
        if (length < kStreamPrefixSize) return Failed(PictureFormat::Unknown, Refusal::Truncated);
        uint32_t declared = 0;
        ByteView(data + start, length).U32(4, declared);
        start += kStreamPrefixSize;
        length = std::min<size_t>(length - kStreamPrefixSize, declared);
    }
    PictureHeader h = ReadOwnHeader(data + start, length, maxPixels, dpiX, dpiY);
    h.start = start;
    h.length = length;
    return h;
}

}  // namespace imaging
