// The processor counters of the Performance Data Helper through a seam: one query with up to two
// counters, collected and read each tick. Tests give fixed values; the real one is PDH.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "runtime/core/seam.h"

namespace monitor {

struct CounterReading {
    uint32_t status = 0;  // 0 valid, 1 new data; anything else is no reading
    double value = 0;
};

class PerformanceCounters {
public:
    virtual ~PerformanceCounters() = default;
    // The number of processors the system reports.
    virtual uint32_t Processors() = 0;
    virtual bool OpenQuery() = 0;
    // The localised name of a performance object or counter by its index; empty when unknown.
    virtual std::wstring NameByIndex(uint32_t index) = 0;
    // A counter handle for the path, or 0 when it cannot be added.
    virtual uintptr_t AddCounter(const std::wstring& path) = 0;
    virtual void Collect() = 0;
    virtual CounterReading Read(uintptr_t counter) = 0;
    virtual void CloseQuery() = 0;
};

// The counter path of the processor time of processor `index`: "\" object "(" index ")\" counter.
std::wstring ProcessorCounterPath(PerformanceCounters& counters, int index);

class FixedPerformanceCounters : public PerformanceCounters {
public:
    uint32_t Processors() override { return processors; }
    bool OpenQuery() override { return opens; }
    std::wstring NameByIndex(uint32_t index) override {
        return index == 238 ? L"Processor" : index == 6 ? L"% Processor Time" : L"";
    }
    uintptr_t AddCounter(const std::wstring& path) override {
        paths.push_back(path);
        return adds ? paths.size() : 0;
    }
    void Collect() override { ++collections; }
    CounterReading Read(uintptr_t counter) override { return counter == 2 ? second : first; }
    void CloseQuery() override { ++closes; }

    uint32_t processors = 1;
    bool opens = true;
    bool adds = true;
    CounterReading first, second;
    std::vector<std::wstring> paths;
    int collections = 0;
    int closes = 0;
};

PerformanceCounters& CurrentPerformanceCounters();

}  // namespace monitor

template <>
monitor::PerformanceCounters*& rt::SeamSlot<monitor::PerformanceCounters>();

namespace monitor {
using ScopedPerformanceCounters = rt::ScopedSeam<PerformanceCounters>;
}  // namespace monitor
