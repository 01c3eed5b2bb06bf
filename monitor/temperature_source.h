// Where temperatures come from: the ACPI thermal zones and the disks' SMART data, read through a
// seam. The real source asks Windows Management Instrumentation (namespace root\WMI) over one
// connection made on first use (a failed one is tried again at most once a minute), each query
// bounded in time; a fake gives fixed rows.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "runtime/core/com_ptr.h"
#include "runtime/core/seam.h"

struct IWbemServices;

namespace monitor {

struct ThermalZone {
    int64_t currentTemperature = 0;  // tenths of a kelvin
    int64_t criticalTripPoint = 0;
};

struct SmartData {
    std::wstring instanceName;
    std::vector<uint8_t> vendorSpecific;
};

class TemperatureSource {
public:
    virtual ~TemperatureSource() = default;
    // The rows of a query, or nothing when it failed or did not answer in time.
    virtual std::optional<std::vector<ThermalZone>> ThermalZones() = 0;
    virtual std::optional<std::vector<SmartData>> DiskSmartData() = 0;
};

class FixedTemperatureSource : public TemperatureSource {
public:
    std::optional<std::vector<ThermalZone>> ThermalZones() override {
        ++zoneQueries;
        return zones;
    }
    std::optional<std::vector<SmartData>> DiskSmartData() override {
        ++smartQueries;
        return disks;
    }
    std::optional<std::vector<ThermalZone>> zones = std::vector<ThermalZone>{};
    std::optional<std::vector<SmartData>> disks = std::vector<SmartData>{};
    int zoneQueries = 0;
    int smartQueries = 0;
};

// How long one query may take before it counts as no reading.
inline constexpr unsigned kTemperatureQueryBoundMs = 500;

TemperatureSource& CurrentTemperatureSource();

// Opens the management connection to namespace root\WMI; empty when the service cannot be reached.
using WmiConnect = std::function<rt::ComPtr<IWbemServices>()>;
rt::ComPtr<IWbemServices> ConnectToWmi();
// The source that asks the management service over the connection `connect` makes.
std::unique_ptr<TemperatureSource> MakeWmiTemperatureSource(WmiConnect connect);

}  // namespace monitor

template <>
monitor::TemperatureSource*& rt::SeamSlot<monitor::TemperatureSource>();

namespace monitor {
using ScopedTemperatureSource = rt::ScopedSeam<TemperatureSource>;
}  // namespace monitor
