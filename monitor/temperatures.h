// clsTemperatures: the processor temperature from the ACPI thermal zones and the disk temperature
// from the SMART data, each reported through one of three events by its band (OK, warning,
// critical). Readings come from the temperature source seam.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "monitor/temperature_source.h"

namespace monitor {

enum class TemperatureBand { Ok, Warning, Critical };

// (tenths of a kelvin - 2732) / 10, in single precision.
float KelvinTenthsToCelsius(int64_t value);
// The processor reading of one zone: its temperature + 7, kept to two decimals.
float ProcessorTemperature(int64_t currentTemperature);
// Bands: processor below 50 OK, 50 to 65 warning, above 65 critical; disk below 50 OK,
// 50 to 69 warning, above 69 critical.
TemperatureBand ProcessorBand(float celsius);
TemperatureBand DiskBand(int16_t celsius);
// The disk temperature in SMART vendor data: the byte five places after the last byte 194 whose
// reading lies inside the data, among the first 362 positions; 0 without one.
int16_t DiskTemperatureFromSmart(const std::vector<uint8_t>& vendorSpecific, int16_t previous = 0);
// A temperature as the window prints it: at most two decimals, no trailing zeros ("47", "65.1").
std::wstring TemperatureText(float celsius);

class clsTemperatures {
public:
    struct Events {
        std::function<void(float)> CPUTempOK, CPUTempWarning, CPUTempCritical;
        std::function<void(int16_t)> HDDTempOK, HDDTempWarning, HDDTempCritical;
    };
    explicit clsTemperatures(Events events) : events_(std::move(events)) {}

    // One query, one event; a failed query raises none.
    void QueryCPUTemperature();
    // The last zone's critical trip point in degrees; 0 without a zone or on a failure.
    float CPUCriticalTemp();
    // The same figure from the zones the latest QueryCPUTemperature read (0 when it read none),
    // known by the time its event is raised.
    float QueriedCriticalTemp() const { return queriedCritical_; }
    void QueryHDDTemperature();

private:
    Events events_;
    float queriedCritical_ = 0;
};

}  // namespace monitor
