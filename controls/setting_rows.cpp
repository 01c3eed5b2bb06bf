#include "controls/setting_rows.h"

#include "controls/color_ops.h"

namespace controls {

using rt::PropertyValue;
using B = StyleButtonBase;

PropertyValue PictureValue(const std::shared_ptr<rt::Picture>& p) { return p ? PropertyValue(p) : PropertyValue(); }

PropertyValue SysColorValue(int index) { return PropertyValue(static_cast<uint32_t>(SystemColor(index))); }

SettingRow FontRow() {
    return {L"Font", [](B& b) { return PropertyValue(b.Site().AmbientFont()); },
            [](B& b) { return PropertyValue(b.Site().AmbientFont()); },
            [](B& b, const PropertyValue& v) {
                std::shared_ptr<rt::Font> font = v.AsFont();
                b.MutableSettings().font = font ? font : b.Site().AmbientFont();
                b.GetSurface().SetFont(b.Settings().font);
            },
            [](B& b) { return PropertyValue(b.Settings().font); }};
}

SettingRow BackColorRow() {
    return {L"BackColor", [](B&) { return SysColorValue(COLOR_BTNFACE); }, [](B&) { return SysColorValue(COLOR_BTNFACE); },
            [](B& b, const PropertyValue& v) { b.MutableSettings().backColor = v.AsColor(); },
            [](B& b) { return PropertyValue(b.Settings().backColor); }};
}

SettingRow MousePointerRow() {
    return {L"MousePointer", SETTING_CONSTANT_DEFAULT(0),
            [](B& b, const PropertyValue& v) { b.GetSurface().SetMousePointer(v.AsInteger()); },
            [](B& b) { return PropertyValue(b.GetSurface().MousePointer()); }};
}

SettingRow MouseIconRow() {
    return {L"MouseIcon", [](B&) { return PropertyValue(); }, [](B&) { return PropertyValue(); },
            [](B& b, const PropertyValue& v) { b.GetSurface().SetMouseIcon(v.AsPicture()); },
            [](B& b) { return PictureValue(b.GetSurface().MouseIcon()); }};
}

SettingRow ForeColorRow() {
    return {L"ForeColor", [](B&) { return SysColorValue(COLOR_BTNTEXT); }, [](B&) { return SysColorValue(COLOR_BTNTEXT); },
            [](B& b, const PropertyValue& v) {
                b.MutableSettings().foreColor = v.AsColor();
                b.GetSurface().SetForeColor(v.AsColor());
            },
            [](B& b) { return PropertyValue(b.Settings().foreColor); }};
}

SettingRow MaskColorRow() {
    return {L"MaskColor", SETTING_CONSTANT_DEFAULT(0xE0E0E0),
            [](B& b, const PropertyValue& v) { b.MutableSettings().maskColor = v.AsColor(); },
            [](B& b) { return PropertyValue(b.Settings().maskColor); }};
}

SettingRow CaptionRow() { return {L"Caption", SETTING_CONSTANT_DEFAULT(L"StyleButton"), SETTING_FIELD(caption, AsString)}; }

}  // namespace controls
