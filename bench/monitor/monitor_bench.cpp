// The monitor's running costs, its sensors faked unless said otherwise:
//   ticks    each periodic timer's tick delivered by hand with the memory window shown (the
//            heartbeat, the processor-load control, the tray with the real notification-area call,
//            the temperatures from fixed rows and from the real WMI connection), the messages it
//            leaves handled too, against an empty timer's tick handled the same way;
//   objects  GDI and USER objects and private bytes before and after 2,000 ticks of every timer
//            and 500 writes of a temperature bar's Value, drawn as they go;
//   idle     the hidden monitor (timed option off) runs its message loop for a while; reported are
//            timer messages and loop wake-ups per second and processor seconds per wall second,
//            against a bare window timer of 100 ms (the heartbeat alone) measured the same way,
//            with fixed temperature rows and with the real WMI connection;
//   freeing  the memory window frees N blocks from a counting allocator (no memory is taken);
//            the time per block against the same loop yielding as often without drawing.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "bench/common/bench_timer.h"
#include "bench/common/gui_resources.h"
#include "bench/common/loop_meter.h"
#include "common/language.h"
#include "common/start_argument.h"
#include "controls/xp_progress_bar.h"
#include "monitor/cpu_usage_control.h"
#include "monitor/block_allocator.h"
#include "monitor/main_form.h"
#include "monitor/memory_freeing.h"
#include "monitor/memory_status.h"
#include "monitor/monitor_app.h"
#include "monitor/performance_counters.h"
#include "monitor/processor_times.h"
#include "monitor/registry_places.h"
#include "monitor/startup.h"
#include "monitor/temperature_form.h"
#include "monitor/temperature_source.h"
#include "monitor/tray_form.h"
#include "monitor/tray_icons.h"
#include "runtime/forms/message_loop.h"
#include "runtime/core/message_box.h"
#include "runtime/core/sound.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/timer.h"
#include "runtime/forms/user_control_host.h"

namespace {

double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}


void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Seconds per tick of `fire` over `ticks` ticks, each followed by the messages it left (painting).
double PerTick(int ticks, const std::function<bool()>& fire) {
    PumpMessages();
    const double t = bench::Time([&] {
        for (int i = 0; i < ticks; ++i) {
            if (!fire()) return false;
            PumpMessages();
        }
        return true;
    });
    return t < 0 ? -1 : t / ticks;
}

using bench::Resources;
using bench::TakeResources;

// The periodic timers of a running monitor, fired by hand.
struct MonitorTimers {
    explicit MonitorTimers(monitor::Monitor& app)
        : heartbeat(*app.Memory().Find<rt::TimerControl>(L"GlobalTimer")),
          cpu(*app.Memory().Find<rt::UserControlHost>(L"CpuUsageControl1")->Object<monitor::CpuUsageControl>().RefreshTimer()),
          tray(*app.Tray().Find<rt::TimerControl>(L"Timer1")),
          temperature(*app.Temperature().Find<rt::TimerControl>(L"tmrTemperatures")) {}
    rt::TimerControl& heartbeat;
    rt::Timer& cpu;
    rt::TimerControl& tray;
    rt::TimerControl& temperature;
};

// A notification area that takes every request and does nothing: the tray tick without the shell.
class SilentTrayIcons : public monitor::TrayIcons {
public:
    bool Add(const monitor::TrayIconRecord&) override { return true; }
    bool Modify(const monitor::TrayIconRecord&) override { return true; }
    bool Delete(const monitor::TrayIconRecord&) override { return true; }
};

// One warm thermal zone (47 degrees of a 100-degree trip point) and no disk.
void FillTemperatureRows(monitor::FixedTemperatureSource& rows) {
    rows.zones = std::vector<monitor::ThermalZone>{{3132, 3732}};
}

struct Phase {
    double timersPerSecond = 0;
    double wakeupsPerSecond = 0;
    double cpuPerWallSecond = 0;
};

// The thread's message loop for `seconds`: its rates, and the processor time it took.
Phase RunLoop(bench::LoopMeter& meter, double seconds) {
    const double cpuBefore = ProcessCpuSeconds(), start = bench::Seconds();
    const bench::LoopRates rates = meter.Run(seconds);
    return Phase{rates.timersPerSecond, rates.wakeupsPerSecond,
                 (ProcessCpuSeconds() - cpuBefore) / (bench::Seconds() - start)};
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
    // "idle" as the second argument: only the bare timer and the idle monitor with faked sensors,
    // for repeated runs and for profiling from outside.
    const bool idleOnly = argc > 2 && std::string(argv[2]) == "idle";
    constexpr int kTicks = 2000, kValueWrites = 500, kWmiTicks = 100;

    // Settings below a key of our own, figures, blocks, counters and processor times faked, no
    // beeps, boxes or program end; the notification area is the real one.
    const std::wstring benchKey = L"Software\\SuiteBench\\monitor-" + std::to_wstring(::GetCurrentProcessId());
    monitor::RedirectedRegistry registry(HKEY_CURRENT_USER, benchKey);
    monitor::ScopedRegistryPlaces registryScope(registry);
    monitor::FixedMemoryStatus memory({8000000000ull, 5000000000ull, 64ull << 30, 64ull << 30});
    monitor::ScopedMemoryStatus memoryScope(memory);
    monitor::CountingAllocator allocator;
    monitor::ScopedBlockAllocator allocatorScope(allocator);
    rt::RecordingSounds sounds;
    rt::ScopedSounds soundScope(sounds);
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes boxScope(boxes);
    rt::RecordingProgramEnd end;
    rt::ScopedProgramEnd endScope(end);
    monitor::FixedPerformanceCounters counters;
    counters.processors = 2;
    counters.first = counters.second = {0, 37.5};
    monitor::ScopedPerformanceCounters counterScope(counters);
    monitor::FixedProcessorTimes processorTimes;
    monitor::ScopedProcessorTimes processorScope(processorTimes);
    monitor::RecordingDisplayPower display;
    monitor::ScopedDisplayPower displayScope(display);
    monitor::FixedTemperatureSource temperatureRows;
    FillTemperatureRows(temperatureRows);
    std::optional<monitor::ScopedTemperatureSource> fixedTemperatures;
    fixedTemperatures.emplace(temperatureRows);

    bench::LoopMeter meter;
    common::ResetCaptionTable(common::kMonitorCaptionBound);

    // Tick costs and objects, the memory window shown as the launcher starts it.
    double emptyTick = 0, heartbeatTick = 0, cpuTick = 0, trayTick = 0, silentTrayTick = 0, temperatureTick = 0, wmiTick = 0;
    Resources before, after;
    if (!idleOnly) {
        rt::ScopedManualTimers manual;
        monitor::Monitor app;
        monitor::StartMonitor(app, common::kMonitorStartArgument, [] { return false; });
        PumpMessages();
        MonitorTimers timers(app);
        rt::Timer empty([] {});
        empty.SetInterval(100);
        auto everyTimer = [&](int ticks) {
            PerTick(ticks, [&] { return timers.heartbeat.Fire(); });
            PerTick(ticks, [&] { return timers.cpu.Fire(); });
            PerTick(ticks, [&] { return timers.tray.Fire(); });
            PerTick(ticks, [&] { return timers.temperature.Fire(); });
        };
        everyTimer(50);  // first-use costs (fonts, pictures, caches) out of the figures
        before = TakeResources();
        emptyTick = PerTick(kTicks, [&] { return empty.Fire(); });
        heartbeatTick = PerTick(kTicks, [&] { return timers.heartbeat.Fire(); });
        cpuTick = PerTick(kTicks, [&] { return timers.cpu.Fire(); });
        trayTick = PerTick(kTicks, [&] { return timers.tray.Fire(); });
        {
            SilentTrayIcons silentTray;
            monitor::ScopedTrayIcons trayScope(silentTray);
            silentTrayTick = PerTick(kTicks, [&] { return timers.tray.Fire(); });
        }
        temperatureTick = PerTick(kTicks, [&] { return timers.temperature.Fire(); });

        // The temperature window shown while its bar takes values, each drawn at once.
        monitor::TemperatureForm& temperature = app.Temperature();
        temperature.Show();
        rt::UserControlHost& host = *temperature.Find<rt::UserControlHost>(L"pbrCPUTemp");
        controls::XPProgressBar& bar = host.Object<controls::XPProgressBar>();
        bar.SetMax(100);
        for (int i = 0; i < kValueWrites; ++i) {
            bar.SetValue(i * 37 % 101);
            ::UpdateWindow(host.Hwnd());
            PumpMessages();
        }
        temperature.Hide();
        PumpMessages();
        after = TakeResources();

        // The counting sees what it should: one brush more is one GDI object more, and one icon
        // more is one USER object more (with the bitmaps it keeps as GDI objects).
        HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
        const Resources withBrush = TakeResources();
        static const BYTE andBits[4] = {0xFF}, xorBits[4] = {0};
        HICON icon = ::CreateIcon(nullptr, 1, 1, 1, 1, andBits, xorBits);
        const Resources withIcon = TakeResources();
        std::printf("counting check: a brush adds %ld GDI objects, an icon %ld USER objects\n",
                    static_cast<long>(withBrush.gdi) - static_cast<long>(after.gdi),
                    static_cast<long>(withIcon.user) - static_cast<long>(withBrush.user));
        ::DestroyIcon(icon);
        ::DeleteObject(brush);

        // The real WMI connection: made on the first query, then bounded per query.
        fixedTemperatures.reset();
        timers.temperature.Fire();
        wmiTick = PerTick(kWmiTicks, [&] { return timers.temperature.Fire(); });
        fixedTemperatures.emplace(temperatureRows);
    }

    Phase bare;
    {
        rt::Timer heartbeat([] {});
        heartbeat.SetInterval(100);
        RunLoop(meter, 0.3);
        bare = RunLoop(meter, idleSeconds);
    }

    Phase idle, idleWmi;
    double perBlock = 0, loopPerBlock = 0;
    // The hidden monitor started without the launcher's argument, for `seconds` after a short settling.
    auto idleRun = [&](double seconds) {
        monitor::Monitor app;
        monitor::StartMonitor(app, L"", [] { return false; });
        RunLoop(meter, 0.5);
        return RunLoop(meter, seconds);
    };
    if (idleOnly) {
        idle = idleRun(idleSeconds);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, benchKey.c_str());
        std::printf("%-30s %12s %16s %16s\n", "phase", "WM_TIMER/s", "loop wake-ups/s", "CPU of one core");
        PrintPhase("bare 100 ms timer (peer)", bare);
        PrintPhase("idle monitor, faked sensors", idle);
        return 0;
    }
    {
        monitor::Monitor app;
        monitor::StartMonitor(app, L"", [] { return false; });
        RunLoop(meter, 0.5);
        idle = RunLoop(meter, idleSeconds);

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
    memory.Set({8000000000ull, 5000000000ull, 64ull << 30, 64ull << 30});
    fixedTemperatures.reset();
    idleWmi = idleRun(idleSeconds);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, benchKey.c_str());

    std::printf("notification area: %s; boxes shown: %zu\n",
                ::FindWindowW(L"Shell_TrayWnd", nullptr) ? "present" : "absent (the shell call returns at once)",
                boxes.shown().size());
    std::printf("\ncost per tick (%d ticks each, messages they leave handled), against an empty timer's tick\n", kTicks);
    auto tick = [&](const char* name, double seconds) {
        std::printf("%-44s %10.1f us  %8.1f x\n", name, seconds * 1e6, emptyTick > 0 ? seconds / emptyTick : 0);
    };
    tick("empty tick (peer)", emptyTick);
    tick("heartbeat (100 ms, refresh every 11th)", heartbeatTick);
    tick("processor-load control", cpuTick);
    tick("tray (icon drawn, real shell call)", trayTick);
    tick("tray, the shell call left out", silentTrayTick);
    tick("temperatures (fixed rows)", temperatureTick);
    std::printf("%-44s %10.1f us  %8.1f x  (%d ticks)\n", "temperatures (real WMI connection)", wmiTick * 1e6,
                emptyTick > 0 ? wmiTick / emptyTick : 0, kWmiTicks);

    std::printf("\nobjects before and after %d ticks of every timer and %d bar Value writes%s\n", kTicks, kValueWrites,
                before.probed ? " (no counts kept by the system: handle tables walked)" : "");
    std::printf("%-16s %10s %10s %10s\n", "", "before", "after", "change");
    std::printf("%-16s %10lu %10lu %+10ld\n", "GDI objects", before.gdi, after.gdi, static_cast<long>(after.gdi) - static_cast<long>(before.gdi));
    std::printf("%-16s %10lu %10lu %+10ld\n", "USER objects", before.user, after.user, static_cast<long>(after.user) - static_cast<long>(before.user));
    std::printf("%-16s %10.1f %10.1f %+10.1f KB\n", "private bytes", before.privateBytes / 1024.0, after.privateBytes / 1024.0,
                (static_cast<double>(after.privateBytes) - static_cast<double>(before.privateBytes)) / 1024.0);

    std::printf("\nidle monitor (hidden, timed option off) over %.0f s, against a bare 100 ms timer\n", idleSeconds);
    std::printf("%-30s %12s %16s %16s\n", "phase", "WM_TIMER/s", "loop wake-ups/s", "CPU of one core");
    PrintPhase("bare 100 ms timer (peer)", bare);
    PrintPhase("idle monitor, faked sensors", idle);
    PrintPhase("idle monitor, real WMI", idleWmi);
    if (bare.timersPerSecond > 0)
        std::printf("idle monitor timer messages / peer = %.2f\n", idle.timersPerSecond / bare.timersPerSecond);
    if (idle.cpuPerWallSecond > 0)
        std::printf("idle CPU, real WMI / faked sensors = %.2f\n", idleWmi.cpuPerWallSecond / idle.cpuPerWallSecond);
    std::printf("window cost per freed block: %.4f ms (yields alone, the peer: %.4f ms; ratio %.1f)\n", perBlock * 1000,
                loopPerBlock * 1000, loopPerBlock > 0 ? perBlock / loopPerBlock : 0);
    return 0;
}
