// Stand-ins for the system picture loader behind the readers' seam: one that records the bytes it
// is given, and ones that hand back the bitmaps other systems and displays make of a picture.
#pragma once
#include "imaging/picture_object.h"
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"

#include <functional>
#include <utility>
#include <vector>

namespace samples {

// The loader the readers reach when no test has put another in its place.
inline imaging::PictureLoader& RealLoader() {
    static imaging::PictureLoader* const real = rt::SeamSlot<imaging::PictureLoader>();
    return *real;
}

// Keeps a copy of every byte run it is given, and passes it on to the real loader (or fails).
class RecordingLoader : public imaging::PictureLoader {
public:
    explicit RecordingLoader(bool passOn = true) : passOn_(passOn) { RealLoader(); }
    imaging::PictureRef Load(imaging::LoaderBytes bytes) override {
        given.emplace_back(bytes.data(), bytes.data() + bytes.size());
        return passOn_ ? RealLoader().Load(std::move(bytes)) : imaging::PictureRef{};
    }
    std::vector<std::vector<uint8_t>> given;

private:
    bool passOn_;
};

// Calls the real loader and hands back, for the `n`-th call counted from 0, what `reshape` makes
// of the picture (any other call gets the real picture). Keeps a copy of the bytes of each call.
class ReshapingLoader : public imaging::PictureLoader {
public:
    using Reshape = std::function<imaging::PictureRef(imaging::PictureRef real)>;
    ReshapingLoader(int n, Reshape reshape) : n_(n), reshape_(std::move(reshape)) { RealLoader(); }
    imaging::PictureRef Load(imaging::LoaderBytes bytes) override {
        given.emplace_back(bytes.data(), bytes.data() + bytes.size());
        imaging::PictureRef picture = RealLoader().Load(std::move(bytes));
        return calls++ == n_ ? reshape_(std::move(picture)) : picture;
    }
    int calls = 0;
    std::vector<std::vector<uint8_t>> given;

private:
    int n_;
    Reshape reshape_;
};

// The picture's bitmap as a device-dependent bitmap of `bitsPerPixel` (what the loader makes on a
// display of that depth): its colours pass through that depth.
inline imaging::PictureRef AtDepth(const imaging::PictureRef& picture, int bitsPerPixel) {
    if (!picture) return {};
    BITMAP bm{};
    const HBITMAP source = static_cast<HBITMAP>(imaging::PictureHandle(picture.get()));
    if (!::GetObjectW(source, sizeof bm, &bm)) return {};
    std::vector<uint8_t> rows(size_t(bm.bmWidth) * size_t(bm.bmHeight) * 4);
    BITMAPINFO info = rt::DibInfo(bm.bmWidth, bm.bmHeight);
    rt::WindowDC screen(nullptr);
    ::GetDIBits(screen.get(), source, 0, UINT(bm.bmHeight), rows.data(), &info, DIB_RGB_COLORS);
    HBITMAP shaped = ::CreateBitmap(bm.bmWidth, bm.bmHeight, 1, UINT(bitsPerPixel), nullptr);
    if (!shaped) return {};
    ::SetDIBits(screen.get(), shaped, 0, UINT(bm.bmHeight), rows.data(), &info, DIB_RGB_COLORS);
    return imaging::HandleToPicture(shaped, PICTYPE_BITMAP);
}

// A DIB section of `bitsPerPixel` (1, 2, 4 or 8) holding `indices` (top row first) with a colour
// table of black only: what a loader that keeps a GIF's indices makes of it, whatever its colours.
inline imaging::PictureRef IndexedSection(int width, int height, int bitsPerPixel, bool topDown,
                                          const std::vector<uint8_t>& indices) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header = rt::DibInfo(width, topDown ? -height : height).bmiHeader;
    info.header.biBitCount = WORD(bitsPerPixel);
    info.header.biSizeImage = 0;
    void* bits = nullptr;
    HBITMAP section =
        ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) return {};
    const size_t rowBytes = (size_t(width) * size_t(bitsPerPixel) + 31) / 32 * 4;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(bits) + size_t(topDown ? y : height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const size_t bit = size_t(x) * size_t(bitsPerPixel);
            row[bit / 8] |= uint8_t(indices[size_t(y) * size_t(width) + size_t(x)] << (8 - bitsPerPixel - bit % 8));
        }
    }
    return imaging::HandleToPicture(section, PICTYPE_BITMAP);
}

}  // namespace samples
