// The monitor's running costs with its sensors faked:
//   idle     the hidden monitor (timed option off) runs its message loop for a while; reported are
//            timer messages and loop wake-ups per second and processor seconds per wall second,
//            against a bare window timer of 100 ms (the heartbeat alone) measured the same way;
//   freeing  the memory window frees N blocks from a counting allocator (no memory is taken);
//            the time per block against the same loop yielding as often without drawing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/bench_timer.h"
#include "common/language.h"
#include "monitor/block_allocator.h"
#include "monitor/main_form.h"
#include "monitor/memory_freeing.h"
#include "monitor/memory_status.h"
#include "monitor/monitor_app.h"
#include "monitor/registry_places.h"
#include "monitor/startup.h"
#include "runtime/core/do_events.h"
#include "runtime/core/sound.h"
#include "runtime/forms/timer.h"

namespace {

long g_timerMessages = 0;

LRESULT CALLBACK CountTimers(int code, WPARAM removed, LPARAM message) {
    if (code == HC_ACTION && removed == PM_REMOVE && reinterpret_cast<const MSG*>(message)->message == WM_TIMER)
        ++g_timerMessages;
    return ::CallNextHookEx(nullptr, code, removed, message);
}

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

struct Phase {
    double timersPerSecond = 0;
    double wakeupsPerSecond = 0;
    double cpuPerWallSecond = 0;
};

Phase RunLoop(double seconds) {
    const long timersBefore = g_timerMessages;
    const double cpuBefore = ProcessCpuSeconds();
    long wakeups = 0;
    const double start = bench::Seconds(), end = start + seconds;
    for (double now = start; now < end; now = bench::Seconds()) {
        const DWORD wait = static_cast<DWORD>((end - now) * 1000) + 1;
        if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT) == WAIT_OBJECT_0) ++wakeups;
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    const double elapsed = bench::Seconds() - start;
    return Phase{(g_timerMessages - timersBefore) / elapsed, wakeups / elapsed,
                 (ProcessCpuSeconds() - cpuBefore) / elapsed};
}

// A view that only yields to messages twice per block, as the window does, and draws nothing.
class YieldingView : public monitor::FreeingView {
public:
    void BlockTaken(int32_t, int32_t) override {
        rt::DoEvents();
        rt::DoEvents();
    }
    void RunEnded() override {}
    bool Abandoned() override { return false; }
};

void PrintPhase(const char* name, const Phase& p) {
    std::printf("%-30s %12.1f %16.1f %14.3f %%\n", name, p.timersPerSecond, p.wakeupsPerSecond, p.cpuPerWallSecond * 100);
}

}  // namespace

int main(int argc, char** argv) {
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;

    // Settings below a key of our own, figures and blocks faked, no beeps.
    const std::wstring benchKey = L"Software\\SuiteBench\\monitor-" + std::to_wstring(::GetCurrentProcessId());
    monitor::RedirectedRegistry registry(HKEY_CURRENT_USER, benchKey);
    monitor::ScopedRegistryPlaces registryScope(registry);
    monitor::FixedMemoryStatus memory({8000000000ull, 5000000000ull, 64ull << 30, 64ull << 30});
    monitor::ScopedMemoryStatus memoryScope(memory);
    monitor::CountingAllocator allocator;
    monitor::ScopedBlockAllocator allocatorScope(allocator);
    rt::RecordingSounds sounds;
    rt::ScopedSounds soundScope(sounds);

    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &CountTimers, nullptr, ::GetCurrentThreadId());

    Phase bare;
    {
        rt::Timer heartbeat([] {});
        heartbeat.SetInterval(100);
        RunLoop(0.3);
        bare = RunLoop(idleSeconds);
    }

    common::ResetCaptionTable(common::kMonitorCaptionBound);
    Phase idle;
    double perBlock = 0, loopPerBlock = 0;
    {
        monitor::Monitor app;
        monitor::StartMonitor(app, L"", [] { return false; });
        RunLoop(0.5);
        idle = RunLoop(idleSeconds);

        // The freeing with the window shown, from the button's handler after one refresh.
        app.Memory().ShowNormal();
        // 1334 MB free of 8000: 1334 + 6666 / 10 = 2001 blocks.
        memory.Set({8000000000ull, 1334000000ull, 64ull << 30, 64ull << 30});
        app.Memory().RefreshMemoryStatus();
        const int takenBefore = allocator.taken;
        const double windowed = bench::Time([&] {
            app.Memory().XPButton1_Click();
            return true;
        });
        const int taken = allocator.taken - takenBefore;
        perBlock = taken > 0 ? windowed / taken : 0;

        monitor::MemoryFreer freer;
        YieldingView silent;
        const double bareLoop = bench::Time([&] { return freer.Run(static_cast<int16_t>(taken), silent) == monitor::FreeingOutcome::Done; });
        loopPerBlock = taken > 0 ? bareLoop / taken : 0;
        std::printf("freeing: %d blocks\n", taken);
    }
    ::UnhookWindowsHookEx(hook);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, benchKey.c_str());

    std::printf("idle monitor (hidden, timed option off) over %.0f s, against a bare 100 ms timer\n", idleSeconds);
    std::printf("%-30s %12s %16s %16s\n", "phase", "WM_TIMER/s", "loop wake-ups/s", "CPU of one core");
    PrintPhase("bare 100 ms timer (peer)", bare);
    PrintPhase("idle monitor", idle);
    if (bare.timersPerSecond > 0)
        std::printf("idle monitor timer messages / peer = %.2f\n", idle.timersPerSecond / bare.timersPerSecond);
    std::printf("window cost per freed block: %.4f ms (yields alone, the peer: %.4f ms; ratio %.1f)\n", perBlock * 1000,
                loopPerBlock * 1000, loopPerBlock > 0 ? perBlock / loopPerBlock : 0);
    return 0;
}
