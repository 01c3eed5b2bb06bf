/*
 * Holds what all controls share: the common properties by name, placement, tab order and the
 * raising of events. Properties are read and written through closures in a table, and writes with
 * a visible effect go through SetVisible, SetEnabled and Move, which also update the window or
 * have the lightweight layer repaint. While stored design values are applied a flag silences
 * events and changes how tab places are taken. After the form is unloaded the retired flag stops
 * events for good.
 */
#include "runtime/forms/control.h"

#include <algorithm>
#include "runtime/forms/focus_order.h"
#include "runtime/forms/form.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/window_links.h"

namespace rt {

Control::Control(Form& form, const ControlSpec& spec)
    : form_(form),
      container_(spec.container.empty() ? nullptr : form.FindControl(spec.container)),
      name_(spec.name),
      typeName_(spec.kind.typeName ? spec.kind.typeName : L""),
      index_(spec.index),
      tag_(spec.tag),
      bounds_(spec.bounds) {
    AddCommonProperties();
}

Control::~Control() = default;

void Control::AddCommonProperties() {
    properties_.Add(L"Name", [this] { return PropertyValue(name_); }, nullptr);
    properties_.Add(L"Index", [this] { return PropertyValue(index_); }, nullptr);
    properties_.Add(L"Tag", [this] { return PropertyValue(tag_); }, [this](const PropertyValue& v) { tag_ = v.AsString(); });
    properties_.Add(L"Visible", [this] { return PropertyValue(visible_); }, [this](const PropertyValue& v) { SetVisible(v.AsBool()); });
    properties_.Add(L"Enabled", [this] { return PropertyValue(enabled_); }, [this](const PropertyValue& v) { SetEnabled(v.AsBool()); });
    // Makes one property per edge. A write changes that edge in a copy of the bounds and passes
    // the whole rectangle to Move, so a derived class that overrides Move sees these writes too.
    auto edge = [this](int32_t TwipsRect::*field) {
        properties_.Add(
            field == &TwipsRect::left ? L"Left" : field == &TwipsRect::top ? L"Top" : field == &TwipsRect::width ? L"Width" : L"Height",
            [this, field] { return PropertyValue(bounds_.*field); },
            [this, field](const PropertyValue& v) {
                TwipsRect r = bounds_;
                r.*field = v.AsLong();
                Move(r);
            });
    };
    edge(&TwipsRect::left);
    edge(&TwipsRect::top);
    edge(&TwipsRect::width);
    edge(&TwipsRect::height);
    // Window handles carry only 32 significant bits, so the cast loses nothing even in a 64-bit
    // program.
    properties_.Add(L"hWnd", [this] { return PropertyValue(static_cast<int32_t>(reinterpret_cast<INT_PTR>(Hwnd()))); }, nullptr);
    properties_.AddChecked(L"TabIndex", [this] { return PropertyValue(static_cast<int32_t>(TabPlace())); },
                           [this](const PropertyValue& v) {
                               const int32_t place = v.AsLong();
                               if (place < 0) return false;
                               PlaceInTabOrder(static_cast<size_t>(place));
                               return true;
                           });
    // A value given by a table or by code wins; otherwise the window's style decides, and a
    // control without a window reads False.
    properties_.Add(L"TabStop", [this] { return PropertyValue(tabStop_.value_or(Hwnd() && (::GetWindowLongPtrW(Hwnd(), GWL_STYLE) & WS_TABSTOP))); },
                    [this](const PropertyValue& v) { tabStop_ = v.AsBool(); });
}

void Control::PlaceInTabOrder(size_t place) {
    if (applyingDesign_) {
        // A table's place: the form puts the control there among the others (focus_order.h).
        tabIndex_ = static_cast<int>(place);
        return;
    }
    // By code: the control goes to that place, the others keep their order around it, and from
    // then on every control is numbered by its place.
    std::vector<Control*> order = TabOrder(form_);
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    // The control is taken out first, so `place` counts among the others: in A B C D, moving D to
    // 1 leaves A B C and gives A D B C. A place past the end is cut to the end, so 99 puts it
    // last.
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(place, order.size())), this);
    for (size_t i = 0; i < order.size(); ++i) order[i]->tabIndex_ = static_cast<int>(i);
}

size_t Control::TabPlace() const {
    const std::vector<Control*> order = TabOrder(form_);
    // A control missing from the order gets the number of controls in it, one past the last place.
    return static_cast<size_t>(std::find(order.begin(), order.end(), this) - order.begin());
}

void Control::SetVisible(bool visible) {
    const bool changed = visible_ != visible;
    visible_ = visible;
    if (HWND h = Hwnd()) {
        ::ShowWindow(h, visible ? SW_SHOWNA : SW_HIDE);
        // Called only when the window newly appears, and after ShowWindow, so the layer finds it
        // already visible.
        if (changed && visible) LightweightLayer::WindowPlaced(*this);
    } else if (changed && AsLightweight()) {
        LightweightLayer::Invalidate(*this);
    }
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (HWND h = Hwnd()) ::EnableWindow(h, enabled);
}

void Control::Move(const TwipsRect& bounds) {
    // A lightweight control is painted again where it was and where it goes.
    const bool lightweight = !Hwnd() && AsLightweight() && visible_;
    if (lightweight) LightweightLayer::Invalidate(*this);
    bounds_ = bounds;
    if (HWND h = Hwnd()) {
        PlaceWindow(h);
        LightweightLayer::WindowPlaced(*this);
    } else if (lightweight) {
        LightweightLayer::Invalidate(*this);
    }
}

void Control::PlaceWindow(HWND hwnd) const {
    RECT r = PixelBounds();
    ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

bool IsExtenderName(std::wstring_view name) {
    // These names stay with the control even when the object inside has its own of the same name.
    // Enabled is not among them, so an object that has an Enabled property answers for it itself.
    for (const wchar_t* n : {L"Name", L"Index", L"Tag", L"Visible", L"Left", L"Top", L"Width", L"Height", L"ToolTipText",
                             L"TabIndex", L"TabStop"})
        if (NamesEqual(name, n)) return true;
    return false;
}

}  // namespace

bool Control::SetProperty(std::wstring_view name, const PropertyValue& value) {
    const PropertyTable* object = ObjectProperties();
    // The object's answer is final: if it refuses the value, the control's own table is not tried.
    if (object && !IsExtenderName(name) && object->Has(name)) return object->Set(name, value);
    return properties_.Set(name, value);
}

std::optional<PropertyValue> Control::GetProperty(std::wstring_view name) const {
    const PropertyTable* object = ObjectProperties();
    if (object && !IsExtenderName(name) && object->Has(name)) return object->Get(name);
    return properties_.Get(name);
}

bool Control::HasProperty(std::wstring_view name) const {
    const PropertyTable* object = ObjectProperties();
    // Needs no test for extender names, since it does not matter here which of the two tables has
    // the property.
    return properties_.Has(name) || (object && object->Has(name));
}

int Control::On(std::wstring_view event, ControlEventHandler handler) { return listeners_.Add(event, std::move(handler)); }

void Control::Off(int listenerId) { listeners_.Remove(listenerId); }

void Control::Raise(std::wstring_view event, EventArgs& args) {
    // Values set from the control table are a starting state and not changes, so setting a check
    // box's Value at load raises no Click.
    if (applyingDesign_ || retired_) return;
    // A handler may unload the form, and load it again, which lets this control go: it stays until
    // the raise is over, and once its form is unloaded the handlers after that one do not run.
    const std::shared_ptr<Control> self = KeepAlive();
    listeners_.Notify(*this, event, args, [this] { return !retired_; });
    // The form's handler comes last and gets the same `args`, so it sees what the listeners
    // changed in them.
    if (!retired_) form_.DispatchControlEvent(*this, event, args);
}

void Control::Raise(std::wstring_view event) {
    EventArgs none;
    Raise(event, none);
}

void Control::ApplyStoredSettings(const ControlSpec& spec) {
    // Applied in the order of the table. The result is dropped, so a name the control does not
    // know is passed over and the rest still apply.
    for (auto& s : spec.settings) ApplyDesignValue(s.key, s.value);
}

bool Control::ApplyDesignValue(std::wstring_view name, const PropertyValue& value) {
    // The flag is cleared right after this one property, so it must not be relied on across
    // several calls.
    applyingDesign_ = true;
    const bool set = SetProperty(name, value);
    applyingDesign_ = false;
    return set;
}

// Not handled by default; kinds that react to their parent's messages override it.
bool Control::OnParentNotify(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void Control::Attach(HWND hwnd) {
    // A null handle, as from a window that could not be made, is not linked.
    if (hwnd) LinkWindow(hwnd, this);
}

Control* Control::FromHwnd(HWND hwnd) {
    return LinkedControl(hwnd);
}

}  // namespace rt
