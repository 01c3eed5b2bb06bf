// The processor's cumulative times through a seam: the NT kernel's system-information call on the
// NT family (each request sized from this build's own structures), the dynamic statistics of the
// registry on Windows 9x, and the priority raise the processor-load control asks for. Tests give
// fixed counters.
#pragma once
#include <cstdint>
#include <optional>
#include "runtime/core/seam.h"

namespace monitor {

// Times in 100-ns units, as the kernel counts them.
struct ProcessorCounters {
    uint32_t processors = 1;
    int64_t systemTime = 0;
    int64_t idleTime = 0;
};

class ProcessorTimes {
public:
    virtual ~ProcessorTimes() = default;
    // Nothing when any of the kernel's answers failed.
    virtual std::optional<ProcessorCounters> Counters() = 0;
    virtual void RaisePriorities() = 0;
    // Windows 9x: start the statistics (false when their key is missing), read the load, stop.
    virtual bool StartStatistics() = 0;
    virtual std::optional<uint32_t> ReadStatistic() = 0;
    virtual void StopStatistics() = 0;
};

// The load between two samples: 100 - 100 x (idle delta / time delta) / processors, the ratio and
// the sum kept to four decimals as the fixed-point arithmetic did, then clamped to 0..100 (a zero
// time delta or clock skew cannot leave the range).
int32_t LoadBetween(const ProcessorCounters& previous, const ProcessorCounters& current);

class FixedProcessorTimes : public ProcessorTimes {
public:
    std::optional<ProcessorCounters> Counters() override {
        ++queries;
        return counters;
    }
    void RaisePriorities() override { ++priorityRaises; }
    bool StartStatistics() override { return statistics.has_value(); }
    std::optional<uint32_t> ReadStatistic() override { return statistics; }
    void StopStatistics() override {}
    std::optional<ProcessorCounters> counters = ProcessorCounters{};
    std::optional<uint32_t> statistics;
    int queries = 0;
    int priorityRaises = 0;
};

ProcessorTimes& CurrentProcessorTimes();

}  // namespace monitor

template <>
monitor::ProcessorTimes*& rt::SeamSlot<monitor::ProcessorTimes>();

namespace monitor {
using ScopedProcessorTimes = rt::ScopedSeam<ProcessorTimes>;
}  // namespace monitor
