#include "monitor/tray_form.h"

namespace monitor {
namespace {

const rt::StoredSettings kDesign = {
    {L"Caption", L"Gaugeline tray"}, {L"ShowInTaskbar", false}, {L"ScaleMode", int16_t(rt::ScaleUnit::Pixels)},
};

}  // namespace

TrayForm::TrayForm(Monitor& monitor) : Form(L"tryy", kDesign, std::vector<rt::ControlSpec>{}), monitor_(monitor) {
    (void)monitor_;
}

void TrayForm::OnResize() {
    if (WindowState() == rt::kWindowMinimized) Hide();
}

}  // namespace monitor
