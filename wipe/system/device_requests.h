// Device requests behind a seam: opening a volume or physical disk by its device path and sending
// one of the few query requests the disk class knows. Only these requests exist here and nothing
// is ever written through a device handle. Tests put a recording fake in place of the device.
#pragma once
#include <windows.h>
#include <string>
#include <string_view>

#include "runtime/core/seam.h"

namespace wipe {

// The device I/O control requests the disk class sends, by their codes.
enum class DeviceRequest : DWORD {
    MediaTypes = 0x2D0C04,    // storage device type (first field of the reply)
    Geometry = 0x70000,       // DISK_GEOMETRY
    CheckVerify = 0x2D4800,   // is a medium present
    MediaRemoval = 0x2D4804,  // one byte in: 1 prevents ejection, 0 allows it
    SmartVersion = 0x74080,   // SMART driver version
    SmartCommand = 0x7C084,   // SMART command without data (enable)
    SmartReceive = 0x7C088,   // SMART command with data (identify)
};

class DeviceRequests {
public:
    virtual ~DeviceRequests() = default;
    // Opens an existing device with the access asked for, shared for reading and writing; on
    // failure INVALID_HANDLE_VALUE, and `error` holds the system's error code.
    virtual HANDLE Open(const std::wstring& path, DWORD access, DWORD& error) = 0;
    // Sends one request synchronously; `returned` receives the count of output bytes.
    virtual bool Send(HANDLE device, DeviceRequest request, const void* in, DWORD inSize, void* out, DWORD outSize,
                      DWORD& returned) = 0;
    virtual void Close(HANDLE device) = 0;
};

// A device opened through the current seam and closed through it when the scope ends.
class OpenDevice {
public:
    OpenDevice(const std::wstring& path, DWORD access);
    ~OpenDevice();
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The system's error code of a failed open.
    DWORD error() const { return error_; }
    bool Send(DeviceRequest request, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned = nullptr);

private:
    DeviceRequests& requests_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
};

// "\\.\C:" for a drive text's first character.
std::wstring VolumeDevicePath(std::wstring_view drive);

}  // namespace wipe

namespace rt {
template <>
wipe::DeviceRequests*& SeamSlot<wipe::DeviceRequests>();
}  // namespace rt

namespace wipe {
using ScopedDeviceRequests = rt::ScopedSeam<DeviceRequests>;
}  // namespace wipe
