// Reading the start timeline a program writes when SUITE_START_TIMELINE names a file
// (runtime/core/start_timeline.h): its moments in seconds from a given start on the performance
// counter, and its totals in seconds.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/bench_timer.h"

namespace bench {

struct StartTimeline {
    struct Moment {
        std::string what;
        double at;  // seconds from the start
    };
    struct Total {
        std::string what;
        double seconds;
        int times;
    };
    std::vector<Moment> moments;  // in the order noted
    std::vector<Total> totals;
    bool Empty() const { return moments.empty(); }
};

// The environment's setting for a program started now: its timeline goes to `file` (none: off).
inline void TimeNextStarts(const std::wstring& file) {
    ::SetEnvironmentVariableW(L"SUITE_START_TIMELINE", file.empty() ? nullptr : file.c_str());
}

// A file name for a timeline in the temporary folder.
inline std::wstring TimelineFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = L"";
    const DWORD n = ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder, n) + name;
}

// Waits up to `seconds` for the timeline `file` and reads it, with its moments counted from
// `start` (bench::Seconds()); the file is removed. Empty when none came.
inline StartTimeline ReadStartTimeline(const std::wstring& file, double start, double seconds = 5) {
    StartTimeline t;
    const double end = Seconds() + seconds;
    FILE* in = nullptr;
    while (!(in = _wfopen(file.c_str(), L"rb")) && Seconds() < end) ::Sleep(5);
    if (!in) return t;
    double frequency = 0;
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        std::vector<std::string> fields;
        for (size_t at = 0;;) {
            const size_t tab = text.find('\t', at);
            fields.push_back(text.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        if (fields[0] == "frequency" && fields.size() == 2) {
            frequency = std::strtod(fields[1].c_str(), nullptr);
        } else if (fields[0] == "mark" && fields.size() == 3 && frequency > 0) {
            t.moments.push_back({fields[2], std::strtod(fields[1].c_str(), nullptr) / frequency - start});
        } else if (fields[0] == "total" && fields.size() == 4 && frequency > 0) {
            t.totals.push_back({fields[3], std::strtod(fields[1].c_str(), nullptr) / frequency,
                                std::atoi(fields[2].c_str())});
        }
    }
    std::fclose(in);
    ::DeleteFileW(file.c_str());
    return t;
}

}  // namespace bench
