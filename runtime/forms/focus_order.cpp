#include "runtime/forms/focus_order.h"

#include <algorithm>
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"
#include "runtime/forms/lightweight_layer.h"

namespace rt {
namespace {

// Whether `hwnd` and every window around it up to `top` (not included) is shown and enabled.
bool ShownAndEnabledWithin(HWND hwnd, HWND top) {
    HWND w = hwnd;
    for (; w && w != top; w = ::GetParent(w)) {
        const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) return false;
    }
    return w == top;
}

bool IsStop(const Control& c) {
    HWND h = c.Hwnd();
    if (!h || !CanTakeFocus(c)) return false;
    if (c.TabStop()) return *c.TabStop();
    return (::GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP) != 0;
}

}  // namespace

HWND FocusWindow(const Control& control) {
    if (HWND h = control.Hwnd()) return h;
    if (!control.AsLightweight()) return nullptr;
    const LightweightLayer* layer = LightweightLayer::Of(control);
    return layer ? layer->Hwnd() : nullptr;
}

bool CanTakeFocus(const Control& control) {
    HWND h = FocusWindow(control);
    if (!h) return false;
    if (!control.Hwnd() && (!control.Visible() || !control.Enabled())) return false;
    return ShownAndEnabledWithin(h, control.ParentForm().Hwnd());
}

std::vector<Control*> TabOrder(const Form& form) {
    std::vector<Control*> order, placed;
    for (Control* c : form.Controls()) (c->TabIndex() ? placed : order).push_back(c);
    // Each placed control goes to its place among those before it, lowest place first, so that
    // places given to every control give exactly their order.
    std::stable_sort(placed.begin(), placed.end(), [](const Control* a, const Control* b) { return *a->TabIndex() < *b->TabIndex(); });
    for (Control* c : placed) {
        const size_t at = std::min(static_cast<size_t>(*c->TabIndex()), order.size());
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), c);
    }
    return order;
}

std::vector<Control*> FocusOrder(const Form& form) {
    std::vector<Control*> stops = TabOrder(form);
    stops.erase(std::remove_if(stops.begin(), stops.end(), [](const Control* c) { return !IsStop(*c); }), stops.end());
    return stops;
}

Control* NextInFocusOrder(const Form& form, const Control* from, bool backwards) {
    const std::vector<Control*> all = TabOrder(form);
    const size_t n = all.size();
    if (n == 0) return nullptr;
    const auto at = std::find(all.begin(), all.end(), from);
    // Without a place to start from, the first step lands on the first (last) control.
    const size_t start = at != all.end() ? static_cast<size_t>(at - all.begin()) : backwards ? 0 : n - 1;
    for (size_t step = 1; step <= n; ++step) {
        const size_t i = backwards ? (start + n - step) % n : (start + step) % n;
        if (IsStop(*all[i])) return all[i];
    }
    return nullptr;
}

Control* ControlHolding(const Form& form, HWND hwnd) {
    for (HWND h = hwnd; h && h != form.Hwnd(); h = ::GetParent(h)) {
        Control* c = Control::FromHwnd(h);
        if (c && &c->ParentForm() == &form) return c;
    }
    return nullptr;
}

void Focus(Control& control) {
    HWND h = FocusWindow(control);
    if (!h) return;
    // Made active first: the container holding the focus for a windowless control hears it arrive,
    // and must find that control already the active one. A move to that container makes the
    // container the active one, though its window may hold the focus already.
    control.ParentForm().MakeActive(control);
    if (::GetFocus() != h) ::SetFocus(h);
}

bool MoveFocus(Form& form, bool backwards) {
    HWND focus = ::GetFocus();
    Control* from = form.ActiveControl();
    // A windowless control's container holds the focus for it only while the focus is on the container
    // itself.
    HWND holder = from ? FocusWindow(*from) : nullptr;
    const bool held = holder && (focus == holder || (from->Hwnd() && ::IsChild(holder, focus)));
    if (!held) from = ControlHolding(form, focus);
    Control* to = NextInFocusOrder(form, from, backwards);
    if (!to) return false;
    Focus(*to);
    // As in the system's dialogs, a text box taken by the keyboard has its whole text selected.
    HWND h = to->Hwnd();
    if (h && (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) ::SendMessageW(h, EM_SETSEL, 0, -1);
    return true;
}

}  // namespace rt
