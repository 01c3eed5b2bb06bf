// frmMain: the monitor's temperature window. Placeholder until its queries arrive: a hidden page
// that the memory window's page button can show.
#pragma once
#include <windows.h>
#include "runtime/forms/form.h"

namespace monitor {

class Monitor;

class TemperatureForm : public rt::Form {
public:
    explicit TemperatureForm(Monitor& monitor);
    static constexpr POINT kHome{1200, 900};
    // Opacity 245, normal window state, back on screen, visible.
    void ShowNormal();

private:
    Monitor& monitor_;
};

}  // namespace monitor
