#include "monitor/tray_form.h"

namespace monitor {
namespace {

const rt::StoredSettings kDesign = {
    {L"Caption", L"Gaugeline tray"}, {L"ShowInTaskbar", false}, {L"ScaleMode", 3},
};

}  // namespace

TrayForm::TrayForm(Monitor& monitor) : Form(L"tryy", kDesign, std::vector<rt::ControlSpec>{}), monitor_(monitor) {
    (void)monitor_;
}

void TrayForm::OnResize() {
    if (WindowState() == 1) Hide();
}

}  // namespace monitor
