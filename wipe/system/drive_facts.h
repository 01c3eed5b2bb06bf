// What the system says about drives and volumes, behind a seam: drive type, volume name, serial
// and file system, and the space and cluster figures. Tests put recorded facts in place of the
// real calls where the session's drives cannot show a case.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

#include "runtime/core/seam.h"

namespace wipe {

struct VolumeFacts {
    std::wstring name;
    std::wstring fileSystem;
    DWORD serial = 0;
    DWORD fileSystemFlags = 0;
};

struct ClusterFacts {
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
};

struct SpaceFacts {
    uint64_t availableToCaller = 0;
    uint64_t total = 0;
    uint64_t free = 0;
};

class DriveFacts {
public:
    virtual ~DriveFacts() = default;
    // GetDriveType of the text as given ("C:", "C:\").
    virtual UINT DriveType(const std::wstring& root) = 0;
    // GetVolumeInformation; false when it fails.
    virtual bool Volume(const std::wstring& root, VolumeFacts& facts) = 0;
    // GetDiskFreeSpace; false when it fails.
    virtual bool Clusters(const std::wstring& root, ClusterFacts& facts) = 0;
    // GetDiskFreeSpaceEx; false when it fails or the system lacks it.
    virtual bool Space(const std::wstring& root, SpaceFacts& facts) = 0;
};

}  // namespace wipe

namespace rt {
template <>
wipe::DriveFacts*& SeamSlot<wipe::DriveFacts>();
}  // namespace rt

namespace wipe {
inline DriveFacts& CurrentDriveFacts() { return *rt::SeamSlot<DriveFacts>(); }
using ScopedDriveFacts = rt::ScopedSeam<DriveFacts>;
}  // namespace wipe
