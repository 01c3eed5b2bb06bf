/*
 * Answers questions about drives and volumes with the matching Win32 calls and names this
 * implementation as the one the seam slot starts with. The volume, cluster and space queries clear
 * the caller's structure before asking, so results of an earlier call do not survive a failure,
 * and return false when Windows gives no answer.
 */
#include "wipe/system/drive_facts.h"

#include "wipe/system/kernel_function.h"

namespace wipe {
namespace {

class SystemDriveFacts : public DriveFacts {
public:
    UINT DriveType(const std::wstring& root) override { return ::GetDriveTypeW(root.c_str()); }
    bool Volume(const std::wstring& root, VolumeFacts& facts) override {
        // One element longer than the size passed to the call, so a zero remains at the end.
        wchar_t name[MAX_PATH + 1] = {};
        wchar_t fileSystem[MAX_PATH + 1] = {};
        DWORD maximumComponent = 0;
        facts = VolumeFacts{};
        if (!::GetVolumeInformationW(root.c_str(), name, MAX_PATH, &facts.serial, &maximumComponent,
                                     &facts.fileSystemFlags, fileSystem, MAX_PATH)) {
            return false;
        }
        facts.name = name;
        facts.fileSystem = fileSystem;
        return true;
    }
    bool Clusters(const std::wstring& root, ClusterFacts& facts) override {
        facts = ClusterFacts{};
        return ::GetDiskFreeSpaceW(root.c_str(), &facts.sectorsPerCluster, &facts.bytesPerSector, &facts.freeClusters,
                                   &facts.totalClusters) != FALSE;
    }
    bool Space(const std::wstring& root, SpaceFacts& facts) override {
        // Bound by name: a system without the call takes the cluster figures instead.
        using Fn = BOOL(WINAPI*)(const wchar_t*, ULARGE_INTEGER*, ULARGE_INTEGER*, ULARGE_INTEGER*);
        // Looked up on the first call and kept for the life of the process; a null pointer is
        // handled below like a failed call.
        static const Fn space = KernelFunction<Fn>("GetDiskFreeSpaceExW");
        facts = SpaceFacts{};
        // Received in locals and copied after success, so a failure leaves the caller's figures at
        // zero.
        ULARGE_INTEGER available{}, total{}, free{};
        if (!space || !space(root.c_str(), &available, &total, &free)) return false;
        facts.availableToCaller = available.QuadPart;
        facts.total = total.QuadPart;
        facts.free = free.QuadPart;
        return true;
    }
};

}  // namespace
}  // namespace wipe

namespace rt {
template <>
wipe::DriveFacts*& SeamSlot<wipe::DriveFacts>() {
    return SlotStartingWith<wipe::DriveFacts, wipe::SystemDriveFacts>();
}
}  // namespace rt
