/*
 * Turns raw sensor rows into one processor figure and one disk figure and reports each through the
 * event of its band. Rows are converted in order and a later one replaces an earlier one, so the
 * last decides. A query without rows counts as 0 degrees and raises the OK event, while a failed
 * query raises none. Events run inside the query call, before it returns.
 */
#include "monitor/temperatures.h"

#include <cstdio>
#include <cstdlib>

namespace monitor {
namespace {

// A reading kept to two decimals, as its text would show it.
float TwoDecimals(float value) {
    // Going through text makes the value compared with the band limits the same as the one
    // printed. The largest float has 39 digits before the point, so 64 characters are enough.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return std::strtof(text, nullptr);
}

// The last zone's critical trip point in degrees, kept to two decimals; 0 without a zone.
float CriticalOf(const std::vector<ThermalZone>& zones) {
    float t = 0;
    for (const ThermalZone& zone : zones) t = TwoDecimals(KelvinTenthsToCelsius(zone.criticalTripPoint));
    return t;
}

constexpr size_t kSmartPositions = 362;
constexpr uint8_t kTemperatureAttribute = 194;
constexpr size_t kRawValueOffset = 5;

}  // namespace

// The subtraction is done in integers, before precision can be lost: 3182 gives 450, then 45.0.
float KelvinTenthsToCelsius(int64_t value) { return static_cast<float>(value - 2732) / 10.0f; }

// A raw 3182 is 45 degrees and is reported as 52, which falls in the warning band.
float ProcessorTemperature(int64_t currentTemperature) {
    return TwoDecimals(KelvinTenthsToCelsius(currentTemperature) + 7.0f);
}

// The limits leave no gap between bands: 49.99 is OK, 50 and 65 are warnings, 65.01 is critical.
TemperatureBand ProcessorBand(float t) {
    if (t < 50) return TemperatureBand::Ok;
    return t <= 65 ? TemperatureBand::Warning : TemperatureBand::Critical;
}

TemperatureBand DiskBand(int16_t t) {
    if (t < 50) return TemperatureBand::Ok;
    return t <= 69 ? TemperatureBand::Warning : TemperatureBand::Critical;
}

int16_t DiskTemperatureFromSmart(const std::vector<uint8_t>& data, int16_t previous) {
    int16_t t = previous;
    // Both limits are tested before a byte is read, so short data just ends the scan early: with
    // 10 bytes, positions 0 to 4 are tried. The byte is unsigned, so the result is 0 to 255.
    for (size_t i = 0; i < kSmartPositions && i + kRawValueOffset < data.size(); ++i)
        if (data[i] == kTemperatureAttribute) t = data[i + kRawValueOffset];
    return t;
}

std::wstring TemperatureText(float celsius) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", static_cast<double>(celsius));
    std::wstring s = text;
    while (!s.empty() && s.back() == L'0') s.pop_back();
    // The zeros stop at the point, so "100.00" becomes "100." and then "100", not "1".
    if (!s.empty() && s.back() == L'.') s.pop_back();
    if (s == L"-0") s = L"0";
    return s;
}

void clsTemperatures::QueryCPUTemperature() {
    std::optional<std::vector<ThermalZone>> zones = CurrentTemperatureSource().ThermalZones();
    // Set before the event is raised, because the callback may ask for it; a failed query sets it
    // to 0.
    queriedCritical_ = zones ? CriticalOf(*zones) : 0;
    if (!zones) return;
    float t = 0;
    for (const ThermalZone& zone : *zones) t = ProcessorTemperature(zone.currentTemperature);
    const auto& raise = ProcessorBand(t) == TemperatureBand::Ok        ? events_.CPUTempOK
                        : ProcessorBand(t) == TemperatureBand::Warning ? events_.CPUTempWarning
                                                                       : events_.CPUTempCritical;
    if (raise) raise(t);
}

// Makes a query of its own and leaves queriedCritical_ as it was.
float clsTemperatures::CPUCriticalTemp() {
    std::optional<std::vector<ThermalZone>> zones = CurrentTemperatureSource().ThermalZones();
    return zones ? CriticalOf(*zones) : 0;
}

void clsTemperatures::QueryHDDTemperature() {
    std::optional<std::vector<SmartData>> disks = CurrentTemperatureSource().DiskSmartData();
    if (!disks) return;
    int16_t t = 0;
    // The figure so far is passed along: after a disk at 38, one without a temperature byte leaves
    // 38.
    for (const SmartData& disk : *disks) t = DiskTemperatureFromSmart(disk.vendorSpecific, t);
    const auto& raise = DiskBand(t) == TemperatureBand::Ok        ? events_.HDDTempOK
                        : DiskBand(t) == TemperatureBand::Warning ? events_.HDDTempWarning
                                                                  : events_.HDDTempCritical;
    if (raise) raise(t);
}

}  // namespace monitor
