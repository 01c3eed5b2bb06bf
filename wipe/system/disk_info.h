// The disk-information class: drive types, volume facts, space and cluster figures, device
// queries and the identity of an IDE disk. Every member handles its own errors: it shows the
// library's error box (module "clsDiskInfo", its own name) and returns its failure value.
#pragma once
#include <windows.h>
#include <winioctl.h>
#include <cstdint>
#include <string>
#include <string_view>

#include "wipe/system/drive_space.h"

namespace wipe {

class DiskInfo {
public:
    DiskInfo() { ResetDriveRecords(); }
    ~DiskInfo() { ResetDriveRecords(); }
    DiskInfo(const DiskInfo&) = delete;
    DiskInfo& operator=(const DiskInfo&) = delete;

    // Volume, space and cluster facts.
    // Name ("No_Label" when blank), file system and serial ("4660--21555": signed 16-bit halves,
    // high first). When the system cannot say, name and file system are 260 blanks and the serial
    // text is left as it was.
    void GetVolumeInfo(std::wstring_view drive, std::wstring& volumeName, std::wstring& fileSystem,
                       std::wstring& serialText);
    int64_t GetDiskSpaceInfo(std::wstring_view drive, int32_t choice);
    int32_t GetClusterSize(std::wstring_view drive);
    bool SpecificTypeOfDrive(std::wstring_view drive, int32_t typeNeeded);
    // "1.5 KB": divided by 1024 while above 1023, 0 to 5 decimals in the user's number format.
    static std::wstring DisplayNumber(double capacity, int32_t decimals);
    // Creates a folder and its missing parents; false when it already exists or its root does not.
    bool CreateDirStructure(std::wstring_view path);

    // Device queries.
    void GetDriveInfo(std::wstring_view drive);
    std::wstring GetDriveDescription(std::wstring_view drive);
    int32_t IsCDRomDrive(std::wstring_view drive);
    // `drive` is a drive letter or a physical disk number 0 to 7.
    bool GetMediaInfo(std::wstring_view drive, int32_t& bytesPerSector);
    bool IsDeviceReady(std::wstring_view drive);
    void DeviceLock(std::wstring_view drive, bool lock);

    // Serial, model and firmware of IDE disk 0 to 7 through its SMART identify data; "[Not present]"
    // and "[Unknown]" when it cannot be read.
    void GetMfrInfo(std::wstring& serial, std::wstring& model, std::wstring& firmware, int32_t driveNumber);

    // What the members gathered as they went, read back by GetDriveInfo.
    const DriveRecord& record() const { return record_; }
    const DISK_GEOMETRY& geometry() const { return geometry_; }

private:
    std::wstring GetMediaType(std::wstring_view drive);
    void ResetDriveRecords();

    DriveRecord record_;
    DISK_GEOMETRY geometry_{};
};

}  // namespace wipe
