#include "launcher/design_pictures.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>
#include "imaging/plain_png.h"
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"
#include "runtime/core/start_timeline.h"

namespace launcher {

std::shared_ptr<rt::Picture> PictureFromImage(const imaging::PixelHolder& image) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || !image.BitsPointer()) return nullptr;
    // The image is bottom-up; pictures are made from rows top first.
    std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    const auto* bits = reinterpret_cast<const uint32_t*>(image.BitsPointer());
    for (int y = 0; y < h; ++y)
        std::copy(bits + static_cast<size_t>(h - 1 - y) * w, bits + static_cast<size_t>(h - y) * w,
                  rows.begin() + static_cast<size_t>(y) * w);
    return rt::Picture::FromPremultipliedPixels(w, h, rows.data());
}

namespace {

// Pixels decoded straight into a bottom-up 32-bit DIB section: an opaque picture becomes the bitmap
// itself, with no copy of its rows.
class DibHolder : public imaging::PixelHolder {
public:
    bool InitializeDIB(int32_t width, int32_t height) override {
        DestroyDIB();
        if (width <= 0 || height == 0) return false;
        const int32_t rows = height < 0 ? -height : height;
        const BITMAPINFO info = rt::DibInfo(width, rows);
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_ || !bits) {
            DestroyDIB();
            return false;
        }
        bits_ = static_cast<uint8_t*>(bits);
        width_ = width;
        height_ = rows;
        return true;
    }
    void DestroyDIB() override {
        bitmap_.reset();
        bits_ = nullptr;
        width_ = height_ = 0;
    }
    uint8_t* BitsPointer() const override { return bits_; }
    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    void SetAlpha(bool) override {}
    void SetImageType(int32_t) override {}

    bool Opaque() const {
        const size_t count = size_t(width_) * size_t(height_);
        for (size_t i = 0; i < count; ++i)
            if (bits_[4 * i + 3] != 255) return false;
        return true;
    }
    rt::UniqueBitmap Release() {
        bits_ = nullptr;
        width_ = height_ = 0;
        return std::move(bitmap_);
    }

private:
    rt::UniqueBitmap bitmap_;
    uint8_t* bits_ = nullptr;
    int32_t width_ = 0, height_ = 0;
};

// The bytes of the program's PNG resource of that name; null and 0 when there is none.
struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

ResourceBytes PngResource(const std::wstring& name) {
    HRSRC found = ::FindResourceW(nullptr, name.c_str(), L"PNG");
    HGLOBAL loaded = found ? ::LoadResource(nullptr, found) : nullptr;
    const auto* data = loaded ? static_cast<const uint8_t*>(::LockResource(loaded)) : nullptr;
    return data ? ResourceBytes{data, ::SizeofResource(nullptr, found)} : ResourceBytes{};
}

// The pixel size a PNG resource states in its header chunk; {0, 0} when it is not a PNG.
SIZE PngResourceSize(const std::wstring& name) {
    const ResourceBytes resource = PngResource(name);
    const uint8_t* bytes = resource.data;
    static const uint8_t kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!bytes || resource.size < 24 || !std::equal(std::begin(kHead), std::end(kHead), bytes)) return {0, 0};
    auto big = [bytes](int at) {
        return static_cast<LONG>((uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                 (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]);
    };
    const LONG w = big(16), h = big(20);
    // Anything beyond the sizes a design picture has is left to the decoder to refuse.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return {0, 0};
    return {w, h};
}

}  // namespace

// The program's own pictures are decoded here rather than through the picture library's chain, which
// starts the system's picture decoder for every PNG: they are known PNGs, and the own decoder reads them
// in a fraction of the time. Colours are premultiplied rounded, as the system decoder leaves them, so
// they look the same whichever decoded them.
std::shared_ptr<rt::Picture> DecodeDesignPicture(const std::wstring& name) {
    rt::start_timeline::Span span("pictures decoded");
    const ResourceBytes resource = PngResource(name);
    if (!resource.data) return nullptr;
    imaging::MemorySource source(resource.data, resource.size);
    DibHolder image;
    // The own inflater, not zlib: these bytes are part of the program, so their chunk checksums are
    // not worth testing, and on their long runs of equal pixels it is many times faster.
    if (imaging::DecodePngChunks(source, image, imaging::SystemLikeOptions(nullptr)) != imaging::Refusal::None ||
        !image.BitsPointer())
        return nullptr;
    // An opaque picture's pixels are the same premultiplied or not: the decoded bitmap is the picture.
    if (image.Opaque()) {
        ::GdiFlush();
        return rt::Picture::FromBitmap(image.Release());
    }
    return PictureFromImage(image);
}

std::shared_ptr<rt::Picture> DesignPicture(const std::wstring& name) {
    static std::map<std::wstring, std::shared_ptr<rt::Picture>> loaded;
    auto found = loaded.find(name);
    if (found != loaded.end()) return found->second;
    // Most pictures belong to pages not shown at start: they are decoded when first drawn.
    const SIZE size = PngResourceSize(name);
    std::shared_ptr<rt::Picture> picture =
        size.cx > 0 ? rt::Picture::Deferred(size.cx, size.cy, [name] { return DecodeDesignPicture(name); })
                    : DecodeDesignPicture(name);
    loaded[name] = picture;
    return picture;
}

std::shared_ptr<rt::Picture> HandPointer() {
    static const std::shared_ptr<rt::Picture> hand = [] {
        auto picture = rt::Picture::FromIcon(rt::UniqueIcon(::CopyIcon(::LoadCursorW(nullptr, IDC_HAND))));
        rt::start_timeline::Mark("hand pointer loaded (the first call to the window system)");
        return picture;
    }();
    return hand;
}

std::shared_ptr<rt::Picture> WindowIcon() {
    static const std::shared_ptr<rt::Picture> icon = rt::Picture::FromIcon(rt::UniqueIcon(static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))));
    return icon;
}

}  // namespace launcher
