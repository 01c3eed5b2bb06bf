/*
 * Builds pictures from bitmaps, icons or raw pixels and draws them with GDI. A deferred picture
 * starts with a size and a make function; the first use of its pixels goes through Made, which
 * runs that function or waits for the thread MakeAhead started, then takes over the bitmaps. Sizes
 * are answered without making anything. A picture with transparency keeps two bitmaps, one with
 * straight colours to hand out and a premultiplied one for Render.
 */
#include "runtime/forms/picture_object.h"

#include <algorithm>

#include "runtime/core/dib_info.h"
#include "runtime/forms/twips.h"

namespace rt {

std::shared_ptr<Picture> Picture::FromBitmap(UniqueBitmap bitmap) {
    BITMAP bm{};
    // The parameter owns the bitmap, so returning early also frees it.
    if (!bitmap || ::GetObjectW(bitmap.get(), sizeof(bm), &bm) == 0) return nullptr;
    std::shared_ptr<Picture> p(new Picture());
    p->kind_ = Kind::Bitmap;
    p->width_ = bm.bmWidth;
    p->height_ = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    p->bitmap_ = std::move(bitmap);
    return p;
}

std::shared_ptr<Picture> Picture::FromIcon(UniqueIcon icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon.get(), &info)) return nullptr;
    // GetIconInfo creates new bitmaps that the caller must delete; these owners do so on every way
    // out.
    UniqueBitmap mask(info.hbmMask), color(info.hbmColor);
    BITMAP bm{};
    int w = 0, h = 0;
    if (color && ::GetObjectW(color.get(), sizeof(bm), &bm)) {
        w = bm.bmWidth;
        h = bm.bmHeight;
    } else if (mask && ::GetObjectW(mask.get(), sizeof(bm), &bm)) {
        // A monochrome icon keeps its AND and XOR masks one above the other.
        w = bm.bmWidth;
        // A mask of 32 x 64 therefore belongs to an icon of 32 x 32.
        h = bm.bmHeight / 2;
    }
    std::shared_ptr<Picture> p(new Picture());
    p->kind_ = Kind::Icon;
    p->width_ = w;
    p->height_ = h;
    p->icon_ = std::move(icon);
    return p;
}

std::shared_ptr<Picture> Picture::SolidBitmap(int width, int height, COLORREF color) {
    if (width <= 0 || height <= 0) return nullptr;
    const BITMAPINFO bi = DibInfo(width, -height);
    void* bits = nullptr;
    UniqueBitmap bmp(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bmp || !bits) return nullptr;
    // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the two trade
    // places: pure red 0x000000FF becomes 0x00FF0000.
    uint32_t px = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    auto* p = static_cast<uint32_t*>(bits);
    for (long i = 0; i < static_cast<long>(width) * height; ++i) p[i] = px;
    return FromBitmap(std::move(bmp));
}

namespace {

// A top-down 32-bit DIB section of the size; `bits` receives its pixels.
UniqueBitmap MakeDib(int width, int height, uint32_t*& bits) {
    const BITMAPINFO bi = DibInfo(width, -height);
    void* raw = nullptr;
    UniqueBitmap bmp(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &raw, nullptr, 0));
    bits = static_cast<uint32_t*>(raw);
    if (!bits) bmp.reset();
    return bmp;
}

uint32_t Unpremultiplied(uint32_t px) {
    const uint32_t a = px >> 24;
    // Fully transparent pixels have no colour to recover, and dividing by their alpha is
    // impossible.
    if (a == 0) return 0;
    if (a == 255) return px;
    // Adding a / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    // The limit of 255 catches a channel larger than its alpha, which would spill into the next
    // byte.
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (channel((px >> 16) & 0xFF) << 16) | (channel((px >> 8) & 0xFF) << 8) | channel(px & 0xFF);
}

}  // namespace

std::shared_ptr<Picture> Picture::FromPremultipliedPixels(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* straight = nullptr;
    UniqueBitmap bitmap = MakeDib(width, height, straight);
    if (!bitmap) return nullptr;
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        straight[i] = Unpremultiplied(pixels[i]);
        // A single pixel below full alpha is enough to require the blend copy.
        opaque = opaque && (pixels[i] >> 24) == 255;
    }
    UniqueBitmap blend;
    if (!opaque) {
        uint32_t* premultiplied = nullptr;
        blend = MakeDib(width, height, premultiplied);
        if (!blend) return nullptr;
        // AlphaBlend expects premultiplied colours, so the input is copied unchanged.
        std::copy(pixels, pixels + count, premultiplied);
    }
    ::GdiFlush();
    std::shared_ptr<Picture> p = FromBitmap(std::move(bitmap));
    if (p) p->blend_ = std::move(blend);
    return p;
}

std::shared_ptr<Picture> Picture::Deferred(int width, int height, std::function<std::shared_ptr<Picture>()> make) {
    if (width <= 0 || height <= 0 || !make) return nullptr;
    std::shared_ptr<Picture> p(new Picture());
    // Set before any pixels exist, so kind and size can be asked without making them.
    p->kind_ = Kind::Bitmap;
    p->width_ = width;
    p->height_ = height;
    p->make_ = std::move(make);
    return p;
}

// What a thread making a picture's pixels and the picture share: the thread may outlive the picture.
struct Picture::Ahead {
    std::function<std::shared_ptr<Picture>()> make;
    std::shared_ptr<Picture> made;
    UniqueKernelHandle done;
};

void Picture::MakeAhead() const {
    if (!make_ || ahead_) return;
    auto ahead = std::make_shared<Ahead>();
    // A manual-reset event stays set, so a first use long after the thread has finished does not
    // wait.
    ahead->done.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ahead->done) return;
    // Moved before the thread starts, because MakeOnThread reads it at once.
    ahead->make = std::move(make_);
    make_ = nullptr;
    // The thread gets its own counted reference on the heap, which keeps the block alive if the
    // picture goes first. MakeOnThread deletes it.
    auto* shared = new std::shared_ptr<Ahead>(ahead);
    UniqueKernelHandle thread(::CreateThread(nullptr, 0, &Picture::MakeOnThread, shared, 0, nullptr));
    // No thread took the reference, so it is deleted here and the function goes back for the first
    // use.
    if (!thread) {
        delete shared;
        make_ = std::move(ahead->make);
        return;
    }
    ahead_ = std::move(ahead);
}

DWORD WINAPI Picture::MakeOnThread(void* shared) {
    const std::unique_ptr<std::shared_ptr<Ahead>> own(static_cast<std::shared_ptr<Ahead>*>(shared));
    Ahead& a = **own;
    a.made = a.make();
    // What the function captured is released before the event lets a waiting thread continue.
    a.make = nullptr;
    ::GdiFlush();  // its drawing is done before another thread uses the bitmap
    ::SetEvent(a.done.get());
    return 0;
}

const Picture& Picture::Made() const {
    std::shared_ptr<Picture> ahead;
    if (ahead_) {
        ::WaitForSingleObject(ahead_->done.get(), INFINITE);
        ahead = std::move(ahead_->made);
        ahead_.reset();
    } else if (!make_) {
        return *this;
    }
    const auto make = std::move(make_);
    // Cleared before the function runs, so a use of this picture from inside it finds nothing
    // pending.
    make_ = nullptr;
    // Only a bitmap of the promised size takes the place of the pending pixels.
    if (std::shared_ptr<Picture> made = ahead ? std::move(ahead) : make();
        made && made->kind_ == Kind::Bitmap && made->width_ == width_ && made->height_ == height_) {
        // The picture received may itself be deferred, so its pixels are made before its bitmaps
        // change owner.
        const Picture& source = made->Made();
        bitmap_.reset(source.bitmap_.release());
        blend_.reset(source.blend_.release());
    }
    return *this;
}

HANDLE Picture::Handle() const {
    if (kind_ == Kind::Bitmap) return Made().bitmap_.get();
    if (kind_ == Kind::Icon) return icon_.get();
    return nullptr;
}

long Picture::WidthHimetric() const { return PixelsToHimetricX(width_); }
long Picture::HeightHimetric() const { return PixelsToHimetricY(height_); }

void Picture::Render(HDC dc, int x, int y, int w, int h) const {
    if (kind_ == Kind::Icon) {
        ::DrawIconEx(dc, x, y, icon_.get(), w, h, 0, nullptr, DI_NORMAL);
        return;
    }
    if (kind_ != Kind::Bitmap) return;
    Made();
    if (!bitmap_) return;
    UniqueMemoryDC src(::CreateCompatibleDC(dc));
    if (!src) return;
    if (blend_) {
        ScopedSelect sel(src.get(), blend_.get());
        // The constant alpha of 255 leaves the blending to each pixel's own alpha.
        const BLENDFUNCTION byAlpha{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc, x, y, w, h, src.get(), 0, 0, width_, height_, byAlpha);
        return;
    }
    ScopedSelect sel(src.get(), bitmap_.get());
    if (w == width_ && h == height_) {
        ::BitBlt(dc, x, y, w, h, src.get(), 0, 0, SRCCOPY);
    } else {
        // COLORONCOLOR drops surplus rows and columns instead of combining their bits, as the
        // default mode does. The DC is the caller's, so its old mode is put back.
        int old = ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, x, y, w, h, src.get(), 0, 0, width_, height_, SRCCOPY);
        ::SetStretchBltMode(dc, old);
    }
}

}  // namespace rt
