// Forms: top-level windows holding controls in a fixed order, declared as a table in the form's
// own source file, with the runtime's life cycle (Load once, Show, modal Show, Hide, Unload).
//
//   const rt::ControlSpec kControls[] = {
//       // kind          name          left  top   width height  Tag     stored settings
//       {rt::kLabel,     L"Label1",    {120, 240, 3000, 255},    L"998", {{L"Caption", L"Pick"}}},
//       {rt::kFileList,  L"File1",     {120, 600, 3000, 1800},   L"",    {{L"Pattern", L"*.lng"}}},
//       {kStyleButton,   L"SaveLangCB", {120, 2520, 1335, 375},  L"997"},
//   };
//   class LangForm : public rt::Form {
//   public:
//       LangForm() : Form(L"LangForm", {{L"Caption", L"..."}, {L"ClientWidth", 3375}}, kControls) {
//           Handle(L"SaveLangCB", L"Click", [this](rt::Control&, rt::EventArgs&) { Save(); });
//       }
//   protected:
//       void OnLoad() override { ... }
//   };
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/control.h"
#include "runtime/forms/control_values.h"
#include "runtime/forms/event_listeners.h"
#include "runtime/forms/font_object.h"
#include "runtime/core/handles.h"
#include "runtime/forms/ole_color.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/property_value.h"
#include "runtime/forms/stored_properties.h"
#include "runtime/forms/twips.h"

namespace rt {

class Form;
class LightweightLayer;
class Menu;
struct ControlSpec;

// One stored setting of a control table or a form design: a key and its value.
struct StoredSetting {
    std::wstring key;
    PropertyValue value;
};
using StoredSettings = std::vector<StoredSetting>;

// A kind of control: its type name, how to make one and the events it raises. Intrinsic kinds
// are rt::kLabel and its neighbours (intrinsic_controls.h); user controls get theirs from
// rt::UserControlKind<T>(), with T::kEvents.
struct ControlKind {
    const wchar_t* typeName = L"";
    std::unique_ptr<Control> (*create)(Form& form, const ControlSpec& spec) = nullptr;
    const wchar_t* events = L"";  // names separated by blanks
    // Whether controls of this kind raise `event` (names matched without case).
    bool Raises(std::wstring_view event) const;
};

// A handler bound by name to a control the form does not have, or to an event its kind never
// raises: a fault of the program, thrown when the form loads rather than left to never fire.
class WiringError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One row of a form's control table.
struct ControlSpec {
    ControlSpec(ControlKind kind, std::wstring name, TwipsRect bounds, std::wstring tag = {},
                StoredSettings settings = {}, std::wstring container = {}, int index = -1)
        : kind(kind), name(std::move(name)), bounds(bounds), tag(std::move(tag)),
          settings(std::move(settings)), container(std::move(container)), index(index) {}

    ControlKind kind;
    std::wstring name;
    TwipsRect bounds;            // relative to the container's client area
    std::wstring tag;
    StoredSettings settings;     // design values (intrinsic) or the stored bag (user controls)
    std::wstring container;      // a frame, picture box or parent menu declared earlier; "" = the form
    int index = -1;              // position in a control array, -1 outside one
    // User controls: a newly placed instance (InitProperties instead of ReadProperties).
    bool newInstance = false;
};

// The form's own handler of a form event: Load, Unload, QueryUnload, Resize, Activate, Deactivate,
// MouseDown, MouseMove, MouseUp, Click, DblClick (arguments as the hooks below).
using FormEventHandler = std::function<void(Form& form, EventArgs& args)>;

class Form {
public:
    // `design`: Caption, Left, Top, Width, Height (outer, twips), ClientWidth, ClientHeight (inner,
    // twips), BorderStyle (0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window,
    // 5 sizable tool window), ControlBox, MinButton, MaxButton, ShowInTaskbar, StartUpPosition
    // (0 manual, 1 centre of owner, 2 centre of screen, 3 system default), BackColor, ForeColor,
    // Font, Picture, Icon (an icon picture: the window's icon), ScaleMode (1 twips, 3 pixels),
    // WindowState, Enabled, Tag.
    // Controls lie in table order: a later control lies above the earlier ones of its container
    // (it takes the mouse where they overlap, and it covers them on screen, whether either has a
    // window of its own or not).
    Form(std::wstring name, StoredSettings design, std::vector<ControlSpec> controls);
    template <size_t N>
    Form(std::wstring name, StoredSettings design, const ControlSpec (&controls)[N])
        : Form(std::move(name), std::move(design), std::vector<ControlSpec>(controls, controls + N)) {}
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::wstring& Name() const { return name_; }

    // --- life cycle ---
    // Creates the window (hidden) and the controls in table order, then runs the load handler.
    // Does nothing when the form is loaded. A load handler that unloads the form is allowed.
    void Load();
    // Loads when needed, then shows modeless.
    void Show();
    // Loads when needed, shows, disables the program's other forms and pumps messages until the
    // form is hidden or unloaded (or End is called); then enables them again. Returns at once when
    // the form is already visible.
    void ShowModal();
    void Hide();
    // QueryUnload and Unload events, then the windows go. False when a handler cancelled.
    // The control objects stay valid until the form's next Load or its destruction, so a handler
    // may unload its own form; one that is at work (Control::KeepAlive) stays until it is done, so a
    // handler may load the form again too.
    bool Unload(int16_t unloadMode = 1);
    bool IsLoaded() const { return hwnd_.get() != nullptr; }
    // Its load is running (the controls made, the load handler not yet returned).
    bool IsLoading() const { return loading_; }
    bool IsVisible() const;
    bool IsModal() const { return modalDepth_ > 0; }
    HWND Hwnd() const { return hwnd_.get(); }
    // Runs `task` when the loaded form's window next takes its turn in the thread's messages, after
    // the messages already waiting: for work that what is under way (a load, ahead of the form's
    // first paint) does not need. Tasks run in the order given; those of a form that is unloaded
    // first never run, nor any given while it is not loaded.
    void RunLater(std::function<void()> task);

    // --- controls ---
    const std::vector<Control*>& Controls() const { return order_; }
    Control* FindControl(std::wstring_view name, int index = -1) const;
    template <typename T>
    T* Find(std::wstring_view name, int index = -1) const { return dynamic_cast<T*>(FindControl(name, index)); }
    // Registers the form's handler of `event` on the control `controlName` (every index of a
    // control array). Kept across loads; one handler per control and event, a later one replaces.
    // Load throws WiringError while a handler names no control of the table or an event its
    // kind does not raise; once loaded, Handle refuses such a handler the same way.
    void Handle(std::wstring controlName, std::wstring event, ControlEventHandler handler);
    // The handlers Load would refuse, one "Control.Event: reason" text each.
    std::vector<std::wstring> UnboundHandlers() const;
    // Called by Control::Raise after the control's own listeners.
    void DispatchControlEvent(Control& sender, std::wstring_view event, EventArgs& args);
    // Form events by name, for code that does not derive (tests): run after the virtual hook.
    int On(std::wstring_view event, FormEventHandler handler);

    // --- properties ---
    // By name, for late-bound callers: Name, Caption, hWnd, MDIChild (always False), Visible,
    // Enabled, WindowState, Left, Top, Width, Height, ScaleWidth, ScaleHeight, ScaleMode,
    // BackColor, ForeColor, Tag. SetProperty is false for an unknown or read-only name.
    std::optional<PropertyValue> GetProperty(std::wstring_view name) const;
    bool SetProperty(std::wstring_view name, const PropertyValue& value);

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
    // Outer position and size in twips; setting any loads the form.
    TwipsRect Bounds() const;
    void Move(const TwipsRect& bounds);
    void SetLeft(int32_t twips);
    void SetTop(int32_t twips);
    // Client size in the form's ScaleMode units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    ScaleUnit ScaleMode() const { return scaleMode_; }
    FormWindowState WindowState() const;
    void SetWindowState(int16_t state);
    void SetVisible(bool visible) { visible ? Show() : Hide(); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor color);
    OleColor ForeColor() const { return foreColor_; }
    void SetForeColor(OleColor color);
    // The form's font object (ambient font of its user controls, default font of intrinsic ones).
    const std::shared_ptr<Font>& GetFont() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
    void SetPicture(std::shared_ptr<Picture> picture);
    // The window's icon (title bar, task bar, task switcher); a picture that is not an icon clears it.
    const std::shared_ptr<Picture>& GetIcon() const { return icon_; }
    void SetIcon(std::shared_ptr<Picture> icon);
    const std::wstring& Tag() const { return tag_; }
    void SetTag(std::wstring tag) { tag_ = std::move(tag); }

    // --- keyboard focus (the order and the moves: focus_order.h) ---
    // The control that has the focus, or had it last while the form was active: shown again or
    // activated again, the form gives it the focus back (its first stop, when it has none or that
    // one can take the focus no more). A windowless control here has its container hold the focus.
    Control* ActiveControl() const { return active_; }
    // A control's window got the focus through its own focus message. A container that holds the
    // focus for a windowless control leaves that control the active one.
    void NoteFocus(Control& control);
    // The focus is given to `control` (focus_order.h's Focus, the keys' moves among them): it
    // becomes the active control, a container whose window already holds the focus too.
    void MakeActive(Control& control) { active_ = &control; }

    // The control that Enter clicks (DisplayAsDefault of user controls follows it).
    Control* DefaultControl() const { return default_; }
    void SetDefaultControl(Control* control);
    // Ambient UserMode of the form's user controls; False places them as in a designer.
    bool UserMode() const { return userMode_; }
    void SetUserMode(bool runMode) { userMode_ = runMode; }

    // Opens the visible items of `menu` as a popup menu at (x, y) in the form's ScaleMode units
    // (at the pointer when not given); the chosen item's Click runs before this returns.
    // Flags as TrackPopupMenu's alignment and button flags.
    void PopupMenu(Menu& menu, uint32_t flags = 0, std::optional<float> x = {}, std::optional<float> y = {},
                   Menu* defaultItem = nullptr);

    // Builds the menu bar again from the visible top-level menus (after a menu changed).
    void RefreshMenuBar();

    // Converts between the form's ScaleMode and pixels (mouse coordinates of form events).
    float PixelsToScaleX(int pixels) const;
    float PixelsToScaleY(int pixels) const;

    // The window that a control with container name `container` goes into.
    HWND ContainerHwnd(const std::wstring& container) const;
    // The lightweight controls the form's own window holds (lightweight_layer.h).
    LightweightLayer& Layer() const { return *layer_; }
    // Makes the windows that wait for `container` to be shown: its own and those of what it holds,
    // in table order (a hidden picture box or frame holding no windowed user control gets them when
    // first shown, not at load).
    void MakeWaitingWindows(const Control& container);
    // The form whose window is `hwnd` (or holds it as a descendant), or nullptr.
    static Form* FromHwnd(HWND hwnd);
    // Routes a parent notification to the control whose window sent it (used by container windows).
    static bool RouteToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // --- form events ---
    virtual void OnLoad() {}
    // unloadMode: 0 closed from the window's control menu, 1 by code, 2 Windows session ends,
    // 3 task manager, 4 MDI parent closing. Set cancel nonzero to keep the form.
    virtual void OnQueryUnload(int16_t& cancel, int16_t unloadMode) { (void)cancel; (void)unloadMode; }
    virtual void OnUnload(int16_t& cancel) { (void)cancel; }
    virtual void OnResize() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnMouseDown(int16_t button, int16_t shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void OnMouseMove(int16_t button, int16_t shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void OnMouseUp(int16_t button, int16_t shift, float x, float y) { (void)button; (void)shift; (void)x; (void)y; }
    virtual void OnClick() {}
    virtual void OnDblClick() {}
    // For a caption-less window's OnMouseMove: exactly the left button held over the form's own
    // surface drags the window, as its caption would.
    void DragByLeftButton(int16_t button);

private:
    friend class FormMouseSink;
    struct MouseState;
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void ApplyDesign();
    // Throws WiringError when UnboundHandlers() lists any.
    void RefuseUnboundHandlers() const;
    struct HandlerEntry;
    // Why `h` would never run ("Control.Event: reason"), or nothing when it is bound.
    std::optional<std::wstring> UnboundReason(const HandlerEntry& h) const;
    // The form's design values and its properties by name, as one table.
    static const StoredProperties<Form>& Properties();
    void CreateFormWindow();
    // The client area in pixels: the window's once loaded, the designed size before.
    SIZE ClientPixels() const;
    void CreateControls();
    // Whether `c` gets its window when its container is first shown rather than now.
    bool WindowWaits(const Control& c) const;
    // Stacks the windows just made of `made` (in table order) among their containers' windows in
    // table order, the last on top.
    void StackControls(const std::vector<Control*>& made) const;
    void ApplyIcon();
    // The form's own surface: BackColor and Picture.
    void PaintBackground(HDC dc, const RECT& client) const;
    // Menus: the command ids of the form's menu controls and the menu bar of visible top-level menus.
    void AfterControlsCreated();
    void MenuCommand(UINT id);
    void PlaceInitially();
    // The active control when it can take the focus, else the first stop; nullptr when neither.
    Control* FocusTarget() const;
    // Gives the focus to FocusTarget(); false when there is none (the form's own window then keeps
    // it) or the form is disabled.
    bool GiveFocus();
    // Enables again the forms that ShowModal disabled and are still loaded; once per modal showing.
    void GiveBackModalOwners();
    void NotifyFormListeners(std::wstring_view event, EventArgs& args);
    void FormMouseEvent(std::wstring_view event, int16_t button, int16_t shift, float x, float y);

    std::wstring name_;
    StoredSettings design_;
    std::vector<ControlSpec> specs_;
    std::vector<std::shared_ptr<Control>> controls_;
    std::vector<Control*> order_;
    std::vector<Control*> waiting_;  // controls whose windows wait for their container's showing
    std::vector<std::shared_ptr<Control>> retired_;
    struct HandlerEntry {
        std::wstring control;
        std::wstring event;
        ControlEventHandler handler;
    };
    std::vector<HandlerEntry> handlers_;
    EventListeners<Form> formListeners_;

    UniqueWindow hwnd_;
    std::wstring caption_;
    TwipsRect bounds_{0, 0, 4800, 3600};
    bool clientSizeGiven_ = false;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    bool positionGiven_ = false;
    BorderStyle borderStyle_ = kBorderSizable;
    bool controlBox_ = true, minButton_ = true, maxButton_ = true, showInTaskbar_ = true;
    StartUpPosition startUpPosition_ = kStartWindowsDefault;
    FormWindowState initialWindowState_ = kWindowNormal;
    FormWindowState pendingWindowState_ = kWindowNormal;
    ScaleUnit scaleMode_ = ScaleUnit::Twips;
    bool initiallyEnabled_ = true;
    OleColor backColor_ = SystemColor(COLOR_BTNFACE);
    OleColor foreColor_ = SystemColor(COLOR_BTNTEXT);
    std::shared_ptr<Font> font_;
    std::shared_ptr<Picture> picture_;
    std::shared_ptr<Picture> icon_;
    UniqueBrush backBrush_;
    std::wstring tag_;
    Control* default_ = nullptr;
    Control* active_ = nullptr;
    bool userMode_ = true;
    bool loading_ = false;
    bool unloading_ = false;
    int modalDepth_ = 0;
    std::vector<Form*> modalOwners_;  // the forms this form's modal showing disabled
    bool everShown_ = false;
    std::deque<std::function<void()>> later_;  // RunLater's tasks, one posted message each
    bool showing_ = false;  // ShowWindow is under way: the focus comes after it
    std::unique_ptr<MouseState> mouse_;
    std::unique_ptr<LightweightLayer> layer_;
    UniqueMenu menuBar_;
};

// The program's forms, in the order they were made; forms register themselves.
Form* FindForm(std::wstring_view name);
std::vector<Form*> AllForms();
// Loaded forms in load order (first loaded first).
std::vector<Form*> LoadedForms();

}  // namespace rt
#endif
