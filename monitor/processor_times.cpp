/*
 * Samples the kernel's cumulative times and turns two samples into a load percentage. Counters
 * takes one snapshot and LoadBetween works on the difference of two, so the caller has to keep the
 * previous one. The registry route carries state instead: StartStatistics opens the data key,
 * ReadStatistic reads through it into a buffer kept between calls, and StopStatistics closes it.
 */
#include "monitor/processor_times.h"

#include <windows.h>
#include <winternl.h>
#include <algorithm>
#include <cmath>
#include "runtime/core/handles.h"

namespace monitor {
namespace {

double FourDecimals(double value) { return std::nearbyint(value * 10000.0) / 10000.0; }

class SystemProcessorTimes : public ProcessorTimes {
public:
    std::optional<ProcessorCounters> Counters() override {
        SYSTEM_BASIC_INFORMATION basic{};
        SYSTEM_TIMEOFDAY_INFORMATION time{};
        SYSTEM_PERFORMANCE_INFORMATION performance{};
        if (!Query(SystemBasicInformation, &basic, sizeof basic) || !Query(SystemTimeOfDayInformation, &time, sizeof time) ||
            !Query(SystemPerformanceInformation, &performance, sizeof performance))
            return std::nullopt;
        ProcessorCounters c;
        // The structure holds the count in a char; going through an unsigned byte keeps 128 or
        // more from widening as a negative number.
        c.processors = static_cast<uint8_t>(basic.NumberOfProcessors);
        c.systemTime = time.CurrentTime.QuadPart;
        c.idleTime = performance.IdleTime.QuadPart;
        return c;
    }

    void RaisePriorities() override {
        ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        ::SetPriorityClass(::GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    }

    bool StartStatistics() override {
        if (!ReadSwitch("PerfStats\\StartStat")) return false;
        if (::RegOpenKeyExA(HKEY_DYN_DATA, "PerfStats\\StatData", 0, KEY_READ, data_.put()) != ERROR_SUCCESS)
            data_.release();
        return true;
    }

    // Gives 0 until a first read has succeeded, and does not return an empty optional here.
    std::optional<uint32_t> ReadStatistic() override {
        // A failed read keeps the previous value, as the one buffer did.
        DWORD size = sizeof buffer_;
        if (data_) ::RegQueryValueExA(data_.get(), kCpuUsage, nullptr, nullptr, reinterpret_cast<BYTE*>(&buffer_), &size);
        return buffer_;
    }

    void StopStatistics() override {
        data_.reset();
        ReadSwitch("PerfStats\\StopStat");
    }

private:
    static constexpr const char* kCpuUsage = "KERNEL\\CPUUsage";
    using Query_t = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

    // Reading the processor value below a start or stop key is what starts or stops the statistic;
    // false when the key is missing.
    static bool ReadSwitch(const char* key) {
        rt::UniqueKey k;
        if (::RegOpenKeyExA(HKEY_DYN_DATA, key, 0, KEY_ALL_ACCESS, k.put()) != ERROR_SUCCESS) {
            k.release();
            return false;
        }
        DWORD value = 0, size = sizeof value;
        ::RegQueryValueExA(k.get(), kCpuUsage, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        return true;
    }

    // Each request is sized from this build's own structure: the 64-bit kernel refuses other sizes.
    static bool Query(SYSTEM_INFORMATION_CLASS kind, void* out, ULONG size) {
        // Looked up once, on the first call; if the export is not found, every query fails and
        // Counters returns nothing.
        static const auto query = reinterpret_cast<Query_t>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
        return query && query(kind, out, size, nullptr) == 0;
    }

    rt::UniqueKey data_;
    uint32_t buffer_ = 0;
};

}  // namespace

// Example: idle delta 15,000,000, time delta 10,000,000, two processors. The ratio is 1.5, since
// idle time adds up over the processors; 100 - 150 / 2 + 0.5 is 25.5, and the floor gives 25.
int32_t LoadBetween(const ProcessorCounters& previous, const ProcessorCounters& current) {
    // The counts as fixed-point numbers with four decimals: a raw count c is the number c / 10000.
    const double idle = static_cast<double>(current.idleTime - previous.idleTime) / 10000.0;
    const double time = static_cast<double>(current.systemTime - previous.systemTime) / 10000.0;
    // Avoids a division by zero: without elapsed time the idle delta itself serves as the ratio,
    // so two identical samples give a load of 100.
    const double ratio = time != 0 ? FourDecimals(idle / time) : idle;
    // A count of 0 is taken as 1, because the load formula divides by it.
    const double processors = std::max<uint32_t>(current.processors, 1);
    const double load = std::floor(FourDecimals(100 - (100 * ratio) / processors + 0.5));
    return static_cast<int32_t>(std::clamp(load, 0.0, 100.0));
}

ProcessorTimes& CurrentProcessorTimes() { return *rt::SeamSlot<ProcessorTimes>(); }

}  // namespace monitor

template <>
monitor::ProcessorTimes*& rt::SeamSlot<monitor::ProcessorTimes>() {
    return SlotStartingWith<monitor::ProcessorTimes, monitor::SystemProcessorTimes>();
}
