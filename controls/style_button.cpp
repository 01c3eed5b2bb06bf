#include "controls/style_button.h"

#include <commctrl.h>
#include "controls/color_ops.h"
#include "controls/popup_placement.h"
#include "controls/setting_rows.h"
#include "controls/shell_open.h"
#include "controls/style_colors.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/core/message_box.h"
#include "runtime/core/text.h"

namespace controls {

// --- variant ---

RegionShape StyleButtonRegion(int32_t style, bool themed) {
    switch (style) {
        case 2: case 3: case 7: case 9: return RegionShape::Round3;
        case 6: case 10: return RegionShape::Round4;
        // Without visual styles style 13 is drawn as style 2, outline included.
        case 13: return themed ? RegionShape::VisualStyle : RegionShape::Round3;
        default: return RegionShape::Rectangle;
    }
}

namespace {

using rt::PropertyValue;
using B = StyleButtonBase;

uint8_t OpacityFrom(const PropertyValue& v) {
    const int32_t n = v.AsLong();
    return n >= 0 && n <= 255 ? static_cast<uint8_t>(n) : 255;
}

std::vector<SettingRow> MonitorSettings() {
    return {
        {L"ButtonStyle", SETTING_CONSTANT_DEFAULT(1), SETTING_FIELD(buttonStyle, AsLong)},
        {L"ShowFocusRect", SETTING_CONSTANT_DEFAULT(false), SETTING_FIELD(showFocusRect, AsBool)},
        FontRow(),
        BackColorRow(),
        {L"Enabled", SETTING_CONSTANT_DEFAULT(true), SETTING_FIELD(enabled, AsBool)},
        CaptionRow(),
        {L"Value", SETTING_CONSTANT_DEFAULT(false), SETTING_FIELD(value, AsBool)},
        MousePointerRow(),
        {L"HandPointer", SETTING_CONSTANT_DEFAULT(false), SETTING_FIELD(handPointer, AsBool)},
        MouseIconRow(),
        {L"PictureNormal", SETTING_PICTURE(pictureNormal)},
        {L"PictureHot", SETTING_PICTURE(pictureHot)},
        {L"PictureDown", SETTING_PICTURE(pictureDown)},
        {L"PictureShadow", SETTING_CONSTANT_DEFAULT(false), SETTING_FIELD(pictureShadow, AsBool)},
        {L"PictureOpacity", SETTING_CONSTANT_DEFAULT(255),
         [](B& b, const PropertyValue& v) { b.MutableSettings().pictureOpacity = OpacityFrom(v); },
         [](B& b) { return PropertyValue(b.Settings().pictureOpacity); }},
        {L"PictureOpacityOnOver", SETTING_CONSTANT_DEFAULT(255),
         [](B& b, const PropertyValue& v) { b.MutableSettings().pictureOpacityOnOver = OpacityFrom(v); },
         [](B& b) { return PropertyValue(b.Settings().pictureOpacityOnOver); }},
        {L"DisabledPictureMode", SETTING_CONSTANT_DEFAULT(0), SETTING_FIELD(disabledPictureMode, AsLong)},
        {L"PicturePushOnHover", SETTING_CONSTANT_DEFAULT(false), SETTING_FIELD(picturePushOnHover, AsBool)},
        {L"PictureEffectOnOver", SETTING_CONSTANT_DEFAULT(1), SETTING_FIELD(pictureEffectOnOver, AsLong)},
        {L"PictureEffectOnDown", SETTING_CONSTANT_DEFAULT(2), SETTING_FIELD(pictureEffectOnDown, AsLong)},
        MaskColorRow(),
        {L"UseMaskColor", SETTING_CONSTANT_DEFAULT(true), SETTING_FIELD(useMaskColor, AsBool)},
        // The written default is a text, so the number is always written.
        {L"CaptionEffects", [](B&) { return PropertyValue(0); }, [](B&) { return PropertyValue(L""); },
         SETTING_FIELD(captionEffects, AsLong)},
        {L"Mode", SETTING_CONSTANT_DEFAULT(0), SETTING_FIELD(mode, AsLong)},
        {L"PictureAlign", SETTING_CONSTANT_DEFAULT(1), SETTING_FIELD(pictureAlign, AsLong)},
        {L"CaptionAlign", SETTING_CONSTANT_DEFAULT(1), SETTING_FIELD(captionAlign, AsLong)},
        ForeColorRow(),
        {L"ForeColorHover", [](B&) { return SysColorValue(COLOR_BTNTEXT); },
         [](B&) { return SysColorValue(COLOR_BTNTEXT); },
         [](B& b, const PropertyValue& v) { b.MutableSettings().foreColorHover = v.AsColor(); },
         [](B& b) { return PropertyValue(b.Settings().foreColorHover); }},
        {L"DropDownSeparator", SETTING_CONSTANT_DEFAULT(false), SETTING_FIELD(dropDownSeparator, AsBool)},
        {L"TooltipTitle", SETTING_CONSTANT_DEFAULT(L""), SETTING_FIELD(tooltipTitle, AsString)},
        {L"ToolTip", SETTING_CONSTANT_DEFAULT(L""), SETTING_FIELD(toolTip, AsString)},
        {L"TooltipIcon", SETTING_CONSTANT_DEFAULT(0), SETTING_FIELD(toolTipIcon, AsLong)},
        {L"TooltipType", SETTING_CONSTANT_DEFAULT(0), SETTING_FIELD(toolTipType, AsLong)},
        {L"TooltipBackColor", [](B&) { return SysColorValue(COLOR_INFOBK); }, [](B&) { return SysColorValue(COLOR_INFOBK); },
         [](B& b, const PropertyValue& v) { b.MutableSettings().tooltipBackColor = v.AsColor(); },
         [](B& b) { return PropertyValue(b.Settings().tooltipBackColor); }},
        {L"RightToLeft", SETTING_CONSTANT_DEFAULT(false),
         [](B& b, const PropertyValue& v) { b.MutableSettings().captionRtl = b.MutableSettings().tooltipRtl = v.AsBool(); },
         [](B& b) { return PropertyValue(b.Settings().captionRtl); }},
        {L"DropDownSymbol", SETTING_CONSTANT_DEFAULT(0), SETTING_FIELD(dropDownSymbol, AsLong)},
        {L"ColorScheme", SETTING_CONSTANT_DEFAULT(0), SETTING_FIELD(colorScheme, AsLong)},
    };
}

#undef PICTURE
#undef FIELD
#undef CONSTANT_DEFAULT

// A member's new value in the type of the setting it goes to.
int32_t StoredAs(const PropertyValue& v, int32_t) { return v.AsLong(); }
bool StoredAs(const PropertyValue& v, bool) { return v.AsBool(); }
std::wstring StoredAs(const PropertyValue& v, const std::wstring&) { return v.AsString(); }
rt::OleColor StoredAs(const PropertyValue& v, rt::OleColor) { return v.AsColor(); }
uint8_t StoredAs(const PropertyValue& v, uint8_t) { return static_cast<uint8_t>(v.AsLong()); }

}  // namespace

const StyleButtonVariant& MonitorStyleButtonVariant() {
    static const StyleButtonVariant variant{
        MonitorSettings(),
        {},
        &StandardPainterFor,
        &StyleButtonRegion,
        [](int32_t style) { return style != 0 && style != 6; },
        [](ButtonSettings& s) {
            ResetColorScheme(s);
            ApplyStyleColors(s);
        },
    };
    return variant;
}

// --- life cycle ---

StyleButton::StyleButton() : StyleButtonBase(MonitorStyleButtonVariant()) { ExposeMembers(); }

StyleButton::~StyleButton() = default;

void StyleButton::InitProperties() {
    settings_.showFocusRect = true;
    settings_.enabled = true;
    settings_.buttonStyle = 13;
    settings_.caption = Site().AmbientDisplayName();
    rt::Surface& surface = GetSurface();
    surface.SetFontName(L"Tahoma");
    settings_.font = surface.GetFont();
    surface.SetFont(settings_.font);
    RedrawButton();
    PropertyChanged(L"Font");
    WatchFontChanges();
    settings_.pictureOpacity = settings_.pictureOpacityOnOver = 255;
    settings_.pictureAlign = settings_.captionAlign = 1;
    settings_.useMaskColor = true;
    settings_.maskColor = 0xE0E0E0;
    w_ = surface.PixelWidth();
    h_ = surface.PixelHeight();
    ResetColorScheme(settings_);
    ApplyStyleColors(settings_);
    surface.Refresh();
}

void StyleButton::Show() { Site().SetToolTipText(L""); }

void StyleButton::Hide() { Site().SetToolTipText(settings_.toolTip); }

void StyleButton::Terminate() {
    UnsetPopupMenu();
    tooltip_.reset();  // while the button's window, its owner, still exists
    StyleButtonBase::Terminate();
}

// --- members ---

void StyleButton::SetBackColor(rt::OleColor colour) {
    settings_.backColor = colour;
    if (settings_.buttonStyle != 4) settings_.colorScheme = 3;
    PropertyChanged(L"BackColor");
    RedrawButton();
}

void StyleButton::SetColorScheme(int32_t scheme) {
    settings_.colorScheme = scheme;
    PropertyChanged(L"ColorScheme");
    ApplyStyleColors(settings_);
    RedrawButton();
}

void StyleButton::SetForeColor(rt::OleColor colour) {
    settings_.foreColor = colour;
    PropertyChanged(L"ForeColor");
    GetSurface().SetForeColor(colour);
    RedrawButton();
}

void StyleButton::SetHandPointer(bool on) {
    settings_.handPointer = on;
    PropertyChanged(L"HandPointer");
    if (on) {
        LoadHandCursor();
        GetSurface().SetMousePointer(0);
    }
    RedrawButton();
}

void StyleButton::SetMode(int32_t mode) {
    settings_.mode = mode;
    if (mode == 0) flags_.face = Face::Normal;
    RedrawButton();
    PropertyChanged(L"Value");
    PropertyChanged(L"Mode");
}

void StyleButton::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    rt::Surface& surface = GetSurface();
    const bool hasIcon = icon != nullptr;
    surface.SetMouseIcon(std::move(icon));
    if (!hasIcon) {
        surface.SetMousePointer(0);
    } else {
        settings_.handPointer = false;
        PropertyChanged(L"HandPointer");
        surface.SetMousePointer(99);
    }
    PropertyChanged(L"MouseIcon");
}

void StyleButton::SetPictureNormal(std::shared_ptr<rt::Picture> picture) {
    const bool none = picture == nullptr;
    settings_.pictureNormal = std::move(picture);
    PropertyChanged(L"PictureNormal");
    if (!none) {
        RedrawButton();
        return;
    }
    settings_.pictureHot.reset();
    settings_.pictureDown.reset();
    PropertyChanged(L"PictureHot");
    PropertyChanged(L"PictureDown");
    Resize();
}

void StyleButton::SetPictureAfterNormal(std::shared_ptr<rt::Picture> ButtonSettings::*field,
                                        std::shared_ptr<rt::Picture> picture, const wchar_t* name) {
    // A button without its normal picture takes the picture as its normal one.
    if (!settings_.pictureNormal) {
        settings_.pictureNormal = std::move(picture);
        PropertyChanged(L"PictureNormal");
        return;
    }
    Store(field, std::move(picture), name);
}

void StyleButton::SetPictureHot(std::shared_ptr<rt::Picture> picture) {
    SetPictureAfterNormal(&ButtonSettings::pictureHot, std::move(picture), L"PictureHot");
}

void StyleButton::SetPictureDown(std::shared_ptr<rt::Picture> picture) {
    SetPictureAfterNormal(&ButtonSettings::pictureDown, std::move(picture), L"PictureDown");
}

void StyleButton::SetRightToLeft(bool on) {
    settings_.captionRtl = settings_.tooltipRtl = on;
    PropertyChanged(L"RightToLeft");
    RedrawButton();
}

void StyleButton::ExposeMembers() {
    using rt::PropertyValue;
    // Settings whose set only stores, marks and redraws.
    auto plain = [this](const wchar_t* name, auto ButtonSettings::*field) {
        ExposeProperty(name, [this, field] { return PropertyValue(settings_.*field); },
                       [this, field, name](const PropertyValue& v) { Store(field, StoredAs(v, settings_.*field), name); });
    };
    auto pictureProperty = [this](const wchar_t* name, std::shared_ptr<rt::Picture> ButtonSettings::*field,
                                  void (StyleButton::*set)(std::shared_ptr<rt::Picture>)) {
        ExposeProperty(name, [this, field] { return PictureValue(settings_.*field); },
                       [this, set](const PropertyValue& v) { (this->*set)(v.AsPicture()); });
    };

    ExposeSharedMembers(*this, L"hWnd");
    plain(L"DropDownSymbol", &ButtonSettings::dropDownSymbol);
    plain(L"DropDownSeparator", &ButtonSettings::dropDownSeparator);
    plain(L"DisabledPictureMode", &ButtonSettings::disabledPictureMode);
    plain(L"ForeColorHover", &ButtonSettings::foreColorHover);
    ExposeProperty(L"Mode", [this] { return PropertyValue(settings_.mode); },
                   [this](const PropertyValue& v) { SetMode(v.AsLong()); });
    pictureProperty(L"PictureNormal", &ButtonSettings::pictureNormal, &StyleButton::SetPictureNormal);
    pictureProperty(L"PictureHot", &ButtonSettings::pictureHot, &StyleButton::SetPictureHot);
    pictureProperty(L"PictureDown", &ButtonSettings::pictureDown, &StyleButton::SetPictureDown);
    plain(L"PictureShadow", &ButtonSettings::pictureShadow);
    plain(L"PictureEffectOnOver", &ButtonSettings::pictureEffectOnOver);
    plain(L"PictureEffectOnDown", &ButtonSettings::pictureEffectOnDown);
    plain(L"PicturePushOnHover", &ButtonSettings::picturePushOnHover);
    plain(L"PictureOpacity", &ButtonSettings::pictureOpacity);
    plain(L"PictureOpacityOnOver", &ButtonSettings::pictureOpacityOnOver);
    ExposeProperty(L"RightToLeft", [this] { return PropertyValue(settings_.captionRtl); },
                   [this](const PropertyValue& v) { SetRightToLeft(v.AsBool()); });
    plain(L"CaptionEffects", &ButtonSettings::captionEffects);
    plain(L"TooltipTitle", &ButtonSettings::tooltipTitle);
    plain(L"ToolTip", &ButtonSettings::toolTip);
    plain(L"TooltipBackColor", &ButtonSettings::tooltipBackColor);
    plain(L"ToolTipIcon", &ButtonSettings::toolTipIcon);
    plain(L"ToolTipType", &ButtonSettings::toolTipType);
    ExposeProperty(L"ColorScheme", [this] { return PropertyValue(settings_.colorScheme); },
                   [this](const PropertyValue& v) { SetColorScheme(v.AsLong()); });
}

// --- methods ---

void StyleButton::About() {
    rt::ShowMessageBox(hWnd(),
                       L"StyleButton\r\nAn owner-drawn push, check and option button with fourteen looks, "
                       L"pictures, a tooltip and a popup menu.",
                       L"About", MB_OK | MB_ICONINFORMATION);
}

void StyleButton::Subclass_WndProc(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message,
                                   WPARAM wParam, LPARAM lParam) {
    OnSubclassMessage(before, handled, result, hwnd, message, wParam, lParam);
}

void StyleButton::SetPopupMenu(rt::Control* menu, int32_t align, uint32_t flags, rt::Control* defaultMenu) {
    auto* m = dynamic_cast<rt::Menu*>(menu);
    if (!m) return;
    menu_ = m;
    menuAlign_ = align;
    menuFlags_ = flags;
    defaultMenu_ = dynamic_cast<rt::Menu*>(defaultMenu);
    flags_.menuAttached = true;
}

void StyleButton::UnsetPopupMenu() {
    menu_ = nullptr;
    defaultMenu_ = nullptr;
    flags_.menuAttached = false;
    flags_.menuClosedOver = false;
}

void StyleButton::OpenWebsite(const std::wstring& address) {
    if (!IsWebAddress(address)) return;
    ShellOpen(ShellOpenRequest{hWnd(), L"open", address, SW_SHOWNORMAL});
}

void StyleButton::ShowPopupMenu() {
    if (!menu_) return;
    const rt::Surface& surface = GetSurface();
    flags_.menuShowing = true;
    const PopupPlacement place =
        PlacePopup(menuAlign_, surface.PixelWidth(), surface.PixelHeight(), menuFlags_);
    if (!place.show) {
        flags_.menuShowing = false;
        return;
    }
    // The changed alignment flags stay for the next opening.
    menuFlags_ = place.flags;
    Site().PopupMenu(*menu_, place.flags, place.x, place.y, defaultMenu_);
    POINT pointer{};
    ::GetCursorPos(&pointer);
    if (::WindowFromPoint(pointer) == hWnd()) {
        flags_.menuClosedOver = true;
        return;
    }
    flags_.mouseHeld = flags_.pointerInside = flags_.spaceHeld = false;
    flags_.face = Face::Normal;
    flags_.menuClosedOver = flags_.menuShowing = false;
    RedrawButton();
}

void StyleButton::CreateTooltip() {
    if (!settings_.enabled || flags_.menuClosedOver || flags_.face == Face::Down) return;
    tooltip_.reset();
    static const bool registered = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)registered;
    const HWND self = hWnd();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX | (settings_.toolTipType == 1 ? TTS_BALLOON : 0);
    tooltip_.reset(::CreateWindowExW(settings_.tooltipRtl ? WS_EX_LAYOUTRTL : 0, TOOLTIPS_CLASSW, nullptr, style,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, self, nullptr,
                                     instance, nullptr));
    if (!tooltip_) return;
    const HWND tip = tooltip_.get();
    // Adds the shadow to the class: every later tooltip window of the process has it too.
    ::SetClassLongPtrW(tip, GCL_STYLE, ::GetClassLongPtrW(tip, GCL_STYLE) | CS_DROPSHADOW);
    ::SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (flags_.unicodeText) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = self;
        tool.uId = reinterpret_cast<UINT_PTR>(self);
        ::GetClientRect(self, &tool.rect);
        tool.hinst = instance;
        tool.lpszText = const_cast<wchar_t*>(settings_.toolTip.c_str());
        ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        if (!settings_.tooltipTitle.empty() || settings_.toolTipIcon != 0)
            ::SendMessageW(tip, TTM_SETTITLEW, settings_.toolTipIcon,
                           reinterpret_cast<LPARAM>(settings_.tooltipTitle.c_str()));
    } else {
        std::string text = rt::ToAnsi(settings_.toolTip), title = rt::ToAnsi(settings_.tooltipTitle);
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = self;
        tool.uId = reinterpret_cast<UINT_PTR>(self);
        ::GetClientRect(self, &tool.rect);
        tool.hinst = instance;
        tool.lpszText = text.data();
        ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        if (!title.empty() || settings_.toolTipIcon != 0)
            ::SendMessageA(tip, TTM_SETTITLEA, settings_.toolTipIcon, reinterpret_cast<LPARAM>(title.c_str()));
    }
    ::SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 240);
    if (settings_.tooltipBackColor != 0)
        ::SendMessageW(tip, TTM_SETTIPBKCOLOR, TranslateColorRef(settings_.tooltipBackColor), 0);
}

}  // namespace controls
