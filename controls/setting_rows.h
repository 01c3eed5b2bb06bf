// Rows of a button build's stored-property table (StyleButtonVariant::settings): the rows both
// builds share, and shorthands for rows that keep one settings field. Rows whose setter by name
// is the build's own member are templates on the build.
#pragma once
#include <memory>
#include <string>
#include "controls/style_button_base.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/property_value.h"

namespace controls {

using SettingTable = rt::StoredProperties<StyleButtonBase>;

// No picture reads and writes as the empty value.
rt::PropertyValue PictureValue(const std::shared_ptr<rt::Picture>& p);
// A system colour as its RGB value now.
rt::PropertyValue SysColorValue(int index);

// A settings field kept as it is, with one constant as both defaults, set by name through `set`.
template <typename T>
SettingRow SettingField(const wchar_t* name, rt::PropertyValue byDefault, T ButtonSettings::*field, SettingRow::Set set) {
    return {name, SettingTable::Constant(byDefault), SettingTable::Constant(byDefault),
            [field](const StyleButtonBase& b) { return rt::PropertyValue(b.Settings().*field); },
            [field](StyleButtonBase& b, const rt::PropertyValue& v) { b.MutableSettings().*field = rt::ValueAs<T>(v); },
            std::move(set)};
}

// A setter by name that stores the field, marks `changed` and redraws; a byte field refuses a
// value beyond a byte rather than keep its low bits.
template <typename T>
SettingRow::Set StoreAndRedraw(T ButtonSettings::*field, const wchar_t* changed) {
    return [field, changed](StyleButtonBase& b, const rt::PropertyValue& v) {
        if (!rt::FitsSetting<T>(v)) return false;
        b.StoreSetting(field, rt::ValueAs<T>(v), changed);
        return true;
    };
}

// A field whose set by name only stores, marks and redraws; `changed` is the name of the change
// notice where it is spelt otherwise than the stored key.
template <typename T>
SettingRow PlainField(const wchar_t* name, rt::PropertyValue byDefault, T ButtonSettings::*field,
                      const wchar_t* changed = nullptr) {
    return SettingField(name, std::move(byDefault), field, StoreAndRedraw(field, changed ? changed : name));
}

// A picture field: no picture is both defaults; set by name through the build's member.
template <typename Build>
SettingRow PictureField(const wchar_t* name, std::shared_ptr<rt::Picture> ButtonSettings::*field,
                        void (Build::*set)(std::shared_ptr<rt::Picture>)) {
    return {name, nullptr, nullptr, [field](const StyleButtonBase& b) { return PictureValue(b.Settings().*field); },
            [field](StyleButtonBase& b, const rt::PropertyValue& v) { b.MutableSettings().*field = v.AsPicture(); },
            SettingTable::Through(set)};
}

// --- rows both builds have ---
// "Font": the container's ambient font is both defaults; the font also becomes the surface's.
SettingRow FontRow();
// "Caption": written unless it equals the default it reads back as, so no caption is lost.
SettingRow CaptionRow();
// "MousePointer" lives on the surface.
SettingRow MousePointerRow();
// "MaskColor": &HE0E0E0 is both defaults.
SettingRow MaskColorRow();
// ButtonStyle, ShowFocusRect, Enabled, Value, PictureAlign, CaptionAlign and the window handle
// (`hwndName`, read-only by name, not stored).
SettingRow ButtonStyleRow();
SettingRow ShowFocusRectRow();
SettingRow EnabledRow();
SettingRow ValueRow();
SettingRow PictureAlignRow();
SettingRow CaptionAlignRow();
SettingRow WindowHandleRow(const wchar_t* hwndName);
// "UseMaskColor" under the build's spelling of the key and with its default.
SettingRow UseMaskColorRow(const wchar_t* key, bool byDefault);

// "BackColor": the system face colour now is both defaults.
template <typename Build>
SettingRow BackColorRow() {
    return {L"BackColor", [](const StyleButtonBase&) { return SysColorValue(COLOR_BTNFACE); },
            [](const StyleButtonBase&) { return SysColorValue(COLOR_BTNFACE); },
            [](const StyleButtonBase& b) { return rt::PropertyValue(b.Settings().backColor); },
            [](StyleButtonBase& b, const rt::PropertyValue& v) { b.MutableSettings().backColor = v.AsColor(); },
            SettingTable::Through(&Build::SetBackColor)};
}

// "ForeColor": the system button-text colour is both defaults; the surface's colour follows.
template <typename Build>
SettingRow ForeColorRow() {
    return {L"ForeColor", [](const StyleButtonBase&) { return SysColorValue(COLOR_BTNTEXT); },
            [](const StyleButtonBase&) { return SysColorValue(COLOR_BTNTEXT); },
            [](const StyleButtonBase& b) { return rt::PropertyValue(b.Settings().foreColor); },
            [](StyleButtonBase& b, const rt::PropertyValue& v) {
                b.MutableSettings().foreColor = v.AsColor();
                b.GetSurface().SetForeColor(v.AsColor());
            },
            SettingTable::Through(&Build::SetForeColor)};
}

// "HandPointer": False is both defaults.
template <typename Build>
SettingRow HandPointerRow() {
    return SettingField(L"HandPointer", false, &ButtonSettings::handPointer, SettingTable::Through(&Build::SetHandPointer));
}

// "MouseIcon" lives on the surface; no picture is both defaults.
template <typename Build>
SettingRow MouseIconRow() {
    return {L"MouseIcon", nullptr, nullptr, [](const StyleButtonBase& b) { return PictureValue(b.GetSurface().MouseIcon()); },
            [](StyleButtonBase& b, const rt::PropertyValue& v) { b.GetSurface().SetMouseIcon(v.AsPicture()); },
            SettingTable::Through(&Build::SetMouseIcon)};
}

}  // namespace controls
