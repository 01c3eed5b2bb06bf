// Stand-in for the memory window's slider: Max and Value (0..Max), raising Change whenever Value
// changes, by code or by the user pressing or dragging on the track.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/user_control.h"
#include "runtime/forms/user_control_host.h"

namespace rt {

struct SliderSettings {
    int32_t max = 10;
    int32_t value = 0;
};

// The value under pixel column x of a slider `width` pixels wide, and the thumb's centre for a value.
int32_t SliderValueAt(int x, int width, int32_t max);
int SliderThumbCentre(int width, const SliderSettings& settings);
void PaintSlider(HDC dc, SIZE size, const SliderSettings& settings);

class SliderControl : public UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Change";
    SliderControl();
    SliderSettings Settings() const { return {max_, value_}; }
    // A Max below 0 counts as 0; Value is kept inside 0..Max.
    void SetMax(int32_t max);
    void SetValue(int32_t value);

protected:
    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) override { Table().Write(*this, bag); }
    void Resize() override { Redraw(); }
    void Paint() override { Redraw(); }
    void MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void MouseMove(int16_t button, int16_t shift, float x, float y) override;

private:
    static const StoredProperties<SliderControl>& Table();
    void Redraw();
    void FollowPointer(float x);
    int32_t max_ = 10;
    int32_t value_ = 0;
};

inline const ControlKind kSlider = UserControlKind<SliderControl>(L"Slider");

}  // namespace rt
#endif
