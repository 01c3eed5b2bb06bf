/*
 * Asks Windows Management Instrumentation for thermal zones and disk SMART data and turns the
 * returned objects into plain rows. A query first goes through Connect, which keeps or makes the
 * connection, then starts an enumeration that returns at once, and ReadRows pulls the objects one
 * by one against a deadline. Failure to connect, to start the query or to finish reading gives an
 * empty optional, while a query that finds nothing gives an empty vector; callers rely on that
 * difference.
 */
#include "monitor/temperature_source.h"

#include <windows.h>
#include <wbemidl.h>
#include "monitor/elapsed_time.h"
#include "runtime/core/com_ptr.h"
#include "runtime/core/dates.h"

namespace monitor {
namespace {

// Reads the rows of one enumeration, giving up when the whole read passes the bound.
template <typename Row>
std::optional<std::vector<Row>> ReadRows(IEnumWbemClassObject* rows, bool (*read)(IWbemClassObject&, Row&)) {
    std::vector<Row> out;
    // One deadline covers the whole read, so a wait gets only what is left: with 200 ms gone, the
    // next may take 300. Running out discards the rows already read, so the caller has the full
    // set or nothing.
    const ULONGLONG deadline = ::GetTickCount64() + kTemperatureQueryBoundMs;
    for (;;) {
        // The same `now` serves the test and the subtraction, so the unsigned difference cannot
        // wrap and the wait is above zero.
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return std::nullopt;
        rt::ComPtr<IWbemClassObject> row;
        ULONG got = 0;
        HRESULT hr = rows->Next(static_cast<LONG>(deadline - now), 1, row.put(), &got);
        // A timeout is a success code that FAILED would let through; with no row fetched it would
        // then pass for the end of the rows.
        if (hr == WBEM_S_TIMEDOUT) return std::nullopt;
        if (FAILED(hr)) return std::nullopt;
        if (got == 0) return out;  // WBEM_S_FALSE: no more rows
        Row r;
        // A row the reader turns down is skipped and does not fail the query.
        if (read(*row.get(), r)) out.push_back(std::move(r));
    }
}

// Converting to VT_I8 takes integers of other widths and numbers held as text alike. A missing
// property or a value that does not convert gives nothing.
std::optional<int64_t> NumberOf(IWbemClassObject& row, const wchar_t* name) {
    rt::UniqueVariant v, n;
    if (FAILED(row.Get(name, 0, &v, nullptr, nullptr))) return std::nullopt;
    if (FAILED(::VariantChangeType(&n, &v, 0, VT_I8))) return std::nullopt;
    return n.llVal;
}

// The current temperature is required; a missing trip point is stored as 0 and the zone still
// counts.
bool ReadZone(IWbemClassObject& row, ThermalZone& zone) {
    std::optional<int64_t> current = NumberOf(row, L"CurrentTemperature");
    std::optional<int64_t> critical = NumberOf(row, L"CriticalTripPoint");
    if (!current) return false;
    zone.currentTemperature = *current;
    zone.criticalTripPoint = critical.value_or(0);
    return true;
}

// The name is optional, the vendor data is not: it must be a one-dimensional array of bytes. An
// empty array is accepted and leaves vendorSpecific empty.
bool ReadSmart(IWbemClassObject& row, SmartData& data) {
    rt::UniqueVariant name;
    if (SUCCEEDED(row.Get(L"InstanceName", 0, &name, nullptr, nullptr)) && name.vt == VT_BSTR && name.bstrVal)
        data.instanceName = name.bstrVal;
    rt::UniqueVariant v;
    if (FAILED(row.Get(L"VendorSpecific", 0, &v, nullptr, nullptr))) return false;
    // Signed and unsigned byte arrays both pass, because the bytes are read as unsigned below.
    const bool bytes = v.vt == (VT_ARRAY | VT_UI1) || v.vt == (VT_ARRAY | VT_I1);
    if (!bytes || !v.parray || ::SafeArrayGetDim(v.parray) != 1) return false;
    // These starting bounds describe an empty array, so nothing is copied if the calls leave them
    // unset. Both bounds are inclusive: 0 to 511 means 512 bytes.
    LONG low = 0, high = -1;
    ::SafeArrayGetLBound(v.parray, 1, &low);
    ::SafeArrayGetUBound(v.parray, 1, &high);
    void* items = nullptr;
    if (high >= low && SUCCEEDED(::SafeArrayAccessData(v.parray, &items))) {
        const auto* b = static_cast<const uint8_t*>(items);
        data.vendorSpecific.assign(b, b + (high - low + 1));
        ::SafeArrayUnaccessData(v.parray);
    }
    return true;
}

class WmiTemperatureSource : public TemperatureSource {
public:
    explicit WmiTemperatureSource(WmiConnect connect = ConnectToWmi) : connect_(std::move(connect)) {}
    // Kept until the process ends: by then COM may be gone, so the connection is not released.
    ~WmiTemperatureSource() override { services_.detach(); }

    std::optional<std::vector<ThermalZone>> ThermalZones() override {
        // Borrowed: services_ keeps the ownership, so the pointer must not be released here.
        IWbemServices* wmi = Connect();
        if (!wmi) return std::nullopt;
        rt::ComPtr<IEnumWbemClassObject> rows;
        rt::UniqueBstr language(L"WQL"), query(L"Select * from MSAcpi_ThermalZoneTemperature");
        if (FAILED(wmi->ExecQuery(language.get(), query.get(), kFlags, nullptr, rows.put()))) return std::nullopt;
        return ReadRows<ThermalZone>(rows.get(), &ReadZone);
    }

    std::optional<std::vector<SmartData>> DiskSmartData() override {
        IWbemServices* wmi = Connect();
        if (!wmi) return std::nullopt;
        rt::ComPtr<IEnumWbemClassObject> rows;
        rt::UniqueBstr type(L"MSStorageDriver_ATAPISmartData");
        if (FAILED(wmi->CreateInstanceEnum(type.get(), kFlags, nullptr, rows.put()))) return std::nullopt;
        return ReadRows<SmartData>(rows.get(), &ReadSmart);
    }

private:
    // Returning at once keeps the wait inside ReadRows, where the deadline applies. A forward-only
    // enumeration cannot be rewound, which suits rows read once.
    static constexpr LONG kFlags = WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY;

    // One connection for the life of the program once made. The service may not be up yet at
    // log-on: a failed attempt is made again, but at most once a minute, not at every query.
    IWbemServices* Connect() {
        if (services_) return services_.get();
        // A call 30 seconds after a failure returns null without trying, so a missing service does
        // not hold up the once-a-second ticks.
        if (lastFailure_ && !SecondsPassedSince(*lastFailure_, kReconnectSeconds)) return nullptr;
        services_ = connect_();
        if (services_) lastFailure_.reset();
        else lastFailure_ = rt::Now();
        return services_.get();
    }

    static constexpr int64_t kReconnectSeconds = 60;
    WmiConnect connect_;
    // Empty when no attempt has failed since the last success, so the first call connects without
    // waiting.
    std::optional<double> lastFailure_;
    rt::ComPtr<IWbemServices> services_;
};

}  // namespace

TemperatureSource& CurrentTemperatureSource() { return *rt::SeamSlot<TemperatureSource>(); }

rt::ComPtr<IWbemServices> ConnectToWmi() {
    // The thread may have joined an apartment already; either way COM stays up for the program.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    rt::ComPtr<IWbemLocator> locator;
    if (FAILED(
            ::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator, locator.put_void())))
        return nullptr;
    rt::UniqueBstr space(L"root\\WMI");
    // The connection opens as the current user, since no name or password is given. The blanket
    // then lets the service act under the caller's identity for calls through this very pointer,
    // so it is set before the pointer is handed out.
    rt::ComPtr<IWbemServices> services;
    if (FAILED(locator->ConnectServer(space.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.put())))
        return nullptr;
    ::CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                        RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return services;
}

std::unique_ptr<TemperatureSource> MakeWmiTemperatureSource(WmiConnect connect) {
    return std::make_unique<WmiTemperatureSource>(std::move(connect));
}

}  // namespace monitor

// The specialization has to stand outside namespace monitor, yet in this source file, since
// WmiTemperatureSource is in an unnamed namespace.
template <>
monitor::TemperatureSource*& rt::SeamSlot<monitor::TemperatureSource>() {
    return SlotStartingWith<monitor::TemperatureSource, monitor::WmiTemperatureSource>();
}
