/*
 * Turns container notifications, mouse and keyboard input and watched window messages into changes
 * of two shared records, settings_ and flags_, and repaints the button from them. Input handlers
 * choose a face (Normal, Hot or Down), mostly through SetFace, which leads to RedrawButton. That
 * hands a FaceInput snapshot to the painter picked by the variant, and the painter can call back
 * through the FaceHooks such as Layout and CreateRegion. ReadProperties loads the settings and, in
 * run mode only, starts the window watching that Terminate ends.
 */
#include "controls/style_button_base.h"

#include "controls/access_key.h"
#include "controls/color_ops.h"
#include "controls/visual_styles.h"
#include "runtime/forms/control.h"
#include "runtime/forms/message_loop.h"
#include "runtime/core/windows_version.h"
#include "runtime/forms/form.h"
#include "runtime/forms/property_table.h"
#include "runtime/core/start_timeline.h"

namespace controls {

namespace {
// At 96 dpi a pixel is 15 twips, so this is a little under 15 pixels.
constexpr double kMinimumTwips = 220;
}

StyleButtonBase::~StyleButtonBase() = default;

// --- container notifications ---

void StyleButtonBase::Initialize() {
    // ReleasedInside compares the mouse position with the surface's scale size, so this choice
    // makes that test one in pixels.
    GetSurface().SetScaleMode(rt::ScaleUnit::Pixels);
    // Captions and tooltips go to the system as UTF-16 on the NT family, else as ANSI.
    const std::optional<rt::WindowsVersion> version = rt::RunningWindowsVersion();
    // A version that cannot be read counts as not NT, which leaves the flag false.
    flags_.unicodeText = version && (version->platformId & VER_PLATFORM_WIN32_NT) != 0;
}

// The stored settings come first because every later step depends on them: the access key on the
// caption, the cursor on handPointer, and the region and face drawn by Resize on the style.
void StyleButtonBase::ReadProperties(const rt::PropertyBag& bag) {
    variant_.settings.Read(*this, bag);
    rt::Surface& surface = GetSurface();
    surface.SetEnabled(settings_.enabled);
    surface.SetAccessKeys(AccessKeyOf(settings_.caption));
    w_ = surface.PixelWidth();
    h_ = surface.PixelHeight();
    ownerHwnd_ = Site().ParentFormHwnd();
    if (settings_.handPointer) {
        LoadHandCursor();
        // If the cursor did not load, the setting is switched off, because SetCursor with a null
        // handle would make the pointer vanish.
        settings_.handPointer = handCursor_ != nullptr;
    }
    Resize();
    // In design mode the work ends here: no leave tracking is chosen and no window is subclassed.
    if (!RunMode()) return;
    leaveTracker_ = ChooseLeaveTracker();
    flags_.leaveTrackingAvailable = leaveTracker_.Available();
    WatchWindows();
}

void StyleButtonBase::WriteProperties(rt::PropertyBag& bag) { variant_.settings.Write(*this, bag); }

// Raises a side that is too small to the minimum, then takes the new pixel size, region and face.
// A height of 150 twips becomes 220, while one of 300 stays. The resizing_ flag makes a Resize
// that arrives during SetHeight or SetWidth return at once, so the region and face are done once,
// with the final size.
void StyleButtonBase::Resize() {
    if (resizing_) return;
    resizing_ = true;
    rt::Surface& surface = GetSurface();
    if (surface.Height() < kMinimumTwips) surface.SetHeight(kMinimumTwips);
    if (surface.Width() < kMinimumTwips) surface.SetWidth(kMinimumTwips);
    resizing_ = false;
    w_ = surface.PixelWidth();
    h_ = surface.PixelHeight();
    ApplyRegion();
    RedrawButton();
}

// The default-button flag is refreshed on every notice, whatever its name, but only the two
// ambient values that the face uses cause a redraw.
void StyleButtonBase::AmbientChanged(std::wstring_view name) {
    flags_.showAsDefault = Site().AmbientDisplayAsDefault();
    if (rt::NamesEqual(name, L"DisplayAsDefault") || rt::NamesEqual(name, L"BackColor")) RedrawButton();
}

// The font watch goes before the font, since its callback captures this object. Windows are
// released only in run mode, matching ReadProperties, which watches them only then.
void StyleButtonBase::Terminate() {
    fontWatch_.reset();
    settings_.font.reset();
    if (RunMode()) watcher_.UnwatchAll();
}

// --- drawing ---

FaceInput StyleButtonBase::MakeFaceInput(HDC dc) const {
    // A snapshot for one painting: the stored colours are translated to plain COLORREF values
    // here, and the size is the one kept in w_ and h_, so callers need those up to date.
    FaceInput in;
    in.dc = dc;
    in.hwnd = hWnd();
    in.w = w_;
    in.h = h_;
    in.style = settings_.buttonStyle;
    in.face = flags_.face;
    in.back = TranslateColorRef(settings_.backColor);
    in.containerBack = TranslateColorRef(Site().AmbientBackColor());
    in.colorScheme = settings_.colorScheme;
    in.enabled = settings_.enabled;
    in.checked = settings_.Checked();
    in.focused = flags_.focused;
    in.showAsDefault = flags_.showAsDefault;
    in.ownerActive = flags_.ownerActive;
    in.showFocusRect = settings_.showFocusRect;
    in.pointerInside = flags_.pointerInside;
    in.mouseHeld = flags_.mouseHeld;
    in.runMode = RunMode();
    return in;
}

void StyleButtonBase::RedrawButton() {
    if (!Sited()) return;
    rt::start_timeline::Span span("style buttons redrawn");
    rt::Surface& surface = GetSurface();
    if (!surface.Dc()) return;
    w_ = surface.PixelWidth();
    h_ = surface.PixelHeight();
    // A checked button goes back to Down here whatever face a handler has just set, so callers may
    // ask for Normal without looking at the value. This precedes the waiting test, so the flag is
    // right even when the drawing is put off.
    if (settings_.Checked() && variant_.checkedShowsDown(settings_.buttonStyle)) flags_.face = Face::Down;
    // Drawn once when the form's load ends.
    if (surface.RedrawsWait()) return;
    surface.Cls();
    // The button passes itself as the hooks, through which the painter can lay out the caption,
    // set the region or change colours. With no painter for the style the surface stays cleared,
    // and AfterFace still runs.
    if (FacePainter paint = variant_.painterFor(settings_.buttonStyle, Themed())) paint(MakeFaceInput(surface.Dc()), *this);
    AfterFace();
    surface.Refresh();
}

// The result stays in layout_ and depends on the current face and on w_ and h_, which RedrawButton
// refreshes before the painter runs.
void StyleButtonBase::Layout() {
    LayoutInput in;
    in.dc = GetSurface().Dc();
    in.w = w_;
    in.h = h_;
    in.face = flags_.face;
    in.settings = &settings_;
    in.unicodeText = flags_.unicodeText;
    LayoutCaptionAndPicture(in, layout_);
}

void StyleButtonBase::CreateRegion() { ApplyRegion(); }

void StyleButtonBase::ApplyRegion() {
    HWND hwnd = hWnd();
    if (!hwnd) return;
    // Only style 13 asks about themes; for other styles the test stops at the number and the
    // variant is told false.
    const bool themed = settings_.buttonStyle == 13 && Themed();
    const RegionShape shape = variant_.regionFor(settings_.buttonStyle, themed);
    const int w = GetSurface().PixelWidth(), h = GetSurface().PixelHeight();
    if (shape == RegionShape::VisualStyle) {
        // The themed outline is passed as a callback, so the keeper can ask for it when it needs
        // one.
        region_.Apply(hwnd, shape, w, h, [&] { return ThemedPushButtonRegion(MakeFaceInput(GetSurface().Dc())); });
    } else {
        region_.Apply(hwnd, shape, w, h);
    }
}

// Each answer is asked for once per button and then kept; an empty optional means not asked yet.
// When the theme library cannot be loaded, AppThemed is not called.
bool StyleButtonBase::Themed() {
    if (!uxThemeAvailable_) uxThemeAvailable_ = UxThemeLoadable();
    if (!*uxThemeAvailable_) return false;
    if (!themed_) themed_ = AppThemed();
    return *themed_;
}

// --- members ---

void StyleButtonBase::SetCaption(std::wstring caption) {
    settings_.caption = std::move(caption);
    PropertyChanged(L"Caption");
    // The access key follows from the caption, so it has to be set again with each new text.
    GetSurface().SetAccessKeys(AccessKeyOf(settings_.caption));
    RedrawButton();
}

void StyleButtonBase::SetEnabled(bool enabled) {
    settings_.enabled = enabled;
    PropertyChanged(L"Enabled");
    GetSurface().SetEnabled(enabled);
    RedrawButton();
}

void StyleButtonBase::SetValue(bool value) {
    if (settings_.mode == kPushMode) {
        flags_.face = Face::Normal;
        RedrawButton();
        return;
    }
    settings_.value = value;
    PropertyChanged(L"Value");
    // Unchecking must reset the face itself: RedrawButton forces Down for a checked button but
    // does not undo it for an unchecked one.
    if (!value) flags_.face = Face::Normal;
    RedrawButton();
}

void StyleButtonBase::SetButtonStyle(int32_t style) {
    settings_.buttonStyle = style;
    PropertyChanged(L"ButtonStyle");
    // The variant's colours for the new style go into the settings before the region and redraw,
    // so the face is painted with them.
    variant_.styleColors(settings_);
    ApplyRegion();
    RedrawButton();
}

void StyleButtonBase::SetCaptionAlign(int32_t align) {
    StoreSetting(&ButtonSettings::captionAlign, static_cast<CaptionAlign>(align), L"CaptionAlign");
}

void StyleButtonBase::SetMaskColor(rt::OleColor colour) { StoreSetting(&ButtonSettings::maskColor, colour, L"MaskColor"); }

void StyleButtonBase::SetPictureAlign(int32_t align) {
    StoreSetting(&ButtonSettings::pictureAlign, static_cast<PictureAlign>(align), L"PictureAlign",
                 settings_.pictureNormal != nullptr);
}

void StyleButtonBase::SetUseMaskColor(bool on) {
    StoreSetting(&ButtonSettings::useMaskColor, on, L"UseMaskColor", settings_.pictureNormal != nullptr);
}

// No redraw is asked for, so the new setting shows the next time the face is drawn.
void StyleButtonBase::SetShowFocusRect(bool show) { StoreSetting(&ButtonSettings::showFocusRect, show, L"ShowFocusRect", false); }

bool StyleButtonBase::SetMousePointer(int32_t pointer) {
    // The test comes before the cast: 32768 is refused here, where the cast would turn it into
    // -32768.
    if (pointer < INT16_MIN || pointer > INT16_MAX) return false;
    GetSurface().SetMousePointer(static_cast<int16_t>(pointer));
    PropertyChanged(L"MousePointer");
    return true;
}

void StyleButtonBase::SetFont(std::shared_ptr<rt::Font> font) {
    settings_.font = std::move(font);
    GetSurface().SetFont(settings_.font);
    RedrawButton();
    PropertyChanged(L"Font");
    WatchFontChanges();
}

void StyleButtonBase::WatchFontChanges() {
    // The old watch ends first, so a font that has been replaced can no longer redraw this button.
    // A null font leaves no watch.
    fontWatch_.reset();
    if (!settings_.font) return;
    fontWatch_ = settings_.font->Watch([this](std::wstring_view name) { mFont_FontChanged(std::wstring(name)); });
}

// The name of the changed font property is ignored, as any change calls for the same steps.
void StyleButtonBase::mFont_FontChanged(const std::wstring&) {
    GetSurface().SetFont(settings_.font);
    RedrawButton();
    PropertyChanged(L"Font");
}

void StyleButtonBase::LoadHandCursor() {
    // Loaded on first need and then kept. It is a shared system cursor, so it must not be
    // destroyed.
    if (!handCursor_) handCursor_ = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
}

// --- input ---

void StyleButtonBase::SetFace(Face face, bool redrawAlways) {
    // On a checked button whose style shows it pressed, the last redraw left the face at Down, so
    // a request for Normal counts as a change again.
    const bool changed = flags_.face != face;
    flags_.face = face;
    if (changed || redrawAlways) RedrawButton();
}

void StyleButtonBase::HandPointerStep() {
    if (settings_.handPointer) ::SetCursor(handCursor_);
}

void StyleButtonBase::RecordPress(int16_t button, int16_t shift, float x, float y) {
    HandPointerStep();
    flags_.downButton = button;
    flags_.downShift = shift;
    flags_.downX = x;
    flags_.downY = y;
}

bool StyleButtonBase::ReleasedInside(float x, float y) const {
    const rt::Surface& surface = GetSurface();
    // The edges are outside: with a scale width of 80, a release at x = 0 or x = 80 does not
    // click, while 1 and 79 do.
    return x > 0 && y > 0 && x < surface.ScaleWidth() && y < surface.ScaleHeight();
}

// Changes only the stored value, and nothing at all for a push button. It does not redraw, so
// callers follow it with a face change or redraw.
void StyleButtonBase::ClickValueStep() {
    if (settings_.mode == kCheckMode) {
        settings_.value = !settings_.value;
    } else if (settings_.mode == kOptionMode) {
        ClearOptionGroup();
        settings_.value = true;
    }
}

// Works in two passes over the form's controls: the first finds this button by its window to learn
// its container, the second clears the others there. With A, B and C in one frame and B set, a
// click on C turns B off, leaves A untouched, and the caller then sets C. If this button is not in
// the list, nothing is cleared.
void StyleButtonBase::ClearOptionGroup() {
    const HWND self = hWnd();
    const std::vector<rt::Control*> controls = Site().ParentControls();
    rt::Control* group = nullptr;
    bool found = false;
    for (rt::Control* c : controls) {
        if (rt::NamesEqual(c->TypeName(), L"StyleButton") && c->Hwnd() == self) {
            group = c->Container();
            found = true;
            break;
        }
    }
    if (!found) return;
    for (rt::Control* c : controls) {
        if (!rt::NamesEqual(c->TypeName(), L"StyleButton") || c->Hwnd() == self || c->Container() != group) continue;
        // The others are reached through their named property, and only those that are True are
        // written to, which spares the rest a redraw.
        std::optional<rt::PropertyValue> value = c->GetProperty(L"Value");
        if (value && value->AsBool()) c->SetProperty(L"Value", false);
    }
}

// The key code is passed by value, so a handler cannot change it for the caller, unlike in
// KeyPress.
void StyleButtonBase::RaiseKeyEvent(const wchar_t* name, int16_t keyCode, int16_t shift) {
    rt::EventArgs args{keyCode, shift};
    RaiseEvent(name, args);
}

void StyleButtonBase::MouseDown(int16_t button, int16_t shift, float x, float y) {
    RecordPress(button, shift, x, y);
    // Buttons other than the left go on only when menuClosedOver is set.
    if (button != rt::kLeftButton && !flags_.menuClosedOver) return;
    flags_.focused = true;
    flags_.mouseHeld = true;
    if (!flags_.spaceHeld) SetFace(Face::Down);
    // With a menu attached no MouseDown event is raised. A press that follows the closing of the
    // menu over the button does not open it again; MouseUp clears that mark, so the next press
    // does.
    if (!flags_.menuAttached) RaiseMouseEvent(L"MouseDown", button, shift, x, y);
    else if (!flags_.menuClosedOver) ShowPopupMenu();
}

void StyleButtonBase::MouseUp(int16_t button, int16_t shift, float x, float y) {
    HandPointerStep();
    // With a menu attached a release only ends the press: no value change, no Click and no MouseUp
    // event.
    if (flags_.menuAttached) {
        flags_.mouseHeld = false;
        flags_.menuClosedOver = false;
        SetFace(Face::Normal, true);
        return;
    }
    if (button == rt::kLeftButton) {
        flags_.mouseHeld = false;
        // The value changes before Click is raised, so a handler reads the new one. A release
        // outside changes nothing but still raises MouseUp below.
        if (ReleasedInside(x, y)) {
            ClickValueStep();
            if (settings_.mode == kCheckMode) RedrawButton();
            SetFace(Face::Normal, true);
            RaiseEvent(L"Click");
        }
    }
    RaiseMouseEvent(L"MouseUp", button, shift, x, y);
}

// Windows sends a double-click message in place of the second button-down, so the press kept by
// RecordPress is replayed through MouseDown. Without this the second press would not set mouseHeld
// or raise its MouseDown event.
void StyleButtonBase::DblClick() {
    HandPointerStep();
    if (flags_.downButton != rt::kLeftButton) return;
    ::SetCapture(hWnd());
    SetFace(Face::Down, true);
    MouseDown(flags_.downButton, flags_.downShift, flags_.downX, flags_.downY);
    if (!flags_.menuAttached) RaiseEvent(L"DblClick");
    else if (!flags_.menuClosedOver) ShowPopupMenu();
}

void StyleButtonBase::MouseMove(int16_t button, int16_t shift, float x, float y) {
    POINT pointer{};
    ::GetCursorPos(&pointer);
    HandPointerStep();
    const HWND self = hWnd();
    // While the mouse is captured, moves arrive from outside the button too, so the window really
    // under the pointer decides.
    if (::WindowFromPoint(pointer) == self) {
        flags_.pointerInside = true;
        leaveTracker_.Track(self);
        RaiseEvent(L"MouseEnter");
    } else {
        flags_.pointerInside = false;
    }
    // A press made with the space bar keeps its face wherever the pointer goes, and no MouseMove
    // event is raised meanwhile.
    if (flags_.spaceHeld) return;
    // Dragging a held press off the button shows Normal, and dragging it back shows Down again.
    // With no button held, entering gives Hot and the tooltip.
    if (flags_.pointerInside && flags_.mouseHeld) {
        SetFace(Face::Down);
    } else if (flags_.pointerInside && flags_.face != Face::Hot) {
        SetFace(Face::Hot, true);
        CreateTooltip();
    } else if (!flags_.pointerInside && flags_.face != Face::Normal) {
        SetFace(Face::Normal, true);
    }
    RaiseMouseEvent(L"MouseMove", button, shift, x, y);
}

void StyleButtonBase::CaptureForSpace() {
    const HWND self = hWnd();
    // Repeats of a held space bar find the capture already taken and do nothing.
    if (::GetCapture() != self) {
        ::ReleaseCapture();
        ::SetCapture(self);
    }
}

void StyleButtonBase::KeyDown(int16_t& keyCode, int16_t shift) {
    switch (keyCode) {
        case VK_RETURN:
            // Enter clicks without ClickValueStep, so a check or option button keeps its value.
            RaiseEvent(L"Click");
            break;
        case VK_SPACE:
            // Alt+Space is the system menu's key, so it neither presses the button nor raises
            // KeyDown.
            if (shift == rt::kAltMask) return;
            if (!flags_.mouseHeld) {
                // The key held down repeats its key-down: one press all the same.
                if (!flags_.spaceHeld) ClickValueStep();
                flags_.spaceHeld = true;
                SetFace(Face::Down);
            } else {
                SetFace(Face::Normal);
            }
            CaptureForSpace();
            break;
        // Arrow keys leave a held space press as it is.
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
            break;
        default:
            // Another key cancels the space press: KeyUp then finds spaceHeld false and raises no
            // Click.
            if (flags_.spaceHeld) {
                flags_.spaceHeld = false;
                SetFace(Face::Normal, true);
            }
            break;
    }
    RaiseKeyEvent(L"KeyDown", keyCode, shift);
}

void StyleButtonBase::KeyUp(int16_t& keyCode, int16_t shift) {
    // Only the space bar is handled here; other keys raise no KeyUp event.
    if (keyCode != VK_SPACE) return;
    ::ReleaseCapture();
    if (flags_.pointerInside && flags_.mouseHeld) {
        SetFace(Face::Down);
    } else {
        SetFace(flags_.pointerInside ? Face::Hot : Face::Normal);
        // Click comes on release, while the value already changed in KeyDown. spaceHeld is cleared
        // only further down because this test needs it.
        if (!flags_.mouseHeld && flags_.spaceHeld) RaiseEvent(L"Click");
    }
    RaiseKeyEvent(L"KeyUp", keyCode, shift);
    flags_.spaceHeld = false;
    flags_.mouseHeld = false;
}

void StyleButtonBase::KeyPress(int16_t& keyAscii) {
    rt::EventArgs args{keyAscii};
    RaiseEvent(L"KeyPress", args);
    // The character is copied back, so a handler can replace it.
    keyAscii = args[0].AsInteger();
}

void StyleButtonBase::AccessKeyPress(int16_t& keyAscii) {
    if (!settings_.enabled) return;
    // A space press still under way is dropped, so that its release does not raise a second Click.
    if (flags_.spaceHeld) {
        flags_.spaceHeld = false;
        flags_.mouseHeld = false;
    }
    // Enter and Escape click a push button only; check and option buttons return with value and
    // events untouched.
    const bool enterOrEscape = keyAscii == VK_RETURN || keyAscii == VK_ESCAPE;
    if (settings_.mode == kCheckMode) {
        if (enterOrEscape) return;
        settings_.value = !settings_.value;
        if (!settings_.value) flags_.face = Face::Normal;
        RedrawButton();
    } else if (settings_.mode == kOptionMode) {
        if (enterOrEscape) return;
        ClearOptionGroup();
        settings_.value = true;
        RedrawButton();
    }
    // Lets waiting messages be processed before the Click handler runs.
    rt::DoEvents();
    RaiseEvent(L"Click");
}

void StyleButtonBase::LostFocus() {
    flags_.focused = false;
    flags_.mouseHeld = false;
    flags_.spaceHeld = false;
    // The hover look survives only if the form is active and the pointer is still over the button.
    // The press flags are already cleared, so a later release of the space bar raises no Click.
    flags_.face = flags_.ownerActive && flags_.pointerInside ? Face::Hot : Face::Normal;
    RedrawButton();
}

// --- watched windows ---

LeaveTracker StyleButtonBase::ChooseLeaveTracker() const {
    // Without the system function the tracker gets no source.
    return LeaveTracker(IsFunctionExported("TrackMouseEvent", "User32") ? LeaveTracker::Source::User32
                                                                        : LeaveTracker::Source::None);
}

void StyleButtonBase::WatchWindows() {
    const HWND self = hWnd();
    // Both windows must be watched; if either fails, no message is added.
    if (!watcher_.Watch(self) || !watcher_.Watch(ownerHwnd_)) return;
    watcher_.AddMessage(self, WM_MOUSELEAVE, MessageWatcher::kAfter);
    watcher_.AddMessage(self, WM_THEMECHANGED, MessageWatcher::kAfter);
    if (Themed()) watcher_.AddMessage(self, WM_SYSCOLORCHANGE, MessageWatcher::kAfter);
    watcher_.AddMessage(ownerHwnd_, OwnerActivationMessage(), MessageWatcher::kAfter);
}

UINT StyleButtonBase::OwnerActivationMessage() {
    // An MDI child is not sent WM_ACTIVATE when its frame switches; its caption activation is.
    // A form that cannot say whether it is one is treated as one.
    std::optional<rt::PropertyValue> mdiChild = Site().ParentForm().GetProperty(L"MDIChild");
    return !mdiChild || mdiChild->AsBool() ? WM_NCACTIVATE : WM_ACTIVATE;
}

void StyleButtonBase::OnSubclassMessage(bool before, bool&, LRESULT&, HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    // The two output arguments are left alone, so the result of the window's own procedure stands.
    if (!before) OnWatchedMessage(hwnd, message, wParam, lParam);
}

void StyleButtonBase::OnWatchedMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_ACTIVATE:
        case WM_NCACTIVATE: {
            // WM_ACTIVATE carries the minimised flag in its high word: only the low word says active.
            const bool active = message == WM_ACTIVATE ? LOWORD(wParam) != WA_INACTIVE : wParam != 0;
            if (!active) {
                // Losing activation abandons a press in progress, so its release cannot click
                // later.
                flags_.mouseHeld = flags_.spaceHeld = flags_.focused = false;
            }
            flags_.ownerActive = active;
            flags_.face = Face::Normal;
            RedrawButton();
            break;
        }
        case WM_THEMECHANGED:
            // A theme can change the outline at the same size and style, so the remembered region
            // must be dropped for the next one to be applied.
            region_.Forget();
            RedrawButton();
            break;
        case WM_SYSCOLORCHANGE:
            RedrawButton();
            break;
        case WM_MOUSELEAVE:
            flags_.pointerInside = false;
            if (flags_.menuAttached) {
                // A leave while the menu is showing only turns menuShowing into menuClosedOver,
                // which MouseDown reads. A later leave with no menu showing clears the mark.
                if (flags_.menuShowing) {
                    flags_.menuShowing = false;
                    flags_.menuClosedOver = true;
                    return;
                }
                flags_.menuClosedOver = false;
            }
            // As in MouseMove, a space press holds its face, and MouseLeave is not raised.
            if (flags_.spaceHeld) return;
            SetFace(Face::Normal);
            RaiseEvent(L"MouseLeave");
            break;
        default:
            break;
    }
}

}  // namespace controls
