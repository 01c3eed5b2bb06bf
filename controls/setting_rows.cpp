/*
 * Builds the table rows that tie a property name to a button: its defaults, how it is read, how a
 * stored value is loaded and how it is set by name. Loading writes straight into the settings or
 * the surface, while setting by name goes through the button's own setter. Rows made with
 * SettingField differ only in name, default, field and setter.
 */
#include "controls/setting_rows.h"

#include "controls/color_ops.h"

namespace controls {

using rt::PropertyValue;
using B = StyleButtonBase;

PropertyValue PictureValue(const std::shared_ptr<rt::Picture>& p) { return p ? PropertyValue(p) : PropertyValue(); }

// The colour rows call this inside their default functions, so the colour is looked up when a
// default is asked for, not when the table is built.
PropertyValue SysColorValue(int index) { return PropertyValue(static_cast<uint32_t>(SystemColor(index))); }

SettingRow FontRow() {
    return {L"Font", [](const B& b) { return PropertyValue(b.Site().AmbientFont()); },
            [](const B& b) { return PropertyValue(b.Site().AmbientFont()); },
            [](const B& b) { return PropertyValue(b.Settings().font); },
            [](B& b, const PropertyValue& v) {
                std::shared_ptr<rt::Font> font = v.AsFont();
                // A stored value without a font falls back to the ambient one, and the surface
                // then gets the same font as the settings.
                b.MutableSettings().font = font ? font : b.Site().AmbientFont();
                b.GetSurface().SetFont(b.Settings().font);
            },
            [](B& b, const PropertyValue& v) {
                // A value without a font changes nothing, yet the set still reports success.
                if (std::shared_ptr<rt::Font> f = v.AsFont()) b.SetFont(std::move(f));
                return true;
            }};
}

SettingRow CaptionRow() { return SettingField(L"Caption", L"StyleButton", &ButtonSettings::caption, SettingTable::Through(&B::SetCaption)); }

SettingRow MousePointerRow() {
    return {L"MousePointer", SettingTable::Constant(0), SettingTable::Constant(0),
            [](const B& b) { return PropertyValue(b.GetSurface().MousePointer()); },
            [](B& b, const PropertyValue& v) { b.GetSurface().SetMousePointer(rt::SettingOr<int16_t>(v, 0)); },
            SettingTable::Through(&B::SetMousePointer)};
}

SettingRow MaskColorRow() {
    return SettingField(L"MaskColor", 0xE0E0E0, &ButtonSettings::maskColor, SettingTable::Through(&B::SetMaskColor));
}

SettingRow ButtonStyleRow() {
    // InitProperties starts a new button at 13, so a new button's style differs from this default.
    return SettingField(L"ButtonStyle", 1, &ButtonSettings::buttonStyle, SettingTable::Through(&B::SetButtonStyle));
}

SettingRow ShowFocusRectRow() {
    return SettingField(L"ShowFocusRect", false, &ButtonSettings::showFocusRect, SettingTable::Through(&B::SetShowFocusRect));
}

SettingRow EnabledRow() { return SettingField(L"Enabled", true, &ButtonSettings::enabled, SettingTable::Through(&B::SetEnabled)); }

SettingRow ValueRow() { return SettingField(L"Value", false, &ButtonSettings::value, SettingTable::Through(&B::SetValue)); }

SettingRow PictureAlignRow() {
    return SettingField(L"PictureAlign", 1, &ButtonSettings::pictureAlign, SettingTable::Through(&B::SetPictureAlign));
}

SettingRow CaptionAlignRow() {
    return SettingField(L"CaptionAlign", 1, &ButtonSettings::captionAlign, SettingTable::Through(&B::SetCaptionAlign));
}

SettingRow UseMaskColorRow(const wchar_t* key, bool byDefault) {
    return SettingField(key, byDefault, &ButtonSettings::useMaskColor, SettingTable::Through(&B::SetUseMaskColor));
}

SettingRow WindowHandleRow(const wchar_t* hwndName) {
    // Both defaults are absent and no load or set function follows the getter. Windows window
    // handles fit in 32 bits, so the narrowing cast loses nothing.
    return {hwndName, nullptr, nullptr,
            [](const B& b) { return PropertyValue(static_cast<int32_t>(reinterpret_cast<intptr_t>(b.hWnd()))); }};
}

}  // namespace controls
