// Stand-in for the progress bars of the monitor's memory window: Max and Value as 32-bit numbers,
// a look by number (0 red, 1 green, 2 amber) and the extender's Visible. A bar with Max 0 or less
// draws empty. A gauge that becomes visible comes to the top of its siblings, so one laid over
// another shows.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace rt {

struct GaugeSettings {
    int32_t max = 100;
    int32_t value = 0;
    int16_t look = 1;
};

// The filled colour of each look; other looks draw as look 1.
COLORREF GaugeLookColor(int16_t look);
// Pixels of the filled part inside the 1-pixel frame of a bar `width` pixels wide.
int GaugeFillWidth(int width, const GaugeSettings& settings);
// Frame, white ground and the filled part from the left.
void PaintGauge(HDC dc, SIZE size, const GaugeSettings& settings);

class ProgressGauge : public UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
    ProgressGauge();
    // A display: Tab passes it by and a press leaves the focus where it is.
    bool CanGetFocus() const override { return false; }
    GaugeSettings Settings() const { return {max_, value_, look_}; }
    void SetMax(int32_t max);
    void SetValue(int32_t value);
    void SetLook(int16_t look);

protected:
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) override { Table().Write(*this, bag); }
    void Resize() override { Redraw(); }
    void Paint() override { Redraw(); }
    bool WindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static const StoredProperties<ProgressGauge>& Table();
    void Redraw();
    int32_t max_ = 100;
    int32_t value_ = 0;
    int16_t look_ = 1;
};

inline const ControlKind kProgressGauge = UserControlKind<ProgressGauge>(L"ProgressGauge");

}  // namespace rt
#endif
