// The disk class's device queries: drive descriptions, media type and geometry, readiness and the
// ejection lock, and the record of one drive. Each opens the device, sends one query and closes it.
#include <cmath>
#include <cstring>
#include <cwctype>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/core/values.h"
#include "runtime/core/win32_error.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/messages.h"
#include "wipe/base/path_utils.h"
#include "wipe/system/device_requests.h"
#include "wipe/system/disk_info.h"
#include "wipe/system/drive_facts.h"
#include "wipe/system/edition_facts.h"

namespace wipe {
namespace {

// Device type codes as Windows reports them in the media types reply, not GetDriveType results;
// the two number ranges overlap.
constexpr int32_t kCdRomDevice = 2;
constexpr int32_t kDvdDevice = 51;
// The reply is a device type followed by a list of media records, so the buffer is far larger than
// the four bytes that are read from it.
constexpr size_t kMediaTypesReply = 2048;

// Shown by every device query on a system older than Windows 2000.
void RefuseOldSystem() {
    InfoMsg(L"This application is not designed to execute on operating systems earlier than Windows 2000.");
}

// Called before a device is opened; on an older system the user sees the message and the caller
// returns its failure value.
bool DeviceQueriesWork() {
    if (IsWin2000OrNewer(CurrentEditionFacts())) return true;
    RefuseOldSystem();
    return false;
}

// The numbers are the MEDIA_TYPE values of the Windows disk headers, for example 12 for
// FixedMedia. Zero, which a cleared geometry holds, and values above 12 fall through to
// "<Unknown>".
std::wstring MediaDescription(MEDIA_TYPE type) {
    switch (static_cast<int>(type)) {
        case 1:
            return L"5.25, 1.2MB, 512 bytes/sector";
        case 2:
            return L"3.5, 1.44MB, 512 bytes/sector";
        case 3:
            return L"3.5, 2.88MB, 512 bytes/sector";
        case 4:
            return L"3.5, 20.8MB, 512 bytes/sector";
        case 5:
            return L"3.5, 720KB, 512 bytes/sector";
        case 6:
            return L"5.25, 360KB, 512 bytes/sector";
        case 7:
            return L"5.25, 320KB, 512 bytes/sector";
        case 8:
            return L"5.25, 320KB, 1024 bytes/sector";
        case 9:
            return L"5.25, 180KB, 512 bytes/sector";
        case 10:
            return L"5.25, 160KB, 512 bytes/sector";
        case 11:
            return L"Removable media other than floppy";
        case 12:
            return L"Fixed hard disk";
    }
    return L"<Unknown>";
}

// The geometry of an open device; zero when the request fails.
DISK_GEOMETRY DiskGeometry(OpenDevice& device) {
    // Zeroed first, because a failed request or an exception still returns this structure; a
    // BytesPerSector of 0 then tells the caller that no geometry was read.
    DISK_GEOMETRY geometry{};
    try {
        if (!DeviceQueriesWork()) return geometry;
        if (device.valid()) device.Send(DeviceRequest::Geometry, nullptr, 0, &geometry, sizeof geometry);
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetDiskGeometry");
    }
    return geometry;
}

std::wstring SystemErrorText(DWORD code) { return rt::Win32ErrorText(code, L"Unknown error"); }

}  // namespace

// Returns the storage device type as decimal text, for example "51" for a DVD device, or empty
// text when the query fails. IsCDRomDrive turns the text back into a number.
std::wstring DiskInfo::GetMediaType(std::wstring_view drive) {
    try {
        if (!DeviceQueriesWork()) return {};
        std::wstring path = L"\\\\.\\" + UnQualifyPath(drive);
        for (wchar_t& c : path) c = static_cast<wchar_t>(std::towupper(c));
        OpenDevice device(path, GENERIC_READ | GENERIC_WRITE);
        std::vector<uint8_t> reply(kMediaTypesReply, 0);
        DWORD returned = 0;
        // Send also covers a failed open, since it returns false on an invalid handle. A reply
        // shorter than one DWORD is dropped, as the device type would be incomplete.
        if (!device.Send(DeviceRequest::MediaTypes, nullptr, 0, reply.data(), static_cast<DWORD>(reply.size()),
                         &returned) ||
            returned < sizeof(DWORD)) {
            return {};
        }
        DWORD deviceType = 0;
        // Copied out of the byte buffer rather than read through a cast pointer, which keeps clear
        // of alignment and aliasing rules.
        std::memcpy(&deviceType, reply.data(), sizeof deviceType);
        return std::to_wstring(deviceType);
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetMediaType");
        return {};
    }
}

std::wstring DiskInfo::GetDriveDescription(std::wstring_view drive) {
    try {
        RefuseNulDrive(drive, L"GetDriveDescription");
        // The drive type alone settles most cases; just the optical one needs a query to the
        // device itself. A type outside the listed values gives empty text.
        switch (CurrentDriveFacts().DriveType(std::wstring(drive))) {
            case DRIVE_UNKNOWN:
                return L"Drive type cannot be determined";
            case DRIVE_NO_ROOT_DIR:
                return L"Root directory does not exist";
            case DRIVE_REMOVABLE: {
                // Windows reports floppies and USB sticks alike as removable, so the letter
                // decides: "A:" and "b:" are floppy drives, "E:" is a USB drive. Empty text
                // becomes a null character and counts as USB.
                wchar_t first = drive.empty() ? L'\0' : static_cast<wchar_t>(std::towlower(drive.front()));
                return first == L'a' || first == L'b' ? L"Floppy drive" : L"USB drive";
            }
            case DRIVE_FIXED:
                return L"Physical hard drive";
            case DRIVE_REMOTE:
                return L"Remote (network) drive";
            case DRIVE_CDROM:
                // When the device type cannot be read, IsCDRomDrive hands back DRIVE_CDROM (5),
                // which matches neither constant and ends in the general optical text. All
                // branches return, so control does not run on into the RAM disk case.
                switch (IsCDRomDrive(drive)) {
                    case kCdRomDevice:
                        return L"CD-ROM drive";
                    case kDvdDevice:
                        return L"DVD drive";
                    default:
                        return L"Optical Drive (CD or DVD)";
                }
            case DRIVE_RAMDISK:
                return L"Ramdisk";
        }
        return {};
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetDriveDescription");
        return {};
    }
}

// Returns one of two kinds of code: the GetDriveType value for a drive that is not optical, the
// storage device type for one that is. The value 2 thus means a CD-ROM device for an optical drive
// but DRIVE_REMOVABLE otherwise, so a caller has to know the drive type before reading it, as
// GetDriveDescription does.
int32_t DiskInfo::IsCDRomDrive(std::wstring_view drive) {
    // Declared outside the try so that an error returns what was learnt so far: 0 before the drive
    // type is known, DRIVE_CDROM when the device type text does not convert.
    int32_t code = 0;
    try {
        RefuseNulDrive(drive, L"IsCDRomDrive");
        code = static_cast<int32_t>(CurrentDriveFacts().DriveType(std::wstring(drive)));
        if (code != DRIVE_CDROM) return code;
        rt::Checked<int32_t> deviceType = rt::CLng(GetMediaType(drive));
        if (!deviceType) RaiseRuntime(RuntimeError::TypeMismatch, L"IsCDRomDrive");
        code = deviceType.value();
    } catch (...) {
        ReportError(kModuleDiskInfo, L"IsCDRomDrive");
    }
    return code;
}

// Stores the geometry in geometry_ for GetDriveInfo and geometry() as well as giving out the
// sector size. When the open fails, geometry_ keeps its earlier content, so the return value must
// be checked first.
bool DiskInfo::GetMediaInfo(std::wstring_view drive, int32_t& bytesPerSector) {
    bytesPerSector = 0;
    try {
        RefuseNulDrive(drive, L"GetMediaInfo");
        rt::Checked<double> number = rt::NumberFromText(drive);
        // Stays -1 when the text is not a number, which selects the drive letter path below.
        int disk = -1;
        if (number) {
            // Rounded before the range test, so under the default rounding mode 7.4 becomes disk 7
            // while 7.5 becomes 8 and is refused.
            double n = std::nearbyint(number.value());
            if (n < 0 || n > 7) {
                RaiseValidation(L"GetMediaInfo", L"Invalid disk identifier value.\r\n" + std::wstring(10, L' ') +
                                                     L"Ex:  0 = First physical disk\r\n" + std::wstring(15, L' ') +
                                                     L"1 = Second physical disk, Etc.");
            }
            disk = static_cast<int>(n);
        }
        if (!DeviceQueriesWork()) return false;
        // A physical disk is opened without read or write access: enough for its geometry.
        OpenDevice device(disk >= 0 ? L"\\\\.\\PHYSICALDRIVE" + std::to_wstring(disk) : VolumeDevicePath(drive),
                          disk >= 0 ? 0 : GENERIC_READ);
        if (!device.valid()) {
            // A device that does not exist is an ordinary answer and gives false without a
            // message; other open errors are shown to the user.
            if (device.error() != ERROR_FILE_NOT_FOUND) {
                InfoMsg(L"GetMediaInfo error:\r\n" + SystemErrorText(device.error()));
            }
            return false;
        }
        geometry_ = DiskGeometry(device);
        bytesPerSector = static_cast<int32_t>(geometry_.BytesPerSector);
        return true;
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetMediaInfo");
        bytesPerSector = 0;
        return false;
    }
}

bool DiskInfo::IsDeviceReady(std::wstring_view drive) {
    try {
        RefuseNulDrive(drive, L"IsDeviceReady");
        if (!DeviceQueriesWork()) return false;
        OpenDevice device(VolumeDevicePath(drive), GENERIC_READ);
        // The request carries no data in either direction: its success is itself the answer that a
        // medium is present. A failed open also reads as not ready.
        return device.Send(DeviceRequest::CheckVerify, nullptr, 0, nullptr, 0);
    } catch (...) {
        ReportError(kModuleDiskInfo, L"IsDeviceReady");
        return false;
    }
}

void DiskInfo::DeviceLock(std::wstring_view drive, bool lock) {
    try {
        RefuseNulDrive(drive, L"DeviceLock");
        if (!DeviceQueriesWork()) return;
        OpenDevice device(VolumeDevicePath(drive), GENERIC_READ);
        // The request expects a single byte, so the flag is passed as uint8_t and not as a
        // four-byte BOOL.
        const uint8_t prevent = lock ? 1 : 0;
        device.Send(DeviceRequest::MediaRemoval, &prevent, sizeof prevent, nullptr, 0);
    } catch (...) {
        ReportError(kModuleDiskInfo, L"DeviceLock");
    }
}

// Fills record_ from the drive type, the volume calls and the device geometry in turn. Text after
// the first character is ignored, so "C:\Temp" is handled as "C:".
void DiskInfo::GetDriveInfo(std::wstring_view drive) {
    try {
        RefuseNulDrive(drive, L"GetDriveInfo");
        // Also catches empty text, for which front() below would be undefined. Returning before
        // the reset leaves the records of the previous drive in place.
        if (rt::Trim(drive).empty()) return;
        ResetDriveRecords();
        std::wstring d(1, drive.front());
        d += L':';
        record_.description = GetDriveDescription(d);
        // This call and GetVolumeInfo are handed record_, and the capacity below is formatted from
        // its totalBytes, so they must come before that step. The three texts are local and
        // dropped.
        GetDiskSpaceInfo(d, enuFreespace);
        std::wstring name, fileSystem, serial;
        GetVolumeInfo(d, name, fileSystem, serial);
        // Tests the edition directly instead of calling GetMediaInfo regardless, which would show
        // the old-system message; there a missing sector size becomes 512.
        if (IsWin2000OrNewer(CurrentEditionFacts())) {
            int32_t bytesPerSector = 0;
            // The result can be ignored because the reset above cleared geometry_: after a failed
            // open the fields copied below are zero and the media text is "<Unknown>", not figures
            // of an earlier drive.
            GetMediaInfo(d, bytesPerSector);
            record_.bytesPerSector = static_cast<int32_t>(geometry_.BytesPerSector);
            record_.media = MediaDescription(geometry_.MediaType);
            record_.capacity = DisplayNumber(static_cast<double>(record_.totalBytes), 1);
            record_.cylinders = geometry_.Cylinders.QuadPart;
            record_.tracksPerCylinder = static_cast<int32_t>(geometry_.TracksPerCylinder);
            record_.sectorsPerTrack = static_cast<int32_t>(geometry_.SectorsPerTrack);
        } else if (record_.bytesPerSector == 0) {
            record_.bytesPerSector = 512;
        }
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetDriveInfo");
    }
}

}  // namespace wipe
