// The disk class's volume, space and cluster members, and its own records.
#include <cmath>

#include "runtime/core/text.h"
#include "wipe/base/library_errors.h"
#include "wipe/base/number_text.h"
#include "wipe/base/path_utils.h"
#include "wipe/system/disk_info.h"
#include "wipe/system/drive_facts.h"

namespace wipe {

// Run on construction, on destruction and at the start of GetDriveInfo, so that a new drive does
// not inherit figures from the last one.
void DiskInfo::ResetDriveRecords() {
    record_ = DriveRecord{};
    geometry_ = DISK_GEOMETRY{};
}

// The volume, space and cluster members pass the address of record_ to the shared functions, which
// ties those calls to what record() returns.
void DiskInfo::GetVolumeInfo(std::wstring_view drive, std::wstring& volumeName, std::wstring& fileSystem,
                             std::wstring& serialText) {
    VolumeInfoOf(drive, volumeName, fileSystem, serialText, &record_);
}

int64_t DiskInfo::GetDiskSpaceInfo(std::wstring_view drive, int32_t choice) {
    return DriveSpaceOf(drive, static_cast<enumDiskSpace>(choice), &record_);
}

int32_t DiskInfo::GetClusterSize(std::wstring_view drive) { return ClusterSizeOf(drive, &record_); }

bool DiskInfo::SpecificTypeOfDrive(std::wstring_view drive, int32_t typeNeeded) {
    try {
        RefuseNulDrive(drive, L"SpecificTypeOfDrive");
        if (rt::Trim(drive).empty()) return false;
        // Reduced to letter and colon, so "D:\Data" is asked about as "D:".
        std::wstring root(1, drive.front());
        root += L':';
        return static_cast<int32_t>(CurrentDriveFacts().DriveType(root)) == typeNeeded;
    } catch (...) {
        ReportError(kModuleDiskInfo, L"SpecificTypeOfDrive");
        return false;
    }
}

// With one decimal, 1536 is divided once to 1.5 and gives "1.5 KB"; 1023 is not divided and stays
// in bytes.
std::wstring DiskInfo::DisplayNumber(double capacity, int32_t decimals) {
    static const wchar_t* const kUnits[] = {L"Bytes", L"KB", L"MB", L"GB", L"TB"};
    const std::wstring nothing = L"0.0 Bytes";
    // Not finite: no count of divisions would ever bring it below 1024.
    if (!std::isfinite(capacity) || capacity <= 0) return nothing;
    decimals = decimals < 0 ? 0 : decimals > 5 ? 5 : decimals;
    double value = capacity;
    size_t divisions = 0;
    while (value > 1023) {
        value /= 1024;
        ++divisions;
    }
    std::wstring number;
    if (decimals == 0) {
        // Without decimals the fraction is cut off, not rounded: 1536 gives "1 KB".
        number = std::to_wstring(static_cast<int64_t>(std::trunc(value)));
    } else {
        number = FormatDecimals(value, decimals);
        if (number.empty()) return nothing;
    }
    // Five or more divisions go past TB, the last unit in the table; the number is then followed
    // by a space and no unit.
    return number + L" " + (divisions < std::size(kUnits) ? kUnits[divisions] : L"");
}

bool DiskInfo::CreateDirStructure(std::wstring_view path) {
    try {
        RefuseNulPath(path, L"CreateDirStructure");
        std::wstring full(path);
        // The closing backslash lets the loop below treat the last folder like the others, since a
        // level ends at a backslash.
        if (full.empty() || full.back() != L'\\') full += L'\\';
        if (IsPathAFolder(full)) return false;
        const size_t first = full.find(L'\\');
        const std::wstring root = full.substr(0, first + 1);
        if (!IsPathAFolder(root)) return false;
        const std::wstring rest = full.substr(first + 1);
        // For "C:\a\b" the root is "C:\" and the rest "a\b\", so the levels are "C:\a" and then
        // "C:\a\b". Parents come first because CreateDirectoryW makes just one level.
        for (size_t at = rest.find(L'\\'); at != std::wstring::npos; at = rest.find(L'\\', at + 1)) {
            const std::wstring level = root + rest.substr(0, at);
            if (IsPathAFolder(level)) continue;
            // A failed create is accepted if the folder is there after all, as when another
            // process made it since the check above.
            if (!::CreateDirectoryW(level.c_str(), nullptr) && !IsPathAFolder(level)) {
                RaiseRuntime(::GetLastError() == ERROR_PATH_NOT_FOUND ? RuntimeError::PathNotFound
                                                                      : RuntimeError::PathFileAccessError,
                             L"CreateDirStructure");
            }
            if (!IsPathAFolder(level)) return false;
        }
        return true;
    } catch (...) {
        ReportError(kModuleDiskInfo, L"CreateDirStructure");
        return false;
    }
}

}  // namespace wipe
