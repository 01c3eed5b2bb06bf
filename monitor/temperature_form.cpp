/*
 * Builds the temperature window from a table of controls and keeps its two gauges current. Loading
 * creates the reading object and gives it six callbacks, one per device and band; through them a
 * reading reaches the bars and labels. The timer then drives the window: a tick publishes the
 * figures on display, asks for new ones and picks the processor's status line from the colour a
 * callback left on the label. The labels therefore hold state as well as show it, and their text
 * and colours must stay in the form Tick reads back.
 */
#include "monitor/temperature_form.h"

#include "common/caption_pass.h"
#include "common/language.h"
#include "controls/style_button.h"
#include "controls/xp_progress_bar.h"
#include "monitor/main_form.h"
#include "monitor/monitor_app.h"
#include "monitor/window_placement.h"
#include "runtime/core/values.h"
#include "runtime/forms/user_control_host.h"

namespace monitor {
namespace {

using controls::kStyleButton;
using controls::kXPProgressBar;
using rt::ControlSpec;

// A COLORREF holds blue, green and red from the high byte down, so 0x80FF is red 255 with green
// 128, an orange. These three also serve as keys: Tick switches on them after reading a label's
// colour, so they must stay distinct.
constexpr COLORREF kOkColor = 0xC000;
constexpr COLORREF kWarningColor = 0x80FF;
constexpr COLORREF kCriticalColor = 0xFF;
// Darker than the bar's green: red 7, green 92, blue 37. Label2 starts with the same value in the
// table below.
constexpr COLORREF kNormalStatusColor = 0x255C07;

const rt::StoredSettings kDesign = {
    {L"Caption", L"Temperature Monitor"}, {L"BorderStyle", rt::kBorderNone}, {L"ClientWidth", 7200},
    {L"ClientHeight", 5040}, {L"Left", TemperatureForm::kHome.x}, {L"Top", TemperatureForm::kHome.y},
    {L"StartUpPosition", rt::kStartManual}, {L"BackColor", 0xFFFFFF}, {L"ScaleMode", int16_t(rt::ScaleUnit::Pixels)},
};

rt::StoredSettings BarSettings() {
    return {{L"Font", rt::Font::Create(L"Arial")}, {L"BrushStyle", 0}, {L"Color", 0xC000}};
}

// Rows that name a frame give positions inside it, which is why both frames use the same
// coordinates. Of the paired labels, index 0 is the number, which Tick parses, and index 1 is the
// unit.
const ControlSpec kControls[] = {
    // kind           name            left  top   width height   Tag     stored settings / container
    {kStyleButton,    L"StyleButton5", {120, 120, 1560, 375},    L"1748", {{L"Caption", L"Memory"}, {L"Mode", 1}}},
    {kStyleButton,    L"StyleButton6", {1800, 120, 1560, 375},   L"1749", {{L"Caption", L"Temperature"}, {L"Mode", 1}, {L"Value", true}}},
    {kStyleButton,    L"StyleButton2", {6705, 120, 375, 375},    L"",    {{L"Caption", L"X"}}},
    {rt::kFrame,      L"fraCPUTemp",  {120, 600, 6960, 2100},    L"",    {{L"Caption", L""}, {L"BackColor", 0xFFFFFF}}},
    {rt::kLabel,      L"Label3",      {120, 240, 6000, 255},     L"1744", {{L"Caption", L"CPU Temperature"}, {L"BackStyle", 0}, {L"FontBold", true}}, L"fraCPUTemp"},
    {rt::kLabel,      L"Label1",      {120, 600, 3960, 255},     L"1755", {{L"Caption", L"Your current CPU temperature is"}, {L"BackStyle", 0}}, L"fraCPUTemp"},
    {rt::kLabel,      L"lblCPUTemp",  {4140, 600, 900, 255},     L"",    {{L"Caption", L"0"}, {L"BackStyle", 0}, {L"Alignment", rt::kAlignRight}}, L"fraCPUTemp", 0},
    {rt::kLabel,      L"lblCPUTemp",  {5100, 600, 600, 255},     L"",    {{L"Caption", L"\u00B0C"}, {L"BackStyle", 0}}, L"fraCPUTemp", 1},
    {kXPProgressBar,  L"pbrCPUTemp",  {120, 960, 6720, 300},     L"",    BarSettings(), L"fraCPUTemp"},
    {rt::kLabel,      L"Label2",      {120, 1380, 6720, 255},    L"",    {{L"Caption", L"it is normal temperature"}, {L"BackStyle", 0}, {L"ForeColor", 0x255C07}}, L"fraCPUTemp"},
    {rt::kLabel,      L"Label5",      {120, 1740, 6720, 255},    L"1747", {{L"Caption", L""}, {L"BackStyle", 0}}, L"fraCPUTemp"},
    {rt::kFrame,      L"fraHDDTemp",  {120, 2820, 6960, 2100},   L"",    {{L"Caption", L""}, {L"BackColor", 0xFFFFFF}}},
    {rt::kLabel,      L"Label4",      {120, 240, 6000, 255},     L"1745", {{L"Caption", L"Hard Disk Temperature"}, {L"BackStyle", 0}, {L"FontBold", true}}, L"fraHDDTemp"},
    {rt::kLabel,      L"Label6",      {120, 600, 3960, 255},     L"1746", {{L"Caption", L"Your current hard disk temperature is"}, {L"BackStyle", 0}}, L"fraHDDTemp"},
    {rt::kLabel,      L"lblHDDTemp",  {4140, 600, 900, 255},     L"",    {{L"Caption", L"0"}, {L"BackStyle", 0}, {L"Alignment", rt::kAlignRight}}, L"fraHDDTemp", 0},
    {rt::kLabel,      L"lblHDDTemp",  {5100, 600, 600, 255},     L"",    {{L"Caption", L"\u00B0C"}, {L"BackStyle", 0}}, L"fraHDDTemp", 1},
    {kXPProgressBar,  L"pbrHDDTemp",  {120, 960, 6720, 300},     L"",    BarSettings(), L"fraHDDTemp"},
    {rt::kLabel,      L"Label7",      {120, 1740, 6720, 255},    L"1756", {{L"Caption", L""}, {L"BackStyle", 0}}, L"fraHDDTemp"},
    {rt::kTimer,      L"tmrTemperatures", {0, 0, 0, 0},          L"",    {{L"Interval", 1000}}},
};

// Critical leaves the switch for the last return, so a value outside the enum would show red too.
COLORREF BandColor(TemperatureBand band) {
    switch (band) {
        case TemperatureBand::Ok: return kOkColor;
        case TemperatureBand::Warning: return kWarningColor;
        case TemperatureBand::Critical: break;
    }
    return kCriticalColor;
}

}  // namespace

TemperatureForm::TemperatureForm(Monitor& monitor) : Form(L"frmMain", kDesign, kControls), monitor_(monitor) {
    Handle(L"tmrTemperatures", L"Timer", [this](rt::Control&, rt::EventArgs&) { Tick(); });
    // This button stands for the page already shown, so a click must leave it pressed.
    Handle(L"StyleButton6", L"Click", [this](rt::Control& button, rt::EventArgs&) { button.SetProperty(L"Value", true); });
    Handle(L"StyleButton5", L"Click", [this](rt::Control&, rt::EventArgs&) { ShowMemoryWindow(); });
    // Hiding is not unloading: temperatures_ stays, and a later show goes on with the same object.
    Handle(L"StyleButton2", L"Click", [this](rt::Control&, rt::EventArgs&) { Hide(); });
}

TemperatureForm::~TemperatureForm() = default;

// Name and index must match a row of kControls, since the result is dereferenced at once. The
// default -1 is for controls without an index.
rt::Label& TemperatureForm::Text(const wchar_t* name, int index) const { return *Find<rt::Label>(name, index); }

// The bar lives inside a host control, so the host is found first and the bar taken out of it.
controls::XPProgressBar& TemperatureForm::Bar(const wchar_t* name) const {
    return Find<rt::UserControlHost>(name)->Object<controls::XPProgressBar>();
}

void TemperatureForm::OnLoad() {
    clsTemperatures::Events events;
    // Makes one callback per band, with the band captured by value. The bar takes a whole number
    // and the label up to two decimals: 47.35 sets the bar to 47 and the text to "47.35".
    auto processor = [this](TemperatureBand band) {
        return [this, band](float t) {
            // The query at load may have had no answer in time: the first reading that brings a
            // trip point gives the bar its maximum, before its value is shown against it.
            if (!processorMaximumTaken_) TakeProcessorMaximum(temperatures_->QueriedCriticalTemp());
            ShowReading(L"pbrCPUTemp", L"lblCPUTemp", rt::CLngPinned(t), TemperatureText(t), BandColor(band));
        };
    };
    // Disk readings are whole degrees already and bring no trip point, so nothing is rounded and
    // the bar's maximum is left alone.
    auto disk = [this](TemperatureBand band) {
        return [this, band](int16_t t) {
            ShowReading(L"pbrHDDTemp", L"lblHDDTemp", t, std::to_wstring(t), BandColor(band));
        };
    };
    events.CPUTempOK = processor(TemperatureBand::Ok);
    events.CPUTempWarning = processor(TemperatureBand::Warning);
    events.CPUTempCritical = processor(TemperatureBand::Critical);
    events.HDDTempOK = disk(TemperatureBand::Ok);
    events.HDDTempWarning = disk(TemperatureBand::Warning);
    events.HDDTempCritical = disk(TemperatureBand::Critical);
    temperatures_ = std::make_unique<clsTemperatures>(std::move(events));
    // This query raises no event, so the gauges keep their design look until a tick brings a
    // reading.
    Bar(L"pbrCPUTemp").SetMax(rt::CLngPinned(temperatures_->CPUCriticalTemp()));
    // Judged by what the bar reports back: above 0 the callbacks leave the maximum alone,
    // otherwise they try again at each processor event.
    processorMaximumTaken_ = Bar(L"pbrCPUTemp").Max() > 0;
    common::ApplyTagCaptions(*this);
}

// A trip point of 3732 converts to 100 degrees and becomes a maximum of 100. A zone without one
// stores 0, which converts to -273.2 and is turned away here.
void TemperatureForm::TakeProcessorMaximum(float critical) {
    const int32_t maximum = rt::CLngPinned(critical);
    if (maximum <= 0) return;
    Bar(L"pbrCPUTemp").SetMax(maximum);
    processorMaximumTaken_ = true;
}

// Dropping the object ends the queries; Tick tests for it.
void TemperatureForm::OnQueryUnload(int16_t&, int16_t) { temperatures_.reset(); }

// The window has no border and so no title bar to drag it by; its own surface does that job.
void TemperatureForm::OnMouseMove(int16_t button, int16_t, float, float) { DragByLeftButton(button); }

// The callbacks run inside the two query calls, so by the time the switch below looks at the label
// it already has the new colour. The figures are published before that and so lag the display by
// one tick.
void TemperatureForm::Tick() {
    PublishedFigures& figures = monitor_.Figures();
    // The printed text is turned back into a whole number, "47.35" into 47. Text that does not
    // convert leaves the earlier figure published.
    if (rt::Checked<int16_t> t = rt::CInt(Text(L"lblCPUTemp", 0).Caption())) figures.cpuTemperature = t.value();
    if (rt::Checked<int16_t> t = rt::CInt(Text(L"lblHDDTemp", 0).Caption())) figures.hddTemperature = t.value();
    if (!temperatures_) return;
    temperatures_->QueryCPUTemperature();
    temperatures_->QueryHDDTemperature();

    rt::Label& status = Text(L"Label2");
    // The label's colour stands in for the band, which is not stored anywhere else. After a failed
    // query no callback has run, so the old colour picks the same status again; a colour outside
    // the three changes nothing.
    switch (Text(L"lblCPUTemp", 0).ForeColor()) {
        case kCriticalColor:
            status.SetCaption(common::LangText(1754));
            status.SetForeColor(kCriticalColor);
            break;
        case kWarningColor:
            status.SetCaption(common::LangText(1753));
            status.SetForeColor(kWarningColor);
            break;
        case kOkColor:
            status.SetCaption(common::LangText(1752));
            status.SetForeColor(kNormalStatusColor);
            break;
        default: break;
    }
    // The figure is 0 before the first reading, and also after a query that succeeds with no
    // zones.
    if (rt::Val(Text(L"lblCPUTemp", 0).Caption()).value() == 0) Text(L"Label1").SetCaption(common::LangText(1750));
}

// The number and its unit are coloured together, but it is index 0 that Tick reads back, so that
// label must get both the text and the band's colour.
void TemperatureForm::ShowReading(const wchar_t* bar, const wchar_t* figure, int32_t value, const std::wstring& text,
                                  COLORREF color) {
    controls::XPProgressBar& b = Bar(bar);
    b.SetColor(color);
    b.SetValue(value);
    Text(figure, 0).SetCaption(text);
    Text(figure, 0).SetForeColor(color);
    Text(figure, 1).SetForeColor(color);
}

void TemperatureForm::ShowMemoryWindow() {
    MainForm& memory = monitor_.Memory();
    // The buttons take their states first: the memory window is painted as it is shown.
    memory.SetTemperaturePageButton(false);
    if (rt::Control* button = FindControl(L"StyleButton5")) button->SetProperty(L"Value", false);
    // Shown before this window hides, so one of the two stays on screen during the change.
    memory.ShowNormal();
    Hide();
}

void TemperatureForm::ShowNormal() { ShowNormalAt(*this, kHome); }

}  // namespace monitor
