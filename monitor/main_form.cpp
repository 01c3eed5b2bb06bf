/*
 * Builds the main window from tables, shows the memory figures and starts the freeing runs.
 * Heartbeat publishes figures on each tick and now and then calls RefreshMemoryStatus, which fills
 * the labels and ends in the low-memory rule. Runs start from a button, from that rule or from the
 * timed option, and all go through FreeMemory; while one runs, messages are still handled, so the
 * other handlers must expect to be called in the middle of it. Several labels carry data as well
 * as show it: Label9 holds the free percentage the before and after figures are read from, and the
 * timed option counts in label captions.
 */
#include "monitor/main_form.h"

#include <cmath>
#include <cstdio>
#include "common/caption_pass.h"
#include "common/language.h"
#include "common/registry_helpers.h"
#include "controls/shell_open.h"
#include "controls/style_button.h"
#include "monitor/cpu_usage_control.h"
#include "monitor/elapsed_time.h"
#include "monitor/monitor_app.h"
#include "monitor/registry_component.h"
#include "monitor/registry_places.h"
#include "monitor/start_entry.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"
#include "monitor/window_placement.h"
#include "runtime/core/dates.h"
#include "runtime/forms/message_loop.h"
#include "runtime/core/message_box.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/slider_control.h"
#include "runtime/forms/tab_control.h"
#include "runtime/forms/user_control_host.h"

namespace monitor {
namespace {

using controls::kStyleButton;
using rt::ControlSpec;

// Shares of the total memory, in the order of the OptionRAMPercent buttons: index 2 is the 30%
// button and 0.3.
const float kThresholds[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
// How long the low-memory rule waits after a run that freed nothing, unless memory recovers.
constexpr int64_t kFruitlessRunHoldSeconds = 60;
// Runs parallel to kIntervalTexts: the combo's list index picks the seconds, so both must keep the
// same order and length, and ShowInterval's limit of 4 must follow them.
const int32_t kIntervalSeconds[] = {300, 900, 1800, 3600};
const wchar_t* const kIntervalTexts[] = {L"Every 5 minutes", L"Every 15 minutes", L"Every 30 minutes",
                                         L"Every 60 minutes"};

const rt::StoredSettings kFormDesign = {
    {L"Caption", L"Gaugeline"}, {L"BorderStyle", rt::kBorderNone},      {L"ClientWidth", 7200}, {L"ClientHeight", 7320},
    {L"Left", MainForm::kHome.x}, {L"Top", MainForm::kHome.y}, {L"StartUpPosition", rt::kStartManual},
    {L"BackColor", 0xFFFFFF},   {L"ScaleMode", int16_t(rt::ScaleUnit::Pixels)},
};

// The page containers come before the tab strip, so they take its page at load.
const ControlSpec kControls[] = {
    // kind               name                 left  top   width height   Tag     stored settings / container
    {rt::kPictureBox,     L"SSTab1Page0",      {120, 960, 6960, 6240},    L"",    {{L"BorderStyle", 1}, {L"BackColor", 0xFFFFFF}}},
    {rt::kPictureBox,     L"SSTab1Page1",      {120, 960, 6960, 6240},    L"",    {{L"BorderStyle", 1}, {L"BackColor", 0xFFFFFF}}},
    {rt::kPictureBox,     L"SSTab1Page2",      {120, 960, 6960, 6240},    L"",    {{L"BorderStyle", 1}, {L"BackColor", 0xFFFFFF}}},
    {rt::kTabControl,     L"SSTab1",           {120, 600, 6960, 360},     L"",
     {{L"Tabs", 3}, {L"TabCaptions", L"Current Ram| Options|Current Processes"},
      {L"Pages", L"SSTab1Page0|SSTab1Page1|SSTab1Page2"}}},
    {kStyleButton,        L"StyleButton1",     {120, 120, 1560, 375},     L"1748", {{L"Caption", L"Memory"}, {L"Mode", 1}, {L"Value", true}}},
    {kStyleButton,        L"StyleButton3",     {1800, 120, 1560, 375},    L"1749", {{L"Caption", L"Temperature"}, {L"Mode", 1}}},
    {kStyleButton,        L"X00PButton1",      {6705, 120, 375, 375},     L"",    {{L"Caption", L"X"}}},
    {rt::kLabel,          L"Label14",          {4440, 180, 900, 255},     L"",    {{L"Caption", L"About |"}, {L"BackStyle", 0}, {L"Alignment", 1}}},
    {rt::kLabel,          L"Label15",          {5400, 180, 600, 255},     L"",    {{L"Caption", L"Help"}, {L"BackStyle", 0}}},

    // Page 0: memory, processor, the before-and-after headings and the per-user start entry.
    {rt::kFrame,          L"XPFrame1",         {120, 120, 6720, 2880},    L"",    {{L"Caption", L"Memory"}, {L"BackColor", 0xFFFFFF}}, L"SSTab1Page0"},
    {rt::kProgressGauge,  L"p",                {120, 300, 6480, 300},     L"",    {}, L"XPFrame1"},
    {rt::kProgressGauge,  L"g",                {120, 300, 6480, 300},     L"",    {{L"Visible", false}, {L"Look", 2}}, L"XPFrame1"},
    {rt::kLabel,          L"Label9",           {120, 690, 1200, 255},     L"",    {{L"Caption", L""}, {L"BackStyle", 0}}, L"XPFrame1"},
    {rt::kLabel,          L"Label5",           {4800, 690, 1800, 255},    L"",    {{L"Caption", L""}, {L"BackStyle", 0}, {L"Alignment", 1}}, L"XPFrame1"},
    {rt::kLabel,          L"l1",               {120, 1020, 3600, 900},    L"",    {{L"Caption", L""}, {L"BackStyle", 0}}, L"XPFrame1"},
    {rt::kLabel,          L"Label16",          {3840, 1020, 2760, 900},   L"1759", {{L"Caption", L""}, {L"BackStyle", 0}, {L"WordWrap", true}}, L"XPFrame1"},
    {rt::kLabel,          L"Label1",           {120, 2040, 1200, 255},    L"",    {{L"Caption", L"Try to free"}, {L"BackStyle", 0}}, L"XPFrame1"},
    {rt::kLabel,          L"Label2",           {1320, 2040, 1500, 255},   L"",    {{L"Caption", L""}, {L"BackStyle", 0}}, L"XPFrame1"},
    {rt::kSlider,         L"Slider1",          {2880, 2000, 1800, 315},   L"",    {{L"Visible", false}}, L"XPFrame1"},
    {kStyleButton,        L"XPButton1",        {4800, 2400, 1800, 375},   L"1762", {{L"Caption", L"Optimize Now"}, {L"Enabled", false}}, L"XPFrame1"},
    {rt::kFrame,          L"XPFrame2",         {120, 3120, 4965, 1560},   L"",    {{L"Caption", L"CPU Usage"}, {L"BackColor", 0xFFFFFF}}, L"SSTab1Page0"},
    {kCpuUsageControl,    L"CpuUsageControl1", {120, 300, 4605, 1095},    L"",    {}, L"XPFrame2"},
    {rt::kLabel,          L"Label12",          {120, 4800, 3600, 255},    L"",    {{L"Caption", L"Free Ram Before optimize "}, {L"BackStyle", 0}}, L"SSTab1Page0"},
    {rt::kLabel,          L"Label13",          {120, 5100, 3600, 255},    L"",    {{L"Caption", L"Free Ram After optimize "}, {L"BackStyle", 0}}, L"SSTab1Page0"},
    {rt::kCheckBox,       L"XPCheck1",         {120, 5520, 4560, 300},    L"1763", {{L"Caption", L"Load automatically on Windows startup"}, {L"BackColor", 0xFFFFFF}}, L"SSTab1Page0"},
    {kStyleButton,        L"StyleButton2",     {4800, 5490, 900, 375},    L"",    {{L"Caption", L"OK"}}, L"SSTab1Page0"},

    // Page 1: freeing options and display options.
    {rt::kFrame,          L"Frame1",           {120, 120, 6720, 3720},    L"",    {{L"Caption", L"Options"}, {L"BackColor", 0xFFFFFF}}, L"SSTab1Page1"},
    {rt::kCheckBox,       L"CheckOptionRAM",   {120, 300, 3480, 300},     L"",    {{L"Caption", L"at timed intervals"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 0},
    {rt::kComboBox,       L"TimeCombo",        {3720, 270, 2400, 315},    L"",    {{L"Style", 2}}, L"Frame1"},
    {rt::kLabel,          L"NextOptimizeLabel", {3720, 660, 900, 255},    L"",    {{L"Caption", L"0"}, {L"BackStyle", 0}}, L"Frame1"},
    {rt::kLabel,          L"Label8",           {4680, 660, 1200, 255},    L"",    {{L"Caption", L"100000000"}, {L"Visible", false}}, L"Frame1"},
    {rt::kLabel,          L"Label7",           {4680, 960, 1200, 255},    L"",    {{L"Caption", L""}, {L"Visible", false}}, L"Frame1"},
    {rt::kCheckBox,       L"CheckOptionRAM",   {120, 1020, 4560, 300},    L"",    {{L"Caption", L"when free RAM drops below certain level"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 1},
    {rt::kOptionButton,   L"OptionRAMPercent", {360, 1380, 900, 300},     L"",    {{L"Caption", L"10%"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 0},
    {rt::kOptionButton,   L"OptionRAMPercent", {1560, 1380, 900, 300},    L"",    {{L"Caption", L"20%"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 1},
    {rt::kOptionButton,   L"OptionRAMPercent", {2760, 1380, 900, 300},    L"",    {{L"Caption", L"30%"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 2},
    {rt::kOptionButton,   L"OptionRAMPercent", {3960, 1380, 900, 300},    L"",    {{L"Caption", L"40%"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 3},
    {rt::kOptionButton,   L"OptionRAMPercent", {5160, 1380, 900, 300},    L"",    {{L"Caption", L"50%"}, {L"BackColor", 0xFFFFFF}}, L"Frame1", 4},
    {rt::kLabel,          L"Label10",          {120, 1860, 1500, 255},    L"",    {{L"Caption", L""}, {L"BackStyle", 0}, {L"AutoSize", true}}, L"Frame1"},
    {rt::kProgressGauge,  L"ProgBarXP1",       {1680, 1860, 2400, 255},   L"",    {{L"Visible", false}}, L"Frame1"},
    {rt::kLabel,          L"Label11",          {120, 2220, 1500, 255},    L"",    {{L"Caption", L""}, {L"BackStyle", 0}, {L"AutoSize", true}}, L"Frame1"},
    {rt::kProgressGauge,  L"ProgBarXP2",       {1680, 2220, 2400, 255},   L"",    {{L"Visible", false}}, L"Frame1"},
    {rt::kPictureBox,     L"MultiLookButton2", {120, 2760, 2400, 495},    L"",    {{L"BorderStyle", 1}}, L"Frame1"},
    {rt::kLabel,          L"MultiLookButton2Text", {0, 90, 2370, 255},    L"1762", {{L"Caption", L"Optimize Now"}, {L"Alignment", 2}, {L"BackStyle", 0}}, L"MultiLookButton2"},
    {rt::kCommandButton,  L"DummyButton",      {6600, 3360, 15, 15},      L"",    {}, L"Frame1"},
    {rt::kFrame,          L"Frame2",           {120, 3960, 6720, 1800},   L"",    {{L"Caption", L"Display Options"}, {L"BackColor", 0xFFFFFF}}, L"SSTab1Page1"},
    {rt::kCheckBox,       L"Check2",           {120, 300, 4200, 300},     L"",    {{L"Caption", L"Load on windows Starup"}, {L"BackColor", 0xFFFFFF}}, L"Frame2"},
    {rt::kCheckBox,       L"Check1",           {120, 660, 4200, 300},     L"",    {{L"Caption", L"Start Minimize in System tray"}, {L"BackColor", 0xFFFFFF}}, L"Frame2"},
    {rt::kPictureBox,     L"MultiLookButton1", {4680, 600, 1800, 495},    L"",    {{L"BorderStyle", 1}}, L"Frame2"},
    {rt::kLabel,          L"MultiLookButton1Text", {0, 90, 1770, 255},    L"",    {{L"Caption", L"Apply"}, {L"Alignment", 2}, {L"BackStyle", 0}}, L"MultiLookButton1"},

    // Timers: heartbeat, hide at start, caption pass, timed option, after display.
    {rt::kTimer,          L"GlobalTimer",      {0, 0, 0, 0},              L"",    {{L"Interval", 100}}},
    {rt::kTimer,          L"Timer1",           {0, 0, 0, 0},              L"",    {{L"Interval", 3000}, {L"Enabled", false}}},
    {rt::kTimer,          L"Timer5",           {0, 0, 0, 0},              L"",    {{L"Interval", 20}}},
    {rt::kTimer,          L"Timer2",           {0, 0, 0, 0},              L"",    {{L"Interval", 1}}},
    {rt::kTimer,          L"Timer3",           {0, 0, 0, 0},              L"",    {{L"Interval", 3500}, {L"Enabled", false}}},
};

// Changes once a second, which is what the timed option counts by. The text is eight characters,
// well inside the buffer.
std::wstring TimeOfDayText() {
    SYSTEMTIME now = rt::SeamSlot<rt::Clock>()->LocalTime();
    wchar_t text[16];
    std::swprintf(text, 16, L"%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}

}  // namespace

MainForm::MainForm(Monitor& monitor)
    : Form(L"MainForm", kFormDesign, kControls), monitor_(monitor), lowMemoryRun_([this] { RunLowMemoryFreeing(); }) {
    // Adapts a member function without parameters to the handler signature, for events whose
    // control and arguments don't matter.
    auto on = [this](const wchar_t* control, const wchar_t* event, void (MainForm::*handler)()) {
        Handle(control, event, [this, handler](rt::Control&, rt::EventArgs&) { (this->*handler)(); });
    };
    on(L"GlobalTimer", L"Timer", &MainForm::Heartbeat);
    on(L"Timer2", L"Timer", &MainForm::TimedTick);
    on(L"Timer3", L"Timer", &MainForm::AfterDisplay);
    Handle(L"Timer5", L"Timer", [this](rt::Control& timer, rt::EventArgs&) {
        // A single pass: the timer turns itself off first, so it can't fire again.
        timer.SetEnabled(false);
        common::ApplyTagCaptions(*this);
    });
    Handle(L"Timer1", L"Timer", [this](rt::Control& timer, rt::EventArgs&) {
        // Runs once, three seconds after OnLoad enables the timer for a start in the tray.
        Hide();
        timer.SetEnabled(false);
    });
    Handle(L"StyleButton1", L"Click", [this](rt::Control&, rt::EventArgs&) { SetStyleButton(L"StyleButton1", true); });
    on(L"StyleButton3", L"Click", &MainForm::ShowTemperatureWindow);
    on(L"X00PButton1", L"Click", &MainForm::Hide);
    on(L"StyleButton2", L"Click", &MainForm::ApplyStartEntry);
    Handle(L"XPCheck1", L"Click", [this](rt::Control&, rt::EventArgs&) {
        // Keeps the tray form's copy of this box in step with the one here.
        monitor_.Tray().SetStartEntryChecked(StartEntryCheck() != 0);
    });
    // This button is a picture box with a label lying on it, and a click may hit either, so both
    // get the same handler.
    on(L"MultiLookButton1", L"Click", &MainForm::ApplyDisplayOptions);
    on(L"MultiLookButton1Text", L"Click", &MainForm::ApplyDisplayOptions);
    Handle(L"Label15", L"Click", [](rt::Control&, rt::EventArgs&) {
        controls::OpenInProgramFolder(L"Brightmere.chm");
    });
    Handle(L"Label14", L"Click", [this](rt::Control&, rt::EventArgs&) { SetWindowState(rt::kWindowMinimized); });
    Handle(L"Slider1", L"Change", [this](rt::Control& slider, rt::EventArgs&) {
        Text(L"Label2").SetCaption(slider.GetProperty(L"Value")->AsString() + L" Ram");
    });
    // XPButton1 is disabled by design, and the first refresh to write l1 enables it, so the button
    // can't be used before there are memory figures.
    Handle(L"l1", L"Change", [this](rt::Control&, rt::EventArgs&) { SetStyleButton(L"XPButton1", true, L"Enabled"); });
    on(L"XPButton1", L"Click", &MainForm::XPButton1_Click);
    // Turns to the first page before the run, because the gauge that shows its progress lies
    // there.
    auto optimizeOnTabZero = [this](rt::Control&, rt::EventArgs&) {
        if (rt::Control* tab = FindControl(L"SSTab1")) tab->SetProperty(L"Tab", 0);
        BeforeAndAfter();
    };
    Handle(L"MultiLookButton2", L"Click", optimizeOnTabZero);
    Handle(L"MultiLookButton2Text", L"Click", optimizeOnTabZero);
    // The two boxes share one name and one handler; the index tells the timed option (0) from the
    // low-memory one (1).
    Handle(L"CheckOptionRAM", L"Click", [this](rt::Control& box, rt::EventArgs&) { OnCheckOptionRAM(box.Index()); });
    Handle(L"OptionRAMPercent", L"Click",
           [this](rt::Control& option, rt::EventArgs&) { OnOptionRAMPercent(option.Index()); });
    on(L"TimeCombo", L"Click", &MainForm::ShowInterval);
    on(L"TimeCombo", L"Change", &MainForm::ShowInterval);
    // The timed option is a chain of Change events: TimedTick writes the time into Label7, that
    // counts NextOptimizeLabel up, and that in turn checks whether the wait is over. It depends on
    // Change coming only when the text differs, since the time is written many times a second.
    on(L"Label7", L"Change", &MainForm::CountSecond);
    on(L"NextOptimizeLabel", L"Change", &MainForm::CheckTimedFreeing);
}

// --- controls ---

rt::Label& MainForm::Text(const wchar_t* name) const { return *Find<rt::Label>(name); }
// Like its neighbours, this dereferences what Find returns, so the name and index must exist in
// kControls. Methods such as StartEntryCheck call Load() before they use it.
rt::CheckBox& MainForm::Check(const wchar_t* name, int index) const { return *Find<rt::CheckBox>(name, index); }
rt::OptionButton& MainForm::Option(int index) const { return *Find<rt::OptionButton>(L"OptionRAMPercent", index); }
rt::TimerControl& MainForm::Timer(const wchar_t* name) const { return *Find<rt::TimerControl>(name); }

rt::ProgressGauge& MainForm::Gauge(const wchar_t* name) const {
    // The gauge sits inside a host control, so the host is looked up first and then asked for the
    // object it holds.
    return Find<rt::UserControlHost>(name)->Object<rt::ProgressGauge>();
}

CpuUsageControl& MainForm::CpuUsage() const {
    return Find<rt::UserControlHost>(L"CpuUsageControl1")->Object<CpuUsageControl>();
}

void MainForm::SetStyleButton(const wchar_t* name, const rt::PropertyValue& value, const wchar_t* property) {
    // Unlike the helpers above, a button that isn't found is passed over.
    if (rt::Control* button = FindControl(name)) button->SetProperty(property, value);
}

void MainForm::SetTemperaturePageButton(bool pressed) {
    Load();
    SetStyleButton(L"StyleButton3", pressed);
}

int16_t MainForm::StartEntryCheck() {
    Load();
    return Check(L"XPCheck1").Value();
}

void MainForm::SetStartEntryCheck(int16_t value) {
    Load();
    Check(L"XPCheck1").SetValue(value);
}

// --- load and unload ---

void MainForm::ApplyMainFormCaptions() {
    Load();
    Find<rt::Frame>(L"XPFrame1")->SetCaption(common::LangText(740));
    SetStyleButton(L"XPButton1", common::LangText(741), L"Caption");
    Text(L"Label12").SetCaption(common::LangText(742));
    Text(L"Label13").SetCaption(common::LangText(743));
    Find<rt::Frame>(L"XPFrame2")->SetCaption(common::LangText(744));
}

void MainForm::ReadCheckBoxSetting(const wchar_t* box, const wchar_t* section, const wchar_t* key, const wchar_t* name) {
    // Text that is no number, or a number outside the range of a check box state, leaves the box
    // as it was. ApplyDisplayOptions stores 1 for ticked and 0 for unticked.
    rt::Checked<int16_t> value = rt::CInt(GetRegValue(section, key, name, L"", HKEY_LOCAL_MACHINE, L"SOFTWARE").AsString());
    if (value && value.value() >= rt::kUnchecked && value.value() <= rt::kGrayed) Check(box).SetValue(value.value());
}

void MainForm::OnLoad() {
    if (UserStartEntryPresent()) Check(L"XPCheck1").SetValue(rt::kChecked);
    ApplyMainFormCaptions();
    ReadCheckBoxSetting(L"Check2", L"davevev", L"1", L"2");
    ReadCheckBoxSetting(L"Check1", L"startup", L"ram", L"opt");
    // Reads the box just filled from the registry: the window still appears at the end of this
    // method and hides when Timer1 fires.
    if (Check(L"Check1").Value() == rt::kChecked) Timer(L"Timer1").SetEnabled(true);
    CpuUsage().StartMonitor();

    // Sets the threshold before the heartbeat is turned on below, so the first refresh already has
    // a limit to compare with.
    InitFreeingOptions();
    auto* combo = Find<rt::ComboBox>(L"TimeCombo");
    for (const wchar_t* text : kIntervalTexts) combo->AddItem(text);

    rt::TimerControl& heartbeat = Timer(L"GlobalTimer");
    heartbeat.SetInterval(100);
    heartbeat.SetEnabled(true);
    heartbeatDivider_ = 10;
    Option(0).SetValue(true);

    MakeTopmost(Hwnd());
    rt::DoEvents();
    rt::DoEvents();
    Show();
    // Index 2 is "Every 30 minutes"; ShowInterval turns it into 1800 in Label8.
    combo->SetListIndex(2);
}

void MainForm::OnUnload(int16_t&) {
    // Set before anything else, because a run that is waiting in DoEvents asks Abandoned() and has
    // to learn that the window is going.
    unloading_ = true;
    if (monitor_.Temperature().IsLoaded()) monitor_.Temperature().Unload();
    // A posted run must not arrive once the controls are gone. After it come the blocks still
    // held, which go back to their allocator.
    lowMemoryRun_.Cancel();
    freer_.ReleaseAll();
    // The program ends here: its icon must not stay behind in the notification area.
    monitor_.Tray().RemoveIcon();
    rt::TimerControl& heartbeat = Timer(L"GlobalTimer");
    heartbeat.SetInterval(0);
    heartbeat.SetEnabled(false);
    // These point at controls of this load, so they are dropped with it; Heartbeat looks them up
    // again when it finds them null.
    heartbeatCpu_ = nullptr;
    heartbeatGauge_ = nullptr;
    rt::End();
}

// The window has no border and so no title bar to move it by; dragging its surface takes that
// place.
void MainForm::OnMouseMove(int16_t button, int16_t, float, float) { DragByLeftButton(button); }

// --- heartbeat and refresh ---

void MainForm::Heartbeat() {
    PublishedFigures& figures = monitor_.Figures();
    // Looked up once per load: the heartbeat runs ten times a second.
    if (!heartbeatCpu_ || !heartbeatGauge_) {
        // Both are looked up together, since the test above repeats the lookup if either is
        // missing.
        heartbeatCpu_ = &CpuUsage();
        heartbeatGauge_ = &Gauge(L"p");
    }
    // The caption is text, and one that doesn't convert leaves the last published figure in place.
    if (rt::Checked<int16_t> cpu = rt::CInt(heartbeatCpu_->Caption())) figures.cpuUsagePercent = cpu.value();
    const rt::GaugeSettings p = heartbeatGauge_->Settings();
    if (p.max != 0) {
        // The gauge holds free memory out of the total, so 1536 of 4096 gives 37.5 and is
        // published as 37. A maximum of zero is kept out above, and the range test below guards
        // the narrowing to 16 bits.
        const double share = std::floor(static_cast<double>(p.value) / p.max * 100);
        if (share >= INT16_MIN && share <= INT16_MAX) figures.freeRamPercent = static_cast<int16_t>(share);
    }
    // With a divider of 10, ten ticks count up and the eleventh refreshes, so at 100 ms a refresh
    // comes about every 1.1 seconds. The figures published above therefore come from the refresh
    // before.
    if (heartbeatCount_ < heartbeatDivider_) {
        ++heartbeatCount_;
    } else {
        heartbeatCount_ = 0;
        RefreshMemoryStatus();
    }
}

void MainForm::RefreshMemoryStatus() {
    std::optional<MemoryMB> mb = GetMemoryStatusMB();
    // A failed query leaves the previous figures and labels standing.
    if (!mb) return;
    totalMB_ = mb->total;
    availableMB_ = mb->available;
    usedMB_ = totalMB_ - availableMB_;
    rt::ProgressGauge& p = Gauge(L"p");
    // The maximum goes first, so the new value never meets an older and smaller one.
    p.SetMax(totalMB_);
    p.SetValue(availableMB_);
    if (totalMB_ == 0) return;  // no share to show: this refresh stops here

    const double share = static_cast<double>(availableMB_) / totalMB_ * 100;
    const std::wstring percent = rt::Str(std::floor(share));
    const std::wstring free = common::LangText(1765);
    Text(L"l1").SetCaption(free + L" " + percent + L" % " + L" " + free + L" " + L"\r\n\r\n" +
                           std::to_wstring(availableMB_) + L" MB " + L" " + common::LangText(1766) + L" " +
                           std::to_wstring(totalMB_) + L" MB");
    // More than a display: LowMemoryRule, BeforeAndAfter and AfterDisplay take their percentage
    // from this caption, so it must stay a plain number.
    Text(L"Label9").SetCaption(percent);

    auto& slider = Find<rt::UserControlHost>(L"Slider1")->Object<rt::SliderControl>();
    Text(L"Label2").SetCaption(std::to_wstring(slider.Settings().value) + L" Ram");
    // The total rarely changes, so the slider is touched only when it does.
    if (slider.Settings().max != totalMB_) slider.SetMax(totalMB_);
    Text(L"Label5").SetCaption(std::to_wstring(totalMB_) + L" Ram");

    // The exact share decides, not the rounded one: 50.4 reads as 50 in the labels but already
    // takes look 1.
    if (share > 50) p.SetLook(1);
    else if (share >= 20 && share < 50) p.SetLook(2);
    else if (share < 20) p.SetLook(0);
    // Comes last, because the rule uses the totals and the Label9 text set above.
    LowMemoryRule();
}

// --- freeing triggers ---

void MainForm::LowMemoryRule() {
    // The test of the total also protects the division below from zero.
    if (Check(L"CheckOptionRAM", 1).Value() != rt::kChecked || totalMB_ <= 0) return;
    // Divided as floats, since whole numbers would give 0. At the 10% setting 400 MB free of 4096
    // is 0.098 and counts as low, while 420 MB is 0.103 and does not.
    const bool low = static_cast<float>(availableMB_) / static_cast<float>(totalMB_) < threshold_;
    // The hold is asked first, even when memory is not low, because that call is what clears it
    // once memory has recovered.
    if (LowMemoryRuleHeld(low) || !low) return;
    // One run at a time, and no second one posted while the first is still waiting.
    if (freer_.Busy() || lowMemoryRun_.Pending()) return;
    Text(L"Label10").SetCaption(Text(L"Label9").Caption());
    rt::Checked<int16_t> blocks = BlocksToFree(usedMB_, availableMB_);
    if (!blocks) return;
    // Kept in a member because the posted call takes no arguments; RunLowMemoryFreeing reads it
    // from there.
    lowMemoryBlocks_ = blocks.value();
    // After the heartbeat's tick has returned, so the heartbeat keeps ticking through the run.
    lowMemoryRun_.Post();
}

bool MainForm::LowMemoryRuleHeld(bool low) {
    // After a fruitless run at 12:00:00, refreshes that find memory low are held back until
    // 12:01:00; one that finds enough memory ends the hold at once.
    if (fruitlessRunAt_ && (!low || SecondsPassedSince(*fruitlessRunAt_, kFruitlessRunHoldSeconds)))
        fruitlessRunAt_.reset();
    return fruitlessRunAt_.has_value();
}

void MainForm::RunLowMemoryFreeing() {
    FreeingOutcome outcome = FreeMemory(lowMemoryBlocks_);
    // Timer3 shows the "after" figure 3.5 seconds later, which leaves time for a refresh to
    // measure memory anew.
    if (outcome == FreeingOutcome::Done || outcome == FreeingOutcome::Failed) Timer(L"Timer3").SetEnabled(true);
}

void MainForm::XPButton1_Click() { BeforeAndAfter(); }

void MainForm::BeforeAndAfter() {
    Load();
    // A run yields to messages, so a second click or the timed option can get here while one is
    // going; it is turned away.
    if (freer_.Busy()) return;
    rt::Checked<int16_t> before = rt::CInt(Text(L"Label9").Caption());
    if (!before) return;  // no refresh yet
    rt::Checked<int16_t> blocks = BlocksToFree(usedMB_, availableMB_);
    if (!blocks) return;
    // This run takes the place of a low-memory run that was posted but hasn't started.
    lowMemoryRun_.Cancel();
    // The "before" figures are stored ahead of the run, because refreshes during it rewrite
    // Label9.
    Gauge(L"ProgBarXP1").SetValue(before.value());
    Text(L"Label10").SetCaption(Text(L"Label9").Caption());
    // Focus moves only inside an active window: giving it elsewhere would activate this one.
    if (::GetActiveWindow() == Hwnd())
        if (HWND dummy = FindControl(L"DummyButton")->Hwnd()) ::SetFocus(dummy);
    rt::CheckBox& automatic = Check(L"CheckOptionRAM", 1);
    const bool wasAutomatic = automatic.Value() == rt::kChecked;
    // Unticked for the length of the run, which keeps the low-memory rule out of the refreshes
    // that happen meanwhile.
    if (wasAutomatic) automatic.SetValue(rt::kUnchecked);
    FreeingOutcome outcome = FreeMemory(blocks.value());
    // The window is closing, so its controls are left alone and the box is not ticked again.
    if (outcome == FreeingOutcome::Abandoned) return;
    // Nothing was freed, so there is no "after" to show.
    if (outcome != FreeingOutcome::NothingTaken) Timer(L"Timer3").SetEnabled(true);
    if (wasAutomatic) automatic.SetValue(rt::kChecked);
}

void MainForm::AfterDisplay() {
    // Makes the display happen once for each run that enables the timer.
    Timer(L"Timer3").SetEnabled(false);
    // By now this caption comes from the refreshes since the run, not from the figure shown as
    // "before".
    rt::Checked<int16_t> after = rt::CInt(Text(L"Label9").Caption());
    if (!after) return;
    Gauge(L"ProgBarXP2").SetValue(after.value());
    Text(L"Label11").SetCaption(Text(L"Label9").Caption());
}

FreeingOutcome MainForm::FreeMemory(int16_t blocks) {
    // The form passes itself along for progress: BlockTaken moves the gauge, RunEnded hides it and
    // Abandoned tells whether the window is going away.
    const FreeingOutcome outcome = freer_.Run(blocks, *this);
    // Memory too tight to take even one block: the low-memory rule would only try again every
    // refresh, freeing nothing each time.
    if (outcome == FreeingOutcome::NothingTaken) fruitlessRunAt_ = rt::Now();
    return outcome;
}

void MainForm::BlockTaken(int32_t index, int32_t count) {
    // The window is locked while the gauge changes, so the separate steps don't each show; the
    // lock must be lifted again on the way out, as Windows lets only one window be locked at a
    // time.
    rt::ProgressGauge& g = Gauge(L"g");
    rt::Control& gauge = *FindControl(L"g");
    ::LockWindowUpdate(Hwnd());
    // Maximum and visibility stay the same through a run: set once, so each block draws once.
    if (g.Settings().max != count) g.SetMax(count);
    if (!gauge.Visible()) gauge.SetVisible(true);
    g.SetValue(index);
    // Handles what is waiting while the window is still locked; the second call, after the unlock,
    // lets the new state be painted. Both also let timers and clicks in.
    rt::DoEvents();
    ::LockWindowUpdate(nullptr);
    rt::DoEvents();
}

void MainForm::RunEnded() {
    // The run can end after the form has been unloaded, and then there is no gauge left to reset.
    if (!IsLoaded()) return;
    Gauge(L"g").SetValue(0);
    FindControl(L"g")->SetVisible(false);
}

// unloading_ answers from the first line of OnUnload on, and IsLoaded() covers a form that isn't
// loaded at all.
bool MainForm::Abandoned() { return unloading_ || !IsLoaded(); }

// --- timed freeing ---

void MainForm::ShowInterval() {
    const int32_t index = Find<rt::ComboBox>(L"TimeCombo")->ListIndex();
    // With nothing chosen, Label8 keeps its design value of 100000000 seconds, over three years,
    // so no timed run falls due.
    if (index >= 0 && index < 4) Text(L"Label8").SetCaption(std::to_wstring(kIntervalSeconds[index]));
}

void MainForm::TimedTick() {
    // Copies the chosen wait on every tick, so a new choice applies to the count already running.
    ShowInterval();
    if (Check(L"CheckOptionRAM", 0).Value() == rt::kChecked) Text(L"Label7").SetCaption(TimeOfDayText());
    else Timer(L"Timer2").SetEnabled(false);
}

void MainForm::CountSecond() {
    rt::Label& counter = Text(L"NextOptimizeLabel");
    // Writing the caption raises Change, which leads on to CheckTimedFreeing; this is where a
    // second gets counted.
    counter.SetCaption(std::to_wstring(static_cast<int64_t>(rt::Val(counter.Caption()).value()) + 1));
}

void MainForm::CheckTimedFreeing() {
    rt::Label& counter = Text(L"NextOptimizeLabel");
    if (counter.Caption().empty()) return;
    // With a wait of 300 a count of 299 returns here and 300 goes on. Resetting the count below
    // may raise Change again, but that nested call returns here too, as 0 is under the wait.
    if (rt::Val(Text(L"Label8").Caption()).value() > rt::Val(counter.Caption()).value()) return;
    // The count starts again before the run, which yields to messages and lets seconds pass.
    counter.SetCaption(L"0");
    if (rt::Control* tab = FindControl(L"SSTab1")) tab->SetProperty(L"Tab", 0);
    BeforeAndAfter();
}

// --- options ---

void MainForm::OnCheckOptionRAM(int index) {
    const bool checked = Check(L"CheckOptionRAM", index).Value() == rt::kChecked;
    if (index == 0) {
        // Starts or stops the chain of events that counts the seconds.
        Timer(L"Timer2").SetEnabled(checked);
        // Unticking drops the seconds counted so far, so ticking the box again begins a full
        // interval.
        if (!checked) Text(L"NextOptimizeLabel").SetCaption(L"0");
        return;
    }
    if (index != 1) return;
    if (!checked) {
        // Clears the buttons but not threshold_, which isn't used while the box is unticked.
        for (int i = 0; i < 5; ++i) Option(i).SetValue(false);
        return;
    }
    const std::wstring stored =
        GetRegValue(L"Quillmoor", L"Free Ram", L"AutoFree", L"", HKEY_LOCAL_MACHINE, L"SOFTWARE").AsString();
    // The stored number is a button index, so 3 stands for 40%. Text that doesn't convert counts
    // as 0, and an index outside 0 to 4 leaves the buttons unchanged.
    const int16_t option = rt::CInt(stored).value_or(0);
    if (option >= 0 && option < 5) Option(option).SetValue(true);
}

void MainForm::OnOptionRAMPercent(int index) {
    if (index >= 0 && index < 5) threshold_ = kThresholds[index];
}

void MainForm::InitFreeingOptions() {
    OnCheckOptionRAM(1);
    Check(L"CheckOptionRAM", 1).SetValue(rt::kChecked);
    // Sets the threshold to 0.1 directly, so it doesn't depend on an event from the button chosen
    // next.
    OnOptionRAMPercent(0);
    Option(0).SetValue(true);
}

// --- start-up entries ---

void MainForm::ApplyStartEntry() {
    const int16_t wanted = Check(L"XPCheck1").Value();
    // A grayed box asks for neither, so nothing is written and no message appears.
    if (wanted != rt::kUnchecked && wanted != rt::kChecked) return;
    const bool done = wanted == rt::kChecked ? WriteUserStartEntry() : DeleteUserStartEntry();
    // The box is set from what is really there afterwards, so when a write fails and no entry
    // exists it goes back to unticked.
    SetStartEntryCheck(UserStartEntryPresent() ? rt::kChecked : rt::kUnchecked);
    if (done)
        rt::ShowMessageBox(Hwnd(), common::LangText(wanted == rt::kChecked ? 1757 : 1758), common::LangText(1637),
                           MB_ICONINFORMATION);
    else
        rt::ShowMessageBox(Hwnd(), StartEntryFailedText(), common::LangText(1637), MB_ICONEXCLAMATION);
}

void MainForm::ApplyDisplayOptions() {
    // Works on the machine-wide entry, apart from the per-user one behind XPCheck1. The 1 or 0
    // stored with it is what OnLoad reads back into Check2; a grayed box changes neither.
    switch (Check(L"Check2").Value()) {
        case rt::kChecked:
            AddToStartup(L"", HKEY_LOCAL_MACHINE);
            SetRegValue(L"davevev", L"1", L"2", L"1", HKEY_LOCAL_MACHINE, L"SOFTWARE", REG_SZ);
            break;
        case rt::kUnchecked:
            RemoveFromStartup(HKEY_LOCAL_MACHINE);
            SetRegValue(L"davevev", L"1", L"2", L"0", HKEY_LOCAL_MACHINE, L"SOFTWARE", REG_SZ);
            break;
        case rt::kGrayed: break;
    }
    // Only stored here: it takes effect at the next load, when OnLoad decides whether to enable
    // Timer1.
    switch (Check(L"Check1").Value()) {
        case rt::kChecked: SetRegValue(L"startup", L"ram", L"opt", L"1", HKEY_LOCAL_MACHINE, L"SOFTWARE", REG_SZ); break;
        case rt::kUnchecked: SetRegValue(L"startup", L"ram", L"opt", L"0", HKEY_LOCAL_MACHINE, L"SOFTWARE", REG_SZ); break;
        case rt::kGrayed: break;
    }
    // Stores the index of the chosen button, which OnCheckOptionRAM reads back. If none is chosen,
    // the earlier value stays.
    for (int i = 0; i < 5; ++i)
        if (Option(i).Value())
            SetRegValue(L"Quillmoor", L"Free Ram", L"AutoFree", std::to_wstring(i), HKEY_LOCAL_MACHINE, L"SOFTWARE", REG_SZ);
}

// --- showing the windows ---

void MainForm::ShowNormal() { ShowNormalAt(*this, kHome); }

void MainForm::ShowTemperatureWindow() {
    // Shown as the monitor shows its windows: loaded, at opacity 245, in its normal state.
    SetStyleButton(L"StyleButton3", true);
    // Shown before this window hides, so there is no moment with neither of them on the screen.
    monitor_.Temperature().ShowNormal();
    Hide();
}

}  // namespace monitor
