/*
 * Answers three questions about a drive: its volume texts, its byte figures and its cluster size.
 * DriveSpaceOf prefers the system's 64-bit figures and falls back to 32-bit cluster arithmetic,
 * while ClusterSizeOf prefers the cluster facts and falls back to the other two functions plus a
 * table of file systems. The public functions catch what their helpers raise, pass it to
 * ReportError and return normally. An optional DriveRecord travels through the helpers and
 * collects figures beyond the one asked for.
 */
#include "wipe/system/drive_space.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "runtime/core/text.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/path_utils.h"
#include "wipe/system/drive_facts.h"

namespace wipe {
namespace {

constexpr int kTextSize = 260;

// "0018", "-21555": at least four digits, a minus sign kept in front.
std::wstring FourDigits(int value) {
    // Sixteen characters are ample: a signed 16-bit half has at most five digits, and 32768 is the
    // largest absolute value.
    wchar_t digits[16];
    std::swprintf(digits, 16, L"%04d", std::abs(value));
    return (value < 0 ? L"-" : L"") + std::wstring(digits);
}

// The serial as two signed 16-bit halves, high first.
std::wstring SerialText(DWORD serial) {
    // The narrowing cast gives the low half its sign, and the signed shift does the same for the
    // high half. Serial 0x0012ABCD gives 18 and -21555, so the text is "0018--21555".
    int low = static_cast<int16_t>(serial & 0xFFFF);
    int high = static_cast<int32_t>(serial) >> 16;
    return FourDigits(high) + L"-" + FourDigits(low);
}

// Keeps the first character alone, so "C:\Temp" becomes "C:". An empty argument gives just ":".
std::wstring DriveOf(std::wstring_view drive) {
    std::wstring d;
    if (!drive.empty()) d += drive.front();
    return d + L":";
}

// 32-bit products as the old way computes them: beyond 32 bits is an overflow.
int64_t Product32(int64_t a, int64_t b) {
    // Both factors fit in 32 bits, so the 64-bit product is exact and the range test sees the true
    // value. The raise ends up in DriveSpaceOf's handler, which answers 0.
    int64_t product = a * b;
    if (product > INT32_MAX || product < INT32_MIN) RaiseRuntime(RuntimeError::Overflow, L"GetDiskSpaceInfo");
    return product;
}

int64_t SpaceByExtendedCall(const std::wstring& drive, enumDiskSpace choice, DriveRecord& record) {
    SpaceFacts space;
    // The record is written after the call succeeds, so a refusal leaves its byte figures as they
    // were. All four are then stored, whichever one was chosen.
    if (!CurrentDriveFacts().Space(drive, space)) return 0;
    record.freeBytes = static_cast<int64_t>(space.free);
    record.totalBytes = static_cast<int64_t>(space.total);
    record.usedBytes = static_cast<int64_t>(space.total - space.free);
    record.availableBytes = static_cast<int64_t>(space.availableToCaller);
    switch (choice) {
        case enuFreespace:
            return record.freeBytes;
        case enuTotalSize:
            return record.totalBytes;
        case enuUsedSpace:
            return record.usedBytes;
        case enuAvailSpace:
            return record.availableBytes;
    }
    return 0;
}

// Systems without the extended call: whole clusters in 32-bit arithmetic.
int64_t SpaceByClusters(const ClusterFacts& clusters, enumDiskSpace choice, DriveRecord& record) {
    int64_t cluster =
        Product32(static_cast<int32_t>(clusters.sectorsPerCluster), static_cast<int32_t>(clusters.bytesPerSector));
    // With 8 sectors of 512 bytes a cluster is 4096 bytes; 524287 clusters still fit, and one more
    // makes 2147483648 and raises the overflow. Both products are formed before the record's byte
    // figures are touched.
    int64_t total = Product32(cluster, static_cast<int32_t>(clusters.totalClusters));
    int64_t free = Product32(cluster, static_cast<int32_t>(clusters.freeClusters));
    record.totalBytes = total;
    record.freeBytes = free;
    record.usedBytes = total - free;
    switch (choice) {
        // The cluster facts hold no separate figure for the caller, so available space is answered
        // with the free space.
        case enuFreespace:
        case enuAvailSpace:
            return free;
        case enuTotalSize:
            return total;
        case enuUsedSpace:
            return total - free;
    }
    return 0;
}

// The size of a cluster from a table of file systems and the volume's size, for when the system
// gives no cluster figures.
int32_t ClusterSizeByFileSystem(const std::wstring& root, DriveRecord* record) {
    std::wstring name, fileSystem, serial;
    VolumeInfoOf(root, name, fileSystem, serial, record);
    // Both calls report their own failures and return. A refused volume read leaves blanks in
    // `fileSystem`, which match neither name below and end in the raise; a failed space query
    // gives 0 and so the smallest FAT32 size.
    int64_t total = DriveSpaceOf(root, enuTotalSize, record);
    if (::lstrcmpiW(fileSystem.c_str(), L"NTFS") == 0) return 4096;
    if (::lstrcmpiW(fileSystem.c_str(), L"FAT32") == 0) {
        // Each limit lies 1 MiB below 32, 16 or 8 GiB, and they must be tested from the largest
        // down. A volume of 20000000000 bytes passes the first test by and gets 16384.
        if (total > 34358689792LL) return 32768;
        if (total > 17178820608LL) return 16384;
        if (total > 8588886016LL) return 8192;
        return 4096;
    }
    RaiseValidation(L"GetClusterSize", L"Drive " + root + L" has an unknown or obsolete file system installed.");
}

}  // namespace

void VolumeInfoOf(std::wstring_view path, std::wstring& volumeName, std::wstring& fileSystem, std::wstring& serialText,
                  DriveRecord* record) {
    try {
        RefuseNulDrive(path, L"GetVolumeInfo");
        // When the system refuses the volume, the return below leaves these 260 blanks in both
        // texts, with `serialText` and the record untouched.
        volumeName.assign(kTextSize, L' ');
        fileSystem.assign(kTextSize, L' ');
        VolumeFacts volume;
        if (!CurrentDriveFacts().Volume(QualifyPath(path), volume)) return;
        volumeName = TrimNulls(volume.name);
        if (rt::Trim(volumeName).empty()) volumeName = L"No_Label";
        fileSystem = TrimNulls(volume.fileSystem);
        serialText = SerialText(volume.serial);
        if (record) {
            record->volumeName = volumeName;
            record->volumeSerial = serialText;
            record->fileSystem = fileSystem;
            record->fileSystemFlags = volume.fileSystemFlags != 0 ? L"Case preserved when saved" : L"";
        }
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetVolumeInfo");
    }
}

int64_t DriveSpaceOf(std::wstring_view drive, enumDiskSpace choice, DriveRecord* record) {
    try {
        DriveRecord scratch;
        // The helpers write through a reference, so a local record stands in when the caller
        // passes none.
        DriveRecord& kept = record ? *record : scratch;
        RefuseNulDrive(drive, L"GetDiskSpaceInfo");
        const std::wstring d = DriveOf(drive);
        SpaceFacts probe;
        // This probe only decides which way to go; SpaceByExtendedCall asks again for the figures
        // it returns.
        const bool extended = CurrentDriveFacts().Space(QualifyPath(d), probe);
        ClusterFacts clusters;
        const bool haveClusters = CurrentDriveFacts().Clusters(d, clusters);
        // Cluster figures are kept even when the extended call supplies the answer, so one call
        // can fill both groups of fields.
        if (haveClusters) {
            kept.sectorsPerCluster = static_cast<int32_t>(clusters.sectorsPerCluster);
            kept.bytesPerSector = static_cast<int32_t>(clusters.bytesPerSector);
            kept.freeClusters = static_cast<int32_t>(clusters.freeClusters);
            kept.totalClusters = static_cast<int32_t>(clusters.totalClusters);
        }
        if (extended) return SpaceByExtendedCall(d, choice, kept);
        return haveClusters ? SpaceByClusters(clusters, choice, kept) : 0;
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetDiskSpaceInfo");
        return 0;
    }
}

int32_t ClusterSizeOf(std::wstring_view path, DriveRecord* record) {
    try {
        RefuseNulDrive(path, L"GetClusterSize");
        const std::wstring root = QualifyPath(path);
        ClusterFacts clusters;
        if (CurrentDriveFacts().Clusters(root, clusters)) {
            // Widening the first factor makes the multiplication 64-bit, so an oversized product
            // is caught by the range test instead of wrapping. A zero or oversized result goes on
            // to the table.
            int64_t size = static_cast<int64_t>(clusters.sectorsPerCluster) * clusters.bytesPerSector;
            if (size > 0 && size <= INT32_MAX) return static_cast<int32_t>(size);
        }
        return ClusterSizeByFileSystem(root, record);
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetClusterSize");
        return 0;
    }
}

}  // namespace wipe
