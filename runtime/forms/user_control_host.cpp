/*
 * Runs a user control inside a form: messages of its own window, or calls from its container when
 * it is windowless, become the control's notifications, and its requests go back to the form.
 * Stored settings are applied first, then CreateWindows prepares the surface and StartControl
 * sites the control, reads its properties and sends the first Resize. Painting is put off through
 * needsPaint_ and done when a paint or EnsurePainted asks for content. DestroyWindows undoes all
 * this, and initialized_ holds back most notifications outside that span. Control code may unload
 * the form, so window_ is tested again after several calls into it.
 */
#include "runtime/forms/user_control_host.h"

#include <commctrl.h>
#include <windowsx.h>
#include <algorithm>
#include "runtime/forms/focus_order.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/message_loop.h"
#include "runtime/forms/mouse_events.h"
#include "runtime/forms/window_class.h"
#include "runtime/forms/window_links.h"
#include "runtime/core/start_timeline.h"
#include "runtime/core/system_library.h"

namespace rt {
namespace {

const wchar_t kHostClass[] = L"RtUserControl";

// Stored keys that belong to the container's extender rather than to the control's bag.
bool IsExtenderSetting(std::wstring_view key) {
    return NamesEqual(key, L"Visible") || NamesEqual(key, L"ToolTipText") || NamesEqual(key, L"Default") ||
           NamesEqual(key, L"TabIndex") || NamesEqual(key, L"TabStop");
}

// The shift state of a key message; a system key message held with Alt (bit 29) adds Alt.
int16_t KeyShift(bool systemKey, LPARAM lParam) {
    int16_t shift = CurrentShiftState();
    // The message kind alone does not prove Alt is down: F10 pressed by itself also arrives as a
    // system key, with bit 29 clear.
    if (systemKey && (lParam & (1 << 29))) shift |= kAltMask;
    return shift;
}

}  // namespace

// The host's mouse messages become the control's notifications, in the surface's ScaleMode.
class HostMouseSink : public MouseSink {
public:
    explicit HostMouseSink(UserControlHost& host) : host_(host) {}
    void OnMouseDown(int16_t b, int16_t s, POINT p) override {
        // A user control takes the focus when it is pressed, before it hears the press; a windowless
        // one has its container hold it.
        if (host_.Object().CanGetFocus()) Focus(host_);
        host_.Object().MouseDown(b, s, X(p), Y(p));
    }
    void OnMouseMove(int16_t b, int16_t s, POINT p) override { host_.Object().MouseMove(b, s, X(p), Y(p)); }
    void OnMouseUp(int16_t b, int16_t s, POINT p) override { host_.Object().MouseUp(b, s, X(p), Y(p)); }
    void OnClick() override { host_.Object().Click(); }
    void OnDblClick() override { host_.Object().DblClick(); }

private:
    // The scale mode is read at each conversion, so a change counts from the next notification. At
    // 96 dpi, pixel 10 is reported as 150 on a surface in twips and as 10 on one in pixels.
    float X(POINT p) { return static_cast<float>(Surface::ScaleX(p.x, ScaleUnit::Pixels, host_.GetSurface().ScaleMode())); }
    float Y(POINT p) { return static_cast<float>(Surface::ScaleY(p.y, ScaleUnit::Pixels, host_.GetSurface().ScaleMode())); }
    UserControlHost& host_;
};

// The sink must stay declared before the tracker, which is constructed from it; members are built
// in declaration order and destroyed in reverse.
struct UserControlHost::MouseState {
    explicit MouseState(UserControlHost& h) : sink(h), tracker(sink) {}
    HostMouseSink sink;
    MouseTracker tracker;
};

// The control must not be null. Windowless() is asked once, here, while the control has no site
// yet, so its answer cannot depend on Site(). The initialiser reads control_, which therefore has
// to be declared before windowless_.
UserControlHost::UserControlHost(Form& form, const ControlSpec& spec, std::unique_ptr<UserControl> control)
    : Control(form, spec), control_(std::move(control)), windowless_(control_->Windowless()) {
    surface_.host_ = this;
    surface_.windowless_ = windowless_;
    Properties().Add(L"ToolTipText", [this] { return PropertyValue(toolTip_); },
                     [this](const PropertyValue& v) { SetToolTipText(v.AsString()); });
    Properties().Add(L"Object", nullptr, nullptr);
}

// Hide and Terminate still need the site, so the windows go first. Clearing site_ afterwards turns
// a late PropertyChanged or RaiseEvent from the control's destructor into a no-op.
UserControlHost::~UserControlHost() {
    DestroyWindows();
    if (control_) control_->site_ = nullptr;
}

const PropertyTable* UserControlHost::ObjectProperties() const { return &control_->ExposedProperties(); }

// --- Control ---

void UserControlHost::ApplyStoredSettings(const ControlSpec& spec) {
    // Extender keys are taken here and the rest go into the bag that StartControl hands to
    // ReadProperties, so this has to run before CreateWindows.
    newInstance_ = spec.newInstance;
    for (auto& s : spec.settings) {
        if (NamesEqual(s.key, L"Visible")) Control::SetVisible(s.value.AsBool());
        else if (NamesEqual(s.key, L"ToolTipText")) toolTip_ = s.value.AsString();
        else if (NamesEqual(s.key, L"Default")) { if (s.value.AsBool()) makeDefault_ = true; }
        else if (NamesEqual(s.key, L"TabIndex") || NamesEqual(s.key, L"TabStop")) ApplyDesignValue(s.key, s.value);
        else if (!IsExtenderSetting(s.key)) bag_.Set(s.key, s.value);
    }
}

void UserControlHost::CreateWindows(HWND parent) {
    if (windowless_) {
        // Nothing to make: the container paints the control and hands it the mouse.
        placed_ = true;
        const RECT r = PixelBounds();
        surface_.SetFont(ParentForm().GetFont()->Clone());
        surface_.Rebuild(r.right - r.left, r.bottom - r.top);
        StartControl();
        return;
    }
    const wchar_t* windowClass = control_->WindowClassName() ? control_->WindowClassName() : kHostClass;
    // Without CS_DBLCLKS the system sends the second press of a double click as an ordinary press,
    // and DblClick would not be told apart.
    RegisterRuntimeClass(windowClass, &UserControlHost::WindowProc, CS_DBLCLKS);
    RECT r = PixelBounds();
    const DWORD tabStop = control_->CanGetFocus() ? WS_TABSTOP : 0;
    HWND hwnd = [&] {
        start_timeline::Span made("child windows made (CreateWindowEx)");
        return ::CreateWindowExW(WS_EX_CONTROLPARENT, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | tabStop,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                                 ::GetModuleHandleW(nullptr), this);
    }();
    if (!hwnd) return;
    // Messages sent during CreateWindowExW took the default path, because WindowProc compares
    // window_ with the handle. From here on they reach HandleMessage, so the size is read below
    // rather than taken from the creation messages.
    window_.reset(hwnd);
    Attach(hwnd);
    mouse_ = std::make_unique<MouseState>(*this);
    surface_.hwnd_ = hwnd;
    RECT client;
    ::GetClientRect(hwnd, &client);
    surface_.SetFont(ParentForm().GetFont()->Clone());
    surface_.Rebuild(client.right, client.bottom);
    StartControl();
    // The window was created hidden, so the control is set up before it can be seen. The control's
    // start code may have destroyed the window, hence the test; SW_SHOWNA shows it without
    // activating it.
    if (window_ && Visible()) ::ShowWindow(window_.get(), SW_SHOWNA);
}

void UserControlHost::StartControl() {
    start_timeline::Span started("user controls started (stored settings read)");
    // Initialize may already use Site(), so the site is set before any notification.
    control_->site_ = this;
    terminated_ = false;
    control_->Initialize();
    if (newInstance_) control_->InitProperties();
    else control_->ReadProperties(bag_);
    // Set only after the properties are read, so a size or paint message arriving during
    // Initialize or ReadProperties does not reach a half-configured control.
    initialized_ = true;
    if (window_ || placed_) {
        // The first Resize is sent directly: Resized() would find the surface already at its size
        // and send nothing.
        needsPaint_ = true;
        control_->Resize();
    }
    if (makeDefault_) ParentForm().SetDefaultControl(this);
    UpdateToolTip();
    if (placed_ && Visible()) LightweightLayer::Invalidate(*this);
}

void UserControlHost::DestroyWindows() {
    // A second call ends here, since the first leaves both window_ and placed_ empty.
    if (!window_ && !placed_) return;
    if (shownNotified_) {
        // This flag and terminated_ are set before the call they guard, so a nested DestroyWindows
        // from Hide or Terminate does not send the same notice twice.
        shownNotified_ = false;
        control_->Hide();
    }
    if (!terminated_) {
        terminated_ = true;
        control_->Terminate();
    }
    // Constituent timers end with the control's window.
    timers_.clear();
    // The system destroys an owned window together with its owner; closing the tip first keeps
    // this member from holding a dead handle.
    toolTipWindow_.reset();
    toolRegistered_ = false;
    initialized_ = false;
    // The member is empty while the window goes, so its last messages find no control.
    UniqueWindow window = std::move(window_);
    placed_ = false;
    surface_.hwnd_ = nullptr;
    surface_.Reset();
    if (mouse_) mouse_->tracker.Reset();
    if (!window) return;
    // The local UniqueWindow destroys the window on leaving this function. With the user data
    // cleared, the messages of that destruction go straight to DefWindowProcW.
    UnlinkWindow(window.get());
    ::SetWindowLongPtrW(window.get(), GWLP_USERDATA, 0);
}

void UserControlHost::SetVisible(bool visible) {
    // The base call comes first because UpdateShown and UpdateToolTip read the new state through
    // Visible().
    Control::SetVisible(visible);
    UpdateShown();
    if (windowless_) UpdateToolTip();
}

void UserControlHost::SetEnabled(bool enabled) {
    Control::SetEnabled(enabled);
    // With no window to disable, a windowless control keeps the state in its surface, and its tip
    // must be dropped or restored to match.
    if (!windowless_) return;
    surface_.enabled_ = enabled;
    UpdateToolTip();
}

void UserControlHost::Move(const TwipsRect& bounds) {
    Control::Move(bounds);
    // Before the start there is nothing to tell: CreateWindows reads the bounds itself and
    // StartControl sends the first Resize.
    if (!windowless_ || !initialized_) return;
    // A window hears its new size from the system; a windowless control from here, and its tip
    // follows its rectangle.
    Resized();
    UpdateToolTip();
}

Lightweight* UserControlHost::AsLightweight() const {
    return windowless_ ? const_cast<Lightweight*>(static_cast<const Lightweight*>(this)) : nullptr;
}

// --- without a window ---

void UserControlHost::PaintOn(HDC dc) {
    if (!initialized_) return;
    needsPaint_ = false;
    // The DC belongs to the container's paint and is valid only during it, so the surface must let
    // go of it as soon as Paint returns.
    surface_.BeginPaintOn(dc);
    control_->Paint();
    surface_.EndPaintOn();
}

// The point is in pixels from the control's top-left corner. With a surface in twips at 96 dpi,
// pixel (4, 2) is put to HitTest as (60, 30). A disabled control answers false without being
// asked.
bool UserControlHost::TakesMouseAt(POINT at) const {
    if (!initialized_ || !surface_.Enabled()) return false;
    const ScaleUnit unit = surface_.ScaleMode();
    return control_->HitTest(static_cast<float>(Surface::ScaleX(at.x, ScaleUnit::Pixels, unit)),
                             static_cast<float>(Surface::ScaleY(at.y, ScaleUnit::Pixels, unit)));
}

void UserControlHost::OnMouse(HWND container, UINT message, WPARAM wParam, POINT at) {
    if (!initialized_) return;
    // CreateWindows returns early for a windowless control, so its tracker is made at the first
    // mouse message. It is kept between calls because a press and its release arrive separately.
    if (!mouse_) mouse_ = std::make_unique<MouseState>(*this);
    const RECT area{0, 0, surface_.PixelWidth(), surface_.PixelHeight()};
    mouse_->tracker.Handle(container, area, message, wParam, at);
}

void UserControlHost::OnCaptureLost() {
    if (mouse_) mouse_->tracker.Reset();
}

bool UserControlHost::ApplyCursor() const { return ApplyPointerShape(surface_.MousePointer(), surface_.MouseIcon()); }

// The window that stands for the control in system calls: its own, or that of the layer painting
// it. Null when there is neither, which callers must check.
HWND UserControlHost::InputWindow() const {
    if (window_) return window_.get();
    const LightweightLayer* layer = windowless_ ? LightweightLayer::Of(*this) : nullptr;
    return layer ? layer->Hwnd() : nullptr;
}

void UserControlHost::OnAmbientChanged(std::wstring_view name) {
    if (initialized_) control_->AmbientChanged(name);
}

void UserControlHost::OnFormShown(bool) { UpdateShown(); }

// Show and Hide are sent on changes only, with shownNotified_ recording the last notice. Making a
// control visible on a hidden form sends nothing; when the form appears, OnFormShown leads here
// and Show goes out once. The flag changes before the call, so code in Show that hides the control
// gets its Hide.
void UserControlHost::UpdateShown() {
    if (!initialized_) return;
    bool shown = Visible() && ParentForm().IsVisible();
    if (shown && !shownNotified_) {
        shownNotified_ = true;
        control_->Show();
    } else if (!shown && shownNotified_) {
        shownNotified_ = false;
        control_->Hide();
    }
}

// --- test and form drivers ---

PropertyBag UserControlHost::SaveProperties() {
    // The control writes into a new bag, so the settings it was loaded from in bag_ stay as they
    // were.
    PropertyBag bag;
    control_->WriteProperties(bag);
    return bag;
}

// With duplicate names the timer created first is found. The pointer is borrowed and ends when
// DestroyWindows clears the list.
Timer* UserControlHost::FindTimer(std::wstring_view name) const {
    for (auto& t : timers_)
        if (NamesEqual(t.name, name)) return t.timer.get();
    return nullptr;
}

void UserControlHost::DrawWaitingRedraw() {
    if (!surface_.redrawWaiting_) return;
    // Cleared first, so a redraw left waiting during Paint is not lost. If a paint has come in the
    // meantime, EnsurePainted finds needsPaint_ clear and does nothing.
    surface_.redrawWaiting_ = false;
    EnsurePainted();
}

// Fills the back buffer without putting it on screen. A windowless control has no buffer to fill
// and is painted through PaintOn.
void UserControlHost::EnsurePainted() {
    if (!initialized_ || !needsPaint_ || windowless_) return;
    needsPaint_ = false;
    surface_.painted_ = true;
    control_->Paint();
}

void UserControlHost::SendAccessKey(int16_t keyAscii) {
    if (!initialized_ || !(window_ || placed_) || !surface_.Enabled()) return;
    const std::shared_ptr<Control> hold = KeepAlive();  // its Click's handler may reload the form
    control_->AccessKeyPress(keyAscii);
}

// --- site ---

bool UserControlHost::AmbientUserMode() const { return Control::ParentForm().UserMode(); }

std::wstring UserControlHost::AmbientDisplayName() const {
    // A negative index means a plain name. A control named Btn gives "Btn" at index -1 and
    // "Btn(0)" at index 0.
    if (Index() < 0) return Name();
    return Name() + L"(" + std::to_wstring(Index()) + L")";
}

std::shared_ptr<Font> UserControlHost::AmbientFont() const { return Control::ParentForm().GetFont()->Clone(); }

bool UserControlHost::AmbientDisplayAsDefault() const { return Control::ParentForm().DefaultControl() == this; }

OleColor UserControlHost::AmbientBackColor() const { return Control::ParentForm().BackColor(); }

OleColor UserControlHost::AmbientForeColor() const { return Control::ParentForm().ForeColor(); }

HWND UserControlHost::ParentFormHwnd() const { return Control::ParentForm().Hwnd(); }

std::vector<Control*> UserControlHost::ParentControls() const { return Control::ParentForm().Controls(); }

// Each changed name is kept once, compared with NamesEqual, and stored as a copy because the view
// may not outlive the call.
void UserControlHost::PropertyChanged(std::wstring_view name) {
    for (const std::wstring& marked : changed_)
        if (NamesEqual(marked, name)) return;
    changed_.emplace_back(name);
}

void UserControlHost::RaiseEvent(std::wstring_view name, EventArgs& args) { Raise(name, args); }

Timer& UserControlHost::CreateTimer(std::wstring_view name) {
    // Each timer sits behind a unique_ptr, so the reference returned stays valid when the vector
    // grows, until DestroyWindows clears it.
    timers_.push_back(NamedTimer{std::wstring(name), std::make_unique<Timer>()});
    Timer& timer = *timers_.back().timer;
    // A weak reference, because a shared one held by a timer the host owns would form a cycle and
    // keep the host alive. The host must already be owned by a shared_ptr here.
    timer.KeepDuringTicks(weak_from_this());
    return timer;
}

std::shared_ptr<const void> UserControl::KeepAlive() const {
    return site_ ? std::shared_ptr<const void>(site_->Extender().KeepAlive()) : nullptr;
}

void UserControlHost::PopupMenu(Menu& menu, uint32_t flags, double x, double y, Menu* defaultItem) {
    // Three steps lead to screen coordinates. At 96 dpi, x = 1200 twips is 80 pixels; a windowless
    // control 40 pixels from the left of its container's window adds 40, giving 120;
    // ClientToScreen then adds that window's position.
    POINT p{static_cast<LONG>(Surface::ScaleX(x, surface_.ScaleMode(), ScaleUnit::Pixels)),
            static_cast<LONG>(Surface::ScaleY(y, surface_.ScaleMode(), ScaleUnit::Pixels))};
    if (!window_) {
        // Relative to the control's place in its container's window.
        const RECT r = PixelBounds();
        p.x += r.left;
        p.y += r.top;
    }
    if (HWND h = InputWindow()) ::ClientToScreen(h, &p);
    ShowPopupMenuAt(ParentForm(), menu, flags, p, defaultItem);
}

void UserControlHost::SetToolTipText(std::wstring text) {
    toolTip_ = std::move(text);
    UpdateToolTip();
}

void UserControlHost::UpdateToolTip() {
    HWND owner = InputWindow();
    if (!owner) return;
    // Without a text the tip window itself is closed, and its registration goes with it; a later
    // text starts again from creation.
    if (toolTip_.empty()) {
        toolTipWindow_.reset();
        toolRegistered_ = false;
        return;
    }
    // A window is its own tool. A windowless control is its rectangle of its container's window,
    // which would show the tip whatever the control's state: registered only while the control is
    // shown and enabled.
    const bool wanted = window_ || (Visible() && Enabled());
    if (!toolTipWindow_) {
        if (!wanted) return;
        RegisterCommonControls(ICC_WIN95_CLASSES);
        toolTipWindow_.reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                               nullptr, ::GetModuleHandleW(nullptr), nullptr));
        toolRegistered_ = false;
        if (!toolTipWindow_) return;
    }
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // TTF_SUBCLASS lets the tip watch the owner's mouse messages by itself. The pair hwnd and uId
    // identifies the tool, so both must be the same in the add, update and delete messages; the
    // host's address serves as the identifier where there is no window.
    ti.uFlags = TTF_SUBCLASS | (window_ ? TTF_IDISHWND : 0);
    ti.hwnd = owner;
    ti.uId = window_ ? reinterpret_cast<UINT_PTR>(owner) : reinterpret_cast<UINT_PTR>(this);
    ti.lpszText = const_cast<wchar_t*>(toolTip_.c_str());
    if (!window_) ti.rect = PixelBounds();
    HWND tip = toolTipWindow_.get();
    // Only the tool is removed; the tip window stays, ready for when the control is shown or
    // enabled again.
    if (!wanted) {
        if (toolRegistered_) ::SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
        toolRegistered_ = false;
    } else if (!toolRegistered_) {
        // A failed add leaves the flag false, so the next update tries again.
        toolRegistered_ = ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != FALSE;
    } else {
        ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
        if (!window_) ::SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
    }
}

// --- window ---

LRESULT CALLBACK UserControlHost::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Takes the host pointer that CreateWindows passed as the creation parameter, so later
    // messages can find it.
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    if (message == WM_NCDESTROY) UnlinkWindow(hwnd);
    auto* self = reinterpret_cast<UserControlHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The comparison also covers the time before window_ is set and after DestroyWindows has
    // emptied it.
    if (!self || self->window_.get() != hwnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const std::shared_ptr<Control> hold = self->KeepAlive();  // a handler may reload the form meanwhile
    return self->HandleMessage(message, wParam, lParam);
}

void UserControlHost::PaintBeforeShowing() {
    // Paint runs before the window's paint begins, so that a Refresh in it widens this paint
    // instead of painting the window once more inside it. What was waiting to be painted stays
    // waiting, whatever Paint does meanwhile.
    const HWND hwnd = window_.get();
    // GetUpdateRgn fills an existing region, so an empty one is made for it. If that fails,
    // nothing is put back below.
    UniqueRegion waiting(::CreateRectRgn(0, 0, 0, 0));
    if (waiting) ::GetUpdateRgn(hwnd, waiting.get(), FALSE);
    surface_.painting_ = true;
    surface_.painted_ = true;
    surface_.refreshedInPaint_ = false;
    control_->Paint();
    surface_.painting_ = false;
    if (!window_) return;
    // If 20 by 10 pixels of a 100 by 50 window were waiting, a Refresh during Paint widens the
    // coming paint to all 100 by 50; otherwise just the 20 by 10 are marked again.
    if (surface_.refreshedInPaint_) ::InvalidateRect(hwnd, nullptr, FALSE);
    else if (waiting) ::InvalidateRgn(hwnd, waiting.get(), FALSE);
}

void UserControlHost::Resized() {
    RECT client;
    if (window_) {
        ::GetClientRect(window_.get(), &client);
    } else {
        const RECT r = PixelBounds();
        // A windowless control gets at least one pixel each way: bounds of 0 by 30 give a surface
        // of 1 by 30.
        client = RECT{0, 0, std::max<LONG>(r.right - r.left, 1), std::max<LONG>(r.bottom - r.top, 1)};
    }
    // An unchanged size, as after a plain move, must stop here: rebuilding would wipe what the
    // control has drawn.
    if (client.right == surface_.PixelWidth() && client.bottom == surface_.PixelHeight()) return;
    surface_.Rebuild(client.right, client.bottom);
    needsPaint_ = true;
    control_->Resize();
}

LRESULT UserControlHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window_.get();
    LRESULT result = 0;
    // Once started, the control sees each message before the host does, and a true answer ends the
    // handling with its own result.
    if (initialized_ && control_->WindowMessage(message, wParam, lParam, result)) return result;
    if (!window_) return result;  // the control's own handling destroyed the window
    switch (message) {
        case WM_ERASEBKGND:
            // Reported as erased without drawing: WM_PAINT covers the area from the buffer, and
            // erasing first would flicker.
            return 1;
        case WM_NCPAINT:
            // Nothing to draw outside the client area: the frame paint is left out (window_class.h).
            if (!HasNonClientPart(hwnd)) return 0;
            break;
        case WM_PAINT: {
            // A transparent control's ground may have changed beneath it since its last paint.
            if (initialized_ && (needsPaint_ || (surface_.groundFromContainer_ && !surface_.refreshing_))) {
                // Cleared before Paint runs, so a resize during it can ask for another paint.
                needsPaint_ = false;
                // Paint has to earn this mark again; a control that no longer draws its
                // container's ground is then not repainted each time.
                surface_.groundFromContainer_ = false;
                PaintBeforeShowing();
                if (!window_) return 0;
            }
            // Declared outside the inner block because the layer is told of the rectangle after
            // that block has ended the paint. Buffer and client area share their origin, so the
            // same coordinates serve for source and target.
            RECT drawn;
            {
                PaintScope ps(hwnd);
                drawn = ps.rect();
                if (surface_.Dc())
                    ::BitBlt(ps.dc(), drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top,
                             surface_.Dc(), drawn.left, drawn.top, SRCCOPY);
            }
            start_timeline::Mark(Name(), "painted");
            LightweightLayer::WindowDrew(*this, &drawn);
            return 0;
        }
        case WM_PRINTCLIENT:
            // Another control takes this one as part of its ground: the buffer as it stands.
            EnsurePainted();
            if (surface_.Dc())
                ::BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, surface_.PixelWidth(), surface_.PixelHeight(), surface_.Dc(),
                         0, 0, SRCCOPY);
            return 0;
        case WM_SIZE:
            if (initialized_) Resized();
            return 0;
        case WM_SETFOCUS:
            // The form is told first, so code run from GotFocus finds it up to date.
            ParentForm().NoteFocus(*this);
            if (initialized_) control_->GotFocus();
            return 0;
        case WM_KILLFOCUS:
            if (initialized_) control_->LostFocus();
            return 0;
        case WM_GETDLGCODE:
            // Arrow keys and characters, not Tab: Tab moves the focus on (message_loop.h).
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            if (!initialized_) break;
            // KeyDown takes the code by reference, hence the copy; the default handling of a
            // system key still gets the original wParam.
            int16_t code = static_cast<int16_t>(wParam);
            control_->KeyDown(code, KeyShift(message == WM_SYSKEYDOWN, lParam));
            if (message == WM_SYSKEYDOWN) break;  // Alt+F4 and the like stay with the system
            return 0;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            if (!initialized_) break;
            int16_t code = static_cast<int16_t>(wParam);
            control_->KeyUp(code, KeyShift(message == WM_SYSKEYUP, lParam));
            if (message == WM_SYSKEYUP) break;
            return 0;
        }
        case WM_CHAR: {
            if (!initialized_) break;
            int16_t ascii = static_cast<int16_t>(wParam);
            control_->KeyPress(ascii);
            return 0;
        }
        case WM_SYSCHAR:
            // If the form takes the key, DefWindowProcW does not see it and cannot look for a menu
            // mnemonic.
            if (PreTranslateFormMessage(MSG{hwnd, message, wParam, lParam, 0, {}})) return 0;
            break;
        case WM_SETCURSOR:
            // TRUE stops the system from setting its own cursor. Outside the client area, the
            // default handling chooses the shape.
            if (LOWORD(lParam) == HTCLIENT && ApplyCursor()) return TRUE;
            break;
        // The position is in screen coordinates and can be negative on a monitor left of the main
        // one; these macros keep the sign, which LOWORD would lose.
        case WM_NCHITTEST:
            // Where a lightweight control above this one takes the mouse, the mouse goes through.
            if (LightweightLayer::CoveredAt(*this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
                return HTTRANSPARENT;
            break;
        default:
            // Mouse messages end up here; whatever the tracker does not handle goes on to the
            // default procedure.
            if (initialized_ && mouse_ && mouse_->tracker.Handle(hwnd, message, wParam, lParam)) return 0;
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace rt
