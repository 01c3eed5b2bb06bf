// Temperatures: the readings and bands of clsTemperatures, the temperature window's tick and its
// page buttons, and the real WMI source against Wine's (empty) answer.
#include <gtest/gtest.h>
#include <wbemidl.h>
#include <memory>
#include <vector>
#include "controls/xp_progress_bar.h"
#include "monitor/temperature_form.h"
#include "monitor/temperatures.h"
#include "monitor_fixture.h"

namespace {

using monitor::TemperatureBand;

TEST(TemperatureReadingTest, ProcessorReadingsTheirTextsAndBands) {
    struct Case {
        int64_t kelvinTenths;
        const wchar_t* text;
        TemperatureBand band;
    };
    // The reading is tenths of a kelvin less 273.2, plus 7: 3132 gives 313.2 - 273.2 + 7 = 47.
    // Warning starts at 50 and still includes 65, so 3313, which gives 65.1, is the first critical
    // one here. The text drops a zero fraction.
    const Case cases[] = {
        {3132, L"47", TemperatureBand::Ok},      {3162, L"50", TemperatureBand::Warning},
        {3312, L"65", TemperatureBand::Warning}, {3313, L"65.1", TemperatureBand::Critical},
        {3000, L"33.8", TemperatureBand::Ok},    {3155, L"49.3", TemperatureBand::Ok},
        {2732, L"7", TemperatureBand::Ok},       {2600, L"-6.2", TemperatureBand::Ok},
    };
    for (const Case& c : cases) {
        const float t = monitor::ProcessorTemperature(c.kelvinTenths);
        EXPECT_EQ(monitor::TemperatureText(t), c.text) << c.kelvinTenths;
        EXPECT_EQ(monitor::ProcessorBand(t), c.band) << c.kelvinTenths;
    }
    // The plain conversion adds no 7. Trip points go through it, so 3732 is exactly 100 degrees.
    EXPECT_FLOAT_EQ(monitor::KelvinTenthsToCelsius(3732), 100.0f);
}

TEST(TemperatureReadingTest, DiskTemperatureFromSmartDataStaysInsideIt) {
    // Builds zeroed data with the byte 194 at one position and the raw value five bytes after it,
    // left out when it would fall past the end.
    auto withAttribute = [](size_t size, size_t at, uint8_t raw) {
        std::vector<uint8_t> data(size, 0);
        data[at] = 194;
        if (at + 5 < size) data[at + 5] = raw;
        return data;
    };
    EXPECT_EQ(monitor::DiskTemperatureFromSmart(withAttribute(362, 12, 70)), 70);
    // Disk bands close differently from the processor's: 70 is already critical, whereas 65 is
    // still a warning there.
    EXPECT_EQ(monitor::DiskBand(70), TemperatureBand::Critical);
    EXPECT_EQ(monitor::DiskBand(69), TemperatureBand::Warning);
    EXPECT_EQ(monitor::DiskBand(50), TemperatureBand::Warning);
    EXPECT_EQ(monitor::DiskBand(49), TemperatureBand::Ok);
    // The raw value would lie past the end: that position is not read.
    EXPECT_EQ(monitor::DiskTemperatureFromSmart(withAttribute(20, 16, 0)), 0);
    // The raw value sits at 15 + 5 = 20, the last of the 21 bytes, so it is still read.
    EXPECT_EQ(monitor::DiskTemperatureFromSmart(withAttribute(21, 15, 44)), 44);
    // Only the first 362 positions count; the last match wins.
    EXPECT_EQ(monitor::DiskTemperatureFromSmart(withAttribute(400, 361, 41)), 41);
    EXPECT_EQ(monitor::DiskTemperatureFromSmart(withAttribute(400, 362, 41)), 0);
    // The byte 194 is sought at each position, not at a fixed spacing: both 12 and 40 match here,
    // and the later one gives 35.
    std::vector<uint8_t> two = withAttribute(100, 12, 30);
    two[40] = 194;
    two[45] = 35;
    EXPECT_EQ(monitor::DiskTemperatureFromSmart(two), 35);
    // Without a match the second argument comes back, so an earlier reading can be carried on; it
    // is 0 when left out.
    EXPECT_EQ(monitor::DiskTemperatureFromSmart({}, 33), 33);
}

class ClsTemperaturesTest : public ::testing::Test {
protected:
    // Each event is logged as its name and value, so one comparison checks which were raised, how
    // often and in what order. The handlers use log through this, and the body runs once all
    // members exist.
    ClsTemperaturesTest() {
        monitor::clsTemperatures::Events e;
        e.CPUTempOK = [this](float t) { log.push_back(L"CPUTempOK " + monitor::TemperatureText(t)); };
        e.CPUTempWarning = [this](float t) { log.push_back(L"CPUTempWarning " + monitor::TemperatureText(t)); };
        e.CPUTempCritical = [this](float t) { log.push_back(L"CPUTempCritical " + monitor::TemperatureText(t)); };
        e.HDDTempOK = [this](int16_t t) { log.push_back(L"HDDTempOK " + std::to_wstring(t)); };
        e.HDDTempWarning = [this](int16_t t) { log.push_back(L"HDDTempWarning " + std::to_wstring(t)); };
        e.HDDTempCritical = [this](int16_t t) { log.push_back(L"HDDTempCritical " + std::to_wstring(t)); };
        temperatures = std::make_unique<monitor::clsTemperatures>(std::move(e));
    }
    // The order matters: the scope refers to the source, and members are destroyed from the last
    // up, so the temperatures object goes while its log and source are still there.
    monitor::FixedTemperatureSource source;
    monitor::ScopedTemperatureSource scope{source};
    std::vector<std::wstring> log;
    std::unique_ptr<monitor::clsTemperatures> temperatures;
};

TEST_F(ClsTemperaturesTest, LastZoneAndLastDiskWinAndAFailedQueryRaisesNothing) {
    // Each zone holds the current reading and the critical trip point. The first zone alone would
    // be Ok at 33.8, but just one event follows, for the last zone.
    source.zones = std::vector<monitor::ThermalZone>{{3000, 3500}, {3313, 3732}};
    monitor::SmartData disk;
    disk.vendorSpecific.assign(362, 0);
    disk.vendorSpecific[12] = 194;
    disk.vendorSpecific[17] = 55;
    // The second disk has no data, so it leaves the first disk's 55 standing instead of resetting
    // it to 0.
    source.disks = std::vector<monitor::SmartData>{disk, monitor::SmartData{}};
    temperatures->QueryCPUTemperature();
    temperatures->QueryHDDTemperature();
    EXPECT_FLOAT_EQ(temperatures->CPUCriticalTemp(), 100.0f);
    // An empty list is an answer without zones: it raises CPUTempOK with 0, not 7, and clears the
    // critical temperature. The reset further down stands for a failed query, which raises nothing
    // and adds no line to the log.
    source.zones = std::vector<monitor::ThermalZone>{};
    temperatures->QueryCPUTemperature();
    EXPECT_FLOAT_EQ(temperatures->CPUCriticalTemp(), 0.0f);
    source.zones.reset();
    source.disks.reset();
    temperatures->QueryCPUTemperature();
    temperatures->QueryHDDTemperature();
    EXPECT_FLOAT_EQ(temperatures->CPUCriticalTemp(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"CPUTempCritical 65.1", L"HDDTempWarning 55", L"CPUTempOK 0"}));
}

TEST(WmiTemperatureSourceTest, WinesAnswerHasNoRows) {
    monitor::TemperatureSource& wmi = monitor::CurrentTemperatureSource();
    // An empty optional would mean that the query failed; a list without rows means that it was
    // answered.
    std::optional<std::vector<monitor::ThermalZone>> zones = wmi.ThermalZones();
    ASSERT_TRUE(zones);
    EXPECT_TRUE(zones->empty());
    std::optional<std::vector<monitor::SmartData>> disks = wmi.DiskSmartData();
    ASSERT_TRUE(disks);
    EXPECT_TRUE(disks->empty());
    EXPECT_TRUE(wmi.ThermalZones());  // the one connection serves again
}

TEST(WmiTemperatureSourceTest, AFailedConnectionIsTriedAgainAtMostOnceAMinute) {
    SYSTEMTIME t{2026, 3, 1, 2, 8, 0, 0, 0};
    rt::FixedClock clock(t);
    rt::ScopedClock clockScope(clock);
    int attempts = 0;
    bool serviceUp = false;
    // Counts the attempts and fails with an empty pointer until serviceUp is set. It refers to
    // locals declared before the source, so they outlive it.
    auto connect = [&] {
        ++attempts;
        return serviceUp ? monitor::ConnectToWmi() : rt::ComPtr<IWbemServices>();
    };
    std::unique_ptr<monitor::TemperatureSource> source = monitor::MakeWmiTemperatureSource(connect);
    EXPECT_FALSE(source->ThermalZones());
    EXPECT_FALSE(source->DiskSmartData());
    EXPECT_EQ(attempts, 1) << "one attempt, not one per query";
    serviceUp = true;  // the service comes up at log-on, after the first attempt
    // 59 seconds after the failure the query still fails without a new attempt, although the
    // service is up by now.
    t.wSecond = 59;
    clock.Set(t);
    EXPECT_FALSE(source->ThermalZones());
    EXPECT_EQ(attempts, 1);
    // 08:01:00 is exactly 60 seconds after the failure, which is enough for the next attempt.
    t.wMinute = 1;
    t.wSecond = 0;
    clock.Set(t);
    std::optional<std::vector<monitor::ThermalZone>> zones = source->ThermalZones();
    ASSERT_TRUE(zones) << "a minute after the failure the connection is made";
    EXPECT_TRUE(zones->empty());
    t.wHour = 9;
    clock.Set(t);
    EXPECT_TRUE(source->DiskSmartData());
    EXPECT_EQ(attempts, 2) << "a connection made is kept";

    // A clock set back does not hold the next attempt for the hours it went back.
    attempts = 0;
    serviceUp = false;
    // A fresh source fails at 09:01, then the clock goes back to 07:01. A plain "60 seconds later"
    // test would wait until 09:02, so a time before the last failure has to count as due.
    source = monitor::MakeWmiTemperatureSource(connect);
    EXPECT_FALSE(source->ThermalZones());
    t.wHour = 7;
    clock.Set(t);
    EXPECT_FALSE(source->ThermalZones());
    EXPECT_EQ(attempts, 2);
}

class TemperatureFormTest : public monitortest::MonitorFixture {
protected:
    TemperatureFormTest() {
        // Known words for the status texts, set before a test loads the form, so the captions
        // checked do not depend on a language file.
        common::SetLangText(1750, L"no temperature");
        common::SetLangText(1752, L"normal");
        common::SetLangText(1753, L"high");
        common::SetLangText(1754, L"critical");
    }
    monitor::TemperatureForm& Form() { return app->Temperature(); }
    rt::Label& Text(const wchar_t* name, int index = -1) { return *Form().Find<rt::Label>(name, index); }
    controls::XPProgressBar& Bar(const wchar_t* name) {
        return Form().Find<rt::UserControlHost>(name)->Object<controls::XPProgressBar>();
    }
    // Fires the timer directly, so no test waits for real time. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void Tick() { ASSERT_TRUE(Form().Find<rt::TimerControl>(L"tmrTemperatures")->Fire()); }
};

TEST_F(TemperatureFormTest, EachTickShowsAndPublishesTheTemperatures) {
    temperatures.zones = std::vector<monitor::ThermalZone>{{3313, 3732}};
    monitor::SmartData disk;
    disk.vendorSpecific.assign(30, 0);
    disk.vendorSpecific[12] = 194;
    disk.vendorSpecific[17] = 70;
    temperatures.disks = std::vector<monitor::SmartData>{disk};
    Form().Load();
    // Loading already asks the zones once, to set the bar's maximum from the trip point: 3732
    // gives 100.
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), 100);
    EXPECT_EQ(Bar(L"pbrHDDTemp").Max(), 100);
    Tick();
    EXPECT_EQ(Text(L"lblCPUTemp", 0).Caption(), L"65.1");
    EXPECT_EQ(Text(L"lblCPUTemp", 0).ForeColor(), 0xFFu);
    EXPECT_EQ(Text(L"lblCPUTemp", 1).ForeColor(), 0xFFu);
    EXPECT_EQ(Bar(L"pbrCPUTemp").Color(), 0xFFu);
    // The bar takes whole degrees while the label keeps the fraction: 65.1 against 65.
    EXPECT_EQ(Bar(L"pbrCPUTemp").Value(), 65);
    EXPECT_EQ(Text(L"Label2").Caption(), L"critical");
    EXPECT_EQ(Text(L"Label2").ForeColor(), 0xFFu);
    EXPECT_EQ(Text(L"lblHDDTemp", 0).Caption(), L"70");
    EXPECT_EQ(Bar(L"pbrHDDTemp").Value(), 70);
    EXPECT_EQ(Bar(L"pbrHDDTemp").Color(), 0xFFu);
    // The figures published are those shown before the tick's query.
    EXPECT_EQ(app->Figures().cpuTemperature, 0);
    temperatures.zones = std::vector<monitor::ThermalZone>{{3162, 3732}};
    Tick();
    // One tick behind: the window now shows 50 from the second query, but 65 from the first is
    // what was published.
    EXPECT_EQ(app->Figures().cpuTemperature, 65);
    EXPECT_EQ(app->Figures().hddTemperature, 70);
    EXPECT_EQ(Text(L"lblCPUTemp", 0).Caption(), L"50");
    EXPECT_EQ(Text(L"Label2").Caption(), L"high");
    EXPECT_EQ(Text(L"Label2").ForeColor(), 0x80FFu);
    temperatures.zones = std::vector<monitor::ThermalZone>{{3132, 3732}};
    Tick();
    EXPECT_EQ(Text(L"Label2").Caption(), L"normal");
    // In the normal band the text and the bar have different greens; in the critical band both use
    // the same red.
    EXPECT_EQ(Text(L"Label2").ForeColor(), 0x255C07u);
    EXPECT_EQ(Bar(L"pbrCPUTemp").Color(), 0xC000u);
}

TEST_F(TemperatureFormTest, WithoutAThermalZoneTheBarStaysEmptyAndTheTextSaysSo) {
    Form().Load();
    // With no zone the critical temperature is 0, and so is the maximum. Percent must therefore
    // not divide by it.
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), 0);
    Tick();  // CPUTempOK(0) writes Value 0 into a bar without a maximum: no error
    EXPECT_EQ(Text(L"lblCPUTemp", 0).Caption(), L"0");
    EXPECT_EQ(Bar(L"pbrCPUTemp").Percent(), 0);
    EXPECT_EQ(Text(L"Label1").Caption(), L"no temperature");
    // A missing zone still arrives as CPUTempOK with 0, so this label reads normal and only Label1
    // tells the user that there is no reading.
    EXPECT_EQ(Text(L"Label2").Caption(), L"normal");
    // A failing source leaves the numbers as they were.
    temperatures.zones.reset();
    temperatures.disks.reset();
    Tick();
    EXPECT_EQ(Text(L"lblHDDTemp", 0).Caption(), L"0");
}

TEST_F(TemperatureFormTest, TheProcessorBarTakesItsMaximumFromTheFirstReadingThatHasOne) {
    // At load the zone reports a trip point of 0 kelvin: no maximum worth the name.
    temperatures.zones = std::vector<monitor::ThermalZone>{{3132, 0}};
    Form().Load();
    // 0 tenths of a kelvin is -273.2 degrees, cut to -273. A maximum that is not above zero counts
    // as not yet known, so later ticks keep looking for one.
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), -273);
    Tick();
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), -273);
    EXPECT_EQ(Bar(L"pbrCPUTemp").Percent(), 0);
    temperatures.zones.reset();  // a query that gets no answer in time
    Tick();
    temperatures.zones = std::vector<monitor::ThermalZone>{};  // an answer without a zone
    Tick();
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), -273);
    temperatures.zones = std::vector<monitor::ThermalZone>{{3132, 3732}};  // 47 degrees of 100
    Tick();
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), 100);
    // The maximum has to be in place before the value is drawn in the same tick, or the bar would
    // stay empty until the next one.
    EXPECT_EQ(Bar(L"pbrCPUTemp").Percent(), 47) << "the reading that brought the maximum fills the bar";
    // Taken once: a later trip point leaves it, and no tick asks the zones twice.
    temperatures.zones = std::vector<monitor::ThermalZone>{{3132, 3932}};
    Tick();
    EXPECT_EQ(Bar(L"pbrCPUTemp").Max(), 100);
    // One query at load and one for each of the five ticks. Finding the maximum uses the tick's
    // own query.
    EXPECT_EQ(temperatures.zoneQueries, 6);
}

// Called for each child window: TRUE goes on to the next, FALSE stops at the first match. Hidden
// windows are passed over because they are not painted until shown. GetUpdateRect without a
// rectangle only asks whether an area is waiting and leaves it waiting.
BOOL CALLBACK FindWaiting(HWND hwnd, LPARAM found) {
    if (!::IsWindowVisible(hwnd) || !::GetUpdateRect(hwnd, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

// The window, or a shown control window of it, that still waits to be painted; nullptr when none.
HWND WaitingForPaint(HWND window) {
    // EnumChildWindows leaves out the window itself, so it is asked first.
    if (::GetUpdateRect(window, nullptr, FALSE)) return window;
    HWND found = nullptr;
    ::EnumChildWindows(window, &FindWaiting, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Hiding a window may hold the thread a while (the system waits on the window manager): the page
// the button shows is painted before, so the user never sees it empty.
TEST_F(TemperatureFormTest, APageButtonPaintsTheWindowItShowsBeforeItReturns) {
    Main().Load();
    Form().Load();
    // Clears the painting left from loading, so that whatever waits after the click comes from the
    // click.
    Pump();
    Main().Find<rt::Control>(L"StyleButton3")->Raise(L"Click");
    ASSERT_TRUE(Form().IsVisible());
    // No Pump between the click and this check: it would deliver the waiting paint messages and
    // hide a page that was not painted in time.
    EXPECT_EQ(WaitingForPaint(Form().Hwnd()), nullptr) << "the temperature window waits to be painted";
    Pump();
    Form().FindControl(L"StyleButton5")->Raise(L"Click");
    ASSERT_TRUE(Main().IsVisible());
    EXPECT_EQ(WaitingForPaint(Main().Hwnd()), nullptr) << "the memory window waits to be painted";
}

TEST_F(TemperatureFormTest, PageButtonsSwitchBetweenTheTwoWindows) {
    Main().Load();
    Form().Load();
    Main().Find<rt::Control>(L"StyleButton3")->Raise(L"Click");
    EXPECT_TRUE(Form().IsVisible());
    EXPECT_FALSE(Main().IsVisible());
    Form().FindControl(L"StyleButton5")->Raise(L"Click");
    EXPECT_TRUE(Main().IsVisible());
    EXPECT_FALSE(Form().IsVisible());
    // The button that led away must not stay pressed, or its window would come back with the wrong
    // page marked.
    EXPECT_FALSE(Main().FindControl(L"StyleButton3")->GetProperty(L"Value")->AsBool());
    EXPECT_FALSE(Form().FindControl(L"StyleButton5")->GetProperty(L"Value")->AsBool());
    // Shown directly this time, without the memory window's button, to check that StyleButton2
    // hides the temperature window as well.
    Form().ShowNormal();
    Form().FindControl(L"StyleButton2")->Raise(L"Click");
    EXPECT_FALSE(Form().IsVisible());
}

}  // namespace
