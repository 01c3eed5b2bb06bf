// GDI+'s flat interface, bound by name from the system's library at first use.
#include "imaging/gdiplus_png.h"

#include "imaging/image32.h"
#include "imaging/optional_libraries.h"
#include "imaging/png_decoder.h"
#include "imaging/replace_file.h"
#include "runtime/core/com_ptr.h"

#include <objidl.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

using GpStatus = int;
// GDI+ reports success as 0, so each call below is compared with this value and any other status
// counts as failure.
constexpr GpStatus kOk = 0;
constexpr int kUnitPixel = 2;
constexpr int32_t kPixelFormatAlpha = 0x00040000;
constexpr int32_t kPixelFormatPAlpha = 0x00080000;
constexpr int32_t kPixelFormat32bppPARGB = 0x000E200B;

// Passed to GdiplusStartup by address, so field order and types have to match what the library
// expects; nothing checks this at compile time.
struct StartupInput {
    UINT32 GdiplusVersion;
    void* DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
struct RectF {
    float X, Y, Width, Height;
};
// GDI+'s description of one encoder.
struct CodecInfo {
    // GetImageEncoders fills an array of these, so the size of the struct is also the step from
    // one entry to the next. Adding, dropping or reordering a field would shift each later entry.
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags, Version, SigCount, SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};
using GpImage = void;
using GpGraphics = void;

// Function pointers filled by name in GdiPlus. The compiler cannot compare these signatures with
// the library's, so a wrong parameter or a missing WINAPI would only show when the call is made.
struct Api {
    GpStatus(WINAPI* Startup)(ULONG_PTR*, const StartupInput*, void*);
    void(WINAPI* Shutdown)(ULONG_PTR);
    GpStatus(WINAPI* LoadImageFromStream)(IStream*, GpImage**);
    GpStatus(WINAPI* LoadImageFromFile)(const WCHAR*, GpImage**);
    GpStatus(WINAPI* GetImageBounds)(GpImage*, RectF*, int*);
    GpStatus(WINAPI* CreateFromHDC)(HDC, GpGraphics**);
    GpStatus(WINAPI* DrawImageRectRectI)(GpGraphics*, GpImage*, INT, INT, INT, INT, INT, INT, INT, INT, int,
                                         const void*, void*, void*);
    GpStatus(WINAPI* DeleteGraphics)(GpGraphics*);
    GpStatus(WINAPI* GetImagePixelFormat)(GpImage*, INT*);
    GpStatus(WINAPI* DisposeImage)(GpImage*);
    GpStatus(WINAPI* CreateBitmapFromScan0)(INT, INT, INT, INT, BYTE*, GpImage**);
    GpStatus(WINAPI* CreateBitmapFromGdiDib)(const BITMAPINFO*, void*, GpImage**);
    GpStatus(WINAPI* GetImageEncodersSize)(UINT*, UINT*);
    GpStatus(WINAPI* GetImageEncoders)(UINT, UINT, CodecInfo*);
    GpStatus(WINAPI* SaveImageToStream)(GpImage*, IStream*, const CLSID*, const void*);
    GpStatus(WINAPI* SaveImageToFile)(GpImage*, const WCHAR*, const CLSID*, const void*);
};

// Deduces the pointer type from the member it fills. The cast goes through void* because
// GetProcAddress returns a generic function pointer; a missing name leaves `fn` null and returns
// false.
template <typename F>
bool Bind(HMODULE module, F& fn, const char* name) {
    fn = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return fn != nullptr;
}

// The bound functions, or null when GDI+ lacks any of them. Bound once, kept for the process.
const Api* GdiPlus() {
    if (!GdiPlusAvailable()) return nullptr;
    // A function-local static: the lambda runs once, even with several threads arriving together.
    // A null result is kept as well, so a failed load or an incomplete set is not tried again.
    static const std::unique_ptr<Api> api = []() -> std::unique_ptr<Api> {
        HMODULE m = ::LoadLibraryExW(GdiPlusPath().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!m) return nullptr;
        auto a = std::make_unique<Api>();
        // The chain stops at the first missing name and leaves the later members null, which is
        // why a partly filled table is never handed out.
        const bool all = Bind(m, a->Startup, "GdiplusStartup") && Bind(m, a->Shutdown, "GdiplusShutdown") &&
                         Bind(m, a->LoadImageFromStream, "GdipLoadImageFromStream") &&
                         Bind(m, a->LoadImageFromFile, "GdipLoadImageFromFile") &&
                         Bind(m, a->GetImageBounds, "GdipGetImageBounds") &&
                         Bind(m, a->CreateFromHDC, "GdipCreateFromHDC") &&
                         Bind(m, a->DrawImageRectRectI, "GdipDrawImageRectRectI") &&
                         Bind(m, a->DeleteGraphics, "GdipDeleteGraphics") &&
                         Bind(m, a->GetImagePixelFormat, "GdipGetImagePixelFormat") &&
                         Bind(m, a->DisposeImage, "GdipDisposeImage") &&
                         Bind(m, a->CreateBitmapFromScan0, "GdipCreateBitmapFromScan0") &&
                         Bind(m, a->CreateBitmapFromGdiDib, "GdipCreateBitmapFromGdiDib") &&
                         Bind(m, a->GetImageEncodersSize, "GdipGetImageEncodersSize") &&
                         Bind(m, a->GetImageEncoders, "GdipGetImageEncoders") &&
                         Bind(m, a->SaveImageToStream, "GdipSaveImageToStream") &&
                         Bind(m, a->SaveImageToFile, "GdipSaveImageToFile");
        if (!all) {
            ::FreeLibrary(m);
            return nullptr;
        }
        // The module handle is deliberately not freed on this path: the pointers in the table are
        // valid only while the library stays loaded.
        return a;
    }();
    return api.get();
}

// One GDI+ start-up, shut down when the scope ends.
class Session {
public:
    explicit Session(const Api& api) : api_(api) {
        // Interface version 1, no debug callback, background thread and external codecs left on.
        // Startup accepts a null output argument only because the background thread is not
        // suppressed.
        StartupInput input{1, nullptr, FALSE, FALSE};
        // A token of 0 marks a failed start, so the destructor then skips the shutdown and the
        // bool test gives false.
        if (api_.Startup(&token_, &input, nullptr) != kOk) token_ = 0;
    }
    ~Session() {
        if (token_) api_.Shutdown(token_);
    }
    // A copy would shut the same token down twice.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    explicit operator bool() const { return token_ != 0; }

private:
    const Api& api_;
    ULONG_PTR token_ = 0;
};

// An image or bitmap object, disposed when the scope ends.
class ImageObject {
public:
    explicit ImageObject(const Api& api) : api_(api) {}
    ~ImageObject() {
        if (image_) api_.DisposeImage(image_);
    }
    ImageObject(const ImageObject&) = delete;
    ImageObject& operator=(const ImageObject&) = delete;
    // For one creating call per object: a second image written through this pointer would replace
    // the first without disposing it.
    GpImage** put() { return &image_; }
    GpImage* get() const { return image_; }

private:
    const Api& api_;
    GpImage* image_ = nullptr;
};

// A memory stream owning a copy of the bytes.
rt::ComPtr<IStream> BytesToStream(const uint8_t* data, size_t size) {
    rt::ComPtr<IStream> stream;
    // CreateStreamOnHGlobal needs a movable block. One of zero bytes could not be locked, so an
    // empty input still gets one byte.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) return stream;
    void* p = ::GlobalLock(block);
    if (!p) {
        ::GlobalFree(block);
        return stream;
    }
    if (size) std::memcpy(p, data, size);
    ::GlobalUnlock(block);
    // TRUE hands the block to the stream, which frees it on its last release. Only when no stream
    // was made does the block still belong to this function.
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, stream.put()))) ::GlobalFree(block);
    return stream;
}

// The bytes the stream holds: its real length, not the size of the memory block behind it.
bool StreamToBytes(IStream* stream, std::vector<uint8_t>& bytes) {
    STATSTG stat{};
    HGLOBAL block = nullptr;
    if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || FAILED(::GetHGlobalFromStream(stream, &block)))
        return false;
    const uint64_t length = stat.cbSize.QuadPart;
    // The memory block may be larger than what was written, but never smaller than a valid length.
    // An empty stream counts as a failure, and `bytes` is left as it was.
    if (length == 0 || length > ::GlobalSize(block)) return false;
    const void* p = ::GlobalLock(block);
    if (!p) return false;
    bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + length);
    ::GlobalUnlock(block);
    return true;
}

// Finds the encoder by MIME type, ignoring case. `clsid` is written only when one is found.
bool GetEncoderClsid(const Api& api, const wchar_t* mimeType, CLSID& clsid) {
    UINT count = 0, size = 0;
    if (api.GetImageEncodersSize(&count, &size) != kOk || size == 0 || count == 0) return false;
    // `size` covers the entries plus the strings they point to, so it must hold at least `count`
    // entries; otherwise the loop below would run past the buffer.
    if (size_t(count) * sizeof(CodecInfo) > size) return false;
    // Elements of 64 bits give the entries' pointers their alignment. The byte count is rounded
    // up: 100 bytes need (100 + 7) / 8 = 13 elements, or 104 bytes.
    std::vector<uint64_t> buffer((size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    auto* codecs = reinterpret_cast<CodecInfo*>(buffer.data());
    if (api.GetImageEncoders(count, size, codecs) != kOk) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && ::lstrcmpiW(codecs[i].MimeType, mimeType) == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

// Either flag is enough. For kPixelFormat32bppPARGB, 0x000E200B & 0x000C0000 gives 0x000C0000, so
// it has alpha.
bool PixelFormatHasAlpha(int32_t format) { return (format & (kPixelFormatAlpha | kPixelFormatPAlpha)) != 0; }

// Reads from `fileName` when it is given and then ignores `data`. Failures up to the loaded image
// leave `holder` untouched; later ones destroy its bitmap.
bool LoadWithGdiPlus(const uint8_t* data, size_t size, const std::wstring& fileName, cImage32& holder) {
    const Api* api = GdiPlus();
    if (!api) return false;
    Session session(*api);
    if (!session) return false;
    // Declared after the session so that it is destroyed first: GDI+ objects have to be disposed
    // before the shutdown.
    ImageObject image(*api);
    if (fileName.empty()) {
        rt::ComPtr<IStream> stream = BytesToStream(data, size);
        if (!stream) return false;
        api->LoadImageFromStream(stream.get(), image.put());
    } else {
        api->LoadImageFromFile(fileName.c_str(), image.put());
    }
    if (!image.get()) return false;

    RectF bounds{};
    int unit = 0;
    bool drawn = false;
    if (api->GetImageBounds(image.get(), &bounds, &unit) == kOk) {
        // Bounds come as floats, so they are rounded to whole pixels. The sign test below comes
        // before the product, which in 64 bits cannot wrap for two positive 32-bit sides.
        const int32_t width = int32_t(std::nearbyint(bounds.Width));
        const int32_t height = int32_t(std::nearbyint(bounds.Height));
        // The own decoder's size cap holds here too: no image larger than it is made.
        const bool withinCap = width > 0 && height > 0 && uint64_t(width) * uint64_t(height) <= kMaxDecodedPixels;
        if (withinCap && holder.InitializeDIB(width, height)) {
            HDC dc = holder.LoadDIBinDC(true);
            GpGraphics* graphics = nullptr;
            if (dc && api->CreateFromHDC(dc, &graphics) == kOk && graphics) {
                // A draw that fails leaves the holder unusable: it counts as a failed load.
                drawn = api->DrawImageRectRectI(graphics, image.get(), 0, 0, width, height, INT(bounds.X),
                                                INT(bounds.Y), width, height, kUnitPixel, nullptr, nullptr,
                                                nullptr) == kOk;
                // The graphics object draws through the DC, so it goes before LoadDIBinDC(false),
                // which runs even when no graphics was made.
                api->DeleteGraphics(graphics);
            }
            holder.LoadDIBinDC(false);
        }
    }
    INT format = 0;
    if (!drawn || api->GetImagePixelFormat(image.get(), &format) != kOk) {
        holder.DestroyDIB();
        return false;
    }
    // Alpha follows the source's pixel format, not the pixels drawn: a fully opaque picture in an
    // alpha format is still marked as having it.
    holder.SetAlpha(PixelFormatHasAlpha(format));
    holder.SetImageType(kImagePng);
    return true;
}

// An empty `fileName` writes the PNG to `outStream`; otherwise it goes to the file and `outStream`
// is not touched.
bool SaveWithGdiPlus(const std::wstring& fileName, std::vector<uint8_t>& outStream, const cImage32& image) {
    if (!image.handle()) return false;
    const Api* api = GdiPlus();
    if (!api) return false;
    Session session(*api);
    if (!session) return false;

    // Upright rows: premultiplied pixels with alpha from a flipped copy (the image itself is never
    // changed), otherwise the bottom-up DIB as it is.
    const int32_t width = image.Width(), height = image.Height();
    const size_t stride = size_t(image.ScanWidth());
    // GDI+ does not copy the pixels given to CreateBitmapFromScan0, so this buffer must outlive
    // `bitmap`. Declared earlier, it is destroyed later.
    std::vector<uint8_t> upright;
    ImageObject bitmap(*api);
    if (image.Alpha()) {
        upright.resize(stride * size_t(height));
        // Row y comes from row height - 1 - y: with 3 rows, the top row 0 is read from stored row
        // 2.
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&upright[size_t(y) * stride], image.BitsPointer() + size_t(height - 1 - y) * stride, stride);
        api->CreateBitmapFromScan0(width, height, INT(stride), kPixelFormat32bppPARGB, upright.data(), bitmap.put());
    } else {
        const BITMAPINFO info = Dib32Info(width, height);
        api->CreateBitmapFromGdiDib(&info, image.BitsPointer(), bitmap.put());
    }
    // The pointer starts null, so this one test covers both ways of creating the bitmap.
    if (!bitmap.get()) return false;
    CLSID encoder{};
    if (!GetEncoderClsid(*api, L"image/png", encoder)) return false;

    if (fileName.empty()) {
        rt::ComPtr<IStream> stream;
        if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return false;
        if (api->SaveImageToStream(bitmap.get(), stream.get(), &encoder, nullptr) != kOk) return false;
        std::vector<uint8_t> bytes;
        if (!StreamToBytes(stream.get(), bytes)) return false;
        // Assigned only once encoding and copying have succeeded, so a failure keeps the caller's
        // earlier bytes.
        outStream = std::move(bytes);
        return true;
    }
    // GDI+ writes to the temporary path it is handed, and the result tells ReplaceFileWith whether
    // that worked.
    return ReplaceFileWith(fileName, [&](const std::wstring& temporary) {
        return api->SaveImageToFile(bitmap.get(), temporary.c_str(), &encoder, nullptr) == kOk;
    });
}

}  // namespace imaging
