#include "launcher_controls/icon_button.h"

#include <climits>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>
#include "imaging/image32.h"
#include "launcher_controls/icon_button/face_plan.h"
#include "launcher_controls/icon_button/gradients.h"
#include "launcher_controls/icon_button/marks.h"
#include "launcher_controls/icon_button/theme_faces.h"
#include "runtime/core/app_info.h"
#include "runtime/core/message_box.h"
#include "runtime/core/start_timeline.h"

namespace launcher_controls {

using rt::PropertyValue;
namespace ib = icon_button;

namespace {

constexpr uint32_t kPollMilliseconds = 50;
constexpr int16_t kSpace = 32;
constexpr int16_t kEnter = 13;

constexpr rt::OleColor kDefaultDisableColor = RGB(212, 212, 212);
constexpr rt::OleColor kDefaultEffectColor = RGB(200, 200, 200);

// A failing step of a redraw loses only its own part of the picture.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

// The caption colour a theme gives a disabled button; nullopt keeps the present one.
std::optional<rt::OleColor> ThemeDisableColor(int32_t theme) {
    switch (theme) {
        case 1: case 2: case 4: case 5: case 6: return RGB(183, 182, 186);
        case 3: return RGB(154, 182, 200);
        case 7: case 8: case 9: return RGB(201, 199, 186);
        default: return std::nullopt;
    }
}

std::wstring IconSourceWarning(bool empty) {
    const wchar_t* crlf = L"\r\n";
    std::wstring text = empty ? L"Null Value!" : L"Incorrect Source!";
    text += crlf;
    text += crlf;
    text += empty ? L"Plaese Enter Icon Image Source in IconSource." : L"Plaese Enter Correct Source in IconSource.";
    for (const wchar_t* line : {L"Icon Image Extention is: ",
                                L"*.bmp / *.gif / *.jpg / *.ico / *.png / *.wmf / *.emf / *.cur / *.jpeg", L"",
                                L"For Example:", L"C:\\My Pic.bmp"}) {
        text += crlf;
        text += line;
    }
    return text;
}

std::wstring VersionTitle() {
    const rt::VersionNumbers v = rt::ProgramVersion();
    return L"Icon Button Ver." + std::to_wstring(v.major) + L"." + std::to_wstring(v.minor) + L"." +
           std::to_wstring(v.revision) + L".";
}

// The value type a property's setter takes.
template <typename Setter>
struct SetterParameterOf;
template <typename T>
struct SetterParameterOf<void (IconButton::*)(T)> {
    using Type = std::decay_t<T>;
};
template <typename Setter>
using SetterParameter = typename SetterParameterOf<Setter>::Type;

}  // namespace

IconButton::IconButton() { ExposeStoredProperties(Table()); }

IconButton::~IconButton() = default;

// The rows in the order a stored control is loaded: the theme comes while Enabled still holds its
// first False, and the caption alignment after both offsets (which it sets back to 0). Every row
// is taken in through its property, with the property's checks and side effects.
const rt::StoredProperties<IconButton>& IconButton::Table() {
    using P = rt::StoredProperties<IconButton>;
    using B = IconButton;
    using S = IconButtonSettings;
    // A value crosses as the property's parameter type (TransparencyICO takes 16 bits and keeps a
    // byte), checked against that type before it is narrowed: by name a value that does not fit is
    // refused, and a stored one that does not fit loads as the key's default.
    auto row = [](const wchar_t* name, P::Row::Value byDefault, auto S::*field, auto B::*set) -> P::Row {
        using T = SetterParameter<decltype(set)>;
        auto load = [set, byDefault](B& b, const PropertyValue& v) {
            (b.*set)(rt::ValueAs<T>(rt::FitsSetting<T>(v) ? v : byDefault(b)));
        };
        auto setByName = [set](B& b, const PropertyValue& v) {
            if (!rt::FitsSetting<T>(v)) return false;
            (b.*set)(rt::ValueAs<T>(v));
            return true;
        };
        return {name, byDefault, byDefault, [field](const B& b) { return PropertyValue(b.settings_.*field); },
                load, setByName};
    };
    auto constant = [](PropertyValue v) { return P::Constant(std::move(v)); };
    const P::Row::Value ambientFont = [](const B& b) { return PropertyValue(b.Site().AmbientFont()); };
    static const P table(
        {
            row(L"Caption", constant(L""), &S::caption, &B::SetCaption),
            row(L"IconSource", constant(L""), &S::iconSource, &B::SetIconSource),
            row(L"CaptionDisableColor", constant(kDefaultDisableColor), &S::captionDisableColor, &B::SetCaptionDisableColor),
            row(L"CaptionEffectColor", constant(kDefaultEffectColor), &S::captionEffectColor, &B::SetCaptionEffectColor),
            row(L"CaptionEffect", constant(1), &S::captionEffect, &B::SetCaptionEffect),
            row(L"CaptionOffsetY", constant(0), &S::captionOffsetY, &B::SetCaptionOffsetY),
            row(L"CaptionOffsetX", constant(0), &S::captionOffsetX, &B::SetCaptionOffsetX),
            row(L"ShadowOffsetY", constant(2), &S::shadowOffsetY, &B::SetShadowOffsetY),
            row(L"ShadowOffsetX", constant(2), &S::shadowOffsetX, &B::SetShadowOffsetX),
            row(L"ForeColor", constant(0), &S::foreColor, &B::SetForeColor),
            row(L"Theme", constant(1), &S::theme, &B::SetTheme),
            row(L"FocusDottedRect", constant(true), &S::focusDottedRect, &B::SetFocusDottedRect),
            row(L"Enabled", constant(true), &S::enabled, &B::SetEnabled),
            row(L"Font", ambientFont, &S::font, &B::SetFont),
            row(L"Icon", constant(false), &S::icon, &B::SetIcon),
            row(L"RoundedValue", constant(5), &S::roundedValue, &B::SetRoundedValue),
            row(L"TransparencyICO", constant(100), &S::transparencyICO, &B::SetTransparencyICO),
            row(L"CaptionAlignment", constant(5), &S::captionAlignment, &B::SetCaptionAlignment),
            row(L"IconAlignment", constant(1), &S::iconAlignment, &B::SetIconAlignment),
        },
        {L"Caption", L"IconSource", L"ForeColor", L"CaptionDisableColor", L"CaptionEffectColor", L"CaptionEffect",
         L"CaptionOffsetX", L"CaptionOffsetY", L"ShadowOffsetX", L"ShadowOffsetY", L"Theme", L"FocusDottedRect",
         L"Enabled", L"Font", L"Icon", L"RoundedValue", L"TransparencyICO", L"CaptionAlignment", L"IconAlignment"});
    return table;
}

// --- life cycle ---

void IconButton::Initialize() {
    GetSurface().SetScaleMode(rt::ScaleUnit::Pixels);
    poll_ = &Site().CreateTimer(L"tmrCheck");
    poll_->SetEnabled(false);
    poll_->SetInterval(kPollMilliseconds);
    poll_->SetHandler([this] { PollTick(); });
}

void IconButton::StartPollInRunMode() {
    polling_ = Site().AmbientUserMode();
    if (polling_ && !wake_) {
        wake_ = std::make_unique<rt::MouseWatch>([this](POINT at) { WakeAt(at); });
        // Moved, shown or activated, the form or the button can come under a pointer that stays put.
        wake_->WatchWindow(Site().ParentFormHwnd());
        wake_->WatchWindow(GetSurface().Hwnd());
    }
    Settle();
}

void IconButton::InitProperties() {
    SetCaption(Site().AmbientDisplayName());
    SetIconSource(L"");
    SetForeColor(0);
    SetTheme(1);
    SetFocusDottedRect(true);
    SetEnabled(true);
    SetFont(Site().AmbientFont());
    SetIcon(false);
    SetRoundedValue(5);
    SetTransparencyICO(100);
    SetCaptionAlignment(5);
    SetCaptionOffsetX(0);
    SetCaptionOffsetY(0);
    SetShadowOffsetX(2);
    SetShadowOffsetY(2);
    SetCaptionEffectColor(RGB(255, 255, 255));
    SetCaptionEffect(1);
    SetIconAlignment(1);
    SetCaptionDisableColor(kDefaultDisableColor);
    StartPollInRunMode();
}

void IconButton::ReadProperties(const rt::PropertyBag& bag) {
    // Each row's redraw would be painted over by the next: the face is drawn once, from all of them.
    loading_ = true;
    Table().Read(*this, bag);
    loading_ = false;
    Redraw();
    StartPollInRunMode();
}

void IconButton::WriteProperties(rt::PropertyBag& bag) { Table().Write(*this, bag); }

void IconButton::Terminate() {
    polling_ = false;
    wake_.reset();
    // The timer goes with the control's window.
    if (poll_) poll_->SetEnabled(false);
    poll_ = nullptr;
    pressed_ = hover_ = focused_ = false;
    GetSurface().Cls();
}

void IconButton::Paint() {
    GetSurface().Cls();
    Redraw();
}

void IconButton::Show() {
    if (faceOwed_) Paint();
    Settle();
}

void IconButton::Resize() { Settle(); }

// --- properties ---

void IconButton::Changed(const wchar_t* name) {
    if (loading_) return;
    PropertyChanged(name);
    Redraw();
}

void IconButton::SetCaptionAlignment(int32_t alignment) {
    settings_.captionAlignment = alignment;
    settings_.captionOffsetX = settings_.captionOffsetY = 0;
    Changed(L"CaptionAlignment");
}

void IconButton::SetIconAlignment(int32_t alignment) {
    Store(&IconButtonSettings::iconAlignment, alignment, L"IconAlignment");
}

void IconButton::SetCaption(std::wstring caption) {
    Store(&IconButtonSettings::caption, std::move(caption), L"Caption");
}

void IconButton::SetIconSource(std::wstring path) {
    Store(&IconButtonSettings::iconSource, std::move(path), L"IconSource");
}

void IconButton::SetForeColor(rt::OleColor colour) { Store(&IconButtonSettings::foreColor, colour, L"ForeColor"); }

void IconButton::SetCaptionDisableColor(rt::OleColor colour) {
    Store(&IconButtonSettings::captionDisableColor, colour, L"CaptionDisableColor");
}

void IconButton::SetCaptionEffectColor(rt::OleColor colour) {
    Store(&IconButtonSettings::captionEffectColor, colour, L"CaptionEffectColor");
}

void IconButton::SetCaptionEffect(int32_t effect) {
    Store(&IconButtonSettings::captionEffect, effect, L"CaptionEffect");
}

void IconButton::SetCaptionOffsetX(int16_t offset) {
    Store(&IconButtonSettings::captionOffsetX, offset, L"CaptionOffsetX");
}

void IconButton::SetCaptionOffsetY(int16_t offset) {
    Store(&IconButtonSettings::captionOffsetY, offset, L"CaptionOffsetY");
}

void IconButton::SetShadowOffsetX(int16_t offset) {
    Store(&IconButtonSettings::shadowOffsetX, offset, L"ShadowOffsetX");
}

void IconButton::SetShadowOffsetY(int16_t offset) {
    Store(&IconButtonSettings::shadowOffsetY, offset, L"ShadowOffsetY");
}

void IconButton::SetTheme(int32_t theme) {
    settings_.theme = theme;
    if (!settings_.enabled) {
        if (std::optional<rt::OleColor> colour = ThemeDisableColor(theme)) settings_.captionDisableColor = *colour;
    }
    Changed(L"Theme");
}

void IconButton::SetFocusDottedRect(bool on) { Store(&IconButtonSettings::focusDottedRect, on, L"FocusDottedRect"); }

void IconButton::SetEnabled(bool enabled) {
    settings_.enabled = enabled;
    if (!enabled) pressed_ = false;
    // Focus changes while disabled are not followed (LostFocus clears the look in any case): on
    // enabling the button asks whether it still holds the focus.
    if (enabled) focused_ = Sited() && GetSurface().Hwnd() && ::GetFocus() == GetSurface().Hwnd();
    Changed(L"Enabled");
    Settle();
}

void IconButton::SetFont(std::shared_ptr<rt::Font> font) {
    settings_.font = std::move(font);
    if (settings_.font && Sited()) GetSurface().SetFont(settings_.font);
    Changed(L"Font");
}

void IconButton::SetIcon(bool on) {
    if (on && settings_.iconSource.size() <= 7) {
        rt::ShowMessageBox(Sited() ? Site().ParentFormHwnd() : nullptr, IconSourceWarning(settings_.iconSource.empty()),
                           VersionTitle(), MB_OK);
        on = false;
    }
    settings_.icon = on;
    Changed(L"Icon");
}

void IconButton::SetTransparencyICO(int16_t percent) {
    if (percent < 0 || percent > 100) {
        rt::ShowMessageBox(Sited() ? Site().ParentFormHwnd() : nullptr, L"Please Enter Between 0 TO 100 Value",
                           rt::ProgramName(), MB_OK | MB_ICONERROR);
        percent = 100;
    }
    settings_.transparencyICO = static_cast<uint8_t>(percent);
    Changed(L"TransparencyICO");
}

void IconButton::SetRoundedValue(int32_t value) { Store(&IconButtonSettings::roundedValue, value, L"RoundedValue"); }

bool IconButton::DrawGradientFourColour(HDC objectHdc, int32_t left, int32_t top, int32_t width, int32_t height,
                                        rt::OleColor topLeft, rt::OleColor topRight, rt::OleColor bottomLeft,
                                        rt::OleColor bottomRight) {
    return ib::DrawGradientFourColour(objectHdc, left, top, width, height, topLeft, topRight, bottomLeft, bottomRight);
}

// --- drawing ---

void IconButton::ApplyRegion(int w, int h, int r) {
    // Handing the window the same region again would only repaint it.
    if (region_.w == w && region_.h == h && region_.r == r) return;
    HWND hwnd = GetSurface().Hwnd();
    if (!hwnd) return;
    rt::start_timeline::Span span("window regions set");
    HRGN region = ::CreateRoundRectRgn(0, 0, w, h, r - 1, r - 1);
    if (!region) return;
    // The window owns the region from here on.
    if (!::SetWindowRgn(hwnd, region, TRUE)) {
        ::DeleteObject(region);
        return;
    }
    region_ = {w, h, r};
}

void IconButton::DrawIcon(HDC dc, int w, int h) {
    if (!settings_.icon) return;
    cImage32* image = icons_.Get(settings_.iconSource);
    if (!image) return;
    SIZE fitted{};
    int32_t iw = image->Width(), ih = image->Height();
    // Width and height to draw at; 0 draws the image at its own size.
    int32_t drawnWidth = 0, drawnHeight = 0;
    if (settings_.iconAlignment != 1 && settings_.iconAlignment != 2) {
        int32_t fw = 0, fh = 0;
        image->ScaleImage(w, w, fw, fh, 1);
        fitted = SIZE{fw, fh};
    } else if (iw > w - 2 * ib::kIconMargin || ih > h) {
        // Larger than the room the margins leave: at its own size only a button-sized piece of its
        // edge would show (nothing, for an icon with a transparent border), so it is drawn fitted.
        image->ScaleImage(w - 2 * ib::kIconMargin, h, drawnWidth, drawnHeight, 1);
        if (drawnWidth < 1 || drawnHeight < 1) return;
        iw = drawnWidth;
        ih = drawnHeight;
    }
    const POINT at = ib::IconPosition(w, h, iw, ih, settings_.iconAlignment, fitted);
    image->Render(dc, at.x, at.y, drawnWidth, drawnHeight, settings_.transparencyICO);
}

void IconButton::DrawCaptionStep(HDC dc, int w, int h) {
    ib::CaptionStyle style;
    style.alignment = settings_.captionAlignment;
    style.effect = settings_.captionEffect;
    style.offsetX = settings_.captionOffsetX;
    style.offsetY = settings_.captionOffsetY;
    style.shadowX = settings_.shadowOffsetX;
    style.shadowY = settings_.shadowOffsetY;
    style.colour = rt::TranslateOleColor(GetSurface().ForeColor());
    style.effectColour = rt::TranslateOleColor(settings_.captionEffectColor);
    style.enabled = settings_.enabled;
    ib::DrawCaption(dc, w, h, settings_.caption, style);
}

void IconButton::Redraw() {
    if (!Sited()) return;
    rt::start_timeline::Span span("icon buttons redrawn");
    rt::Surface& surface = GetSurface();
    HDC dc = surface.Dc();
    if (!dc) return;
    if (settings_.roundedValue <= 0) settings_.roundedValue = 1;
    const int w = surface.PixelWidth(), h = surface.PixelHeight(), r = settings_.roundedValue;
    Step([&] { ApplyRegion(w, h, r); });
    Step([&] {
        if (settings_.font && surface.GetFont() != settings_.font) surface.SetFont(settings_.font);
    });
    // Drawn once when the form's load ends, or when a hidden button shows (its buffer is not seen:
    // its face, its icon file read, is drawn then); what a redraw leaves besides its picture stays.
    faceOwed_ = !Site().Extender().Visible();
    if (surface.RedrawsWait() || faceOwed_) {
        if (settings_.theme == 3) surface.SetBackColor(ib::kTheme3Background);
        return;
    }
    ib::ButtonState state;
    state.enabled = settings_.enabled;
    state.pressed = pressed_;
    state.hover = hover_;
    state.focused = focused_;
    state.focusDottedRect = settings_.focusDottedRect;
    if (const ib::ThemeFacePainter paint = ib::ThemePainter(settings_.theme)) {
        const ib::FacePlan plan = ib::PlanFaces(state);
        Step([&] { paint(dc, w, h, r, plan.base); });
        if (plan.over) Step([&] { paint(dc, w, h, r, *plan.over); });
        if (plan.dots) Step([&] { ib::DrawFocusDots(dc, w, h); });
        // Theme 3 clears the surface to white before each face; later clears use white too.
        if (settings_.theme == 3) surface.SetBackColor(ib::kTheme3Background);
        Step([&] { DrawIcon(dc, w, h); });
        surface.SetForeColor(settings_.enabled ? settings_.foreColor : settings_.captionDisableColor);
        Step([&] { DrawCaptionStep(dc, w, h); });
    } else if (hover_ && settings_.focusDottedRect) {
        Step([&] { ib::DrawFocusDots(dc, w, h); });
    }
    // The back buffer goes on screen now: a redraw that does not move the region starts no paint.
    surface.Refresh();
}

// --- input ---

void IconButton::GotFocus() {
    if (!settings_.enabled) return;
    focused_ = true;
    Redraw();
}

void IconButton::LostFocus() {
    // A press whose release goes elsewhere ends with the focus, so its face cannot come back.
    focused_ = pressed_ = false;
    if (settings_.enabled) Redraw();
}

void IconButton::Click() {
    if (settings_.enabled) RaiseEvent(L"Click");
}

void IconButton::DblClick() {
    if (settings_.enabled) RaiseEvent(L"DoubleClick");
}

void IconButton::KeyDown(int16_t& keyCode, int16_t shift) {
    if (!settings_.enabled) return;
    rt::EventArgs args{keyCode, shift};
    RaiseEvent(L"KeyDown", args);
    keyCode = args[0].AsInteger();
    if (keyCode != kSpace) return;
    pressed_ = true;
    Redraw();
}

void IconButton::KeyUp(int16_t& keyCode, int16_t shift) {
    if (!settings_.enabled) return;
    rt::EventArgs args{keyCode, shift};
    RaiseEvent(L"KeyUp", args);
    keyCode = args[0].AsInteger();
    if (keyCode != kSpace) return;
    pressed_ = false;
    Redraw();
}

void IconButton::KeyPress(int16_t& keyAscii) {
    if (!settings_.enabled) return;
    rt::EventArgs args{keyAscii};
    RaiseEvent(L"KeyPress", args);
    keyAscii = args[0].AsInteger();
    if (keyAscii == kEnter) RaiseEvent(L"Click");
}

void IconButton::MouseDown(int16_t button, int16_t shift, float x, float y) {
    if (!settings_.enabled) return;
    if (RaiseMouseEvent(L"MouseDown", button, shift, x, y) != rt::kLeftButton) return;
    pressed_ = true;
    Redraw();
}

void IconButton::MouseMove(int16_t button, int16_t shift, float x, float y) {
    if (settings_.enabled) RaiseMouseEvent(L"MouseMove", button, shift, x, y);
}

void IconButton::MouseUp(int16_t button, int16_t shift, float x, float y) {
    if (!settings_.enabled) return;
    if (RaiseMouseEvent(L"MouseUp", button, shift, x, y) != rt::kLeftButton) return;
    pressed_ = false;
    Redraw();
}

// --- hover ---

void IconButton::PollTick() {
    // Disabled, the poll changes nothing: it sleeps until the button is enabled again.
    if (!settings_.enabled) {
        Settle();
        return;
    }
    poll_->SetEnabled(false);
    ::GetCursorPos(&cursor_);
    const bool over = ::WindowFromPoint(cursor_) == GetSurface().Hwnd();
    if (hover_ != over) {
        rt::EventArgs where{static_cast<int32_t>(cursor_.x), static_cast<int32_t>(cursor_.y)};
        hover_ = over;
        Redraw();
        // A handler that unloads the form ends the poll (Terminate); the button itself stays until
        // this tick is done, though the handler loads the form again.
        RaiseEvent(over ? L"MouseEnters" : L"MouseLeaves", where);
    }
    Settle(cursor_);
}

// Only the window under a pointer within the button's window can be the button's: the poll ticks
// while the hover face shows or the pointer lies there, and sleeps elsewhere until a mouse message
// of the thread, a move, showing or activation of the form or the button, or the button's new size
// finds the pointer there again.
void IconButton::Settle(POINT at) {
    if (!poll_) return;
    const bool awake = polling_ && settings_.enabled && (hover_ || Near(at));
    if (poll_->Enabled() != awake) poll_->SetEnabled(awake);
}

void IconButton::Settle() {
    // Where the pointer is matters only to an enabled poll without a hover face, of a button on
    // screen: no pointer is near a hidden one (Near), and asking where it is takes a round trip to
    // the window server, at every step of a start that makes the buttons before showing them.
    POINT at{LONG_MIN, LONG_MIN};
    const HWND h = Sited() ? GetSurface().Hwnd() : nullptr;
    if (poll_ && polling_ && settings_.enabled && !hover_ && h && ::IsWindowVisible(h) && !::GetCursorPos(&at))
        at = POINT{LONG_MIN, LONG_MIN};
    Settle(at);
}

void IconButton::WakeAt(POINT at) {
    if (poll_ && !poll_->Enabled() && Near(at)) Settle(at);
}

bool IconButton::Near(POINT at) const {
    const HWND h = Sited() ? GetSurface().Hwnd() : nullptr;
    RECT r{};
    return h && ::IsWindowVisible(h) && ::GetWindowRect(h, &r) && ::PtInRect(&r, at);
}

}  // namespace launcher_controls
