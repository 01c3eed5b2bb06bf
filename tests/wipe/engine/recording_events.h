// A wipe-event receiver for tests: every event as one line of text, in the order raised.
#pragma once
#include <string>
#include <vector>

#include "wipe/engine/wipe_events.h"

// Turns each wipe event into a line made of its name and arguments, so that a test can compare a
// whole run of events, order included, with a list of texts. The overrides all append to the one
// public list, which a test may clear between steps.
class RecordingEvents : public wipe::WipeEvents {
public:
    std::vector<std::wstring> lines;

    // Flags are written as 1 or 0, because they pass through the same number helper as the counts.
    void CountTotals(std::wstring_view p, int64_t f, int64_t b, int64_t s, bool c, bool t) override {
        add(L"CountTotals " + std::wstring(p) + L" " + n(f) + L" " + n(b) + L" " + n(s) + L" " + n(c) + L" " + n(t));
    }
    void CurrentProgress(int64_t b, int64_t m) override { add(L"CurrentProgress " + n(b) + L" " + n(m)); }
    void OverallProgress(int64_t b, int64_t m) override { add(L"OverallProgress " + n(b) + L" " + n(m)); }
    void CountPasses(int32_t c, int32_t m) override { add(L"CountPasses " + n(c) + L" " + n(m)); }
    void WaitMsg(std::wstring_view m) override { add(L"WaitMsg " + std::wstring(m)); }
    void FileProgress(int32_t p) override { add(L"FileProgress " + n(p)); }
    void TotalProgress(int32_t p) override { add(L"TotalProgress " + n(p)); }
    void ElapsedTime(std::wstring_view e) override { add(L"ElapsedTime " + std::wstring(e)); }
    // The bar keeps the two texts apart, so that an empty one still shows.
    void TimeRemaining(std::wstring_view r, std::wstring_view t) override {
        add(L"TimeRemaining " + std::wstring(r) + L" | " + std::wstring(t));
    }
    void UpdateLogData(std::wstring_view l) override { add(L"UpdateLogData " + std::wstring(l)); }
    void WipingFolders(bool s) override { add(L"WipingFolders " + n(s)); }
    void CurrentPattern(std::wstring_view p) override { add(L"CurrentPattern " + std::wstring(p)); }

    // Counts the lines that begin with the prefix, so an event's name alone finds it whatever its
    // arguments. An empty prefix matches every line.
    size_t count(const std::wstring& prefix) const {
        size_t c = 0;
        for (const auto& l : lines) c += l.compare(0, prefix.size(), prefix) == 0;
        return c;
    }

private:
    static std::wstring n(int64_t v) { return std::to_wstring(v); }
    // Keeps its own copy of the text, so the views passed to the events need not outlive the call.
    void add(std::wstring line) { lines.push_back(std::move(line)); }
};
