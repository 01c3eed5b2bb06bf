/*
 * Ties a timer to its form's life: CreateWindows starts it if the control is enabled,
 * DestroyWindows stops it, and each tick raises the Timer event.
 */
#include "runtime/forms/intrinsic_controls.h"

namespace rt {

TimerControl::TimerControl(Form& form, const ControlSpec& spec) : Control(form, spec) {
    // The timer runs only while its form is loaded.
    timer_.SetEnabled(false);
    timer_.SetHandler([this] { Raise(L"Timer"); });
    Properties().Add(L"Interval", [this] { return PropertyValue(static_cast<int32_t>(timer_.Interval())); },
                     [this](const PropertyValue& v) { SetInterval(v.AsLong() < 0 ? 0u : static_cast<uint32_t>(v.AsLong())); });
}

void TimerControl::SetEnabled(bool enabled) {
    Control::SetEnabled(enabled);
    // Before loading, only the base class is told; CreateWindows later applies Enabled().
    if (loaded_) timer_.SetEnabled(enabled);
}

void TimerControl::CreateWindows(HWND) {
    loaded_ = true;
    timer_.SetEnabled(Enabled());
}

void TimerControl::DestroyWindows() {
    loaded_ = false;
    timer_.SetEnabled(false);
}

}  // namespace rt
