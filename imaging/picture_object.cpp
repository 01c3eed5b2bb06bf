/*
 * Wraps encoded picture bytes and GDI handles as IPicture objects, then measures and draws them.
 * Bytes are written into a locked movable block, which BytesToPicture unlocks and gives to a
 * stream that owns it from then on. LoadSystemPicture takes the same road through a replaceable
 * loader slot, while direct calls to BytesToPicture pass the slot by.
 */
#include "imaging/picture_object.h"

#include "runtime/core/handles.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace imaging {

// The new block is not zeroed, so the caller must write every byte. size_ is set last: a failed
// allocation or lock leaves the object empty and false.
LoaderBytes::LoaderBytes(size_t size) {
    if (size == 0) return;
    block_ = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block_) return;
    data_ = static_cast<uint8_t*>(::GlobalLock(block_));
    if (!data_) {
        Free();
        return;
    }
    size_ = size;
}

LoaderBytes::LoaderBytes(const uint8_t* data, size_t size) : LoaderBytes(data ? size : 0) {
    if (data_) std::memcpy(data_, data, size);
}

LoaderBytes::~LoaderBytes() { Free(); }

LoaderBytes::LoaderBytes(LoaderBytes&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

LoaderBytes& LoaderBytes::operator=(LoaderBytes&& other) noexcept {
    if (this != &other) {
        Free();
        block_ = std::exchange(other.block_, nullptr);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// Unlocking needs the handle, so it comes before block_ is cleared. Pointers taken from data()
// must not be used afterwards.
HGLOBAL LoaderBytes::Release() {
    if (data_) ::GlobalUnlock(block_);
    data_ = nullptr;
    size_ = 0;
    return std::exchange(block_, nullptr);
}

void LoaderBytes::Free() {
    if (HGLOBAL block = Release()) ::GlobalFree(block);
}

PictureRef BytesToPicture(LoaderBytes bytes) {
    if (!bytes) return {};
    ULARGE_INTEGER size;
    // Read before Release, which sets the size to 0.
    size.QuadPart = bytes.size();
    HGLOBAL block = bytes.Release();
    rt::ComPtr<IStream> stream;
    // TRUE lets the stream free the block with its last reference, so only a failed creation frees
    // it by hand; the later returns must not.
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, stream.put()))) {
        ::GlobalFree(block);
        return {};
    }
    // The system may make a block larger than asked for: the stream holds only the bytes written.
    if (FAILED(stream->SetSize(size))) return {};
    PictureRef picture;
    if (FAILED(::OleLoadPicture(stream.get(), 0, FALSE, IID_IPicture, picture.put_void()))) return {};
    return picture;
}

PictureRef BytesToPicture(const uint8_t* data, size_t size) { return BytesToPicture(LoaderBytes(data, size)); }

namespace {

class SystemPictureLoader : public PictureLoader {
public:
    PictureRef Load(LoaderBytes bytes) override { return BytesToPicture(std::move(bytes)); }
};

}  // namespace

PictureRef LoadSystemPicture(LoaderBytes bytes) { return rt::SeamSlot<PictureLoader>()->Load(std::move(bytes)); }

PictureRef HandleToPicture(HANDLE handle, SHORT pictureType) {
    PICTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.picType = UINT(pictureType);
    if (pictureType == PICTYPE_ICON) desc.icon.hicon = static_cast<HICON>(handle);
    else desc.bmp.hbitmap = static_cast<HBITMAP>(handle);
    PictureRef picture;
    if (FAILED(::OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, picture.put_void()))) return {};
    return picture;
}

bool HiMetricToPixels(OLE_XSIZE_HIMETRIC value, bool horizontal, int32_t& pixels) {
    // An inch is 1440 twips or 2540 HIMETRIC units. At 96 pixels per inch a pixel is 15 twips, so
    // a value of 2540 gives 3657600, then 1440 twips, then 96 pixels. The product is formed in 64
    // bits and must fit 32, which refuses values beyond 1491308 either way.
    const int64_t twipsTimesMetric = int64_t(value) * 1440;
    if (twipsTimesMetric > INT32_MAX || twipsTimesMetric < INT32_MIN) return false;
    rt::WindowDC screen(nullptr);
    int perInch = screen ? ::GetDeviceCaps(screen.get(), horizontal ? LOGPIXELSX : LOGPIXELSY) : 96;
    if (perInch <= 0) perInch = 96;
    const double twipsPerPixel = 1440.0 / perInch;
    pixels = int32_t(std::nearbyint(double(twipsTimesMetric) / 2540.0 / twipsPerPixel));
    return true;
}

Refusal PictureSizeInPixels(IPicture* picture, uint64_t maxPixels, int32_t& width, int32_t& height) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    if (FAILED(picture->get_Width(&w)) || FAILED(picture->get_Height(&h))) return Refusal::SystemLoaderFailed;
    if (!HiMetricToPixels(w, true, width) || !HiMetricToPixels(h, false, height)) return Refusal::TooLarge;
    // Signs are tested first, since a negative size cast to unsigned would become huge and distort
    // the product below.
    if (width < 1 || height < 1) return Refusal::BadHeader;
    if (uint64_t(width) * uint64_t(height) > maxPixels) return Refusal::TooLarge;
    return Refusal::None;
}

// GDI may batch drawing calls; the flush at the end completes them before the caller touches the
// pixels directly.
void DrawPictureInto(IPicture* picture, HDC dc, int32_t width, int32_t height) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // From the top of the picture downwards, so that it comes out upright.
    picture->Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
    ::GdiFlush();
}

SHORT PictureKind(IPicture* picture) {
    SHORT kind = PICTYPE_NONE;
    if (!picture || FAILED(picture->get_Type(&kind))) return PICTYPE_NONE;
    return kind;
}

HANDLE PictureHandle(IPicture* picture) {
    OLE_HANDLE handle = 0;
    if (!picture || FAILED(picture->get_Handle(&handle))) return nullptr;
    // OLE_HANDLE is 32 bits wide even in 64-bit builds, hence the widening through uintptr_t.
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
}

}  // namespace imaging

template <>
imaging::PictureLoader*& rt::SeamSlot<imaging::PictureLoader>() {
    return rt::SlotStartingWith<imaging::PictureLoader, imaging::SystemPictureLoader>();
}
