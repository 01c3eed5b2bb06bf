// A control on a form as the form sees it: name, index in a control array, Tag, Visible, Enabled,
// position in twips within its container, properties by name and events by name.
// Intrinsic controls and the user-control host both derive from it.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/forms/event_listeners.h"
#include "runtime/forms/property_table.h"
#include "runtime/forms/property_value.h"
#include "runtime/forms/twips.h"

namespace rt {

class Control;
class Form;
class Lightweight;
class LightweightLayer;
struct ControlSpec;

// A handler of a control's event; `sender` tells which control (and Index of a control array)
// raised it. Arguments come by reference in the order the control declares them.
using ControlEventHandler = std::function<void(Control& sender, EventArgs& args)>;

// A form holds its controls by shared pointers: code of a control at work holds one too
// (KeepAlive), so that a handler that unloads and loads its form again, which lets the form's
// controls go, does not take the control away under it.
class Control : public std::enable_shared_from_this<Control> {
public:
    Control(Form& form, const ControlSpec& spec);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::wstring& Name() const { return name_; }
    int Index() const { return index_; }            // -1 outside a control array
    const std::wstring& TypeName() const { return typeName_; }  // "Label", "StyleButton", ...
    Form& ParentForm() const { return form_; }
    // The frame, picture box or parent menu holding this control; nullptr when the form does.
    Control* Container() const { return container_; }

    const std::wstring& Tag() const { return tag_; }
    void SetTag(std::wstring tag) { tag_ = std::move(tag); }

    // The control's window; nullptr for controls without one (timer, menu) and before load.
    virtual HWND Hwnd() const { return nullptr; }
    // The window that holds this control's children (frames, picture boxes); else nullptr.
    virtual HWND ChildHostHwnd() const { return nullptr; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Its place in the focus order when a table or code gave one (focus_order.h), and whether Tab
    // stops at it when one was given (otherwise its window's WS_TABSTOP says).
    std::optional<int> TabIndex() const { return tabIndex_; }
    std::optional<bool> TabStop() const { return tabStop_; }

    // Position and size in twips relative to the container's client area.
    const TwipsRect& Bounds() const { return bounds_; }
    virtual void Move(const TwipsRect& bounds);
    // The same in pixels, as the window is placed.
    RECT PixelBounds() const { return TwipsRectToPixels(bounds_); }

    // Late binding. Every control answers Name, Tag, Visible, Enabled, Left, Top, Width, Height,
    // Index, hWnd, TabIndex (0 or more) and TabStop, plus what its kind lists. SetProperty is false when the control has no such
    // property or refused the value; the control is then unchanged.
    bool SetProperty(std::wstring_view name, const PropertyValue& value);
    std::optional<PropertyValue> GetProperty(std::wstring_view name) const;
    bool HasProperty(std::wstring_view name) const;

    // Events by name. On() registers a listener until Off(); listeners run before the form's
    // own handler for the event, in the order they were added. A control whose form was unloaded
    // (by code before the event, or by a handler of it) raises to no one.
    int On(std::wstring_view event, ControlEventHandler handler);
    void Off(int listenerId);
    void Raise(std::wstring_view event, EventArgs& args);
    void Raise(std::wstring_view event);

    // Keeps the control until the result goes, whatever its form does meanwhile: what enters the
    // control's code from the system (its window's messages, its timers' ticks) holds one while it
    // runs. Empty for a control its form does not hold.
    std::shared_ptr<Control> KeepAlive() { return weak_from_this().lock(); }

    // --- used by the form ---
    // Builds the window(s) under the container's window. Runs once per load, after the stored
    // settings of the control table have been applied.
    virtual void CreateWindows(HWND parent) { (void)parent; }
    // Window teardown at unload (windows only; the object stays until the form lets it go).
    virtual void DestroyWindows() {}
    // Applies the stored settings of the control table before CreateWindows. Intrinsic controls
    // set them as properties by name; the user-control host keeps them as its stored bag.
    virtual void ApplyStoredSettings(const ControlSpec& spec);
    // A notification that the parent window received about this control's window (WM_COMMAND,
    // WM_CTLCOLOR*, WM_DRAWITEM ...). True when handled; `result` is then returned.
    virtual bool OnParentNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The form's ambient value `name` (Font, BackColor, ForeColor, DisplayAsDefault) changed.
    virtual void OnAmbientChanged(std::wstring_view name) { (void)name; }
    // The form is shown or hidden (user controls hear Show and Hide).
    virtual void OnFormShown(bool shown) { (void)shown; }
    // The form was unloaded: the control's windows are gone and it takes no part in the form any more.
    void Retire() { retired_ = true; }

    // The control whose window is `hwnd` (any control kind made by this runtime), or nullptr.
    static Control* FromHwnd(HWND hwnd);

    // A control without a window of its own, which its container paints and hands the mouse
    // (lightweight_layer.h); nullptr for the others.
    virtual Lightweight* AsLightweight() const { return nullptr; }
    // The layer of lightweight controls this control holds as their container (picture box, frame).
    virtual LightweightLayer* ChildLayer() const { return nullptr; }
    // Whether the control's window may be made later than the form's load, when its container is
    // first shown: true for windows that run nothing of the program's at their making.
    virtual bool WindowCanWait() const { return false; }
    // Whether the control needs its container's window while the form loads (a control with a
    // window of its own that runs code of its own at its making).
    virtual bool NeedsWindowAtLoad() const { return false; }

protected:
    // Properties of the object inside the control (a user control's own), reached by name before
    // the control's own table except for the extender names (Name, Index, Tag, Visible, Left, Top,
    // Width, Height, ToolTipText, TabIndex, TabStop).
    virtual const PropertyTable* ObjectProperties() const { return nullptr; }
    // Properties of the kind, added in the constructor of the derived class.
    PropertyTable& Properties() { return properties_; }
    // Links a window to this control for FromHwnd(); done by every kind that makes a window.
    void Attach(HWND hwnd);
    // While true, Raise() does nothing: design values are being applied at load.
    bool ApplyingDesign() const { return applyingDesign_; }
    // Sets a property by name as a design value of the control table.
    bool ApplyDesignValue(std::wstring_view name, const PropertyValue& value);
    // The pixel rectangle of the bounds, for CreateWindowEx and SetWindowPos.
    void PlaceWindow(HWND hwnd) const;

private:
    void AddCommonProperties();
    // Its place in the form's tab order now, and a new one.
    size_t TabPlace() const;
    void PlaceInTabOrder(size_t place);

    Form& form_;
    Control* container_ = nullptr;
    std::wstring name_;
    std::wstring typeName_;
    int index_ = -1;
    std::wstring tag_;
    TwipsRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    std::optional<int> tabIndex_;
    std::optional<bool> tabStop_;
    bool applyingDesign_ = false;
    bool retired_ = false;
    PropertyTable properties_;
    EventListeners<Control> listeners_;
};

}  // namespace rt
#endif
