#include "monitor/temperature_form.h"

#include "common/window_alpha.h"
#include "monitor/window_placement.h"

namespace monitor {
namespace {

const rt::StoredSettings kDesign = {
    {L"Caption", L"Temperature Monitor"}, {L"BorderStyle", rt::kBorderNone}, {L"ClientWidth", 7200}, {L"ClientHeight", 4800},
    {L"Left", TemperatureForm::kHome.x}, {L"Top", TemperatureForm::kHome.y}, {L"StartUpPosition", rt::kStartManual},
    {L"BackColor", 0xFFFFFF},
};

}  // namespace

TemperatureForm::TemperatureForm(Monitor& monitor) : Form(L"frmMain", kDesign, std::vector<rt::ControlSpec>{}), monitor_(monitor) {
    (void)monitor_;
}

void TemperatureForm::ShowNormal() {
    Load();
    common::SetWindowAlpha(Hwnd(), 245);
    BringOntoScreen(*this, kHome);
    SetWindowState(rt::kWindowNormal);
    Show();
}

}  // namespace monitor
