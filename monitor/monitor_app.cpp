#include "monitor/monitor_app.h"

#include "monitor/main_form.h"
#include "monitor/temperature_form.h"
#include "monitor/tray_form.h"

namespace monitor {

Monitor::Monitor()
    : memory_(std::make_unique<MainForm>(*this)),
      temperature_(std::make_unique<TemperatureForm>(*this)),
      tray_(std::make_unique<TrayForm>(*this)) {}

// Forms go without unload events, tray first; the memory window, which the others point at, last.
Monitor::~Monitor() = default;

}  // namespace monitor
