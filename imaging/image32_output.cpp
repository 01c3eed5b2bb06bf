// Fitting, drawing, copying and saving a cImage32.
#include "imaging/image32.h"

#include "imaging/replace_file.h"
#include "runtime/core/message_box.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// The 14-byte file header plus the 40-byte BITMAPINFOHEADER; both save paths put the pixels
// directly after it.
constexpr size_t kBmpHeaderSize = 54;

// Stores the low `bytes` bytes of `v`, lowest first, whatever the host's byte order: 19778 is
// 0x4D42 and lands as 0x42, 0x4D.
void PutLittle(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The BMP file header and BITMAPINFOHEADER of a 32-bit bottom-up image.
std::array<uint8_t, kBmpHeaderSize> BmpHeader(int32_t width, int32_t height, uint32_t pixelBytes) {
    // Zero-filled, so the fields not written below, compression (BI_RGB) among them, stay 0.
    std::array<uint8_t, kBmpHeaderSize> h{};
    PutLittle(&h[0], 19778, 2);  // "BM"
    PutLittle(&h[2], uint32_t(kBmpHeaderSize) + pixelBytes, 4);
    PutLittle(&h[10], uint32_t(kBmpHeaderSize), 4);
    PutLittle(&h[14], 40, 4);
    PutLittle(&h[18], uint32_t(width), 4);
    // A positive height declares bottom-up rows, the surface's own order, so the pixels are
    // written without reordering.
    PutLittle(&h[22], uint32_t(height), 4);
    PutLittle(&h[26], 1, 2);
    PutLittle(&h[28], 32, 2);
    PutLittle(&h[34], pixelBytes, 4);
    return h;
}

// Pixel bytes of the image, or 0 when the BMP would pass 2 GB.
uint32_t PixelBytes(const cImage32& image) {
    // Widened before multiplying: 30000 x 20000 x 4 is 2,400,000,000, which would overflow 32
    // bits; here it yields 0 and both saves fail.
    const int64_t bytes = int64_t(image.Width()) * image.Height() * 4;
    return bytes + int64_t(kBmpHeaderSize) > INT32_MAX ? 0 : uint32_t(bytes);
}

}  // namespace

void cImage32::ScaleImage(int32_t destWidth, int32_t destHeight, int32_t& NewWidth, int32_t& NewHeight,
                          int32_t ScaleMode) const {
    // Without an image the two outputs are left unwritten, so the caller must have set them.
    if (!surface_) return;
    if (ScaleMode == 2) {
        NewWidth = destWidth;
        NewHeight = destHeight;
        return;
    }
    if (ScaleMode != 0 && ScaleMode != 1) {
        NewWidth = Width();
        NewHeight = Height();
        return;
    }
    // The ratios are held in single precision before they scale the size.
    float xr = float(double(destWidth) / Width());
    float yr = float(double(destHeight) / Height());
    // Needed only when both ratios exceed 1; otherwise the smaller one, taken next, does not
    // enlarge.
    if (ScaleMode == 1 && xr > 1 && yr > 1) xr = yr = 1;
    // The smaller ratio fits both sides: 400 x 200 into 100 x 100 gives 0.25 and 0.5, so 0.25 and
    // a result of 100 x 50.
    const float r = xr > yr ? yr : xr;
    NewWidth = int32_t(std::floor(double(r) * Width()));
    // Rounding down can reach 0: 1000 x 2 into 100 x 100 gives a height of 0.
    NewHeight = int32_t(std::floor(double(r) * Height()));
}

bool cImage32::Render(HDC destinationDC, int32_t X, int32_t Y, int32_t& dX, int32_t dY, int32_t Opacity) {
    if (!surface_ || !destinationDC) return false;
    if (Opacity == 0) return true;
    // Sign and whole hundreds are dropped: -30 acts as 30, 250 as 50, and 200 leaves 0, which
    // becomes 100 below. The 64-bit widening keeps abs defined for INT32_MIN.
    int32_t opacity = int32_t(std::abs(int64_t(Opacity)) % 100);
    if (opacity == 0) opacity = 100;
    if (dX < 1) dX = Width();
    if (dY < 1) dY = Height();

    // Source DC: the own one, or one opened for this drawing only.
    const bool temporary = surface_.Dc() == nullptr;
    // `temporary` has to be read before this call, since afterwards a DC exists either way.
    HDC source = surface_.OpenDc();
    if (!source) return false;

    BOOL drawn = FALSE;
    // This branch copies plainly: neither the opacity nor the alpha channel has an effect.
    if (platform_ == 1) {
        drawn = ::StretchBlt(destinationDC, X, Y, dX, dY, source, 0, 0, Width(), Height(), SRCCOPY);
    } else {
        // The mode belongs to the caller's DC, so it is put back after drawing; 0 means nothing to
        // restore.
        const int previousMode = platform_ == 0 ? ::SetStretchBltMode(destinationDC, HALFTONE) : 0;
        BLENDFUNCTION blend{};
        blend.BlendOp = AC_SRC_OVER;
        // Percent to 0..255: 50 gives 127.5, rounded to 128 in the default rounding mode.
        blend.SourceConstantAlpha = BYTE(std::nearbyint(opacity / 100.0 * 255.0));
        blend.AlphaFormat = alpha_ ? AC_SRC_ALPHA : 0;
        drawn = ::GdiAlphaBlend(destinationDC, X, Y, dX, dY, source, 0, 0, Width(), Height(), blend);
        if (platform_ == 0 && previousMode) ::SetStretchBltMode(destinationDC, previousMode);
    }
    if (temporary) surface_.CloseDc();
    return drawn != FALSE;
}

void cImage32::CopyImageTo(cImage32* cDIBclass, bool CopyOriginalFormat) {
    // Copying onto itself must stop here, as DestroyDIB would discard the source pixels first.
    if (!surface_ || !cDIBclass || cDIBclass == this) return;
    cDIBclass->DestroyDIB();
    if (!cDIBclass->InitializeDIB(Width(), Height())) return;
    // 32-bit rows need no padding, so one block covers the image.
    std::memcpy(cDIBclass->BitsPointer(), surface_.Bytes(), size_t(Width()) * 4 * size_t(Height()));
    cDIBclass->SetAlpha(alpha_);
    cDIBclass->SetImageType(imageType_);
    if (CopyOriginalFormat && !original_.empty()) cDIBclass->SetOriginalFormat(original_);
}

bool cImage32::SaveToStream(std::vector<uint8_t>& outStream) const {
    if (!surface_) return false;
    const uint32_t pixels = PixelBytes(*this);
    if (pixels == 0) return false;
    const auto header = BmpHeader(Width(), Height(), pixels);
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(kBmpHeaderSize + pixels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(bytes.data(), header.data(), kBmpHeaderSize);
    std::memcpy(bytes.data() + kBmpHeaderSize, surface_.Bytes(), pixels);
    // Assigned only once complete, so a failed save leaves the caller's bytes unchanged.
    outStream = std::move(bytes);
    return true;
}

bool cImage32::SaveToFile(const std::wstring& FileName, bool PromptOverwrite) {
    if (FileName.empty() || !surface_) return false;
    const uint32_t pixels = PixelBytes(*this);
    if (pixels == 0) return false;
    if (imaging::FileExists(FileName) && PromptOverwrite &&
        rt::ShowMessageBox(nullptr, L"Overwrite current file?", L"Overwrite Confirmation",
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return false;
    const auto header = BmpHeader(Width(), Height(), pixels);
    return imaging::ReplaceFileWith(FileName, [&](const std::wstring& temporary) {
        rt::UniqueFile file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        // Header first, then pixels straight from the surface; a short write counts as failure
        // even when WriteFile succeeds.
        return file && ::WriteFile(file.get(), header.data(), DWORD(header.size()), &written, nullptr) &&
               written == header.size() && ::WriteFile(file.get(), surface_.Bytes(), pixels, &written, nullptr) &&
               written == pixels;
    });
}
