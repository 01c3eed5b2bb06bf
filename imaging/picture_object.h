// The system's picture objects as the readers use them: bytes loaded by the system picture loader,
// GDI handles wrapped as pictures, a picture's size in pixels, and a picture drawn into the image.
#pragma once
#ifdef _WIN32
#include "imaging/refusal.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/seam.h"

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include <cstddef>
#include <cstdint>

namespace imaging {

using PictureRef = rt::ComPtr<IPicture>;

// Bytes for the system picture loader, in the movable memory block it reads them from: a reader
// writes them there itself (a copy made for the loader is made once, in place), then hands them on.
class LoaderBytes {
public:
    LoaderBytes() = default;
    // A block of `size` bytes to be written, or none (false) when it cannot be had.
    explicit LoaderBytes(size_t size);
    // A block holding a copy of `size` bytes at `data`.
    LoaderBytes(const uint8_t* data, size_t size);
    ~LoaderBytes();
    LoaderBytes(LoaderBytes&& other) noexcept;
    LoaderBytes& operator=(LoaderBytes&& other) noexcept;
    LoaderBytes(const LoaderBytes&) = delete;
    LoaderBytes& operator=(const LoaderBytes&) = delete;

    explicit operator bool() const { return block_ != nullptr; }
    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    // The block, no longer locked, for a stream to own and free.
    HGLOBAL Release();

private:
    void Free();

    HGLOBAL block_ = nullptr;
    uint8_t* data_ = nullptr;  // locked while held
    size_t size_ = 0;
};

// The bytes read by the system picture loader; none when there are none, or the stream or the
// loader fails.
PictureRef BytesToPicture(LoaderBytes bytes);
PictureRef BytesToPicture(const uint8_t* data, size_t size);

// The system picture loader as the readers reach it: one seam, so that tests can see the bytes it
// is given and give the readers the bitmaps it makes on other systems and displays.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual PictureRef Load(LoaderBytes bytes) = 0;
};

// BytesToPicture through the current seam.
PictureRef LoadSystemPicture(LoaderBytes bytes);

// A picture that owns `handle` (a bitmap for PICTYPE_BITMAP, an icon or cursor for PICTYPE_ICON):
// releasing the picture destroys the handle. None when the system refuses.
PictureRef HandleToPicture(HANDLE handle, SHORT pictureType);

// HIMETRIC to screen pixels (rounded, halves to even); false when the value overflows 32 bits.
bool HiMetricToPixels(OLE_XSIZE_HIMETRIC value, bool horizontal, int32_t& pixels);

// The picture's size in screen pixels; a refusal when it is empty or larger than `maxPixels`.
Refusal PictureSizeInPixels(IPicture* picture, uint64_t maxPixels, int32_t& width, int32_t& height);

// The picture draws itself upright over `width` x `height` pixels of `dc`.
void DrawPictureInto(IPicture* picture, HDC dc, int32_t width, int32_t height);

// The picture's GDI handle and kind (PICTYPE_*); PICTYPE_NONE when it has none.
SHORT PictureKind(IPicture* picture);
HANDLE PictureHandle(IPicture* picture);

}  // namespace imaging

namespace rt {
template <>
imaging::PictureLoader*& SeamSlot<imaging::PictureLoader>();
}  // namespace rt

namespace imaging {
using ScopedPictureLoader = rt::ScopedSeam<PictureLoader>;
}  // namespace imaging
#endif
