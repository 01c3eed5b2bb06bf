/*
 * Carries device requests to Windows through CreateFileW and DeviceIoControl, and names that
 * implementation as the one the seam slot starts with. An OpenDevice takes the slot's current
 * implementation when it is constructed and keeps the reference, so its open, sends and close go
 * to the same object even if the slot changes meanwhile. That object must therefore outlive the
 * OpenDevice.
 */
#include "wipe/system/device_requests.h"

namespace wipe {
namespace {

class SystemDeviceRequests : public DeviceRequests {
public:
    HANDLE Open(const std::wstring& path, DWORD access, DWORD& error) override {
        HANDLE device =
            ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        error = device == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
        return device;
    }
    bool Send(HANDLE device, DeviceRequest request, const void* in, DWORD inSize, void* out, DWORD outSize,
              DWORD& returned) override {
        returned = 0;
        return ::DeviceIoControl(device, static_cast<DWORD>(request), const_cast<void*>(in), inSize, out, outSize,
                                 &returned, nullptr) != FALSE;
    }
    void Close(HANDLE device) override { ::CloseHandle(device); }
};

}  // namespace

OpenDevice::OpenDevice(const std::wstring& path, DWORD access) : requests_(*rt::SeamSlot<DeviceRequests>()) {
    handle_ = requests_.Open(path, access, error_);
}

OpenDevice::~OpenDevice() {
    if (valid()) requests_.Close(handle_);
}

bool OpenDevice::Send(DeviceRequest request, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) {
    DWORD count = 0;
    // An invalid handle stops here without reaching the seam, so callers may send without testing
    // valid() first; they get false and a count of 0.
    bool ok = valid() && requests_.Send(handle_, request, in, inSize, out, outSize, count);
    if (returned) *returned = ok ? count : 0;
    return ok;
}

std::wstring VolumeDevicePath(std::wstring_view drive) {
    std::wstring path = L"\\\\.\\";
    // Takes the first character alone, so "C:\" and "C" both give "\\.\C:".
    if (!drive.empty()) path += drive.front();
    return path + L":";
}

}  // namespace wipe

namespace rt {
template <>
wipe::DeviceRequests*& SeamSlot<wipe::DeviceRequests>() {
    return SlotStartingWith<wipe::DeviceRequests, wipe::SystemDeviceRequests>();
}
}  // namespace rt
