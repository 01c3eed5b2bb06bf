// Building blocks of a button build's stored-settings table (StyleButtonVariant::settings): the
// rows both builds share and shorthands for rows that read and write one settings field.
#pragma once
#include <memory>
#include "controls/style_button_base.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/property_value.h"

namespace controls {

// No picture reads and writes as the empty value.
rt::PropertyValue PictureValue(const std::shared_ptr<rt::Picture>& p);
// A system colour as its RGB value now.
rt::PropertyValue SysColorValue(int index);

// "Font": the container's ambient font is both defaults; the font also becomes the surface's.
SettingRow FontRow();
// "BackColor": the system face colour now is both defaults.
SettingRow BackColorRow();
// "MousePointer" and "MouseIcon" live on the surface.
SettingRow MousePointerRow();
SettingRow MouseIconRow();
// "ForeColor": the system button-text colour is both defaults; the surface's colour follows.
SettingRow ForeColorRow();
// "MaskColor": &HE0E0E0 is both defaults.
SettingRow MaskColorRow();
// "Caption": written unless it equals the default it reads back as, so no caption is lost.
SettingRow CaptionRow();

}  // namespace controls

// A row whose read and written defaults are the same constant.
#define SETTING_CONSTANT_DEFAULT(value)                                          \
    [](::controls::StyleButtonBase&) { return ::rt::PropertyValue(value); },     \
        [](::controls::StyleButtonBase&) { return ::rt::PropertyValue(value); }
// A row reading and writing one settings field through PropertyValue's `As` conversion.
#define SETTING_FIELD(field, As)                                                                          \
    [](::controls::StyleButtonBase& b, const ::rt::PropertyValue& v) { b.MutableSettings().field = v.As(); }, \
        [](::controls::StyleButtonBase& b) { return ::rt::PropertyValue(b.Settings().field); }
// A picture row without a picture as both defaults.
#define SETTING_PICTURE(field)                                                                                \
    [](::controls::StyleButtonBase&) { return ::rt::PropertyValue(); },                                       \
        [](::controls::StyleButtonBase&) { return ::rt::PropertyValue(); },                                   \
        [](::controls::StyleButtonBase& b, const ::rt::PropertyValue& v) {                                    \
            b.MutableSettings().field = v.AsPicture();                                                        \
        },                                                                                                    \
        [](::controls::StyleButtonBase& b) { return ::controls::PictureValue(b.Settings().field); }
