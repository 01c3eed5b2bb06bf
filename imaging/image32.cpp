// The image's DIB section, its own memory DC and the reader chain.
#include "imaging/image32.h"

#include "imaging/bmp_reader.h"
#include "imaging/ico_reader.h"
#include "imaging/picture_object.h"
#include "imaging/reader_chain.h"
#include "runtime/core/dib_info.h"
#include "runtime/core/file_bytes.h"
#include "runtime/core/windows_version.h"

namespace imaging {

// Gives 0 unless the system reports the Windows 9x platform, and also when the version cannot be
// read. Otherwise minor version 10 or above, or build 3000 or above, gives 3, and the rest 1:
// minor 0 with build 950 gives 1.
int32_t DetectPlatformCode() {
    const std::optional<rt::WindowsVersion> version = rt::RunningWindowsVersion();
    if (!version || version->platformId != VER_PLATFORM_WIN32_WINDOWS) return 0;
    // On that platform the upper half of the build number repeats the major and minor version, so
    // only the low 16 bits are compared.
    const int16_t build = int16_t(version->build & 0xffff);
    return (version->minor >= 10 || build >= 3000) ? 3 : 1;
}

BITMAPINFO Dib32Info(int32_t width, int32_t height) {
    BITMAPINFO info = rt::DibInfo(width, height);
    // Four bytes per pixel need no row padding, so 10 x 4 gives 160. The height must be positive
    // here, as it enters an unsigned product.
    info.bmiHeader.biSizeImage = DWORD(width) * DWORD(height) * 4;
    return info;
}

// Opens the image's DC, draws at full image size through the overload that takes a DC, and closes
// it again unless the image manages its own. Without a DC nothing is drawn and the caller is not
// told.
void DrawPictureInto(IPicture* picture, cImage32& image) {
    if (HDC dc = image.LoadDIBinDC(true)) {
        DrawPictureInto(picture, dc, image.Width(), image.Height());
        image.LoadDIBinDC(false);
    }
}

}  // namespace imaging

namespace {

// The smallest source any reader is offered.
constexpr int64_t kSmallestSource = 57;

// A picture file is read whole only up to the largest source the readers take.
bool ReadPictureFile(const std::wstring& path, std::vector<uint8_t>& bytes) {
    return rt::ReadWholeFile(path, bytes, INT32_MAX);
}

}  // namespace

cImage32::cImage32() : cImage32(imaging::DetectPlatformCode()) {}

cImage32::cImage32(int32_t platformCode) : platform_(platformCode) {}

cImage32::~cImage32() { DestroyDIB(); }

// Any previous image is gone even when the new size is refused. A negative height is accepted as
// its absolute value, and the rows are bottom-up either way; INT32_MIN is refused because negating
// it overflows.
bool cImage32::InitializeDIB(int32_t Width, int32_t Height) {
    DestroyDIB();
    if (Width < 0 || Height == 0 || Height == INT32_MIN) return false;
    if (Height < 0) Height = -Height;
    surface_ = rt::DibSurface::Create(Width, Height, rt::DibRows::BottomUp,
                                      manageOwnDC_ ? rt::DibDc::Own : rt::DibDc::OnDemand);
    return static_cast<bool>(surface_);
}

// The surface must be tested before it is reset: kept source bytes are dropped only together with
// an image. The DC setting and platform code survive, so the next InitializeDIB uses the same DC
// mode.
void cImage32::DestroyDIB() {
    if (surface_) original_.clear();
    surface_.Reset();
    alpha_ = false;
    imageType_ = imaging::kImageNone;
}

HDC cImage32::LoadDIBinDC(bool bLoad) {
    if (bLoad) return surface_.OpenDc();
    // While the image manages its own DC, unloading does nothing and the DC stays open until
    // ManageOwnDC(false) or the surface goes. The unload call returns null in both cases.
    if (!manageOwnDC_) surface_.CloseDc();
    return nullptr;
}

void cImage32::ManageOwnDC(bool bManage) {
    if (bManage) surface_.OpenDc();
    else surface_.CloseDc();
    manageOwnDC_ = bManage;
}

bool cImage32::GetOrginalFormat(std::vector<uint8_t>& outStream) const {
    if (original_.empty()) return false;
    outStream = original_;
    return true;
}

// Missing paths, directories and files under 57 bytes are turned away on their attributes alone,
// before the file is opened. The current image survives these refusals, since nothing has been
// destroyed yet.
bool cImage32::LoadPicture_File(const std::wstring& FileName, int32_t iconCx, int32_t iconCy, bool SaveFormat) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (FileName.empty() || !::GetFileAttributesExW(FileName.c_str(), GetFileExInfoStandard, &data)) return false;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    const int64_t size = (int64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size < kSmallestSource) return false;
    return LoadPictureCore(FileName, {}, iconCx, iconCy, 0, 0, SaveFormat);
}

// A negative start counts as 0, and a length of 0 means the rest of the stream. With 100 bytes,
// start 40 and length 0 give 60, which is enough; start 50 leaves 50, below the minimum of 57.
// Negative lengths fail that same test.
bool cImage32::LoadPicture_Stream(const std::vector<uint8_t>& inStream, int32_t iconCx, int32_t iconCy,
                                  int32_t streamStart, int32_t streamLength, bool SaveFormat) {
    if (inStream.empty()) return false;
    if (streamStart < 0) streamStart = 0;
    if (size_t(streamStart) >= inStream.size()) return false;
    const int64_t available = int64_t(inStream.size()) - streamStart;
    if (streamLength == 0) streamLength = int32_t(available > INT32_MAX ? INT32_MAX : available);
    if (streamLength < kSmallestSource || streamLength > available) return false;
    return LoadPictureCore(L"", inStream, iconCx, iconCy, streamStart, streamLength, SaveFormat);
}

bool cImage32::LoadPicture_Resource(const wchar_t* ResIndex, const std::wstring& ResSection, HMODULE resourceSource,
                                    int32_t iconCx, int32_t iconCy, int32_t streamStart, int32_t streamLength) {
    // Clearing first makes the surface test at the end speak for this load alone; otherwise an
    // older image would pass for success.
    DestroyDIB();
    if (!ResIndex || ResSection.empty()) return false;
    HMODULE module = resourceSource ? resourceSource : ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, ResIndex, ResSection.c_str());
    if (!found) return false;
    const DWORD size = ::SizeofResource(module, found);
    HGLOBAL loaded = ::LoadResource(module, found);
    const auto* data = loaded ? static_cast<const uint8_t*>(::LockResource(loaded)) : nullptr;
    if (!data || size == 0) return false;
    // Resource memory is read-only and belongs to the module: the readers get their own copy.
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The return value can be ignored because the surface decides. Saving is off, so
    // GetOrginalFormat has nothing to give after a resource load.
    LoadPicture_Stream(bytes, iconCx, iconCy, streamStart, streamLength, false);
    return static_cast<bool>(surface_);
}

bool cImage32::LoadPicture_Resource(const wchar_t* ResIndex, int32_t ResSection, HMODULE resourceSource) {
    DestroyDIB();
    if (!ResIndex) return false;
    HMODULE module = resourceSource ? resourceSource : ::GetModuleHandleW(nullptr);
    UINT type = IMAGE_BITMAP;
    SHORT kind = PICTYPE_BITMAP;
    UINT flags = LR_CREATEDIBSECTION;
    if (ResSection == imaging::kResIcon || ResSection == imaging::kResCursor) {
        type = ResSection == imaging::kResIcon ? IMAGE_ICON : IMAGE_CURSOR;
        kind = PICTYPE_ICON;
        // With width and height 0 this flag makes LoadImageW use the system's icon or cursor size,
        // not the resource's own.
        flags = LR_DEFAULTSIZE;
    } else if (ResSection != imaging::kResBitmap) {
        return false;
    }
    HANDLE handle = ::LoadImageW(module, ResIndex, type, 0, 0, flags);
    if (!handle) return false;
    imaging::PictureRef picture = imaging::HandleToPicture(handle, kind);
    // When no picture was made, nothing else holds the loaded handle, so it has to be released
    // here.
    if (!picture) {
        if (kind == PICTYPE_ICON) ::DestroyIcon(static_cast<HICON>(handle));
        else ::DeleteObject(handle);
        return false;
    }
    return LoadPicture_StdPicture(picture.get());
}

// A null picture leaves the current image alone; any other replaces it. Kinds other than bitmap go
// to ConvertIconPicture, which refuses what is not an icon, so a metafile ends with no surface and
// false.
bool cImage32::LoadPicture_StdPicture(IPicture* Picture) {
    if (!Picture) return false;
    DestroyDIB();
    if (imaging::PictureKind(Picture) == PICTYPE_BITMAP) imaging::ConvertBitmapPicture(Picture, *this, 0);
    else imaging::ConvertIconPicture(Picture, *this);
    return static_cast<bool>(surface_);
}

bool cImage32::LoadPicture_ByHandle(HANDLE handle) {
    if (!handle) return false;
    SHORT kind = PICTYPE_NONE;
    ICONINFO icon{};
    if (::GetObjectType(handle) == OBJ_BITMAP) {
        kind = PICTYPE_BITMAP;
    } else if (::GetIconInfo(static_cast<HICON>(handle), &icon)) {
        if (icon.hbmColor) ::DeleteObject(icon.hbmColor);
        if (icon.hbmMask) ::DeleteObject(icon.hbmMask);
        kind = PICTYPE_ICON;
    } else {
        // Metafile handles too: the bitmap path cannot draw them, and a bitmap picture would
        // delete them with the wrong call.
        return false;
    }
    imaging::PictureRef picture = imaging::HandleToPicture(handle, kind);
    if (!picture) return false;
    return LoadPicture_StdPicture(picture.get());
}

// Common end of the file and stream loads: an empty file name means that `bytes` is the source.
// Negative icon sizes become 0, which the icon reader takes as 32.
bool cImage32::LoadPictureCore(const std::wstring& fileName, const std::vector<uint8_t>& bytes, int32_t iconCx,
                               int32_t iconCy, int32_t start, int32_t length, bool saveFormat) {
    std::vector<uint8_t> fileBytes;
    const imaging::ReaderBytes source{bytes, start, length, iconCx < 0 ? 0 : iconCx, iconCy < 0 ? 0 : iconCy};
    if (imaging::LoadThroughReaders(fileName, source, *this, ReadPictureFile, fileBytes) != imaging::Refusal::None)
        return false;
    if (saveFormat) {
        std::vector<uint8_t> kept;
        // If this second read fails, the load still succeeds, but GetOrginalFormat then returns
        // false.
        if (!fileName.empty() && fileBytes.empty()) {
            // The reader read the file by itself.
            if (!ReadPictureFile(fileName, kept)) kept.clear();
        } else {
            // A stream is kept whole, not just the part from `start` that was decoded. File bytes
            // are moved, as nothing needs them afterwards.
            kept = fileName.empty() ? bytes : std::move(fileBytes);
        }
        // Has to follow the readers: creating the new DIB goes through DestroyDIB, which would
        // clear bytes stored earlier.
        original_ = std::move(kept);
    }
    return true;
}
