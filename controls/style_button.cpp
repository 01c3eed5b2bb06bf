/*
 * Provides one build of the styled button: its stored-property table, its variant of looks and
 * regions, its property setters, popup menu and tooltip. The constructor hands the variant to the
 * base class, which works with the button through it. Setters store into settings_, announce the
 * change by name and as a rule redraw, and the table's rows call the same setters when a property
 * is set by name. The menu and the tooltip meet in flags_: a menu that closes with the pointer
 * over the button holds the tooltip back until that flag is cleared.
 */
#include "controls/style_button.h"

#include <commctrl.h>
#include "controls/color_ops.h"
#include "controls/popup_placement.h"
#include "controls/setting_rows.h"
#include "controls/shell_open.h"
#include "controls/style_colors.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/core/message_box.h"
#include "runtime/core/system_library.h"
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

// Falls back to fully opaque outside 0 to 255: a stored 300 gives 255, where a plain cast would
// keep the low bits and give 44.
uint8_t OpacityFrom(const PropertyValue& v) {
    const int32_t n = v.AsLong();
    return n >= 0 && n <= 255 ? static_cast<uint8_t>(n) : 255;
}

// Read and written in this order.
SettingTable MonitorSettings() {
    using S = ButtonSettings;
    using Button = StyleButton;
    // Only loading is replaced. Setting by name keeps the function from PlainField, so 300 is
    // refused there with false but loads from storage as 255.
    auto opacityRow = [](const wchar_t* name, uint8_t S::*field) {
        SettingRow row = PlainField(name, 255, field);
        row.load = [field](B& b, const PropertyValue& v) { b.MutableSettings().*field = OpacityFrom(v); };
        return row;
    };
    SettingRow captionEffects = PlainField(L"CaptionEffects", 0, &S::captionEffects);
    captionEffects.writtenDefault = SettingTable::Constant(L"");  // a text: the number is always written
    // The 0 is only a filler until the next line replaces both defaults with functions, which look
    // the system colour up when asked.
    SettingRow foreColorHover = PlainField(L"ForeColorHover", 0, &S::foreColorHover);
    foreColorHover.readDefault = foreColorHover.writtenDefault = [](const B&) { return SysColorValue(COLOR_BTNTEXT); };
    SettingRow tooltipBackColor = PlainField(L"TooltipBackColor", 0, &S::tooltipBackColor);
    tooltipBackColor.readDefault = tooltipBackColor.writtenDefault = [](const B&) { return SysColorValue(COLOR_INFOBK); };
    SettingRow rightToLeft = SettingField(L"RightToLeft", false, &S::captionRtl, SettingTable::Through(&Button::SetRightToLeft));
    // One stored key stands for two fields, but the row reads back captionRtl alone. Loading and
    // SetRightToLeft therefore both write the pair, or the tooltip's direction would drift from
    // the caption's.
    rightToLeft.load = [](B& b, const PropertyValue& v) { b.MutableSettings().captionRtl = b.MutableSettings().tooltipRtl = v.AsBool(); };
    return SettingTable({
        ButtonStyleRow(),
        ShowFocusRectRow(),
        FontRow(),
        BackColorRow<Button>(),
        EnabledRow(),
        CaptionRow(),
        ValueRow(),
        MousePointerRow(),
        HandPointerRow<Button>(),
        MouseIconRow<Button>(),
        PictureField(L"PictureNormal", &S::pictureNormal, &Button::SetPictureNormal),
        PictureField(L"PictureHot", &S::pictureHot, &Button::SetPictureHot),
        PictureField(L"PictureDown", &S::pictureDown, &Button::SetPictureDown),
        PlainField(L"PictureShadow", false, &S::pictureShadow),
        opacityRow(L"PictureOpacity", &S::pictureOpacity),
        opacityRow(L"PictureOpacityOnOver", &S::pictureOpacityOnOver),
        PlainField(L"DisabledPictureMode", 0, &S::disabledPictureMode),
        PlainField(L"PicturePushOnHover", false, &S::picturePushOnHover),
        PlainField(L"PictureEffectOnOver", 1, &S::pictureEffectOnOver),
        PlainField(L"PictureEffectOnDown", 2, &S::pictureEffectOnDown),
        MaskColorRow(),
        UseMaskColorRow(L"UseMaskColor", true),
        captionEffects,
        SettingField(L"Mode", 0, &S::mode, SettingTable::Through(&Button::SetMode)),
        PictureAlignRow(),
        CaptionAlignRow(),
        ForeColorRow<Button>(),
        foreColorHover,
        PlainField(L"DropDownSeparator", false, &S::dropDownSeparator),
        PlainField(L"TooltipTitle", L"", &S::tooltipTitle),
        PlainField(L"ToolTip", L"", &S::toolTip),
        PlainField(L"TooltipIcon", 0, &S::toolTipIcon, L"ToolTipIcon"),
        PlainField(L"TooltipType", 0, &S::toolTipType, L"ToolTipType"),
        tooltipBackColor,
        rightToLeft,
        PlainField(L"DropDownSymbol", 0, &S::dropDownSymbol),
        SettingField(L"ColorScheme", 0, &S::colorScheme, SettingTable::Through(&Button::SetColorScheme)),
        WindowHandleRow(L"hWnd"),
    });
}

}  // namespace

const StyleButtonVariant& MonitorStyleButtonVariant() {
    // Built on the first call and shared by all buttons of this build, so nothing about a single
    // button may go into it.
    static const StyleButtonVariant variant{
        MonitorSettings(),
        &StandardPainterFor,
        &StyleButtonRegion,
        [](int32_t style) { return style != 0 && style != 6; },
        [](ButtonSettings& s) {
            // InitProperties runs the same two calls in the same order.
            ResetColorScheme(s);
            ApplyStyleColors(s);
        },
    };
    return variant;
}

// --- life cycle ---

StyleButton::StyleButton() : StyleButtonBase(MonitorStyleButtonVariant()) {}

StyleButton::~StyleButton() = default;

// Gives a button its starting state. Most values go straight into settings_ without a change
// notice; only the font is announced.
void StyleButton::InitProperties() {
    settings_.showFocusRect = true;
    settings_.enabled = true;
    settings_.buttonStyle = 13;
    settings_.caption = Site().AmbientDisplayName();
    rt::Surface& surface = GetSurface();
    surface.SetFontName(L"Tahoma");
    // The surface makes the font from the name. Reading it back gives settings_ the font that is
    // then set on the surface, so both hold the same one.
    settings_.font = surface.GetFont();
    surface.SetFont(settings_.font);
    RedrawButton();
    PropertyChanged(L"Font");
    WatchFontChanges();
    settings_.pictureOpacity = settings_.pictureOpacityOnOver = 255;
    settings_.pictureAlign = kPictureLeftOfCaption;
    settings_.captionAlign = kCaptionCentre;
    settings_.useMaskColor = true;
    settings_.maskColor = 0xE0E0E0;
    w_ = surface.PixelWidth();
    h_ = surface.PixelHeight();
    // Both calls receive the whole of settings_, so they come after the style and the other
    // starting values are in place.
    ResetColorScheme(settings_);
    ApplyStyleColors(settings_);
    surface.Refresh();
}

// CreateTooltip shows the tip text in a window of its own, so the container's text is emptied
// while the button is shown and given back in Hide.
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
    if (settings_.buttonStyle != 4) settings_.colorScheme = kUserScheme;  // look 4 keeps its scheme
    PropertyChanged(L"BackColor");
    RedrawButton();
}

void StyleButton::SetColorScheme(int32_t scheme) {
    settings_.colorScheme = static_cast<ColorScheme>(scheme);
    PropertyChanged(L"ColorScheme");
    // Reads from settings_, so the new scheme has to be stored first; the redraw then shows the
    // new colours.
    ApplyStyleColors(settings_);
    RedrawButton();
}

void StyleButton::SetForeColor(rt::OleColor colour) {
    settings_.foreColor = colour;
    PropertyChanged(L"ForeColor");
    // The surface keeps its own text colour, so it has to be told as well, just as the ForeColor
    // row does on loading.
    GetSurface().SetForeColor(colour);
    RedrawButton();
}

void StyleButton::SetHandPointer(bool on) {
    settings_.handPointer = on;
    PropertyChanged(L"HandPointer");
    if (on) {
        LoadHandCursor();
        // Takes the surface off the 99 that SetMouseIcon sets, so a picture set earlier does not
        // compete with the hand.
        GetSurface().SetMousePointer(0);
    }
    RedrawButton();
}

void StyleButton::SetMode(int32_t mode) {
    settings_.mode = static_cast<ButtonMode>(mode);
    // Another mode may have left the face down; a push button starts released.
    if (settings_.mode == kPushMode) flags_.face = Face::Normal;
    RedrawButton();
    PropertyChanged(L"Value");
    PropertyChanged(L"Mode");
}

void StyleButton::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    rt::Surface& surface = GetSurface();
    // Noted before the move, which leaves icon empty.
    const bool hasIcon = icon != nullptr;
    surface.SetMouseIcon(std::move(icon));
    if (!hasIcon) {
        surface.SetMousePointer(0);
    } else {
        // An icon and the hand pointer exclude each other: setting an icon turns the hand off and
        // announces that, while removing the icon leaves handPointer alone.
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
    // The hot and down pictures go with the normal one, which matches SetPictureAfterNormal:
    // through these setters neither is stored while there is no normal picture.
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
        // The field asked for stays empty: on a button without pictures a first SetPictureHot
        // fills pictureNormal and announces PictureNormal, and a second one fills pictureHot.
        settings_.pictureNormal = std::move(picture);
        PropertyChanged(L"PictureNormal");
        return;
    }
    StoreSetting(field, std::move(picture), name);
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
    // The cast gives null for a null pointer and for a control that is not a menu; in both cases
    // the menu set earlier stays attached.
    if (!m) return;
    // Plain pointers, not owned: the menus must outlive their use here or be dropped with
    // UnsetPopupMenu.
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
    // If this stayed set, CreateTooltip would go on refusing to show a tip after the menu is gone.
    flags_.menuClosedOver = false;
}

void StyleButton::OpenWebsite(const std::wstring& address) {
    // An address that fails the check is ignored without any notice to the caller.
    if (!IsWebAddress(address)) return;
    // The values follow the order of ShellOpenRequest's members: owner, verb, file, show,
    // parameters.
    ShellOpen(ShellOpenRequest{hWnd(), L"open", address, SW_SHOWNORMAL, {}});
}

void StyleButton::ShowPopupMenu() {
    if (!menu_) return;
    const rt::Surface& surface = GetSurface();
    // Set before the menu opens, so code that runs while it is up can tell; it is taken back if
    // PlacePopup decides against showing.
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
    // With the pointer over the button, menuClosedOver holds the tooltip back, while menuShowing,
    // the held flags and the face stay as they are. Anywhere else the code below releases
    // everything and redraws the normal face.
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
    // No tip for a disabled or pressed button, nor after a menu closed over it. An existing tip
    // window is left as it is in these cases.
    if (!settings_.enabled || flags_.menuClosedOver || flags_.face == Face::Down) return;
    // The window is built anew on each call, so changes to the text, type, direction or colour
    // show up without updating a live one.
    tooltip_.reset();
    // A static local, so the registration runs once, on the first tip of the process.
    static const bool registered = rt::RegisterCommonControls(ICC_WIN95_CLASSES);
    (void)registered;
    const HWND self = hWnd();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // TTS_NOPREFIX keeps an ampersand in the text from being treated as a prefix character and
    // removed.
    const DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX | (settings_.toolTipType == kBalloonTip ? TTS_BALLOON : 0);
    tooltip_.reset(::CreateWindowExW(settings_.tooltipRtl ? WS_EX_LAYOUTRTL : 0, TOOLTIPS_CLASSW, nullptr, style,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, self, nullptr,
                                     instance, nullptr));
    if (!tooltip_) return;
    const HWND tip = tooltip_.get();
    // Adds the shadow to the class: every later tooltip window of the process has it too.
    ::SetClassLongPtrW(tip, GCL_STYLE, ::GetClassLongPtrW(tip, GCL_STYLE) | CS_DROPSHADOW);
    ::SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    // Both branches add the same tool and title; the second converts the texts to ANSI first and
    // sends the ANSI messages.
    if (flags_.unicodeText) {
        TTTOOLINFOW tool{};
        // This size leaves out the structure's last member, which older versions of the common
        // controls do not know and would reject.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // TTF_IDISHWND makes the whole window the tool, named by its handle in uId. TTF_SUBCLASS
        // lets the tooltip watch the mouse messages itself, so the button need not relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = self;
        tool.uId = reinterpret_cast<UINT_PTR>(self);
        ::GetClientRect(self, &tool.rect);
        tool.hinst = instance;
        // The member is not const, but adding a tool only reads the text.
        tool.lpszText = const_cast<wchar_t*>(settings_.toolTip.c_str());
        ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        // Sent when either is set, so an icon without a title still reaches the tooltip.
        if (!settings_.tooltipTitle.empty() || settings_.toolTipIcon != 0)
            ::SendMessageW(tip, TTM_SETTITLEW, settings_.toolTipIcon,
                           reinterpret_cast<LPARAM>(settings_.tooltipTitle.c_str()));
    } else {
        // Named variables, because the messages below get pointers into them; SendMessage returns
        // only once the message is handled, so they live long enough.
        std::string text = rt::ToAnsi(settings_.toolTip), title = rt::ToAnsi(settings_.tooltipTitle);
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        // Without TTF_IDISHWND the tool is the client rectangle as it is now, and uId is only its
        // identifier.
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
    // 0 means the tooltip keeps its own background, so plain black cannot be chosen.
    if (settings_.tooltipBackColor != 0)
        ::SendMessageW(tip, TTM_SETTIPBKCOLOR, TranslateColorRef(settings_.tooltipBackColor), 0);
}

}  // namespace controls
