// frmMain: the monitor's temperature window. Once a second it asks clsTemperatures for the
// processor and disk temperatures and shows each as a coloured bar and a number, with a status line
// for the processor; it publishes the numbers shown before each query for the tray tooltip.
#pragma once
#include <windows.h>
#include <memory>
#include "monitor/temperatures.h"
#include "runtime/forms/form.h"
#include "runtime/forms/intrinsic_controls.h"

namespace controls {
class XPProgressBar;
}

namespace monitor {

class Monitor;

class TemperatureForm : public rt::Form {
public:
    explicit TemperatureForm(Monitor& monitor);
    ~TemperatureForm() override;
    static constexpr POINT kHome{1200, 900};
    // Opacity 245, normal window state, back on screen, visible.
    void ShowNormal();

protected:
    void OnLoad() override;
    void OnQueryUnload(int16_t& cancel, int16_t unloadMode) override;
    void OnMouseMove(int16_t button, int16_t shift, float x, float y) override;

private:
    rt::Label& Text(const wchar_t* name, int index = -1) const;
    controls::XPProgressBar& Bar(const wchar_t* name) const;
    void Tick();
    // A reading on its frame: the bar at `value` in `color`, the figure and its unit in `color`.
    void ShowReading(const wchar_t* bar, const wchar_t* figure, int32_t value, const std::wstring& text, COLORREF color);
    void ShowMemoryWindow();
    // The processor bar's maximum from a critical trip point; one that rounds to no positive
    // maximum leaves the bar waiting for a reading that has one.
    void TakeProcessorMaximum(float critical);

    Monitor& monitor_;
    std::unique_ptr<clsTemperatures> temperatures_;
    bool processorMaximumTaken_ = false;
};

}  // namespace monitor
