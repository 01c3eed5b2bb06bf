/*
 * Wraps a system control window as a form's control. MakeWindow creates the window and puts
 * SubclassProc in front of its class; from then on each message is offered to OnOwnMessage first,
 * and goes to the class only if that leaves it unanswered. Notices that the window sends to its
 * parent are answered in OnParentNotify, which supplies the colors. Color and font setters change
 * the stored state first and then invalidate the window, so the class asks for the new colors when
 * it next paints.
 */
#include "runtime/forms/intrinsic_controls.h"

#include <windowsx.h>
#include "runtime/core/start_timeline.h"
#include "runtime/core/window_subclass.h"
#include "runtime/forms/mouse_events.h"
#include "runtime/forms/window_class.h"
#include "runtime/forms/window_links.h"

namespace rt {
namespace {

// Messages that the system's controls answer by drawing at once, not in a later paint.
bool DrawsAtOnce(UINT message) {
    return message == WM_SETTEXT || message == WM_ENABLE || message == BM_SETCHECK || message == BM_SETSTATE;
}

}  // namespace

void ControlMouseSink::OnPlainEvent(const wchar_t* event) { control_.Raise(event); }

// The point comes in pixels; handlers get it in the form's scale units.
void ControlMouseSink::OnPointerEvent(const wchar_t* event, int16_t b, int16_t s, POINT p) {
    Form& f = control_.ParentForm();
    EventArgs args{PropertyValue(b), PropertyValue(s), PropertyValue(f.PixelsToScaleX(p.x)),
                   PropertyValue(f.PixelsToScaleY(p.y))};
    control_.Raise(event, args);
}

// The sink is declared first because members are built in that order and the tracker is
// constructed from it.
struct WindowedControl::MouseState {
    explicit MouseState(WindowedControl& c) : sink(c), tracker(sink) {}
    ControlMouseSink sink;
    MouseTracker tracker;
};

WindowedControl::WindowedControl(Form& form, const ControlSpec& spec) : Control(form, spec) {}

// In a destructor this call runs this class's DestroyWindows, not an override further down, whose
// part of the object is already gone.
WindowedControl::~WindowedControl() { DestroyWindows(); }

// Returns null with nothing changed when the window can't be created. The subclass goes on only
// after creation, so messages sent while the window is being created reach its class alone.
// Without mouseEvents there is no tracker, and mouse messages go straight to the class.
HWND WindowedControl::MakeWindow(HWND parent, const wchar_t* windowClass, DWORD style, DWORD exStyle,
                                 const std::wstring& text, bool mouseEvents) {
    style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) style |= WS_VISIBLE;
    if (!Enabled()) style |= WS_DISABLED;
    RECT r = PixelBounds();
    HWND hwnd = [&] {
        start_timeline::Span made("child windows made (CreateWindowEx)");
        return ::CreateWindowExW(exStyle, windowClass, text.c_str(), style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }();
    if (!hwnd) return nullptr;
    // Stored before the subclass goes on, since SubclassProc passes on messages for a window other
    // than window_.
    window_.reset(hwnd);
    Attach(hwnd);
    AddSubclass(hwnd, &WindowedControl::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    if (mouseEvents) mouse_ = std::make_unique<MouseState>(*this);
    ApplyFont();
    return hwnd;
}

void WindowedControl::DestroyWindows() {
    if (!window_) return;
    // The member is empty while the window goes, so its last messages find no control.
    UniqueWindow window = std::move(window_);
    RemoveSubclass(window.get(), &WindowedControl::SubclassProc, 1);
    UnlinkWindow(window.get());
    window.reset();
    mouse_.reset();
}

LRESULT CALLBACK WindowedControl::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR refData) {
    auto* self = reinterpret_cast<WindowedControl*>(refData);
    // Reached when the window is destroyed by something other than DestroyWindows, for instance
    // along with its parent; DestroyWindows takes the subclass off beforehand.
    if (message == WM_NCDESTROY) {
        RemoveSubclass(hwnd, &WindowedControl::SubclassProc, 1);
        UnlinkWindow(hwnd);
        return NextSubclass(hwnd, message, wParam, lParam);
    }
    if (!self || self->window_.get() != hwnd) return NextSubclass(hwnd, message, wParam, lParam);
    const std::shared_ptr<Control> hold = self->KeepAlive();  // a handler may reload the form meanwhile
    LRESULT result = 0;
    if (self->OnOwnMessage(message, wParam, lParam, result)) return result;
    // What the window's class draws, in its paint or at once, shows through a windowless control
    // above it too.
    RECT updated{};
    // The update rectangle is read before the class paints, because painting validates it and it
    // would be empty afterwards.
    const bool painting =
        message == WM_PAINT && LightweightLayer::DrawingMayBeHidden(*self) && ::GetUpdateRect(hwnd, &updated, FALSE);
    result = NextSubclass(hwnd, message, wParam, lParam);
    if (message == WM_PAINT) start_timeline::Mark(self->Name(), "painted");
    if (painting) {
        LightweightLayer::WindowDrew(*self, &updated);
    } else if (DrawsAtOnce(message)) {
        LightweightLayer::WindowDrew(*self, nullptr);
    }
    return result;
}

// True means the message is settled with `result` as its answer, and the class never sees it.
// WM_SETFOCUS is only noted here and then goes on.
bool WindowedControl::OnOwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_SETFOCUS) ParentForm().NoteFocus(*this);  // and the window's class hears it too
    // Nothing to draw outside the client area: the class's frame paint is left out (window_class.h).
    if (message == WM_NCPAINT && !HasNonClientPart(window_.get())) {
        result = 0;
        return true;
    }
    // Where a lightweight control above this one takes the mouse, the mouse goes through the window
    // to their container.
    if (message == WM_NCHITTEST &&
        LightweightLayer::CoveredAt(*this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        result = HTTRANSPARENT;
        return true;
    }
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && mousePointer_ == kPointerCustom && mouseIcon_ && mouseIcon_->Icon()) {
        ::SetCursor(mouseIcon_->Icon());
        // TRUE ends cursor handling; passed on, the message would let the class put its own cursor
        // back.
        result = TRUE;
        return true;
    }
    if (mouse_ && mouse_->tracker.Handle(window_.get(), message, wParam, lParam)) {
        result = 0;
        return true;
    }
    return false;
}

// Answers what a child control sends to its parent; false leaves the message to the caller. For
// WM_COMMAND the high word of wParam is the notification code.
bool WindowedControl::OnParentNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    (void)lParam;
    switch (message) {
        case WM_COMMAND:
            OnCommand(HIWORD(wParam));
            result = 0;
            return true;
        case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORLISTBOX: {
            auto dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, TranslateOleColor(foreColor_));
            if (Transparent()) {
                ::SetBkMode(dc, TRANSPARENT);
                // The null brush fills nothing, so what the parent painted stays visible behind
                // the text.
                result = reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
                return true;
            }
            COLORREF back = TranslateOleColor(backColor_);
            ::SetBkColor(dc, back);
            // Made at the first request and kept until the back color changes. The control owns
            // it; the window only borrows the handle.
            if (!backBrush_) backBrush_.reset(::CreateSolidBrush(back));
            result = reinterpret_cast<LRESULT>(backBrush_.get());
            return true;
        }
        default:
            return false;
    }
}

void WindowedControl::OnAmbientChanged(std::wstring_view name) {
    // Without a font of its own the control follows the form's.
    if (NamesEqual(name, L"Font") && !ownFont_) {
        // Both are dropped so that ApplyFont copies the form's present font and watches that copy;
        // an active watch would stay on the old one.
        font_.reset();
        fontWatch_.reset();
        ApplyFont();
    }
}

void WindowedControl::SetBackColor(OleColor color) {
    backColor_ = color;
    // The cached brush has the old color; the next color request makes a new one.
    backBrush_.reset();
    Repaint();
}

void WindowedControl::SetForeColor(OleColor color) {
    foreColor_ = color;
    Repaint();
}

// The first use copies the form's font. That doesn't set ownFont_, so a later font change on the
// form still replaces the copy.
const std::shared_ptr<Font>& WindowedControl::GetFont() const {
    if (!font_) font_ = ParentForm().GetFont()->Clone();
    return font_;
}

// Null is ignored. Any other font ends following the form's, and is shared rather than copied, so
// later changes to it by another holder show here through the watch.
void WindowedControl::SetFont(std::shared_ptr<Font> font) {
    if (!font) return;
    font_ = std::move(font);
    ownFont_ = true;
    fontWatch_.reset();
    ApplyFont();
}

std::wstring WindowedControl::WindowText() const {
    int n = ::GetWindowTextLengthW(Hwnd());
    // One extra place for the terminator: a text of 5 characters gets 6, and the resize to the
    // count really copied brings it back to 5.
    std::wstring t(static_cast<size_t>(n) + 1, L'\0');
    n = ::GetWindowTextW(Hwnd(), t.data(), n + 1);
    t.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return t;
}

// Also runs as the watch's own callback, when the watch is active and so isn't set again. Without
// a window only the watch is set up; MakeWindow calls this again once there is one.
void WindowedControl::ApplyFont() {
    const auto& font = GetFont();
    if (!fontWatch_.Active()) fontWatch_ = font->Watch([this](std::wstring_view) { ApplyFont(); });
    if (window_) ::SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), TRUE);
    Repaint();
}

// Only invalidates; the drawing comes with a later paint. Without a window there is nothing to do.
void WindowedControl::Repaint() {
    if (!window_) return;
    if (Transparent()) {
        // The parent paints behind a transparent control, then the control on top.
        HWND parent = ::GetParent(window_.get());
        RECT r;
        ::GetWindowRect(window_.get(), &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        ::RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    } else {
        ::InvalidateRect(window_.get(), nullptr, TRUE);
    }
}

void WindowedControl::AddColorAndFontProperties() {
    auto& p = Properties();
    rt::AddColorAndFontProperties(p, *this);
    p.AddChecked(L"MousePointer", [this] { return PropertyValue(mousePointer_); }, [this](const PropertyValue& v) {
        // A value beyond 16 bits is refused rather than cut to its low bits.
        if (!FitsSetting<int16_t>(v)) return false;
        // Nothing is redrawn: OnOwnMessage reads the value at the next WM_SETCURSOR.
        mousePointer_ = ValueAs<PointerShape>(v);
        return true;
    });
    p.Add(L"MouseIcon", [this] { return PropertyValue(mouseIcon_); }, [this](const PropertyValue& v) { mouseIcon_ = v.AsPicture(); });
}

}  // namespace rt
