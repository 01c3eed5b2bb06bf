/*
 * Reads Windows performance counters through PDH, with one query_ shared by the calls. OpenQuery
 * comes first, then AddCounter with a path such as ProcessorCounterPath builds, then Collect
 * before each fresh Read. Counter handles travel as plain integers, with 0 for a counter that
 * could not be added.
 */
#include "monitor/performance_counters.h"

#include <windows.h>
#include <pdh.h>
#include <pdhmsg.h>

namespace monitor {
namespace {

class SystemPerformanceCounters : public PerformanceCounters {
public:
    uint32_t Processors() override {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        // Counts the processors of the current processor group only, so at most 64.
        return info.dwNumberOfProcessors;
    }
    bool OpenQuery() override { return ::PdhOpenQueryW(nullptr, 1, &query_) == ERROR_SUCCESS; }
    std::wstring NameByIndex(uint32_t index) override {
        wchar_t name[260] = {};
        DWORD size = 260;
        if (::PdhLookupPerfNameByIndexW(nullptr, index, name, &size) != ERROR_SUCCESS) return {};
        return name;
    }
    uintptr_t AddCounter(const std::wstring& path) override {
        PDH_HCOUNTER counter = nullptr;
        if (!query_ || ::PdhAddCounterW(query_, path.c_str(), 0, &counter) != ERROR_SUCCESS) return 0;
        return reinterpret_cast<uintptr_t>(counter);
    }
    void Collect() override {
        if (query_) ::PdhCollectQueryData(query_);
    }
    CounterReading Read(uintptr_t counter) override {
        PDH_FMT_COUNTERVALUE value{};
        CounterReading r;
        // Starts as invalid so that a failed call is not taken for a genuine reading of 0.
        r.status = static_cast<uint32_t>(PDH_CSTATUS_INVALID_DATA);
        if (::PdhGetFormattedCounterValue(reinterpret_cast<PDH_HCOUNTER>(counter), PDH_FMT_DOUBLE, nullptr, &value) ==
            ERROR_SUCCESS) {
            r.status = value.CStatus;
            r.value = value.doubleValue;
        }
        return r;
    }
    void CloseQuery() override {
        if (query_) ::PdhCloseQuery(query_);
        // Cleared so that a second close does nothing and later AddCounter and Collect calls see
        // no query.
        query_ = nullptr;
    }

private:
    PDH_HQUERY query_ = nullptr;
};

}  // namespace

// PDH expects object and counter names in the system's language, hence the lookup by index. For
// index 0 the path is a backslash, name 238, "(0)", a backslash and name 6; a failed lookup leaves
// its part blank.
std::wstring ProcessorCounterPath(PerformanceCounters& counters, int index) {
    return L"\\" + counters.NameByIndex(238) + L"(" + std::to_wstring(index) + L")\\" + counters.NameByIndex(6);
}

PerformanceCounters& CurrentPerformanceCounters() { return *rt::SeamSlot<PerformanceCounters>(); }

}  // namespace monitor

template <>
monitor::PerformanceCounters*& rt::SeamSlot<monitor::PerformanceCounters>() {
    return SlotStartingWith<monitor::PerformanceCounters, monitor::SystemPerformanceCounters>();
}
