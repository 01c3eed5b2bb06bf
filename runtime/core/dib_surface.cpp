/*
 * Creates a 32-bit DIB section, ties it to a memory DC and gives access to its pixels. Create
 * fills a local surface and returns an empty one on failure, so callers get all or nothing. OpenDc
 * and CloseDc add and remove the DC while the pixels live on in the bitmap; Reset and Take treat
 * bitmap, DC and selection as one unit.
 */
#include "runtime/core/dib_surface.h"

#include <algorithm>
#include <climits>
#include <utility>
#include "runtime/core/dib_info.h"

namespace rt {

DibSurface DibSurface::Create(int width, int height, DibRows rows, DibDc dc) {
    DibSurface surface;
    if (width < 1 || height < 1 || int64_t(width) * height * 4 > INT32_MAX) return surface;
    BITMAPINFO info = DibInfo(width, rows == DibRows::TopDown ? -height : height);
    info.bmiHeader.biSizeImage = DWORD(width) * DWORD(height) * 4;
    void* bits = nullptr;
    surface.bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!surface.bitmap_ || !bits) return DibSurface();
    surface.bits_ = static_cast<uint32_t*>(bits);
    surface.width_ = width;
    surface.height_ = height;
    surface.rows_ = rows;
    if (dc == DibDc::Own && !surface.OpenDc()) return DibSurface();
    return surface;
}

HDC DibSurface::OpenDc() {
    if (!bitmap_) return nullptr;
    if (dc_) return dc_.get();
    // Built in locals and moved into the members only once the selection has worked; a failure
    // leaves the surface without a DC.
    UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (!dc) return nullptr;
    ScopedSelect selection(dc.get(), bitmap_.get());
    if (!selection) return nullptr;
    dc_ = std::move(dc);
    selection_ = std::move(selection);
    return dc_.get();
}

void DibSurface::CloseDc() noexcept {
    // A bitmap still selected into a DC cannot be deleted, so it comes out first.
    selection_.Restore();
    dc_.reset();
}

void DibSurface::Reset() noexcept {
    CloseDc();
    bitmap_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    rows_ = DibRows::TopDown;
}

// Expects this surface to be empty; the assignment operator calls Reset first.
void DibSurface::Take(DibSurface& o) noexcept {
    bitmap_ = std::move(o.bitmap_);
    dc_ = std::move(o.dc_);
    selection_ = std::move(o.selection_);
    bits_ = std::exchange(o.bits_, nullptr);
    width_ = std::exchange(o.width_, 0);
    height_ = std::exchange(o.height_, 0);
    rows_ = std::exchange(o.rows_, DibRows::TopDown);
}

uint32_t DibSurface::Pixel(int x, int y) const {
    if (!Contains(x, y)) return 0;
    ::GdiFlush();
    return Row(y)[x];
}

COLORREF DibSurface::Color(int x, int y) const {
    // Checked here because the 0 that Pixel gives outside would read as black.
    if (!Contains(x, y)) return CLR_INVALID;
    return ColorOf(Pixel(x, y));
}

void DibSurface::Fill(uint32_t pixel) {
    if (!bits_) return;
    ::GdiFlush();
    std::fill(bits_, bits_ + size_t(width_) * size_t(height_), pixel);
}

}  // namespace rt
