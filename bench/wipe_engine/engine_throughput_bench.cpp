// Overwrite engine throughput: one pass of zeros and one of random data over one file, against a
// plain loop that writes the same 61,440-byte chunks with a flush after each (the engines' own
// bound) to the same file in the same run. The pause after every pass is a fixed cost per file and
// pass; it is left out of the engine's figure and reported on its own.
//   engine_throughput_bench [MiB]   (default 64)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Erasmith.h"
#include "runtime/handles.h"
#include "wipe/overwrite_chunks.h"
#include "wipe/overwrite_engine.h"
#include "wipe/overwrite_frame.h"

namespace {

double Seconds() {
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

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

// Every look is a pause's length later: the engine's pause ends at once.
class SkipPauseClock : public wipe::Clock {
public:
    mutable uint32_t tick = 1000;
    uint32_t TickCount() const override { return tick += wipe::kPassPauseMs; }
    int64_t NowSeconds() const override { return 3'800'000'000; }
};

// The peer: the chunks the engines write, each written through and flushed.
bool PlainLoop(const std::wstring& path, int64_t size, const std::vector<uint8_t>& source) {
    rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr));
    if (!file) return false;
    int64_t position = 0;
    size_t offset = 0;
    while (position < size) {
        int32_t n = wipe::GetBufferSize(size - position);
        LARGE_INTEGER to;
        to.QuadPart = position;
        DWORD written = 0;
        if (!::SetFilePointerEx(file.get(), to, nullptr, FILE_BEGIN) ||
            !::WriteFile(file.get(), source.data() + offset, static_cast<DWORD>(n), &written, nullptr))
            return false;
        ::FlushFileBuffers(file.get());
        position += n;
        offset = (offset + 997) % 4096;  // random data comes from a pool at moving offsets
    }
    return true;
}

double Time(const std::function<bool()>& work) {
    double start = Seconds();
    return work() ? Seconds() - start : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
    const int64_t size = mib * 1024 * 1024;
    wchar_t scratch[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"SUITE_SCRATCH", scratch, MAX_PATH)) {
        std::printf("SUITE_SCRATCH is not set: run under the test harness\n");
        return 1;
    }
    std::wstring folder = std::wstring(scratch) + L"\\engine-bench-" + std::to_wstring(::GetCurrentProcessId());
    std::wstring path = folder + L"\\target.bin";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    {
        rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        std::vector<uint8_t> fill(1 << 20, 'A');
        DWORD written = 0;
        for (int64_t i = 0; file && i < mib; ++i) ::WriteFile(file.get(), fill.data(), static_cast<DWORD>(fill.size()), &written, nullptr);
    }

    QuietEvents events;
    SkipPauseClock clock;
    wipe::RunCounters counters;
    wipe::Progress progress(events, clock);
    wipe::WipeSettings settings;
    wipe::EngineSeams seams;
    seams.clock = &clock;
    wipe::OverwriteEngine engine(settings, counters, progress, events, seams);

    std::vector<uint8_t> zeros(wipe::kLargestChunk, 0), random(wipe::kLargestChunk + 4096);
    for (auto& b : random) b = static_cast<uint8_t>(std::rand());

    std::printf("one %lld MiB file, chunks of %d bytes, a flush after every chunk; alternating runs, best of 3\n",
                static_cast<long long>(mib), wipe::kLargestChunk);
    struct Row {
        const char* name;
        int32_t method;
        const std::vector<uint8_t>* bytes;
    } rows[] = {{"zeros", WIPE_ZEROES, &zeros}, {"random", WIPE_RANDOM, &random}};
    for (const Row& row : rows) {
        settings.WipeMethod = row.method;
        // Alternating runs, so that the disk's changing load falls on both alike; best of each.
        double engineTime = 1e30, plainTime = 1e30;
        for (int run = 0; run < 3 && engineTime > 0 && plainTime > 0; ++run) {
            double e = Time([&] { return engine.OverwriteFile(path); });
            double p = Time([&] { return PlainLoop(path, size, *row.bytes); });
            engineTime = e < 0 ? e : std::min(engineTime, e);
            plainTime = p < 0 ? p : std::min(plainTime, p);
        }
        if (engineTime <= 0 || plainTime <= 0) {
            std::printf("%-7s failed\n", row.name);
            continue;
        }
        std::printf("%-7s engine %8.1f MiB/s   plain loop %8.1f MiB/s   engine/plain %.2f\n", row.name,
                    static_cast<double>(mib) / engineTime, static_cast<double>(mib) / plainTime, plainTime / engineTime);
    }
    std::printf("fixed pause after every pass of every file: %u ms (not in the figures above)\n", wipe::kPassPauseMs);
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
