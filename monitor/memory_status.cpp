/*
 * Reads the system's memory figures through a replaceable reader and scales the physical ones for
 * display. A failed read travels up as an empty optional, not as zeros.
 */
#include "monitor/memory_status.h"

#include "runtime/core/values.h"

namespace monitor {
namespace {

class SystemMemoryStatus : public MemoryStatus {
public:
    std::optional<MemorySnapshot> Read() override {
        MEMORYSTATUSEX status{};
        // GlobalMemoryStatusEx fails unless the size is set first.
        status.dwLength = sizeof status;
        if (!::GlobalMemoryStatusEx(&status)) return std::nullopt;
        // Despite its name, ullAvailPageFile is the commit headroom, not free page file space.
        return MemorySnapshot{status.ullTotalPhys, status.ullAvailPhys, status.ullAvailPageFile,
                              status.ullAvailVirtual};
    }
};

}  // namespace

std::optional<MemorySnapshot> ReadMemoryStatus() { return rt::SeamSlot<MemoryStatus>()->Read(); }

// 2,500,000 bytes give 2 and 3,500,000 give 4.
int32_t BytesToMB(uint64_t bytes) { return rt::CLngPinned(static_cast<double>(bytes) / 1e6); }

std::optional<MemoryMB> GetMemoryStatusMB() {
    std::optional<MemorySnapshot> s = ReadMemoryStatus();
    if (!s) return std::nullopt;
    return MemoryMB{BytesToMB(s->totalPhysical), BytesToMB(s->availablePhysical)};
}

}  // namespace monitor

template <>
monitor::MemoryStatus*& rt::SeamSlot<monitor::MemoryStatus>() {
    return SlotStartingWith<monitor::MemoryStatus, monitor::SystemMemoryStatus>();
}
