/*
 * Draws and runs the launcher's button on top of StyleButtonBase. A shared variant object supplies
 * the stored settings, painters, regions and per-style colours, while the class decides what input
 * does. Handlers typically change settings_ and flags_ (face, pointerInside, mouseHeld,
 * spaceHeld), redraw, and then raise the event, so listeners see the new state. After each face,
 * AfterFace measures, places and draws the caption and picture. The pointer counts as inside only
 * once OnWatchedMessage has handled a WM_MOUSEMOVE, so hover depends on WatchWindows having
 * registered that message.
 */
#include "launcher_controls/launcher_style_button.h"

#include <windowsx.h>

#include "controls/access_key.h"
#include "controls/color_ops.h"
#include "controls/setting_rows.h"
#include "runtime/core/keystrokes.h"
#include "launcher_controls/launcher_faces.h"
#include "launcher_controls/legacy_caption.h"
#include "runtime/core/message_box.h"

namespace launcher_controls {

using controls::ButtonSettings;
using controls::Face;
using controls::LeaveTracker;
using controls::MessageWatcher;
using controls::SettingRow;
using controls::TranslateColorRef;
using rt::PropertyValue;

// The style number decides the result, so buttonStyle must be set before the call. An unlisted
// style keeps its current backColor but still gets the button-text colour and showFocusRect false;
// style 20, for instance, changes only those two.
void ApplyLauncherStyleColors(ButtonSettings& s) {
    using controls::SystemColor;
    COLORREF back = 0;
    // A separate flag is needed because the starting value 0 is also a real colour, black.
    bool known = true;
    switch (s.buttonStyle) {
        case 0: case 1: case 8: case 9: case 11: case 12: back = SystemColor(COLOR_BTNFACE); break;
        case 2: back = RGB(236, 235, 231); break;
        case 3: back = RGB(241, 241, 236); break;
        case 4: back = controls::ShiftColor(RGB(212, 212, 212), 0.06); break;
        case 5: back = RGB(0, 109, 170); break;
        case 6: back = RGB(213, 214, 225); break;
        case 7: case 10: back = RGB(173, 209, 255); break;
        case 13: back = RGB(202, 225, 252); break;
        case 14: back = RGB(208, 208, 208); break;
        case 15: back = RGB(167, 202, 230); break;
        default: known = false; break;
    }
    if (known) s.backColor = TranslateColorRef(back);
    s.foreColor = s.buttonStyle == 5 ? RGB(255, 255, 255) : SystemColor(COLOR_BTNTEXT);
    switch (s.buttonStyle) {
        case 0: case 1: case 5: case 6: case 15: s.showFocusRect = true; break;
        default: s.showFocusRect = false; break;
    }
}

namespace {

using B = controls::StyleButtonBase;

// Read in table order, written in the order listed after it.
controls::SettingTable LauncherSettings() {
    using S = ButtonSettings;
    using controls::SettingTable;
    SettingRow pictureSize =
        controls::SettingField(L"PictureSize", 0, &S::pictureSize, SettingTable::Through(&StyleButton::SetPictureSize));
    // Only the written key has the small p; the row's own name and its entry in the write order
    // below keep the capital.
    pictureSize.writtenAs = L"pictureSize";
    // Check-box mode is the common button's check mode; push mode otherwise.
    SettingRow checkBoxMode{L"CheckBoxMode", SettingTable::Constant(false), SettingTable::Constant(false),
                            [](const B& b) { return PropertyValue(b.Settings().mode == controls::kCheckMode); },
                            [](B& b, const PropertyValue& v) { b.MutableSettings().mode = v.AsBool() ? controls::kCheckMode : controls::kPushMode; },
                            SettingTable::Through(&StyleButton::SetCheckBoxMode)};
    // The hwnd row has no entry in the write order. The order list refers to rows by name, so
    // renaming a row, including the oddly spelled UseMaskCOlor, means changing both lists.
    return SettingTable(
        {
            controls::ButtonStyleRow(),
            controls::ShowFocusRectRow(),
            controls::FontRow(),
            controls::BackColorRow<StyleButton>(),
            controls::EnabledRow(),
            controls::CaptionRow(),
            controls::ValueRow(),
            controls::MousePointerRow(),
            controls::HandPointerRow<StyleButton>(),
            controls::MouseIconRow<StyleButton>(),
            controls::PictureField(L"Picture", &S::pictureNormal, &StyleButton::SetPicture),
            controls::PictureField(L"PictureHover", &S::pictureHot, &StyleButton::SetPictureHover),
            pictureSize,
            controls::MaskColorRow(),
            controls::UseMaskColorRow(L"UseMaskCOlor", false),
            checkBoxMode,
            controls::PictureAlignRow(),
            controls::CaptionAlignRow(),
            controls::ForeColorRow<StyleButton>(),
            controls::WindowHandleRow(L"hwnd"),
        },
        {L"ButtonStyle", L"ShowFocusRect", L"Enabled", L"Font", L"BackColor", L"Caption", L"ForeColor",
         L"CheckBoxMode", L"Value", L"MousePointer", L"HandPointer", L"MouseIcon", L"Picture", L"PictureHover",
         L"PictureAlign", L"PictureSize", L"UseMaskCOlor", L"MaskColor", L"CaptionAlign"});
}

}  // namespace

const controls::StyleButtonVariant& LauncherStyleButtonVariant() {
    // Built on the first call and then shared by reference: the StyleButton constructor hands this
    // same object to the base, so nothing that belongs to one button can live in it.
    static const controls::StyleButtonVariant variant{
        LauncherSettings(),
        &LauncherPainterFor,
        &LauncherRegionFor,
        &LauncherCheckedShowsDown,
        &ApplyLauncherStyleColors,
    };
    return variant;
}

// --- life cycle ---

StyleButton::StyleButton() : StyleButtonBase(LauncherStyleButtonVariant()) {
    settings_.buttonStyle = 0;
    settings_.useMaskColor = false;
}

// The font is read back after the name is set, so that settings_.font is taken with the new name
// in place. The colours come last because they depend on buttonStyle; for style 0 they set
// showFocusRect to true once more.
void StyleButton::InitProperties() {
    settings_.showFocusRect = true;
    settings_.enabled = true;
    settings_.buttonStyle = 0;
    settings_.caption = Site().AmbientDisplayName();
    rt::Surface& surface = GetSurface();
    surface.SetFontName(L"Tahoma");
    settings_.font = surface.GetFont();
    settings_.pictureAlign = controls::kPictureLeftOfCaption;
    settings_.captionAlign = controls::kCaptionCentre;
    settings_.useMaskColor = false;
    settings_.maskColor = 0xE0E0E0;
    w_ = surface.PixelWidth();
    h_ = surface.PixelHeight();
    ApplyLauncherStyleColors(settings_);
}

// The default-button flag is refreshed whichever ambient property changed, but only two names lead
// to a redraw. A disabled button, or one with the pointer inside, is left as painted and shows the
// new flag at its next redraw.
void StyleButton::AmbientChanged(std::wstring_view name) {
    flags_.showAsDefault = Site().AmbientDisplayAsDefault();
    const bool redrawn = rt::NamesEqual(name, L"DisplayAsDefault") || rt::NamesEqual(name, L"BackColor");
    if (redrawn && settings_.enabled && !flags_.pointerInside) RedrawButton();
}

// --- drawing ---

void StyleButton::AfterFace() {
    // Runs over the finished face. Placement is computed from measurements alone and touches no
    // device context; drawing then uses its result, so both must be given the same face.
    rt::Surface& surface = GetSurface();
    const ButtonSettings& s = settings_;
    LegacyPlacementInput place;
    place.w = w_;
    place.h = h_;
    place.tw = static_cast<int>(surface.TextWidth(s.caption));
    place.th = static_cast<int>(surface.TextHeight(s.caption));
    // The box is sized by the normal picture. The hover picture is drawn into the same box, so its
    // own dimensions do not affect the layout.
    const SIZE size = LegacyPictureSize(s.pictureNormal.get(), s.pictureSize);
    place.pw = size.cx;
    place.ph = size.cy;
    place.hasPicture = s.pictureNormal != nullptr;
    place.pictureAlign = s.pictureAlign;
    place.captionAlign = s.captionAlign;
    place.hasAccessKey = !surface.AccessKeys().empty();
    place.style = s.buttonStyle;
    place.face = flags_.face;
    const LegacyPlacement at = PlaceLegacyCaptionAndPicture(place);
    // A pressed face and style 5 report no new rectangle. The one from an earlier paint is then
    // kept, and FocusRect goes on returning it for style 6.
    if (at.focusRectChanged) captionFocusRect_ = at.focusRect;

    LegacyDrawInput draw;
    draw.dc = surface.Dc();
    draw.picture = s.pictureNormal.get();
    draw.pictureHover = s.pictureHot.get();
    draw.caption = s.caption;
    draw.enabled = s.enabled;
    draw.textColour = s.enabled ? TranslateColorRef(s.foreColor) : controls::SystemColor(COLOR_GRAYTEXT);
    draw.checked = s.Checked();
    // A system colour names the key colour it stands for.
    draw.maskColour = TranslateColorRef(s.maskColor);
    draw.useMaskColor = s.useMaskColor;
    draw.unicodeText = flags_.unicodeText;
    DrawLegacyCaptionAndPicture(draw, at, flags_.face);
}

RECT StyleButton::FocusRect(const RECT& standard) {
    // Style 6 marks the caption where the previous paint placed it.
    return settings_.buttonStyle == 6 ? captionFocusRect_ : standard;
}

// --- members ---

void StyleButton::SetBackColor(rt::OleColor colour) { StoreSetting(&ButtonSettings::backColor, colour, L"BackColor"); }

void StyleButton::SetCheckBoxMode(bool on) {
    settings_.mode = on ? controls::kCheckMode : controls::kPushMode;
    // Leaving check-box mode drops a face that may still be Down or Hot, so the redraw below
    // starts from the resting look.
    if (!on) flags_.face = Face::Normal;
    RedrawButton();
    PropertyChanged(L"Value");
    PropertyChanged(L"CheckBoxMode");
}

void StyleButton::SetForeColor(rt::OleColor colour) {
    settings_.foreColor = colour;
    PropertyChanged(L"ForeColor");
    GetSurface().SetForeColor(colour);
    Resize();
}

void StyleButton::SetHandPointer(bool on) {
    settings_.handPointer = on;
    PropertyChanged(L"HandPointer");
    if (on && RunMode()) LoadHandCursor();
}

void StyleButton::SetMouseIcon(std::shared_ptr<rt::Picture> icon) {
    rt::Surface& surface = GetSurface();
    // Noted before the move, because a moved-from shared_ptr is null and the test two lines down
    // would then always pick 0. SetPicture and SetPictureHover take their flag early for the same
    // reason.
    const bool hasIcon = icon != nullptr;
    surface.SetMouseIcon(std::move(icon));
    surface.SetMousePointer(hasIcon ? 99 : 0);
    PropertyChanged(L"MouseIcon");
}

void StyleButton::RedrawOrResize(bool picture) {
    if (picture) RedrawButton();
    else Resize();
}

void StyleButton::SetPicture(std::shared_ptr<rt::Picture> picture) {
    const bool set = picture != nullptr;
    settings_.pictureNormal = std::move(picture);
    PropertyChanged(L"Picture");
    RedrawOrResize(set);
}

void StyleButton::SetPictureHover(std::shared_ptr<rt::Picture> picture) {
    const bool set = picture != nullptr;
    // A hover picture given while there is no normal one serves as both, since drawing starts from
    // the normal picture and would otherwise show nothing. The pointer is copied here and moved
    // only afterwards, so both settings share one Picture.
    if (!settings_.pictureNormal) {
        settings_.pictureNormal = picture;
        PropertyChanged(L"Picture");
    }
    settings_.pictureHot = std::move(picture);
    PropertyChanged(L"PictureHover");
    RedrawOrResize(set);
}

void StyleButton::SetPictureSize(int32_t size) {
    StoreSetting(&ButtonSettings::pictureSize, static_cast<controls::PictureSize>(size), L"PictureSize");
}

void StyleButton::About() {
    rt::ShowMessageBox(hWnd(), L"StyleButton\r\nThe launcher's owner-drawn button with a hover picture and a check-box mode.",
                       L"About", MB_OK | MB_ICONINFORMATION);
}

void StyleButton::zSubclass_Proc(bool before, bool& handled, LRESULT& result, HWND hwnd, UINT message,
                                 WPARAM wParam, LPARAM lParam) {
    OnSubclassMessage(before, handled, result, hwnd, message, wParam, lParam);
}

// --- input ---

void StyleButton::MouseDown(int16_t button, int16_t shift, float x, float y) {
    // The press is recorded for whichever button went down, but the others stop at the next line
    // and raise no MouseDown event. Pressing with the pointer not yet marked inside sets mouseHeld
    // and leaves the face alone.
    RecordPress(button, shift, x, y);
    if (button != rt::kLeftButton) return;
    flags_.focused = true;
    flags_.mouseHeld = true;
    if (flags_.pointerInside) flags_.face = Face::Down;
    RedrawButton();
    RaiseMouseEvent(L"MouseDown", button, shift, x, y);
}

void StyleButton::MouseMove(int16_t button, int16_t shift, float x, float y) {
    // The cursor is read from the system rather than from x and y, to ask which window is really
    // under it now. While the mouse is captured, moves can arrive from outside the button, and
    // each of those raises MouseLeave here.
    POINT pointer{};
    ::GetCursorPos(&pointer);
    const HWND self = hWnd();
    if (::WindowFromPoint(pointer) != self) {
        flags_.pointerInside = false;
        RaiseEvent(L"MouseLeave");
    }
    // Tracking is requested again on every move, because a TrackMouseEvent request is used up once
    // its leave message has been sent.
    leaveTracker_.Track(self);
    // On the first move of a stay this is still false: OnWatchedMessage sets it after this handler
    // and paints the hot face itself. With Space held and no mouse button, the face stays as the
    // key left it.
    if (flags_.pointerInside) {
        HandPointerStep();
        if (flags_.mouseHeld) flags_.face = Face::Down;
        else if (!flags_.spaceHeld) flags_.face = Face::Hot;
        RedrawButton();
    }
    RaiseMouseEvent(L"MouseMove", button, shift, x, y);
}

void StyleButton::MouseUp(int16_t button, int16_t shift, float x, float y) {
    HandPointerStep();
    if (button == rt::kLeftButton) {
        flags_.mouseHeld = false;
        if (ReleasedInside(x, y)) {
            // The value flips before the redraw and before Click, so a Click listener already
            // reads the new state. Click in turn comes before MouseUp.
            if (CheckBoxMode()) settings_.value = !settings_.value;
            RedrawButton();
            RaiseEvent(L"Click");
        }
    }
    RaiseMouseEvent(L"MouseUp", button, shift, x, y);
}

// Return clicks at the key press, with no change of face or value. The arrow keys are turned into
// Tab or Shift+Tab keystrokes to move the focus. In both cases the KeyDown event still follows.
void StyleButton::KeyDown(int16_t& keyCode, int16_t shift) {
    switch (keyCode) {
        case VK_RETURN:
            RaiseEvent(L"Click");
            break;
        case VK_SPACE:
            if (!flags_.mouseHeld) {
                // Alt+Space leaves before any flag or capture is touched and raises no KeyDown;
                // Windows uses that combination for the window menu.
                if (shift == rt::kAltMask) return;
                // The key held down repeats its key-down: one press all the same.
                if (!flags_.spaceHeld) {
                    flags_.spaceHeld = true;
                    // A check box flips now and shows it at the key's release.
                    if (CheckBoxMode()) settings_.value = !settings_.value;
                    else SetFace(Face::Down);
                }
            }
            CaptureForSpace();
            break;
        case VK_LEFT: case VK_UP:
            rt::SendKeystrokes(L"+{TAB}");
            break;
        case VK_RIGHT: case VK_DOWN:
            rt::SendKeystrokes(L"{TAB}");
            break;
        default:
            break;
    }
    RaiseKeyEvent(L"KeyDown", keyCode, shift);
}

// Ends a Space press; other keys raise no KeyUp event. The face afterwards depends on the pointer:
// Normal outside, Down inside with the mouse button held, Hot inside otherwise. A Space press
// clicks even with the pointer outside, but not when the mouse button is held inside.
void StyleButton::KeyUp(int16_t& keyCode, int16_t shift) {
    if (keyCode != VK_SPACE) return;
    // The capture taken at the key's press ends with it, and only a press that began here clicks.
    const bool ownPress = flags_.spaceHeld;
    if (::GetCapture() == hWnd()) ::ReleaseCapture();
    if (!flags_.pointerInside) {
        flags_.face = Face::Normal;
        RedrawButton();
        if (ownPress) RaiseEvent(L"Click");
    } else if (flags_.mouseHeld) {
        flags_.face = Face::Down;
        RedrawButton();
    } else {
        flags_.face = Face::Hot;
        RedrawButton();
        if (ownPress) RaiseEvent(L"Click");
    }
    RaiseKeyEvent(L"KeyUp", keyCode, shift);
    // Cleared only after the events, so listeners of Click and KeyUp run while the button still
    // counts Space as held. Clearing mouseHeld as well means the next move inside shows Hot rather
    // than Down.
    flags_.spaceHeld = false;
    flags_.mouseHeld = false;
}

void StyleButton::GotFocus() {
    flags_.focused = true;
    // Only the flag is set, without a redraw here. With the mouse held and the pointer outside,
    // the face is left as it was.
    if (flags_.pointerInside) flags_.face = Face::Hot;
    else if (!flags_.mouseHeld) flags_.face = Face::Normal;
}

// --- watched windows ---

LeaveTracker StyleButton::ChooseLeaveTracker() const {
    // User32 is preferred, with the common controls' _TrackMouseEvent as the fallback.
    // Source::None stands for neither being exported.
    if (controls::IsFunctionExported("TrackMouseEvent", "User32")) return LeaveTracker(LeaveTracker::Source::User32);
    if (controls::IsFunctionExported("_TrackMouseEvent", "Comctl32")) return LeaveTracker(LeaveTracker::Source::Comctl32);
    return LeaveTracker(LeaveTracker::Source::None);
}

void StyleButton::WatchWindows() {
    // Without leave notifications nothing is watched: the pointer is then never seen inside.
    if (!flags_.leaveTrackingAvailable) return;
    const HWND self = hWnd();
    // Both windows must be watched before any message is added; if either fails, no message is
    // registered and the button works without hover.
    if (!watcher_.Watch(self) || !watcher_.Watch(ownerHwnd_)) return;
    watcher_.AddMessage(self, WM_MOUSEMOVE, MessageWatcher::kAfter);
    watcher_.AddMessage(self, WM_MOUSELEAVE, MessageWatcher::kAfter);
    watcher_.AddMessage(ownerHwnd_, OwnerActivationMessage(), MessageWatcher::kAfter);
}

void StyleButton::OnWatchedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE: {
            // The entry: once per stay of the pointer, after the move handler ran. While the button
            // holds the mouse (Space held) moves come from anywhere: only one over it enters.
            if (flags_.pointerInside) return;
            // With capture, the coordinates are relative to this window and may be negative, so
            // they are read as signed values and converted to the screen before asking which
            // window lies there.
            if (::GetCapture() == hwnd) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (!::ClientToScreen(hwnd, &at) || ::WindowFromPoint(at) != hwnd) return;
            }
            flags_.pointerInside = true;
            leaveTracker_.Track(hwnd);
            if (!flags_.spaceHeld) flags_.face = Face::Hot;
            RedrawButton();
            RaiseEvent(L"MouseEnter");
            return;
        }
        case WM_MOUSELEAVE:
            flags_.pointerInside = false;
            // With Space held, the pressed look must last until the key is released: only
            // pointerInside changes, with no redraw and no MouseLeave. KeyUp later sees the
            // pointer outside and sets the Normal face.
            if (flags_.spaceHeld) return;
            if (settings_.enabled) flags_.face = Face::Normal;
            RedrawButton();
            RaiseEvent(L"MouseLeave");
            return;
        case WM_THEMECHANGED:
        case WM_SYSCOLORCHANGE:
            return;  // this build does not watch them
        default:
            StyleButtonBase::OnWatchedMessage(hwnd, message, wParam, lParam);
            return;
    }
}

}  // namespace launcher_controls
