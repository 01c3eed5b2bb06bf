// What the monitor's window tests share: every seam the monitor reaches replaced (registry places
// moved below a test key, fixed memory figures, a counting block allocator, fixed processor times,
// counters and temperature rows, a recording notification area, display and popup menus, recorded
// beeps, boxes, shell starts and End, a fixed clock), a caption table with the texts the tests
// read, and the program's objects.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "common/language.h"
#include "controls/shell_open.h"
#include "harness/harness.h"
#include "monitor/block_allocator.h"
#include "monitor/main_form.h"
#include "monitor/memory_status.h"
#include "monitor/monitor_app.h"
#include "monitor/performance_counters.h"
#include "monitor/processor_times.h"
#include "monitor/registry_places.h"
#include "monitor/temperature_source.h"
#include "monitor/tray_icons.h"
#include "runtime/core/dates.h"
#include "runtime/core/handles.h"
#include "runtime/core/message_box.h"
#include "runtime/core/sound.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/popup_menu.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/progress_gauge.h"
#include "runtime/forms/timer.h"
#include "runtime/forms/user_control_host.h"

namespace monitortest {

inline constexpr uint64_t kMillion = 1000000;

// Byte figures with roomy commit headroom and address space.
inline monitor::MemorySnapshot Memory(uint64_t totalMB, uint64_t availableMB) {
    return {totalMB * kMillion, availableMB * kMillion, 64ull << 30, 64ull << 30};
}

class MonitorFixture : public ::testing::Test {
protected:
    MonitorFixture() {
        common::ResetCaptionTable(common::kMonitorCaptionBound);
        const std::pair<int, const wchar_t*> texts[] = {
            {740, L"Memory"},      {741, L"Optimize"},       {742, L"Before"},        {743, L"After"},
            {744, L"CPU"},         {1637, L"Start Up"},      {1757, L"will run"},     {1758, L"will not run"},
            {1762, L"Optimize Now"}, {1765, L"Free"},        {1766, L"of"},
        };
        for (auto& [id, text] : texts) common::SetLangText(id, text);
        MakeKey(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run");
        SYSTEMTIME noon{2026, 3, 1, 2, 12, 0, 0, 0};
        clock.Set(noon);
    }

    // Creates a key at a monitor place (below the test key).
    void MakeKey(HKEY hive, const std::wstring& path) {
        monitor::RegistryPlace place = monitor::ResolvePlace(hive, path);
        rt::UniqueKey k;
        ASSERT_EQ(::RegCreateKeyExW(place.hive, place.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, k.put(), nullptr),
                  ERROR_SUCCESS);
    }
    void WriteText(HKEY hive, const std::wstring& path, const std::wstring& name, const std::string& text) {
        monitor::RegistryPlace place = monitor::ResolvePlace(hive, path);
        std::wstring sub = place.path.substr(key.subKey().size() + 1);
        key.WriteRaw(sub, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    // The text of a value at a monitor place; nullopt when it is missing.
    std::optional<std::wstring> ReadText(HKEY hive, const std::wstring& path, const std::wstring& name) {
        monitor::RegistryPlace place = monitor::ResolvePlace(hive, path);
        wchar_t data[1024] = {};
        DWORD size = sizeof data;
        if (::RegGetValueW(place.hive, place.path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(data);
    }

    monitor::MainForm& Main() { return app->Memory(); }
    template <typename T = rt::Control>
    T& Control(const wchar_t* name, int index = -1) { return *Main().Find<T>(name, index); }
    rt::Label& Label(const wchar_t* name) { return Control<rt::Label>(name); }
    rt::TimerControl& Timer(const wchar_t* name) { return Control<rt::TimerControl>(name); }
    rt::GaugeSettings Gauge(const wchar_t* name) {
        return Control<rt::UserControlHost>(name).Object<rt::ProgressGauge>().Settings();
    }
    rt::CheckBox& Check(const wchar_t* name, int index = -1) { return Control<rt::CheckBox>(name, index); }
    // Heartbeats up to and including the next status refresh.
    void Refresh() {
        for (int i = 0; i < 11; ++i) ASSERT_TRUE(Timer(L"GlobalTimer").Fire());
    }
    void Pump() {
        MSG msg;
        for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // Heartbeats and other ticks come only from the test, whatever the machine's speed.
    rt::ScopedManualTimers manualTimers;
    harness::TestRegistryKey key{L"monitor"};
    monitor::RedirectedRegistry registry{key.root(), key.subKey()};
    monitor::ScopedRegistryPlaces registryScope{registry};
    monitor::FixedMemoryStatus memory{Memory(4000, 2500)};
    monitor::ScopedMemoryStatus memoryScope{memory};
    monitor::CountingAllocator allocator;
    monitor::ScopedBlockAllocator allocatorScope{allocator};
    rt::RecordingSounds sounds;
    rt::ScopedSounds soundScope{sounds};
    rt::RecordingMessageBoxes boxes;
    rt::ScopedMessageBoxes boxScope{boxes};
    controls::RecordingShellOpener shell;
    controls::ScopedShellOpener shellScope{shell};
    rt::RecordingProgramEnd end;
    rt::ScopedProgramEnd endScope{end};
    monitor::FixedProcessorTimes processorTimes;
    monitor::ScopedProcessorTimes processorScope{processorTimes};
    monitor::FixedPerformanceCounters counters;
    monitor::ScopedPerformanceCounters counterScope{counters};
    monitor::RecordingTrayIcons trayIcons;
    monitor::ScopedTrayIcons trayScope{trayIcons};
    monitor::RecordingDisplayPower display;
    monitor::ScopedDisplayPower displayScope{display};
    rt::RecordingPopupMenus menus;
    rt::ScopedPopupMenus menuScope{menus};
    monitor::FixedTemperatureSource temperatures;
    monitor::ScopedTemperatureSource temperatureScope{temperatures};
    rt::FixedClock clock{SYSTEMTIME{}};
    rt::ScopedClock clockScope{clock};
    std::unique_ptr<monitor::Monitor> app = std::make_unique<monitor::Monitor>();
};

}  // namespace monitortest
