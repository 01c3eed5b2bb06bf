// Space and cluster figures of a drive, for the disk-information class and for the wipes that
// fill a drive's free space. Failures show the library's error box under the disk class's member
// names, as the class itself would, and give 0.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <string_view>

#include "Erasmith.h"

namespace wipe {

// What the disk class gathers about one drive as its members run.
struct DriveRecord {
    std::wstring description;
    std::wstring media;
    std::wstring capacity;
    std::wstring volumeName;
    std::wstring volumeSerial;
    std::wstring fileSystem;
    std::wstring fileSystemFlags;
    int32_t bytesPerSector = 0;
    int32_t sectorsPerTrack = 0;
    int32_t tracksPerCylinder = 0;
    int64_t cylinders = 0;
    int32_t sectorsPerCluster = 0;
    int32_t freeClusters = 0;
    int32_t totalClusters = 0;
    int64_t freeBytes = 0;
    int64_t availableBytes = 0;
    int64_t usedBytes = 0;
    int64_t totalBytes = 0;
};

// Name ("No_Label" when blank), file system and serial text of the volume at `path` with a
// backslash added; see DiskInfo::GetVolumeInfo.
void VolumeInfoOf(std::wstring_view path, std::wstring& volumeName, std::wstring& fileSystem, std::wstring& serialText,
                  DriveRecord* record = nullptr);

// Cluster size in bytes of the volume at `path` with a backslash added ("W:" or "W:\"): sectors
// per cluster times bytes per sector; a table of file systems only where the system cannot say.
// 0 after the error box when neither gives an answer.
int32_t ClusterSizeOf(std::wstring_view path, DriveRecord* record = nullptr);

// Free, total, used or available bytes of the drive named by the first character of `drive`; 0
// for any other choice or when the system cannot say. `record`, when given, keeps the figures.
int64_t DriveSpaceOf(std::wstring_view drive, enumDiskSpace choice, DriveRecord* record = nullptr);

}  // namespace wipe
