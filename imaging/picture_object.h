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

class cImage32;

namespace imaging {

using PictureRef = rt::ComPtr<IPicture>;

// `size` bytes handed to the system picture loader through a movable memory block; none when the
// block, the stream or the loader fails.
PictureRef BytesToPicture(const uint8_t* data, size_t size);

// The system picture loader as the readers reach it: one seam, so that tests can see the bytes it
// is given and give the readers the bitmaps it makes on other systems and displays.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual PictureRef Load(const uint8_t* data, size_t size) = 0;
};

// BytesToPicture through the current seam.
PictureRef LoadSystemPicture(const uint8_t* data, size_t size);

// A picture that owns `handle` (a bitmap for PICTYPE_BITMAP, an icon or cursor for PICTYPE_ICON):
// releasing the picture destroys the handle. None when the system refuses.
PictureRef HandleToPicture(HANDLE handle, SHORT pictureType);

// HIMETRIC to screen pixels (rounded, halves to even); false when the value overflows 32 bits.
bool HiMetricToPixels(OLE_XSIZE_HIMETRIC value, bool horizontal, int32_t& pixels);

// The picture's size in screen pixels; a refusal when it is empty or larger than `maxPixels`.
Refusal PictureSizeInPixels(IPicture* picture, uint64_t maxPixels, int32_t& width, int32_t& height);

// The picture draws itself upright over the whole image (already initialised to its size).
void DrawPictureInto(IPicture* picture, cImage32& image);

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
