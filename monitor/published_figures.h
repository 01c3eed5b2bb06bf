// The four figures the monitor's windows publish for the tray icon and its tooltip: written by the
// memory window every 100 ms and by the temperature window every second, read by the tray form.
#pragma once
#include <cstdint>

namespace monitor {

struct PublishedFigures {
    int16_t freeRamPercent = 0;   // FreeRAMPercent
    int16_t cpuUsagePercent = 0;  // CPUUsagePercent
    int16_t cpuTemperature = 0;   // CPUTemperature
    int16_t hddTemperature = 0;   // HDDTemperature
};

}  // namespace monitor
