// Wipe events that go nowhere, for benchmarks that run the library's loops without a caller.
#pragma once
#include "wipe/engine/wipe_events.h"

namespace bench {

class QuietEvents : public wipe::WipeEvents {
public:
    void CountTotals(std::wstring_view, int64_t, int64_t, int64_t, bool, bool) override {}
    void CurrentProgress(int64_t, int64_t) override {}
    void OverallProgress(int64_t, int64_t) override {}
    void CountPasses(int32_t, int32_t) override {}
    void WaitMsg(std::wstring_view) override {}
    void FileProgress(int32_t) override {}
    void TotalProgress(int32_t) override {}
    void ElapsedTime(std::wstring_view) override {}
    void TimeRemaining(std::wstring_view, std::wstring_view) override {}
    void UpdateLogData(std::wstring_view) override {}
    void WipingFolders(bool) override {}
    void CurrentPattern(std::wstring_view) override {}
};

}  // namespace bench
