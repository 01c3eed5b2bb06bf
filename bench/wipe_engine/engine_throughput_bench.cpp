// Overwrite engine throughput: one pass of zeros and one of random data over one file (256 MiB by
// default), against the host's dd writing the same chunk size with a sync per chunk to the same
// file on the same file system, and against a plain loop of the same chunks with a flush after each
// (the engines' own bound), all in the same run. The pause after every pass is a fixed cost per
// file and pass; it is left out of the engine's figure and reported on its own.
//   engine_throughput_bench [MiB]   (default 256)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Erasmith.h"
#include "bench/common/bench_timer.h"
#include "bench/common/quiet_events.h"
#include "runtime/core/handles.h"
#include "tests/harness/host_commands.h"
#include "wipe/engine/overwrite_chunks.h"
#include "wipe/engine/overwrite_engine.h"
#include "wipe/engine/overwrite_frame.h"

namespace {

constexpr int kRuns = 5;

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
            !::WriteFile(file.get(), source.data() + offset, static_cast<DWORD>(n), &written, nullptr) ||
            written != static_cast<DWORD>(n) || !::FlushFileBuffers(file.get()))
            return false;
        position += n;
        offset = (offset + 997) % 4096;  // random data comes from a pool at moving offsets
    }
    return true;
}

// The host's dd over the same file in place: the engines' chunk size, exactly `size` bytes (the
// last block short, as the engines' tail), each block synced as it is written (`flag` is dsync or
// sync).
bool HostCopy(const std::string& hostPath, int64_t size, const char* source, const char* flag) {
    return harness::RunHost({"/bin/dd", std::string("if=") + source, "of=" + hostPath, "bs=" + std::to_string(wipe::kLargestChunk),
                    "count=" + std::to_string(size), "iflag=count_bytes,fullblock", std::string("oflag=") + flag,
                    "conv=notrunc", "status=none"});
}

// The engine as the walkers drive it: through one handle held open for the whole file, writes
// going through to the disk.
bool OverwriteHeld(wipe::OverwriteEngine& engine, const std::wstring& path) {
    rt::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr));
    return file && engine.OverwriteFile(file.get(), path);
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t mib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 256;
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

    bench::QuietEvents events;
    SkipPauseClock clock;
    wipe::RunCounters counters;
    wipe::Progress progress(events, clock);
    wipe::WipeSettings settings;
    wipe::EngineSeams seams;
    seams.clock = &clock;
    wipe::OverwriteEngine engine(settings, counters, progress, events, seams);

    std::vector<uint8_t> zeros(wipe::kLargestChunk, 0), random(wipe::kLargestChunk + 4096);
    for (auto& b : random) b = static_cast<uint8_t>(std::rand());

    // dd's random bytes come from a file made before the timing, so that it measures writing and
    // syncing only, not the host's generator (the engine's figure includes making its own data).
    const std::wstring randomSource = folder + L"\\random-source.bin";
    const std::string hostPath = harness::HostPath(path), hostRandom = harness::HostPath(randomSource);
    const bool haveHost = !hostPath.empty() && !hostRandom.empty() && HostCopy(hostPath, 4096, "/dev/zero", "dsync") &&
                          harness::RunHost({"/bin/dd", "if=/dev/urandom", "of=" + hostRandom, "bs=1M", "count=" + std::to_string(mib),
                                   "iflag=fullblock", "status=none"});
    if (!haveHost) std::printf("the host's dd cannot be run from here: only the plain loop is measured\n");

    std::printf("one %lld MiB file, chunks of %d bytes, a sync after every chunk; alternating runs, best of %d\n",
                static_cast<long long>(mib), wipe::kLargestChunk, kRuns);
    struct Row {
        const char* name;
        int32_t method;
        const std::vector<uint8_t>* bytes;
        const char* hostSource;
    } rows[] = {{"zeros", WIPE_ZEROES, &zeros, "/dev/zero"}, {"random", WIPE_RANDOM, &random, hostRandom.c_str()}};
    for (const Row& row : rows) {
        settings.WipeMethod = row.method;
        struct Peer {
            const char* name;
            std::function<bool()> work;
            double best;
        } peers[] = {
            {"engine", [&] { return OverwriteHeld(engine, path); }, 1e30},
            {"dd dsync", [&] { return haveHost && HostCopy(hostPath, size, row.hostSource, "dsync"); }, 1e30},
            {"dd sync", [&] { return haveHost && HostCopy(hostPath, size, row.hostSource, "sync"); }, 1e30},
            {"plain loop", [&] { return PlainLoop(path, size, *row.bytes); }, 1e30},
        };
        // Alternating runs, so that the disk's changing load falls on all alike; best of each. A
        // peer that fails is left out of the row.
        for (int run = 0; run < kRuns; ++run)
            for (Peer& peer : peers)
                if (peer.best > 0) {
                    double t = bench::Time(peer.work);
                    peer.best = t < 0 ? t : std::min(peer.best, t);
                }
        const double engineTime = peers[0].best;
        if (engineTime <= 0) {
            std::printf("%-7s engine failed\n", row.name);
            continue;
        }
        std::printf("%-7s engine %7.1f MiB/s", row.name, static_cast<double>(mib) / engineTime);
        for (size_t i = 1; i < sizeof peers / sizeof peers[0]; ++i)
            if (peers[i].best > 0)
                std::printf("   %s %7.1f MiB/s (engine/peer %.2f)", peers[i].name, static_cast<double>(mib) / peers[i].best,
                            peers[i].best / engineTime);
        std::printf("\n");
    }

    // The pause as it really runs: one pass over a file of one small chunk with the real clock.
    {
        std::wstring small = folder + L"\\pause.bin";
        rt::UniqueFile file(::CreateFileW(small.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (file) ::WriteFile(file.get(), zeros.data(), 4096, &written, nullptr);
        file.reset();
        settings.WipeMethod = WIPE_ZEROES;
        wipe::EngineSeams realSeams;
        wipe::OverwriteEngine paused(settings, counters, progress, events, realSeams);
        double t = bench::Time([&] { return OverwriteHeld(paused, small); });
        std::printf("fixed pause after every pass of every file: %u ms (not in the figures above); "
                    "one pass of a 4 KiB file with it: %.0f ms\n",
                    wipe::kPassPauseMs, t * 1000);
        ::DeleteFileW(small.c_str());
    }
    ::DeleteFileW(path.c_str());
    ::DeleteFileW(randomSource.c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
