// The disk class's drive identity: serial, model and firmware of an IDE disk, read from its
// IDENTIFY DEVICE data through the SMART requests.
#include <array>
#include <optional>

#include "runtime/core/text.h"
#include "wipe/base/library_errors.h"
#include "wipe/system/device_requests.h"
#include "wipe/system/disk_info.h"
#include "wipe/system/smart_identify.h"

namespace wipe {
namespace {

constexpr int32_t kLastIdeDrive = 7;
constexpr size_t kSmartVersionReply = 24;
constexpr size_t kSmartCommandReply = 16;

// The identity of IDE disk `drive`, or nothing when any request of the chain fails.
std::optional<DriveIdentity> IdeDriveIdentity(uint8_t drive) {
    OpenDevice device(L"\\\\.\\PhysicalDrive" + std::to_wstring(drive), GENERIC_READ | GENERIC_WRITE);
    if (!device.valid()) return std::nullopt;
    std::array<uint8_t, kSmartVersionReply> version{};
    if (!device.Send(DeviceRequest::SmartVersion, nullptr, 0, version.data(), static_cast<DWORD>(version.size()))) {
        return std::nullopt;
    }
    const SmartCommandBlock enable = EnableSmartCommand(drive);
    std::array<uint8_t, kSmartCommandReply> enabled{};
    if (!device.Send(DeviceRequest::SmartCommand, enable.data(), static_cast<DWORD>(enable.size()), enabled.data(),
                     static_cast<DWORD>(enabled.size()))) {
        return std::nullopt;
    }
    const SmartCommandBlock identify = IdentifyCommand(drive);
    // Zeroed, and read only as far as the reply reaches.
    std::array<uint8_t, kIdentifyReplySize> reply{};
    DWORD returned = 0;
    if (!device.Send(DeviceRequest::SmartReceive, identify.data(), static_cast<DWORD>(identify.size()), reply.data(),
                     static_cast<DWORD>(reply.size()), &returned)) {
        return std::nullopt;
    }
    return ParseIdentifyReply(reply.data(), returned);
}

}  // namespace

void DiskInfo::GetMfrInfo(std::wstring& serial, std::wstring& model, std::wstring& firmware, int32_t driveNumber) {
    try {
        model = L"[Unknown]";
        firmware = L"[Unknown]";
        // Only the eight IDE positions are disks to ask; no other number opens anything.
        std::optional<DriveIdentity> identity;
        if (driveNumber >= 0 && driveNumber <= kLastIdeDrive)
            identity = IdeDriveIdentity(static_cast<uint8_t>(driveNumber));
        if (!identity) {
            serial = L"[Not present]";
            return;
        }
        serial = rt::Trim(rt::FromAnsi(identity->serial));
        model = rt::Trim(rt::FromAnsi(identity->model));
        firmware = rt::Trim(rt::FromAnsi(identity->firmware));
    } catch (...) {
        ReportError(kModuleDiskInfo, L"GetMfrInfo");
    }
}

}  // namespace wipe
