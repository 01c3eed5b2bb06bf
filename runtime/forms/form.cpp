/*
 * Takes a form from its stored design to a live window with controls and back again. Load applies
 * the design, makes the window and then the controls in table order; Show loads when needed,
 * places the form and sets the focus; Unload asks the handlers, takes the windows down and keeps
 * the old control objects until the next Load. WindowProc hands messages to HandleMessage, which
 * passes them to controls, the lightweight layer, the mouse tracker or the form's events. Many
 * properties have two sources: a field before the window exists, the window itself afterwards.
 */
#include "runtime/forms/form.h"

#include <algorithm>
#include "runtime/forms/accessible_texts.h"
#include "runtime/forms/focus_order.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/message_loop.h"
#include "runtime/forms/mouse_events.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/user_control_host.h"
#include "runtime/forms/window_links.h"
#include "runtime/forms/window_class.h"
#include "runtime/core/text.h"
#include "runtime/core/start_timeline.h"

namespace rt {
namespace {

const wchar_t kFormClass[] = L"RtForm";
// Private to the form's class: the form's next task left for later (RunLater).
constexpr UINT kRunLater = WM_USER + 0x100;
const wchar_t kOwnerClass[] = L"RtHiddenOwner";

std::vector<Form*>& Registry() {
    // Made on first use, so a form that is itself a global object can register whatever the order
    // in which globals are set up.
    static std::vector<Form*> forms;
    return forms;
}

std::vector<Form*>& LoadOrder() {
    static std::vector<Form*> forms;
    return forms;
}

void Erase(std::vector<Form*>& list, Form* f) { list.erase(std::remove(list.begin(), list.end(), f), list.end()); }

// Owner of forms that stay out of the task bar: an owned top-level window gets no button.
HWND HiddenOwner() {
    // One window of zero size, never shown, serves as owner for the whole program.
    static HWND owner = [] {
        RegisterRuntimeClass(kOwnerClass, &::DefWindowProcW);
        return ::CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }();
    return owner;
}

DWORD StyleFor(BorderStyle border, bool controlBox, bool minButton, bool maxButton) {
    // No WS_CLIPCHILDREN: transparent labels and images show the form's background behind them.
    DWORD style = 0;
    switch (border) {
        // A borderless form has to be a popup: Windows gives a caption to a top-level window that
        // is not one.
        case kBorderNone: style |= WS_POPUP; break;
        case kBorderFixedSingle: style |= WS_CAPTION | WS_BORDER; break;
        case kBorderSizable: style |= WS_CAPTION | WS_THICKFRAME; break;
        case kBorderFixedDialog: style |= WS_CAPTION | WS_DLGFRAME; break;
        case kBorderFixedToolWindow: style |= WS_CAPTION; break;
        // The sizable tool window ends up here; its small caption comes from the extended style
        // that CreateFormWindow adds.
        default: style |= WS_CAPTION | WS_THICKFRAME; break;
    }
    // The minimise and maximise boxes are considered only together with the system menu, since
    // Windows does not show them without it.
    if (border != kBorderNone && controlBox) {
        style |= WS_SYSMENU;
        // Fixed dialogs and tool windows have no minimise or maximise box.
        if (border == kBorderFixedSingle || border == kBorderSizable) {
            if (minButton) style |= WS_MINIMIZEBOX;
            if (maxButton) style |= WS_MAXIMIZEBOX;
        }
    }
    return style;
}

}  // namespace

// Form mouse messages become the form's mouse events, in its ScaleMode.
class FormMouseSink : public NamedMouseSink {
public:
    explicit FormMouseSink(Form& f) : form_(f) {}

private:
    void OnPointerEvent(const wchar_t* event, int16_t b, int16_t s, POINT p) override {
        form_.FormMouseEvent(event, b, s, form_.PixelsToScaleX(p.x), form_.PixelsToScaleY(p.y));
    }
    // The zeros are fillers: FormMouseEvent makes arguments only for the press, move and release
    // events.
    void OnPlainEvent(const wchar_t* event) override { form_.FormMouseEvent(event, 0, 0, 0, 0); }
    Form& form_;
};

// The tracker is built on the sink, so the sink has to be declared first. The pair is made with
// the window and dropped by Unload, so no half-finished press carries over to the next load.
struct Form::MouseState {
    explicit MouseState(Form& f) : sink(f), tracker(sink) {}
    FormMouseSink sink;
    MouseTracker tracker;
};

Form::Form(std::wstring name, StoredSettings design, std::vector<ControlSpec> controls)
    : name_(std::move(name)),
      design_(std::move(design)),
      specs_(std::move(controls)),
      layer_(std::make_unique<LightweightLayer>(*this, nullptr,
                                                [this](HDC dc, const RECT& client) { PaintBackground(dc, client); })) {
    Registry().push_back(this);
    // Applied already here, so that properties read before the first load answer the design's
    // values; Load applies the design again.
    ApplyDesign();
}

Form::~Form() {
    unloading_ = true;  // the windows go without handing the focus on
    if (IsLoaded()) {
        // Destruction is not an unload: no events, only the windows go.
        for (auto* c : order_) c->DestroyWindows();
        // The link and the user data go before the window does: WindowProc then finds no form and
        // leaves the window's last messages to default processing.
        UnlinkWindow(hwnd_.get());
        ::SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
        ::SetMenu(hwnd_.get(), nullptr);  // the menu bar is ours to destroy, not the window's
        layer_->Attach(nullptr);
        hwnd_.reset();
    }
    Erase(LoadOrder(), this);
    Erase(Registry(), this);
}

void Form::ApplyDesign() {
    // The defaults come first, so a design without a caption shows the form's name, and one
    // without a font gets the standard font.
    caption_ = name_;
    font_ = Font::Create();
    for (auto& s : design_) Properties().Load(*this, s.key, s.value);
    // The designed state only becomes the pending one here; Show turns it into a show command.
    pendingWindowState_ = initialWindowState_;
}

// Design values (taken in at load), and what late-bound callers get and set by name.
const StoredProperties<Form>& Form::Properties() {
    using P = StoredProperties<Form>;
    using V = PropertyValue;
    // A design value kept in a field without access by name.
    auto design = [](const wchar_t* name, auto Form::*field) -> P::Row {
        using T = std::remove_reference_t<decltype(std::declval<Form&>().*field)>;
        // The value is converted to the field's own type, taken from the member pointer, so one
        // helper serves flags and enumerations alike.
        return {name, nullptr, nullptr, nullptr, [field](Form& f, const V& v) { f.*field = ValueAs<T>(v); }};
    };
    // An edge of the outer rectangle; the position's edges also mark the position as given.
    auto bound = [](const wchar_t* name, int32_t TwipsRect::*edge, P::Row::Set set) -> P::Row {
        const bool position = edge == &TwipsRect::left || edge == &TwipsRect::top;
        // Reading goes through Bounds, so a loaded form answers its window's real edge; a design
        // value is written to the field, which the window is later made from.
        return {name, nullptr, nullptr, [edge](const Form& f) { return V(f.Bounds().*edge); },
                [edge, position](Form& f, const V& v) {
                    f.bounds_.*edge = v.AsLong();
                    if (position) f.positionGiven_ = true;
                },
                std::move(set)};
    };
    auto resize = [](int32_t TwipsRect::*edge) -> P::Row::Set {
        // Changes one edge and moves the form with the other three as they are; true reports the
        // value as taken.
        return [edge](Form& f, const V& v) {
            TwipsRect b = f.Bounds();
            b.*edge = v.AsLong();
            f.Move(b);
            return true;
        };
    };
    auto clientSize = [](const wchar_t* name, int32_t Form::*field) -> P::Row {
        return {name, nullptr, nullptr, nullptr, [field](Form& f, const V& v) {
                    f.*field = v.AsLong();
                    // Either of the two switches the form to client sizing: the window is then
                    // made from the client width and height, and the designed outer size is not
                    // used.
                    f.clientSizeGiven_ = true;
                }};
    };
    // One table serves all forms: its rows get the form as an argument and must not capture one.
    static const P table({
        {L"Name", nullptr, nullptr, [](const Form& f) { return V(f.name_); }},
        {L"Caption", nullptr, nullptr, [](const Form& f) { return V(f.caption_); },
         [](Form& f, const V& v) { f.caption_ = v.AsString(); }, P::Through(&Form::SetCaption)},
        {L"hWnd", nullptr, nullptr, [](const Form& f) { return V(static_cast<int32_t>(reinterpret_cast<INT_PTR>(f.Hwnd()))); }},
        {L"MDIChild", nullptr, nullptr, [](const Form&) { return V(false); }},
        {L"Visible", nullptr, nullptr, [](const Form& f) { return V(f.IsVisible()); }, nullptr, P::Through(&Form::SetVisible)},
        {L"Enabled", nullptr, nullptr, [](const Form& f) { return V(f.Enabled()); },
         [](Form& f, const V& v) { f.initiallyEnabled_ = v.AsBool(); }, P::Through(&Form::SetEnabled)},
        {L"WindowState", nullptr, nullptr, [](const Form& f) { return V(f.WindowState()); },
         [](Form& f, const V& v) { f.initialWindowState_ = ValueAs<FormWindowState>(v); }, P::Through(&Form::SetWindowState)},
        bound(L"Left", &TwipsRect::left, P::Through(&Form::SetLeft)),
        bound(L"Top", &TwipsRect::top, P::Through(&Form::SetTop)),
        bound(L"Width", &TwipsRect::width, resize(&TwipsRect::width)),
        bound(L"Height", &TwipsRect::height, resize(&TwipsRect::height)),
        clientSize(L"ClientWidth", &Form::clientWidth_),
        clientSize(L"ClientHeight", &Form::clientHeight_),
        design(L"BorderStyle", &Form::borderStyle_),
        design(L"ControlBox", &Form::controlBox_),
        design(L"MinButton", &Form::minButton_),
        design(L"MaxButton", &Form::maxButton_),
        design(L"ShowInTaskbar", &Form::showInTaskbar_),
        design(L"StartUpPosition", &Form::startUpPosition_),
        {L"ScaleWidth", nullptr, nullptr, [](const Form& f) { return V(f.ScaleWidth()); }},
        {L"ScaleHeight", nullptr, nullptr, [](const Form& f) { return V(f.ScaleHeight()); }},
        {L"ScaleMode", nullptr, nullptr, [](const Form& f) { return V(f.scaleMode_); },
         [](Form& f, const V& v) { f.scaleMode_ = ValueAs<ScaleUnit>(v); }},
        {L"BackColor", nullptr, nullptr, [](const Form& f) { return V(f.backColor_); },
         [](Form& f, const V& v) { f.backColor_ = v.AsColor(); }, P::Through(&Form::SetBackColor)},
        {L"ForeColor", nullptr, nullptr, [](const Form& f) { return V(f.foreColor_); },
         [](Form& f, const V& v) { f.foreColor_ = v.AsColor(); }, P::Through(&Form::SetForeColor)},
        {L"Font", nullptr, nullptr, nullptr,
         [](Form& f, const V& v) {
             // The form takes a clone, so that later changes to its font leave the stored design
             // value as it was.
             if (auto font = v.AsFont()) f.font_ = font->Clone();
         }},
        {L"Picture", nullptr, nullptr, nullptr, [](Form& f, const V& v) { f.picture_ = v.AsPicture(); }},
        {L"Icon", nullptr, nullptr, nullptr, [](Form& f, const V& v) { f.icon_ = v.AsPicture(); }, nullptr},
        {L"Tag", nullptr, nullptr, [](const Form& f) { return V(f.tag_); }, [](Form& f, const V& v) { f.tag_ = v.AsString(); },
         P::Through(&Form::SetTag)},
    });
    return table;
}

// --- life cycle ---

void Form::Load() {
    // A call during the load is ignored as well: handlers that run in it may use members such as
    // SetLeft or Move, which call Load themselves.
    if (IsLoaded() || loading_) return;
    // Throws before anything has changed, so a refused form is simply still unloaded and can be
    // loaded again once its handlers are right.
    RefuseUnboundHandlers();
    loading_ = true;
    // The controls of the last load are let go only now, which keeps them alive for a handler of
    // theirs that unloaded the form.
    retired_.clear();
    ApplyDesign();
    CreateFormWindow();
    if (!IsLoaded()) {
        loading_ = false;
        return;
    }
    start_timeline::Mark(name_, "window made");
    // Entered before the controls are made, so LoadedForms includes this form while its controls
    // start and OnLoad runs.
    LoadOrder().push_back(this);
    active_ = nullptr;
    CreateControls();
    start_timeline::Mark(name_, "controls made");
    EventArgs none;
    OnLoad();
    start_timeline::Mark(name_, "loaded");
    // Cleared before the waiting redraws are drawn, since Surface::RedrawsWait puts redraws off
    // for as long as the form is loading.
    loading_ = false;
    // The user controls that left their redraws to this point are drawn once, from all that the
    // load gave them.
    if (IsLoaded())
        for (auto* c : order_)
            if (auto* host = dynamic_cast<UserControlHost*>(c)) host->DrawWaitingRedraw();
    start_timeline::Mark(name_, "controls drawn");
    NotifyFormListeners(L"Load", none);
}

void Form::CreateFormWindow() {
    // The static registers the class once per program. CS_DBLCLKS is needed to get double-click
    // messages at all.
    static const bool registered = RegisterRuntimeClass(kFormClass, &Form::WindowProc, CS_DBLCLKS);
    (void)registered;
    DWORD style = StyleFor(borderStyle_, controlBox_, minButton_, maxButton_);
    DWORD exStyle = (borderStyle_ == kBorderFixedToolWindow || borderStyle_ == kBorderSizableToolWindow) ? WS_EX_TOOLWINDOW : 0;
    RECT outer = TwipsRectToPixels(bounds_);
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    if (clientSizeGiven_) {
        // The rectangle grows outwards from the client area: 300 by 200 may become -8, -31, 308,
        // 208, which makes an outer size of 316 by 239. FALSE means that no menu bar is counted.
        RECT r{0, 0, TwipsToPixelsX(clientWidth_), TwipsToPixelsY(clientHeight_)};
        ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    HWND owner = showInTaskbar_ ? nullptr : HiddenOwner();
    // The form travels along as the creation parameter and WindowProc stores it. hwnd_ is still
    // empty during this call, so the messages sent while the window is made get default processing
    // and raise no form events.
    HWND hwnd = ::CreateWindowExW(exStyle, kFormClass, caption_.c_str(), style, outer.left, outer.top, w, h, owner,
                                  nullptr, ::GetModuleHandleW(nullptr), this);
    if (!hwnd) return;
    hwnd_.reset(hwnd);
    layer_->Attach(hwnd);
    LinkWindow(hwnd, this);
    backBrush_.reset(::CreateSolidBrush(TranslateOleColor(backColor_)));
    if (!initiallyEnabled_) ::EnableWindow(hwnd, FALSE);
    // A new window has no icon: telling it it has none would only have the system look for one.
    if (icon_) ApplyIcon();
    mouse_ = std::make_unique<MouseState>(*this);
}

void Form::SetIcon(std::shared_ptr<Picture> icon) {
    icon_ = std::move(icon);
    ApplyIcon();
}

// Without an icon the messages carry null, which takes away the icon the window had.
void Form::ApplyIcon() {
    if (!IsLoaded()) return;
    HICON icon = icon_ ? icon_->Icon() : nullptr;
    ::SendMessageW(hwnd_.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(hwnd_.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void Form::CreateControls() {
    controls_.clear();
    order_.clear();
    waiting_.clear();
    std::vector<Control*> made;
    for (auto& spec : specs_) {
        // A kind that has no way to make a control is passed over, and so is a control that could
        // not be made.
        if (!spec.kind.create) continue;
        std::shared_ptr<Control> c = [&] {
            start_timeline::Span objects("control objects made, design values applied");
            std::shared_ptr<Control> control = spec.kind.create(*this, spec);
            if (control) control->ApplyStoredSettings(spec);
            return control;
        }();
        if (!c) continue;
        Control* raw = c.get();
        controls_.push_back(std::move(c));
        // Listed before its windows are made, so that ContainerHwnd can find it by name for the
        // controls inside it. A container therefore has to stand before its contents in the table.
        order_.push_back(raw);
        if (raw->NeedsWindowAtLoad()) {
            // Its containers' windows cannot wait: they are made now.
            const Control* outermost = nullptr;
            // The walk goes outwards and keeps the last match. If frame A waits, B inside it waits
            // too and C inside B needs a window, A is found, and making its windows makes those of
            // B as well.
            for (const Control* k = raw->Container(); k; k = k->Container())
                if (std::find(waiting_.begin(), waiting_.end(), k) != waiting_.end()) outermost = k;
            if (outermost) MakeWaitingWindows(*outermost);
        }
        if (WindowWaits(*raw)) {
            // A waiting control is left out of the stacking below; MakeWaitingWindows stacks it
            // once its window is made.
            waiting_.push_back(raw);
            continue;
        }
        {
            start_timeline::Span span("control windows made, controls started");
            raw->CreateWindows(ContainerHwnd(spec.container));
        }
        made.push_back(raw);
    }
    {
        start_timeline::Span span("windows stacked in table order");
        // Done when the windows have been made, because each one is placed relative to controls
        // later in the table.
        StackControls(made);
    }
    AfterControlsCreated();
}

bool Form::WindowWaits(const Control& c) const {
    if (!c.WindowCanWait()) return false;
    // A control inside a waiting container has no parent window yet, so it waits too. Directly on
    // the form the container is null, which is not in the list.
    if (std::find(waiting_.begin(), waiting_.end(), c.Container()) != waiting_.end()) return true;
    // A container not shown at load.
    return !c.Visible() && c.ChildLayer();
}

// Makes the windows of the container and of what waits inside it at any depth, and takes these off
// the list. The list is in table order, so a container has its window before its contents need it
// as parent.
void Form::MakeWaitingWindows(const Control& container) {
    std::vector<Control*> made;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        Control* c = *it;
        bool inside = c == &container;
        for (const Control* k = c->Container(); k && !inside; k = k->Container()) inside = k == &container;
        if (!inside) {
            ++it;
            continue;
        }
        it = waiting_.erase(it);
        const Control* holder = c->Container();
        HWND parent = holder ? holder->ChildHostHwnd() : nullptr;
        // The form's own window is the parent when there is no container, or when the container
        // has no window to hold children.
        c->CreateWindows(parent ? parent : hwnd_.get());
        made.push_back(c);
    }
    StackControls(made);
}

// Puts later controls above earlier ones. With A, B and C on one parent, C goes to the top, B just
// below C and A just below B.
void Form::StackControls(const std::vector<Control*>& made) const {
    // From the last up: each window goes just below the nearest later window of the same parent.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        HWND h = (*it)->Hwnd();
        if (!h) continue;
        const HWND parent = ::GetParent(h);
        HWND above = HWND_TOP;
        // Searches the whole table and not only the new windows, so that windows made late still
        // find their place among those already there.
        for (auto later = std::find(order_.begin(), order_.end(), *it) + 1; later != order_.end(); ++later) {
            HWND l = LightweightLayer::WindowOf(**later);
            if (l && ::GetParent(l) == parent) {
                above = l;
                break;
            }
        }
        ::SetWindowPos(h, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    LightweightLayer::WindowsMade(made);
}

// Leaves a task for the message loop, with one posted message per task; HandleMessage runs the
// oldest task for each. A form that is not loaded drops the task.
void Form::RunLater(std::function<void()> task) {
    if (!IsLoaded() || !task) return;
    later_.push_back(std::move(task));
    // Without its message the task would run on the message of a later one, so it is taken back.
    if (!::PostMessageW(hwnd_.get(), kRunLater, 0, 0)) later_.pop_back();
}

// Lets the user move the form by a press inside it. The capture is released so that Windows' own
// move loop can take the mouse, and a press reported on the caption starts that loop; the call
// returns when the drag is over.
void Form::DragByLeftButton(int16_t button) {
    if (button != kLeftButton || !Hwnd()) return;
    ::ReleaseCapture();
    ::SendMessageW(Hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void Form::Show() {
    // The picture the first paint needs is made meanwhile, beside the windows' making.
    if (!IsLoaded() && picture_) picture_->MakeAhead();
    Load();
    // The load may have failed, or a handler may have shown the form already.
    if (!IsLoaded() || IsVisible()) return;
    // Placed once per load. Move sets the same flag, so a form that code has positioned stays
    // where it was put.
    if (!everShown_) {
        everShown_ = true;
        PlaceInitially();
    }
    int cmd = pendingWindowState_ == kWindowMinimized   ? SW_SHOWMINIMIZED
              : pendingWindowState_ == kWindowMaximized ? SW_SHOWMAXIMIZED
                                                        : SW_SHOW;
    // The focus waits until the form has painted: a control that redraws for the focus while its
    // form is still coming on screen leaves what it drew outside its shape there.
    showing_ = true;
    ::ShowWindow(hwnd_.get(), cmd);
    // While the flag was set, the activation and focus messages that ShowWindow sends left the
    // focus alone.
    showing_ = false;
    start_timeline::Mark(name_, "ShowWindow");
    for (auto* c : order_) c->OnFormShown(true);
    start_timeline::Mark(name_, "controls told shown");
    // A control may have unloaded the form in the loop above, and a form that is not the active
    // window must not pull the focus to itself. The focus is given only if it is nowhere or on the
    // form's own window, so a control that took it keeps it.
    if (IsLoaded() && ::GetActiveWindow() == hwnd_.get()) {
        ::UpdateWindow(hwnd_.get());
        start_timeline::Mark(name_, "UpdateWindow");
        HWND focus = ::GetFocus();
        if (!focus || focus == hwnd_.get()) GiveFocus();
    }
}

// The control that was last active comes first if it can still take the focus; otherwise the first
// tab stop does, and null means there is none.
Control* Form::FocusTarget() const {
    if (active_ && CanTakeFocus(*active_)) return active_;
    return NextInFocusOrder(*this, nullptr, false);
}

bool Form::GiveFocus() {
    // A disabled form, such as one behind a modal form, takes no focus. The false answer leaves
    // the activation message to default processing.
    if (!IsLoaded() || unloading_ || !::IsWindowEnabled(hwnd_.get())) return false;
    Control* target = FocusTarget();
    if (!target) return false;
    Focus(*target);
    return true;
}

void Form::NoteFocus(Control& control) {
    // The container's window has the focus only on behalf of the windowless active control, so
    // news of it must not make the container the active one.
    if (active_ && active_ != &control && !active_->Hwnd() && control.Hwnd() && FocusWindow(*active_) == control.Hwnd())
        return;
    active_ = &control;
}

void Form::PlaceInitially() {
    RECT wr;
    ::GetWindowRect(hwnd_.get(), &wr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    // The primary screen is the area unless an owner to centre on is found.
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (startUpPosition_ == kStartCenterOwner) {
        // Centre of the owner: the active form of this program, else the screen.
        HWND active = ::GetActiveWindow();
        if (active && active != hwnd_.get()) ::GetWindowRect(active, &area);
    }
    // With other start positions the window stays where it was created.
    if (startUpPosition_ == kStartCenterOwner || startUpPosition_ == kStartCenterScreen) {
        // A form 400 pixels wide on a screen of 1920 gets x = 760; the area's left edge matters
        // when the area is another window.
        int x = area.left + (area.right - area.left - w) / 2;
        int y = area.top + (area.bottom - area.top - h) / 2;
        ::SetWindowPos(hwnd_.get(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Form::ShowModal() {
    Load();
    if (!IsLoaded() || IsVisible()) return;
    std::vector<Form*> disabled;
    for (Form* f : LoadedForms()) {
        // Only forms that are enabled are noted, so one that was disabled before stays so
        // afterwards. If A shows B and B shows C, C disables only B, and hiding C leaves A to be
        // given back by B.
        if (f != this && f->Enabled()) {
            ::EnableWindow(f->Hwnd(), FALSE);
            disabled.push_back(f);
        }
    }
    // Stored before Show, so that a handler which hides the form while it is being shown already
    // gives the others back.
    modalOwners_ = std::move(disabled);
    Show();
    ++modalDepth_;
    // Runs messages until the form is hidden or unloaded, or the program is to end; only then does
    // ShowModal return to its caller.
    RunMessageLoop([this] { return IsLoaded() && IsVisible() && !EndRequested(); });
    --modalDepth_;
    GiveBackModalOwners();  // when the loop ended without the form being hidden (End, a destroyed window)
}

void Form::GiveBackModalOwners() {
    // Taken out of the member first: Hide and the end of ShowModal both come here, and the second
    // call must find nothing to do.
    const std::vector<Form*> owners = std::move(modalOwners_);
    modalOwners_.clear();
    const auto loaded = LoadedForms();
    for (Form* f : owners) {
        // The pointer is only compared until it is found among the loaded forms, so a form
        // unloaded or destroyed in the meantime is not touched.
        if (std::find(loaded.begin(), loaded.end(), f) != loaded.end()) ::EnableWindow(f->Hwnd(), TRUE);
    }
}

void Form::Hide() {
    if (!IsLoaded() || !IsVisible()) return;
    // A modal form gives the forms it disabled back before it hides, as the system's dialog boxes
    // do: they take input (and one of them the activation) the moment it goes, however long the
    // window system then takes to hide it (seconds under an X server without a window manager).
    GiveBackModalOwners();
    ::ShowWindow(hwnd_.get(), SW_HIDE);
    for (auto* c : order_) c->OnFormShown(false);
}

// Answers whether the form is unloaded at the end. Handlers are asked twice, with QueryUnload and
// then Unload, and any value but 0 left in cancel keeps the form as it is.
bool Form::Unload(int16_t unloadMode) {
    if (!IsLoaded()) return true;
    // Refuses a call that comes while the windows are already being taken down.
    if (unloading_) return false;
    int16_t cancel = 0;
    OnQueryUnload(cancel, unloadMode);
    // Listeners start from the value that OnQueryUnload left and may set it or clear it; what
    // stands there after the last of them counts.
    EventArgs q{PropertyValue(cancel), PropertyValue(unloadMode)};
    NotifyFormListeners(L"QueryUnload", q);
    cancel = q[0].AsInteger();
    if (cancel != 0) return false;
    OnUnload(cancel);
    EventArgs u{PropertyValue(cancel)};
    NotifyFormListeners(L"Unload", u);
    cancel = u[0].AsInteger();
    // A handler may have unloaded the form by itself; nothing is left to do then, and the answer
    // is true.
    if (cancel != 0 || !IsLoaded()) return cancel == 0;
    unloading_ = true;
    // Hidden while everything still exists: Hide gives the forms behind a modal one back and tells
    // the controls.
    if (IsVisible()) Hide();
    for (auto* c : order_) c->DestroyWindows();
    UnlinkWindow(hwnd_.get());
    ::SetMenu(hwnd_.get(), nullptr);  // the menu bar is ours to destroy, not the window's
    layer_->Attach(nullptr);
    hwnd_.reset();
    later_.clear();  // their messages went with the window
    menuBar_.reset();
    mouse_.reset();
    backBrush_.reset();
    Erase(LoadOrder(), this);
    for (auto& c : controls_) {
        // Retired and kept, not destroyed: the unload may have been started by an event of one of
        // these controls, whose code still runs when this returns.
        c->Retire();
        retired_.push_back(std::move(c));
    }
    controls_.clear();
    order_.clear();
    waiting_.clear();
    default_ = nullptr;
    active_ = nullptr;
    // The next Show places the form anew.
    everShown_ = false;
    unloading_ = false;
    return true;
}

bool Form::IsVisible() const { return IsLoaded() && ::IsWindowVisible(hwnd_.get()); }

// --- controls ---

Control* Form::FindControl(std::wstring_view name, int index) const {
    // Controls can share a name and differ in their index, so both have to match.
    for (auto* c : order_)
        if (NamesEqual(c->Name(), name) && c->Index() == index) return c;
    return nullptr;
}

void Form::Handle(std::wstring controlName, std::wstring event, ControlEventHandler handler) {
    HandlerEntry entry{std::move(controlName), std::move(event), std::move(handler)};
    // Load checks the handlers it finds; one bound later is checked now, and a refused one is not kept.
    if (IsLoaded()) {
        if (auto fault = UnboundReason(entry)) throw WiringError(ToUtf8(L"Form " + name_ + L": " + *fault + L";"));
    }
    // One handler is kept per control name and event, so binding again replaces the earlier one.
    // Unload leaves the list alone: handlers bound once serve every later load.
    for (auto& h : handlers_) {
        if (NamesEqual(h.control, entry.control) && NamesEqual(h.event, entry.event)) {
            h.handler = std::move(entry.handler);
            return;
        }
    }
    handlers_.push_back(std::move(entry));
}

void Form::RefuseUnboundHandlers() const {
    const std::vector<std::wstring> faults = UnboundHandlers();
    if (faults.empty()) return;
    std::wstring text = L"Form " + name_ + L":";
    // All faults go into one error, so that one attempt to load shows every wrong name.
    for (const auto& fault : faults) text += L" " + fault + L";";
    throw WiringError(ToUtf8(text));
}

std::optional<std::wstring> Form::UnboundReason(const HandlerEntry& h) const {
    const std::wstring what = h.control + L"." + h.event;
    // Looked up in the design's table and not among live controls, because Load checks before any
    // control is made.
    auto spec = std::find_if(specs_.begin(), specs_.end(), [&](const ControlSpec& s) { return NamesEqual(s.name, h.control); });
    if (spec == specs_.end()) return what + L": no control of that name";
    if (!spec->kind.Raises(h.event)) return what + L": a " + spec->kind.typeName + L" raises no such event";
    return std::nullopt;
}

std::vector<std::wstring> Form::UnboundHandlers() const {
    std::vector<std::wstring> faults;
    for (const HandlerEntry& h : handlers_)
        if (auto fault = UnboundReason(h)) faults.push_back(std::move(*fault));
    return faults;
}

// Looks for a whole name in a list separated by blanks: in "DblClick KeyPress", Click is not
// found. A missing list raises nothing, and doubled blanks only give empty names, which are
// skipped.
bool ControlKind::Raises(std::wstring_view event) const {
    std::wstring_view list = events ? events : L"";
    while (!list.empty()) {
        const size_t blank = list.find(L' ');
        const std::wstring_view name = list.substr(0, blank);
        if (!name.empty() && NamesEqual(name, event)) return true;
        if (blank == std::wstring_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

// Goes by the sender's name alone, so controls that share a name share a handler, which can tell
// them apart by the sender it is given.
void Form::DispatchControlEvent(Control& sender, std::wstring_view event, EventArgs& args) {
    for (auto& h : handlers_) {
        if (NamesEqual(h.control, sender.Name()) && NamesEqual(h.event, event)) {
            auto handler = h.handler;  // the handler may replace itself
            if (handler) handler(sender, args);
            // Ends at the first match, as there is at most one. The loop could not go on anyway:
            // the handler may have changed the list it walks.
            return;
        }
    }
}

int Form::On(std::wstring_view event, FormEventHandler handler) { return formListeners_.Add(event, std::move(handler)); }

void Form::NotifyFormListeners(std::wstring_view event, EventArgs& args) { formListeners_.Notify(*this, event, args); }

// The form's own overridable method runs first, then the listeners added from outside.
void Form::FormMouseEvent(std::wstring_view event, int16_t button, int16_t shift, float x, float y) {
    if (event == L"MouseDown") OnMouseDown(button, shift, x, y);
    else if (event == L"MouseMove") OnMouseMove(button, shift, x, y);
    else if (event == L"MouseUp") OnMouseUp(button, shift, x, y);
    else if (event == L"Click") OnClick();
    else if (event == L"DblClick") OnDblClick();
    EventArgs args;
    // Click and DblClick go out without arguments.
    if (event == L"MouseDown" || event == L"MouseMove" || event == L"MouseUp")
        args = {PropertyValue(button), PropertyValue(shift), PropertyValue(x), PropertyValue(y)};
    NotifyFormListeners(event, args);
}

// The parent window for a control whose row names this container; an unknown container, or one
// without a window for children, gives the form itself.
HWND Form::ContainerHwnd(const std::wstring& container) const {
    if (!container.empty()) {
        if (Control* c = FindControl(container))
            if (HWND h = c->ChildHostHwnd()) return h;
    }
    return hwnd_.get();
}

Form* Form::FromHwnd(HWND hwnd) {
    for (HWND h = hwnd; h; h = ::GetParent(h)) {
        if (Form* f = LinkedForm(h)) return f;
        // Stops at a window that is not a child, because GetParent would answer its owner there
        // and the search would run on into another form.
        if (!(::GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return nullptr;
}

// Offers a message that Windows sent to the parent to the control it is about. False leaves it to
// default processing.
bool Form::RouteToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Control* c = Control::FromHwnd(child);
    if (!c) return false;
    const std::shared_ptr<Control> hold = c->KeepAlive();  // a click's handler may reload the form
    return c->OnParentNotify(message, wParam, lParam, result);
}

// --- properties ---

std::optional<PropertyValue> Form::GetProperty(std::wstring_view name) const { return Properties().Get(*this, name); }

bool Form::SetProperty(std::wstring_view name, const PropertyValue& v) { return Properties().Set(*this, name, v); }

void Form::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    if (IsLoaded()) ::SetWindowTextW(hwnd_.get(), caption_.c_str());
}

// The design's rectangle before loading, the window's afterwards. As windows lie on whole pixels,
// a value set may read back changed: 4801 twips at 15 per pixel can come back as 4800.
TwipsRect Form::Bounds() const {
    if (!IsLoaded()) return bounds_;
    RECT r;
    ::GetWindowRect(hwnd_.get(), &r);
    return PixelsToTwipsRect(r);
}

void Form::Move(const TwipsRect& bounds) {
    Load();
    // Comes after Load, which applies the design and would overwrite the new rectangle.
    bounds_ = bounds;
    if (!IsLoaded()) return;
    RECT r = TwipsRectToPixels(bounds);
    ::SetWindowPos(hwnd_.get(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    everShown_ = true;  // placed by code: no start-up placement any more
}

void Form::SetLeft(int32_t twips) {
    // Loaded first, so that Bounds reads the real window: its size may come from the client size,
    // which the stored rectangle knows nothing of.
    Load();
    TwipsRect b = Bounds();
    b.left = twips;
    Move(b);
}

void Form::SetTop(int32_t twips) {
    Load();
    TwipsRect b = Bounds();
    b.top = twips;
    Move(b);
}

SIZE Form::ClientPixels() const {
    if (IsLoaded()) {
        RECT r;
        ::GetClientRect(hwnd_.get(), &r);
        // A client rectangle starts at 0, 0, so its right and bottom are the size.
        return SIZE{r.right, r.bottom};
    }
    return SIZE{TwipsToPixelsX(clientSizeGiven_ ? clientWidth_ : bounds_.width),
                TwipsToPixelsY(clientSizeGiven_ ? clientHeight_ : bounds_.height)};
}

double Form::ScaleWidth() const { return PixelsToScaleX(ClientPixels().cx); }

double Form::ScaleHeight() const { return PixelsToScaleY(ClientPixels().cy); }

FormWindowState Form::WindowState() const {
    if (!IsLoaded()) return pendingWindowState_;
    // A hidden form answers the state it will be shown in, which code may set before Show.
    if (!::IsWindowVisible(hwnd_.get())) return pendingWindowState_;
    if (::IsIconic(hwnd_.get())) return kWindowMinimized;
    if (::IsZoomed(hwnd_.get())) return kWindowMaximized;
    return kWindowNormal;
}

void Form::SetWindowState(int16_t state) {
    Load();
    pendingWindowState_ = static_cast<FormWindowState>(state);
    if (!IsVisible()) return;  // takes effect when the form is shown
    ::ShowWindow(hwnd_.get(), state == kWindowMinimized   ? SW_MINIMIZE
                              : state == kWindowMaximized ? SW_MAXIMIZE
                                                          : SW_RESTORE);
}

bool Form::Enabled() const { return IsLoaded() ? ::IsWindowEnabled(hwnd_.get()) != FALSE : initiallyEnabled_; }

void Form::SetEnabled(bool enabled) {
    Load();
    if (IsLoaded()) ::EnableWindow(hwnd_.get(), enabled);
}

void Form::SetBackColor(OleColor color) {
    backColor_ = color;
    if (IsLoaded()) {
        backBrush_.reset(::CreateSolidBrush(TranslateOleColor(color)));
        ::InvalidateRect(hwnd_.get(), nullptr, TRUE);
    }
    // Told after the form has changed, so a control that takes its colour from the form reads the
    // new one.
    for (auto* c : order_) c->OnAmbientChanged(L"BackColor");
}

void Form::SetForeColor(OleColor color) {
    foreColor_ = color;
    for (auto* c : order_) c->OnAmbientChanged(L"ForeColor");
}

void Form::SetFont(std::shared_ptr<Font> font) {
    // Null is ignored and the present font stays.
    if (!font) return;
    font_ = std::move(font);
    for (auto* c : order_) c->OnAmbientChanged(L"Font");
}

void Form::SetPicture(std::shared_ptr<Picture> picture) {
    picture_ = std::move(picture);
    if (IsLoaded()) ::InvalidateRect(hwnd_.get(), nullptr, TRUE);
}

void Form::SetDefaultControl(Control* control) {
    Control* old = default_;
    // Changed before anyone is told, so both controls see the new default when they look. Setting
    // the same control again tells no one.
    default_ = control;
    if (old && old != control) old->OnAmbientChanged(L"DisplayAsDefault");
    if (control && old != control) control->OnAmbientChanged(L"DisplayAsDefault");
}

float Form::PixelsToScaleX(int pixels) const {
    return scaleMode_ == ScaleUnit::Pixels ? static_cast<float>(pixels) : static_cast<float>(PixelsToTwipsX(pixels));
}

float Form::PixelsToScaleY(int pixels) const {
    return scaleMode_ == ScaleUnit::Pixels ? static_cast<float>(pixels) : static_cast<float>(PixelsToTwipsY(pixels));
}

// --- window ---

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Among the first messages a window gets: the form passed at creation is stored here, and
    // later messages find it.
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    // Comes last in a window's life, so the link goes however the window was destroyed.
    if (message == WM_NCDESTROY) UnlinkWindow(hwnd);
    auto* self = reinterpret_cast<Form*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Covers the time before CreateFormWindow has taken the handle and the time after the form has
    // let go of the window.
    if (!self || !self->hwnd_) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied at the start: a handler may unload the form and empty hwnd_, while default processing
    // at the end still needs the handle.
    HWND hwnd = hwnd_.get();
    LRESULT result = 0;
    switch (message) {
        case WM_CLOSE:
            // Unload decides, so a handler can keep the form open; default processing would
            // destroy the window at once.
            Unload(0);
            return 0;
        case WM_COMMAND:
            // With a window in lParam the message comes from a control; without one, a high word
            // of 0 means a menu item.
            if (lParam) {
                if (RouteToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result)) return result;
            } else if (HIWORD(wParam) == 0) {
                MenuCommand(LOWORD(wParam));
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORLISTBOX:
            if (RouteToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, result)) return result;
            break;
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // For a menu, hwndItem is a menu handle and not a window, so it must not be looked up
            // as a control.
            if (dis->CtlType != ODT_MENU && RouteToChild(dis->hwndItem, message, wParam, lParam, result)) return result;
            break;
        }
        case WM_GETOBJECT:
            if (AnswerAccessibleObject(hwnd, wParam, lParam, result)) return result;
            break;
        case kRunLater:
            if (!later_.empty()) {
                // Taken out first: the task may unload the form, or leave more for later.
                const std::function<void()> task = std::move(later_.front());
                later_.pop_front();
                task();
            }
            return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers it all
        case WM_PAINT: {
            // The form's surface and its lightweight controls, in one paint.
            PaintScope ps(hwnd);
            layer_->Paint(ps.dc(), ps.rect());
            start_timeline::Mark(name_, "painted");
            return 0;
        }
        case WM_PRINTCLIENT: {
            RECT rc;
            ::GetClientRect(hwnd, &rc);
            // The same painting as for the screen, but of the whole client area and into the
            // sender's DC.
            layer_->Paint(reinterpret_cast<HDC>(wParam), rc);
            return 0;
        }
        case WM_SETCURSOR:
            if (layer_->SetCursor(wParam, lParam)) return TRUE;
            break;
        case WM_SIZE: {
            OnResize();
            EventArgs none;
            NotifyFormListeners(L"Resize", none);
            return 0;
        }
        case WM_ACTIVATE: {
            bool active = LOWORD(wParam) != WA_INACTIVE;
            active ? OnActivate() : OnDeactivate();
            EventArgs none;
            NotifyFormListeners(active ? L"Activate" : L"Deactivate", none);
            // Activated (and not minimised), the form gives the focus back to the control that had
            // it, where the system would give it to the form's own window.
            if (active && HIWORD(wParam) == 0 && !showing_ && GiveFocus()) return 0;
            break;
        }
        case WM_SETFOCUS: {
            // The form's own window passes the focus on, unless it holds it for a windowless control.
            if (unloading_ || showing_) break;
            Control* target = FocusTarget();
            if (target && FocusWindow(*target) != hwnd) {
                Focus(*target);
                return 0;
            }
            break;
        }
        default:
            // Controls without a window are asked first; the form's own mouse events get only what
            // they leave.
            if (layer_->RouteMouse(message, wParam, lParam)) return 0;
            if (mouse_ && mouse_->tracker.Handle(hwnd, message, wParam, lParam)) return 0;
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void Form::PaintBackground(HDC dc, const RECT& client) const {
    ::FillRect(dc, &client, backBrush_ ? backBrush_.get() : ::GetSysColorBrush(COLOR_BTNFACE));
    // Drawn at its own size from the top left corner, over the background; the rest of the form
    // keeps its colour.
    if (picture_) picture_->Render(dc, 0, 0, picture_->WidthPixels(), picture_->HeightPixels());
}

// --- program's forms ---

Form* FindForm(std::wstring_view name) {
    // Covers forms that are not loaded too; of several with one name, the one made first is found.
    for (Form* f : Registry())
        if (NamesEqual(f->Name(), name)) return f;
    return nullptr;
}

// Both lists are handed out as copies, so a caller can load or unload forms while it walks through
// one.
std::vector<Form*> AllForms() { return Registry(); }
std::vector<Form*> LoadedForms() { return LoadOrder(); }

}  // namespace rt
