// A 32-bit DIB section with its own memory DC: the one surface that controls draw their back
// buffers on, the image class holds its pixels in, and pixel tests read back.
//
//   rt::DibSurface s = rt::DibSurface::Create(40, 20);      // top-down, all pixels 0, in its DC
//   ::FillRect(s.Dc(), &r, brush);                           // GDI drawing
//   COLORREF c = s.Color(3, 4);                              // flushed, CLR_INVALID outside
//   s.Row(4)[3] = rt::PixelOf(RGB(1, 2, 3));                 // direct pixel writes
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "runtime/core/handles.h"

namespace rt {

// Order of the rows in memory: top-down keeps row y at Bits() + y * width; bottom-up is the
// order of BMP files and of the image class.
enum class DibRows { TopDown, BottomUp };

// Whether the surface gets its memory DC at once or only when OpenDc() asks for it (the image
// class holds many pictures that are seldom drawn with GDI).
enum class DibDc { Own, OnDemand };

// A pixel as the DIB stores it (0xAARRGGBB with alpha 0) and back.
constexpr uint32_t PixelOf(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorOf(uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// Owns the bitmap, its bits, the memory DC and the selection of the bitmap into that DC; the
// bitmap leaves the DC before either is deleted. Move-only; an empty surface has no bitmap.
class DibSurface {
public:
    DibSurface() noexcept = default;
    DibSurface(DibSurface&& o) noexcept { Take(o); }
    DibSurface& operator=(DibSurface&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;
    ~DibSurface() { Reset(); }

    // A width x height surface with all pixels 0. Empty when a side is below 1, the pixels would
    // pass 2 GB, or GDI refuses.
    static DibSurface Create(int width, int height, DibRows rows = DibRows::TopDown, DibDc dc = DibDc::Own);

    explicit operator bool() const noexcept { return static_cast<bool>(bitmap_); }
    HBITMAP Bitmap() const noexcept { return bitmap_.get(); }
    // The memory DC holding the bitmap; null for an empty surface or while the DC is closed.
    HDC Dc() const noexcept { return dc_.get(); }
    // Makes the DC and selects the bitmap into it when missing; null for an empty surface.
    HDC OpenDc();
    // Puts the DC's own bitmap back and deletes the DC; the pixels stay.
    void CloseDc() noexcept;
    void Reset() noexcept;

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    DibRows Rows() const noexcept { return rows_; }
    // Bytes per row (rows of 32-bit pixels need no padding).
    int Stride() const noexcept { return width_ * 4; }
    size_t ByteSize() const noexcept { return size_t(Stride()) * size_t(height_); }

    // The pixels in memory order. Call ::GdiFlush() after GDI drawing before reading them.
    uint32_t* Bits() noexcept { return bits_; }
    const uint32_t* Bits() const noexcept { return bits_; }
    uint8_t* Bytes() noexcept { return reinterpret_cast<uint8_t*>(bits_); }
    const uint8_t* Bytes() const noexcept { return reinterpret_cast<const uint8_t*>(bits_); }
    // Row y counted from the top, whatever the order in memory; y must lie inside.
    uint32_t* Row(int y) noexcept { return bits_ + RowOffset(y); }
    const uint32_t* Row(int y) const noexcept { return bits_ + RowOffset(y); }

    bool Contains(int x, int y) const noexcept { return bits_ && x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The pixel at (x, y) from the top after pending GDI drawing, as stored; 0 outside.
    uint32_t Pixel(int x, int y) const;
    // The same as a colour; CLR_INVALID outside.
    COLORREF Color(int x, int y) const;
    // Sets every pixel to `pixel` (as stored).
    void Fill(uint32_t pixel);

private:
    size_t RowOffset(int y) const noexcept {
        const int memoryRow = rows_ == DibRows::TopDown ? y : height_ - 1 - y;
        return size_t(memoryRow) * size_t(width_);
    }
    void Take(DibSurface& o) noexcept;

    // Declared so that the selection ends first, then the DC, then the bitmap.
    UniqueBitmap bitmap_;
    UniqueMemoryDC dc_;
    ScopedSelect selection_;
    uint32_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    DibRows rows_ = DibRows::TopDown;
};

}  // namespace rt
#endif
