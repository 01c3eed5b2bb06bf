// The events of the wipe class, as C++ calls. The COM object raises each one to every connected
// sink of its event interface; tests record them. Amounts are whole bytes or counts.
#pragma once
#include <cstdint>
#include <string_view>

namespace wipe {

class WipeEvents {
public:
    virtual ~WipeEvents() = default;
    virtual void CountTotals(std::wstring_view pathFile, int64_t fileCount, int64_t byteCount, int64_t fileSize,
                             bool countOnly, bool tempFiles) = 0;
    virtual void CurrentProgress(int64_t byteCount, int64_t maxAmount) = 0;
    virtual void OverallProgress(int64_t byteCount, int64_t maxAmount) = 0;
    virtual void CountPasses(int32_t currentPass, int32_t maxPasses) = 0;
    virtual void WaitMsg(std::wstring_view message) = 0;
    virtual void FileProgress(int32_t percent) = 0;
    virtual void TotalProgress(int32_t percent) = 0;
    virtual void ElapsedTime(std::wstring_view elapsed) = 0;
    virtual void TimeRemaining(std::wstring_view remaining, std::wstring_view transferRate) = 0;
    virtual void UpdateLogData(std::wstring_view logRecord) = 0;
    virtual void WipingFolders(bool started) = 0;
    virtual void CurrentPattern(std::wstring_view pattern) = 0;
};

}  // namespace wipe
