// The processor-load control: the load arithmetic, the lit segments and the graph, sampling with
// its events, a failing source, stopping, and the kernel's real counters under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "harness/program_windows.h"
#include "monitor/cpu_usage_control.h"
#include "monitor/processor_times.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/windows_version.h"
#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

namespace {

using monitor::ProcessorCounters;

TEST(ProcessorLoadTest, LoadFromTheCountersKeptInsideItsRange) {
    struct Case {
        uint32_t processors;
        int64_t timeDelta, idleDelta;
        int32_t load;
    };
    const Case cases[] = {
        {1, 10000000, 0, 100},        // idle share 0
        {2, 10000000, 5000000, 75},   // 100 - 50 / 2 + 0.5
        {1, 10000000, 10000000, 0},   // all idle
        {1, 10000000, 2500000, 75},   {4, 10000000, 10000000, 75},
        {1, 0, 0, 100},               // the same clock tick as the priming
        {1, 0, 100, 99},              // no time passed: the idle count itself, 0.01
        {1, -10000000, 5000000, 100}, // the clock went back: clamped
        {1, 10000000, 30000000, 0},   // more idle than time: clamped
        {0, 10000000, 5000000, 50},   // no processor count: taken as one
    };
    for (const Case& c : cases) {
        ProcessorCounters before{c.processors, 1000000000, 500000000};
        ProcessorCounters after{c.processors, before.systemTime + c.timeDelta, before.idleTime + c.idleDelta};
        EXPECT_EQ(monitor::LoadBetween(before, after), c.load) << c.processors << " " << c.timeDelta << " " << c.idleDelta;
    }
}

TEST(ProcessorLoadTest, TheKernelAnswersWithThisBuildsSizes) {
    monitor::ProcessorTimes& times = monitor::CurrentProcessorTimes();
    std::optional<ProcessorCounters> first = times.Counters();
    ASSERT_TRUE(first);
    EXPECT_GE(first->processors, 1u);
    EXPECT_GT(first->systemTime, 0);
    // The kernel's clock moves on between two answers (it counts in steps of its tick).
    std::optional<ProcessorCounters> second;
    ASSERT_TRUE(harness::WaitFor([&] {
        second = times.Counters();
        return second && second->systemTime > first->systemTime;
    }));
    const int32_t load = monitor::LoadBetween(*first, *second);
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
}

TEST(CpuUsagePaintTest, SegmentsLightByValue) {
    const monitor::CpuUsageLayout layout = monitor::DesignCpuUsageLayout();
    monitor::CpuUsageColors colors;
    colors.bar = RGB(128, 128, 128);
    colors.fore = RGB(0, 255, 0);
    colors.back = RGB(0, 0, 0);
    struct Case {
        int32_t value;
        int firstLit;  // segments firstLit..12 lit, 13: none
    };
    const Case cases[] = {{0, 13}, {1, 10}, {50, 5}, {95, 1}, {100, 0}};
    for (const Case& c : cases) {
        rt::DibSurface s = rt::DibSurface::Create(layout.graph.right, layout.bar.bottom);
        monitor::CpuHistory history{};
        history.back() = c.value;
        monitor::PaintCpuUsage(s.Dc(), layout, colors, c.value, history, nullptr, L"");
        for (int k = 0; k < monitor::kCpuSegments; ++k) {
            const COLORREF expected = k >= c.firstLit ? colors.fore : colors.bar;
            EXPECT_EQ(s.Color(30, 3 * k + 5), expected) << c.value << " segment " << k;
            EXPECT_EQ(s.Color(30, 3 * k + 6), expected) << c.value << " segment " << k;
            EXPECT_EQ(s.Color(30, 3 * k + 7), colors.back) << c.value << " after segment " << k;
            EXPECT_EQ(monitor::SegmentLit(k, c.value), k >= c.firstLit);
        }
        EXPECT_EQ(s.Color(4, 10), colors.back);
        EXPECT_EQ(s.Color(56, 10), colors.back);
    }
}

const rt::ControlSpec kPanel[] = {
    {monitor::kCpuUsageControl, L"CpuUsageControl1", {0, 0, 4605, 1095}},
};

class CpuUsageControlTest : public ::testing::Test {
protected:
    CpuUsageControlTest() : form(L"CpuPanel", {{L"ClientWidth", 4800}, {L"ClientHeight", 1200}}, kPanel) {
        form.Load();
        host = form.Find<rt::UserControlHost>(L"CpuUsageControl1");
        for (const wchar_t* e : {L"Change", L"Started", L"Stopped"})
            host->On(e, [this, e](rt::Control&, rt::EventArgs&) { events.push_back(e); });
    }
    monitor::CpuUsageControl& Cpu() { return host->Object<monitor::CpuUsageControl>(); }
    void Advance(int64_t time, int64_t idle) {
        times.counters->systemTime += time;
        times.counters->idleTime += idle;
        ASSERT_TRUE(Cpu().RefreshTimer()->Fire());
    }
    monitor::FixedProcessorTimes times;
    monitor::ScopedProcessorTimes scope{times};
    rt::Form form;
    rt::UserControlHost* host = nullptr;
    std::vector<std::wstring> events;
};

TEST_F(CpuUsageControlTest, SamplesTwiceASecondWithCaptionOneSampleBehind) {
    times.counters = ProcessorCounters{2, 1000000000, 100000000};
    EXPECT_FALSE(Cpu().Actived());
    Cpu().StartMonitor();
    EXPECT_EQ(times.priorityRaises, 1);
    EXPECT_TRUE(Cpu().Actived());
    EXPECT_EQ(Cpu().RefreshTimer()->Interval(), 500u);
    EXPECT_EQ(Cpu().PercentUsed(), 100);  // sampled within the priming's clock tick
    EXPECT_EQ(Cpu().Caption(), L"0");
    EXPECT_EQ(Cpu().PercentText(), L"100%");
    Advance(10000000, 5000000);
    EXPECT_EQ(Cpu().PercentUsed(), 75);
    EXPECT_EQ(Cpu().Caption(), L"100");
    EXPECT_EQ(host->GetProperty(L"Caption")->AsString(), L"100");
    Advance(10000000, 5000000);  // the same load: no Change
    EXPECT_EQ(Cpu().Caption(), L"75");
    EXPECT_EQ(events, (std::vector<std::wstring>{L"Started", L"Change", L"Change"}));
    const monitor::CpuHistory& h = Cpu().History();
    EXPECT_EQ(h[99], 75);
    EXPECT_EQ(h[98], 75);
    EXPECT_EQ(h[97], 100);
    EXPECT_EQ(h[96], 0);
    // The bar shows the latest sample: segments 3..12 lit for 75.
    rt::Surface& s = host->GetSurface();
    EXPECT_EQ(s.Pixel(30, 3 * 3 + 5), RGB(0, 255, 0));
    EXPECT_EQ(s.Pixel(30, 3 * 2 + 5), RGB(128, 128, 128));
}

TEST_F(CpuUsageControlTest, AFailingSourceStopsTheControlWithoutAnEvent) {
    Cpu().StartMonitor();
    events.clear();
    times.counters.reset();
    ASSERT_TRUE(Cpu().RefreshTimer()->Fire());
    EXPECT_TRUE(Cpu().SamplingFailed());
    EXPECT_FALSE(Cpu().Actived());
    EXPECT_EQ(Cpu().PercentText(), L"0%");
    EXPECT_EQ(Cpu().PercentUsed(), -1) << "a failed sample reads as -1, not as an idle processor";
    EXPECT_EQ(host->GetProperty(L"PercentUsed")->AsLong(), -1);
    EXPECT_TRUE(events.empty());
    times.counters = ProcessorCounters{};
    Cpu().StartMonitor();  // started again it samples again
    EXPECT_TRUE(Cpu().Actived());
    EXPECT_FALSE(Cpu().SamplingFailed());
    EXPECT_EQ(Cpu().Caption(), L"-1") << "the caption holds the sample before, the failed one";
}

TEST_F(CpuUsageControlTest, TheGraphTakesTheBarsHeight) {
    // The bar is 990 x 1095 twips, the graph 3615 wide from 1080: at 15 twips a pixel the graph
    // covers columns 72 to 312 and, as high as the bar, rows 0 to 72; it is cleared to the back
    // colour, so its bottom rows show it (row 70 lies between grid lines and above the flat curve).
    Cpu().SetBackColor(RGB(0, 0, 64));
    EXPECT_EQ(Cpu().Layout().graph.left, 72);
    EXPECT_EQ(Cpu().Layout().graph.right, 313);
    EXPECT_EQ(Cpu().Layout().graph.bottom, 73);
    EXPECT_EQ(Cpu().Layout().bar.bottom, 73);
    rt::Surface& s = host->GetSurface();
    for (int y : {60, 66, 70}) EXPECT_EQ(s.Pixel(72 + 5, y), RGB(0, 0, 64)) << "row " << y;
    EXPECT_EQ(s.Pixel(72 + 5, 72), RGB(0, 255, 0)) << "the flat curve on the bottom row";
}

TEST_F(CpuUsageControlTest, StoppingFlattensTheGraphAndColourChangesAddAZero) {
    Cpu().StartMonitor();
    Advance(10000000, 2000000);
    Cpu().SetBarColor(RGB(0, 0, 255));  // a redraw with the value 0 enters the history
    EXPECT_EQ(Cpu().History()[99], 0);
    EXPECT_EQ(Cpu().History()[98], 80);
    Cpu().StopMonitor();
    EXPECT_FALSE(Cpu().Actived());
    EXPECT_EQ(Cpu().PercentText(), L"0%");
    for (int32_t v : Cpu().History()) EXPECT_EQ(v, 0);
    EXPECT_EQ(events.back(), L"Stopped");
    // The flat line lies on the graph's bottom row.
    const monitor::CpuUsageLayout& layout = Cpu().Layout();
    rt::Surface& s = host->GetSurface();
    EXPECT_EQ(s.Pixel(layout.graph.left + 33, layout.graph.bottom - 1), RGB(0, 255, 0));
    EXPECT_EQ(s.Pixel(layout.graph.left + 33, layout.graph.bottom - 3), RGB(0, 0, 0));
}

TEST_F(CpuUsageControlTest, ASteadyLoadThroughTheWholeGraphIsNotPaintedAgain) {
    times.counters = ProcessorCounters{2, 1000000000, 100000000};
    Cpu().StartMonitor();
    for (int i = 0; i < monitor::kCpuHistory; ++i) Advance(10000000, 5000000);  // 75 all through
    rt::Surface& s = host->GetSurface();
    const POINT mark{2, 2};  // the bar's background
    ASSERT_EQ(s.Pixel(mark.x, mark.y), RGB(0, 0, 0));
    ::SetPixelV(s.Dc(), mark.x, mark.y, RGB(1, 2, 3));
    Advance(10000000, 5000000);  // the same 75: nothing drawn moves, the surface stays as it is
    EXPECT_EQ(s.Pixel(mark.x, mark.y), RGB(1, 2, 3));
    Advance(10000000, 2000000);  // 90: painted again
    EXPECT_EQ(Cpu().PercentText(), L"90%");
    EXPECT_EQ(s.Pixel(mark.x, mark.y), RGB(0, 0, 0));
    EXPECT_EQ(s.Pixel(30, 3 * 1 + 5), RGB(0, 255, 0));
    EXPECT_EQ(s.Pixel(30, 3 * 0 + 5), RGB(128, 128, 128));
    // A property that redraws paints whatever the samples did.
    for (int i = 0; i <= monitor::kCpuHistory; ++i) Advance(10000000, 2000000);
    ::SetPixelV(s.Dc(), mark.x, mark.y, RGB(1, 2, 3));
    Cpu().SetBackColor(RGB(0, 0, 64));
    EXPECT_EQ(s.Pixel(mark.x, mark.y), RGB(0, 0, 64));
}

TEST_F(CpuUsageControlTest, DisabledItStopsAndDrawsGrey) {
    Cpu().StartMonitor();
    host->SetProperty(L"Enabled", false);
    EXPECT_FALSE(Cpu().Actived());
    rt::Surface& s = host->GetSurface();
    EXPECT_EQ(s.Pixel(30, 3 * 12 + 5), ::GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(s.Pixel(2, 2), ::GetSysColor(COLOR_BTNFACE));
    const rt::PropertyBag bag = host->SaveProperties();
    std::wstring entries;
    for (const auto& e : bag.Entries()) entries += e.key + L"=" + e.value.AsString() + L";";
    EXPECT_EQ(entries, L"Enabled=False;Caption=0;");  // the caption holds the sample before the latest
}

TEST_F(CpuUsageControlTest, APointerShapeBeyondSixteenBitsIsRefused) {
    EXPECT_TRUE(host->SetProperty(L"MousePointer", 11));
    EXPECT_FALSE(host->SetProperty(L"MousePointer", 65547));  // would wrap to 11 + 65536
    EXPECT_FALSE(host->SetProperty(L"MousePointer", -40000));
    EXPECT_EQ(Cpu().MousePointer(), 11);
    EXPECT_EQ(host->GetSurface().MousePointer(), 11);
}

// The tooltip the container gives the control shows over all its parts once it is shown: bar,
// percentage and graph are drawn on the control's own window, which the tip covers.
TEST(CpuUsageToolTipTest, TheContainersTipCoversBarPercentageAndGraph) {
    const rt::ControlSpec panel[] = {
        {monitor::kCpuUsageControl,
         L"CpuUsageControl1",
         {0, 0, 4605, 1095},
         L"",
         {{L"ToolTipText", L"Processor load"}}},
    };
    rt::Form form(L"CpuTipPanel", {{L"ClientWidth", 4800}, {L"ClientHeight", 1200}}, panel);
    form.Show();
    HWND control = form.Find<rt::UserControlHost>(L"CpuUsageControl1")->Hwnd();
    struct Found {
        HWND control;
        HWND tip = nullptr;
    } found{control};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) CALLBACK -> BOOL {
            auto* f = reinterpret_cast<Found*>(lp);
            wchar_t name[64] = L"";
            ::GetClassNameW(h, name, 64);
            TTTOOLINFOW ti{sizeof ti};
            ti.hwnd = f->control;
            ti.uId = reinterpret_cast<UINT_PTR>(f->control);
            if (::lstrcmpiW(name, TOOLTIPS_CLASSW) == 0 &&
                ::SendMessageW(h, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)))
                f->tip = h;
            return f->tip == nullptr;
        },
        reinterpret_cast<LPARAM>(&found));
    ASSERT_TRUE(found.tip);
    wchar_t text[80] = L"";
    TTTOOLINFOW ti{sizeof ti};
    ti.hwnd = control;
    ti.uId = reinterpret_cast<UINT_PTR>(control);
    ti.lpszText = text;
    ::SendMessageW(found.tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"Processor load");
    // The segment bar, the percentage under it and the graph (pixels).
    for (POINT p : {POINT{30, 20}, POINT{30, 66}, POINT{200, 40}}) {
        TTHITTESTINFOW hit{};
        hit.hwnd = control;
        hit.pt = p;
        hit.ti.cbSize = sizeof hit.ti;
        EXPECT_TRUE(::SendMessageW(found.tip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) << p.x << ", " << p.y;
    }
    form.Unload();
}

TEST_F(CpuUsageControlTest, WindowsNineFamilyReadsTheDynamicStatistics) {
    EXPECT_EQ(Cpu().SystemName(), L"Windows NT");
    rt::FixedVersionFacts nine(rt::WindowsVersion{VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222});
    rt::ScopedSeam<rt::VersionFacts> versionScope(nine);
    EXPECT_EQ(host->GetProperty(L"SystemName")->AsString(), L"Windows 9x");
    times.statistics = 42;
    Cpu().StartMonitor();
    EXPECT_EQ(Cpu().PercentUsed(), 42);
    EXPECT_EQ(times.queries, 0);
}

}  // namespace
