// The system's memory figures, read through a seam: tests give fixed figures, since the real ones
// change under them and must never meet the real block allocator in a test.
#pragma once
#include <windows.h>
#include <cstdint>
#include <optional>
#include "runtime/core/seam.h"

namespace monitor {

// Byte counts as the system reports them (64-bit, so machines beyond 4 GB read right).
struct MemorySnapshot {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    // What the system can still commit, and what this process can still address.
    uint64_t availableCommit = 0;
    uint64_t availableAddressSpace = 0;
};

class MemoryStatus {
public:
    virtual ~MemoryStatus() = default;
    virtual std::optional<MemorySnapshot> Read() = 0;
};

class FixedMemoryStatus : public MemoryStatus {
public:
    explicit FixedMemoryStatus(MemorySnapshot snapshot) : snapshot_(snapshot) {}
    std::optional<MemorySnapshot> Read() override {
        ++reads;
        if (failing) return std::nullopt;
        return snapshot_;
    }
    void Set(MemorySnapshot snapshot) { snapshot_ = snapshot; }
    bool failing = false;
    int reads = 0;

private:
    MemorySnapshot snapshot_;
};

// Through the current seam.
std::optional<MemorySnapshot> ReadMemoryStatus();

// Memory figures of the monitor: units of 1,000,000 bytes, halves to the even neighbour.
struct MemoryMB {
    int32_t total = 0;
    int32_t available = 0;
};
int32_t BytesToMB(uint64_t bytes);
std::optional<MemoryMB> GetMemoryStatusMB();

}  // namespace monitor

template <>
monitor::MemoryStatus*& rt::SeamSlot<monitor::MemoryStatus>();

namespace monitor {
using ScopedMemoryStatus = rt::ScopedSeam<MemoryStatus>;
}  // namespace monitor
