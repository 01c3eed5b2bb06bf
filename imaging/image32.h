// cImage32: a picture held as a bottom-up 32-bit DIB section with premultiplied alpha, loaded from a
// file or bytes through the reader chain, drawn scaled with an opacity, copied and saved.
#pragma once
#ifdef _WIN32
#include "imaging/pixel_holder.h"
#include "runtime/core/dib_surface.h"

#include <windows.h>
#include <ocidl.h>
#include <cstdint>
#include <string>
#include <vector>

class cImage32 : public imaging::PixelHolder {
public:
    // Platform codes: 0 NT family, 1 Windows 95, 3 Windows 98, ME and later 9x builds.
    cImage32();
    explicit cImage32(int32_t platformCode);
    ~cImage32() override;
    cImage32(const cImage32&) = delete;
    cImage32& operator=(const cImage32&) = delete;

    // Loading. Each first destroys the present image, except on the early refusals (no such file,
    // a source of 56 bytes or fewer, an empty array), which leave it as it was.
    bool LoadPicture_File(const std::wstring& FileName, int32_t iconCx = 0, int32_t iconCy = 0, bool SaveFormat = false);
    // The source range starts at `streamStart` (below 0: at 0) and is `streamLength` bytes long (0:
    // to the end of the array); a range that runs past the array's end is refused.
    bool LoadPicture_Stream(const std::vector<uint8_t>& inStream, int32_t iconCx = 0, int32_t iconCy = 0,
                            int32_t streamStart = 0, int32_t streamLength = 0, bool SaveFormat = false);
    // The bytes of the custom resource `ResIndex` (a name, or an id through MAKEINTRESOURCEW) of the
    // type named `ResSection` in `resourceSource` (null: the program's own), loaded as by
    // LoadPicture_Stream without keeping them. The present image is destroyed first. Bitmap, icon
    // and cursor resources come as picture objects and join with the picture-object loads.
    bool LoadPicture_Resource(const wchar_t* ResIndex, const std::wstring& ResSection, HMODULE resourceSource = nullptr,
                              int32_t iconCx = 0, int32_t iconCy = 0, int32_t streamStart = 0,
                              int32_t streamLength = 0);
    // The bitmap (0), icon (1) or cursor (2) resource `ResIndex` of `resourceSource` (null: the
    // program's own), loaded as a picture object by LoadPicture_StdPicture.
    bool LoadPicture_Resource(const wchar_t* ResIndex, int32_t ResSection, HMODULE resourceSource = nullptr);
    // A bitmap picture, or an icon or cursor picture, drawn into the image; other kinds fail. No
    // picture leaves the present image; otherwise it is destroyed first. The picture is not changed.
    bool LoadPicture_StdPicture(IPicture* Picture);
    // A bitmap, icon or cursor handle. The image takes it over: it is destroyed by the call, and
    // the caller must not use it afterwards. Metafile handles and others fail and are left alone.
    bool LoadPicture_ByHandle(HANDLE handle);
    // A copy of the source bytes kept at load with SaveFormat; false when none are kept.
    bool GetOrginalFormat(std::vector<uint8_t>& outStream) const;

    bool Alpha() const { return alpha_; }
    int32_t ImageType() const { return imageType_; }
    int32_t Width() const override { return surface_.Width(); }
    int32_t Height() const override { return surface_.Height(); }
    // The pixels are the image's to change even through a const holder (the readers' interface).
    uint8_t* BitsPointer() const override { return const_cast<uint8_t*>(surface_.Bytes()); }
    int32_t ScanWidth() const { return surface_.Stride(); }
    HBITMAP handle() const { return surface_.Bitmap(); }
    int32_t platformCode() const { return platform_; }

    // Selects the image into its own memory DC (made when missing) and returns that DC; bLoad false
    // returns 0 and, unless ManageOwnDC holds the DC, puts the DC's own bitmap back and deletes it.
    HDC LoadDIBinDC(bool bLoad);
    void ManageOwnDC(bool bManage);
    bool ManageOwnDC() const { return manageOwnDC_; }
    bool isWin95Alpha() const { return alpha_ && platform_ == 1; }

    bool InitializeDIB(int32_t Width, int32_t Height) override;
    void DestroyDIB() override;

    // Drawing, copying and saving.
    // Mode 0 fits into the box, 1 fits without enlarging, 2 stretches, others keep the natural size.
    void ScaleImage(int32_t destWidth, int32_t destHeight, int32_t& NewWidth, int32_t& NewHeight,
                    int32_t ScaleMode = 1) const;
    // Draws at (X, Y) with size dX x dY (below 1: the image's own; the natural width is written
    // back to dX) at Opacity percent (0 draws nothing).
    bool Render(HDC destinationDC, int32_t X, int32_t Y, int32_t& dX, int32_t dY, int32_t Opacity = 100);
    void CopyImageTo(cImage32* cDIBclass, bool CopyOriginalFormat);
    // Writes a 32-bit BMP. An existing file is replaced only after the new one is complete.
    bool SaveToFile(const std::wstring& FileName, bool PromptOverwrite = true);
    bool SaveToStream(std::vector<uint8_t>& outStream) const;

    // For the readers and CopyImageTo only.
    void SetAlpha(bool alpha) override { alpha_ = alpha; }
    void SetImageType(int32_t kind) override { imageType_ = kind; }
    void SetOriginalFormat(const std::vector<uint8_t>& bytes) { original_ = bytes; }

private:
    bool LoadPictureCore(const std::wstring& fileName, const std::vector<uint8_t>& bytes, int32_t iconCx,
                         int32_t iconCy, int32_t start, int32_t length, bool saveFormat);

    // Bottom-up pixels; its DC exists while ManageOwnDC holds it or a LoadDIBinDC(true) is open.
    rt::DibSurface surface_;
    int32_t platform_ = 0;
    int32_t imageType_ = imaging::kImageNone;
    bool manageOwnDC_ = false;
    bool alpha_ = false;
    std::vector<uint8_t> original_;
};

namespace imaging {
// Picture kinds of LoadPicture_Resource.
enum ResourcePicture : int32_t { kResBitmap = 0, kResIcon = 1, kResCursor = 2 };
// The platform code of the running system, from its version facts (rt::RunningWindowsVersion).
int32_t DetectPlatformCode();
// Header of a bottom-up 32-bit BI_RGB image of this size (the height taken as positive).
BITMAPINFO Dib32Info(int32_t width, int32_t height);
// The picture draws itself upright over the whole image (already initialised to its size).
void DrawPictureInto(IPicture* picture, cImage32& image);
}  // namespace imaging

#endif
