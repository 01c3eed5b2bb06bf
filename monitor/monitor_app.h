// The monitor program's objects: its three windows and the figures they publish to each other.
// The windows reach one another through it, as the program's forms reach each other by name.
#pragma once
#include <memory>
#include "monitor/published_figures.h"

namespace monitor {

class MainForm;
class TemperatureForm;
class TrayForm;

class Monitor {
public:
    Monitor();
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    PublishedFigures& Figures() { return figures_; }
    MainForm& Memory() { return *memory_; }
    TemperatureForm& Temperature() { return *temperature_; }
    TrayForm& Tray() { return *tray_; }

private:
    PublishedFigures figures_;
    std::unique_ptr<MainForm> memory_;
    std::unique_ptr<TemperatureForm> temperature_;
    std::unique_ptr<TrayForm> tray_;
};

}  // namespace monitor
