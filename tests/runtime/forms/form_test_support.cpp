/*
 * Turns calls of the tests into the window messages that real input would cause, and records the
 * events that come back. The mouse helpers for a control first work out a window and a point in
 * it, then use the helpers for windows. Input is sent and so handled before the call returns,
 * while work that code posts needs PumpMessages. The recorders hook handlers into controls that
 * refer back to the recorder, so lifetimes matter.
 */
#include "runtime/forms/form_test_support.h"

#include "runtime/core/text.h"
#include "runtime/forms/lightweight_layer.h"

namespace formtest {
namespace {

// Button 1 is the left, 2 the right, and any other number the middle one, as in Press and Release.
WPARAM DownKeys(int16_t button) {
    return button == 1 ? MK_LBUTTON : button == 2 ? MK_RBUTTON : MK_MBUTTON;
}

}  // namespace

void Press(HWND hwnd, int x, int y, int16_t button) {
    UINT msg = button == 1 ? WM_LBUTTONDOWN : button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    ::SendMessageW(hwnd, msg, DownKeys(button), MAKELPARAM(x, y));
}

// No key flags go along: by the time of a release the button is no longer down.
void Release(HWND hwnd, int x, int y, int16_t button) {
    UINT msg = button == 1 ? WM_LBUTTONUP : button == 2 ? WM_RBUTTONUP : WM_MBUTTONUP;
    ::SendMessageW(hwnd, msg, 0, MAKELPARAM(x, y));
}

void Click(HWND hwnd, int x, int y) {
    Press(hwnd, x, y);
    Release(hwnd, x, y);
}

// The double-click message replaces the second press, so the window gets down, up, double click,
// up.
void DoubleClick(HWND hwnd, int x, int y) {
    Click(hwnd, x, y);
    ::SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    Release(hwnd, x, y);
}

void MoveMouse(HWND hwnd, int x, int y, WPARAM keys) { ::SendMessageW(hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(x, y)); }

void PointerTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
}

// A control with a window takes the point as it is. Otherwise the control's offset is added: with
// a label at 8, 8, the point 5, 5 becomes 13, 13 in the layer's window. A control with neither
// gives a null window.
MousePoint PointOf(const rt::Control& control, int x, int y) {
    if (HWND h = control.Hwnd()) return MousePoint{h, POINT{x, y}};
    const rt::LightweightLayer* layer = rt::LightweightLayer::Of(control);
    const RECT r = control.PixelBounds();
    return MousePoint{layer ? layer->Hwnd() : nullptr, POINT{r.left + x, r.top + y}};
}

void Click(const rt::Control& control, int x, int y) {
    const MousePoint p = PointOf(control, x, y);
    Click(p.hwnd, p.at.x, p.at.y);
}

void DoubleClick(const rt::Control& control, int x, int y) {
    const MousePoint p = PointOf(control, x, y);
    DoubleClick(p.hwnd, p.at.x, p.at.y);
}

void MoveMouse(const rt::Control& control, int x, int y, WPARAM keys) {
    const MousePoint p = PointOf(control, x, y);
    MoveMouse(p.hwnd, p.at.x, p.at.y, keys);
}

void PointerTo(const rt::Control& control, int x, int y) {
    const MousePoint p = PointOf(control, x, y);
    PointerTo(p.hwnd, p.at.x, p.at.y);
}

// The 1 in lParam is the repeat count; bit 29 says that Alt is held.
void KeyDown(HWND hwnd, WPARAM key, bool alt) {
    ::SendMessageW(hwnd, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? (1 | (1 << 29)) : 1);
}

void KeyUp(HWND hwnd, WPARAM key, bool alt) {
    // Repeat count 1, with bit 30 for a key that was down before and bit 31 for its release.
    LPARAM l = 1 | (1u << 30) | (1u << 31);
    ::SendMessageW(hwnd, alt ? WM_SYSKEYUP : WM_KEYUP, key, alt ? (l | (1 << 29)) : l);
}

void Char(HWND hwnd, wchar_t ch) { ::SendMessageW(hwnd, WM_CHAR, ch, 1); }

void PumpMessages() {
    MSG msg;
    // The limit keeps a test from hanging when handling a message always brings another, as with a
    // window that never validates its paint area.
    for (int i = 0; i < 1000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

void EventLog::Listen(rt::Control& control, std::initializer_list<const wchar_t*> events) {
    for (const wchar_t* e : events) {
        std::wstring event = e;
        // The handler keeps a pointer to this log and is not taken off again, so the log must
        // exist for as long as the control can raise these events.
        control.On(event, [this, event](rt::Control& sender, rt::EventArgs&) {
            std::wstring name = sender.Name();
            // Only members of a control array have an index of 0 or more, giving entries such as
            // "Opt(1).Click".
            if (sender.Index() >= 0) name += L"(" + std::to_wstring(sender.Index()) + L")";
            entries_.push_back(name + L"." + event);
        });
    }
}

std::wstring EventLog::Joined() const {
    std::wstring all;
    for (auto& e : entries_) {
        if (!all.empty()) all += L' ';
        all += e;
    }
    return all;
}

::testing::AssertionResult HandlersBound(const rt::Form& form) {
    const std::vector<std::wstring> faults = form.UnboundHandlers();
    if (faults.empty()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "form " << rt::ToUtf8(form.Name()) << ":";
    for (const auto& fault : faults) failure << " " << rt::ToUtf8(fault) << ";";
    return failure;
}

::testing::AssertionResult HandlersBoundOnEveryForm() {
    // Stops at the first form with a fault, so later ones are not reported until it is mended.
    for (const rt::Form* form : rt::AllForms()) {
        ::testing::AssertionResult bound = HandlersBound(*form);
        if (!bound) return bound;
    }
    return ::testing::AssertionSuccess();
}

EventNames::EventNames(rt::Control& control, std::initializer_list<const wchar_t*> names,
                       std::function<std::string(rt::EventArgs&)> note)
    : control_(control) {
    for (const wchar_t* n : names) {
        const std::string entry = rt::ToUtf8(n);
        ids_.push_back(control.On(n, [this, entry, note](rt::Control&, rt::EventArgs& args) {
            // The note's text follows the name directly, with no blank between them.
            log_ += (log_.empty() ? "" : " ") + entry + (note ? note(args) : "");
        }));
    }
}

EventNames::~EventNames() {
    // The handlers point to this object, so they are taken off before it goes; the control must
    // still exist then.
    for (int id : ids_) control_.Off(id);
}

}  // namespace formtest
