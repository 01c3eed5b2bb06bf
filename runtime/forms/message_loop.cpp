/*
 * Runs the thread's messages and gives the forms' keys their turn first. RunMessageLoop waits for
 * messages and DoEvents takes those already queued, but both offer each one to
 * PreTranslateFormMessage before translating and dispatching it. A true result means the key is
 * used up, and the focused window never sees it.
 */
#include "runtime/forms/message_loop.h"

#include <cwctype>
#include "runtime/forms/focus_order.h"
#include "runtime/forms/form.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/user_control_host.h"
#include "runtime/core/start_timeline.h"

namespace rt {
namespace {

// The first usable control with a matching key wins, in control order. Case is ignored in the
// comparison, but the control receives the key as typed.
bool DispatchAccessKey(Form& form, wchar_t key) {
    wchar_t wanted = static_cast<wchar_t>(std::towlower(key));
    for (Control* c : form.Controls()) {
        auto* host = dynamic_cast<UserControlHost*>(c);
        if (!host || !host->Hwnd() || !host->Visible() || !::IsWindowEnabled(host->Hwnd())) continue;
        for (wchar_t k : host->GetSurface().AccessKeys()) {
            if (static_cast<wchar_t>(std::towlower(k)) == wanted) {
                host->SendAccessKey(static_cast<int16_t>(key));
                return true;
            }
        }
    }
    return false;
}

// Tab moves the focus on unless the focused window takes Tab itself (a multi-line text box).
bool DispatchTab(Form& form, HWND focused) {
    if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
    // The focused window is asked through WM_GETDLGCODE whether it wants Tab for itself.
    if (::SendMessageW(focused, WM_GETDLGCODE, VK_TAB, 0) & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
    MoveFocus(form, ::GetKeyState(VK_SHIFT) < 0);
    return true;
}

// Enter clicks the focused command button, else goes to the form's default control unless the
// focused window takes Enter itself.
bool DispatchDefaultKey(Form& form, HWND focused) {
    if (auto* button = dynamic_cast<CommandButton*>(Control::FromHwnd(focused))) {
        // A disabled button leaves Enter to normal dispatch; the default control is not tried in
        // its place.
        if (!button->Enabled()) return false;
        button->Raise(L"Click");
        return true;
    }
    Control* target = form.DefaultControl();
    if (!target) return false;
    // A focused user control keeps Enter for itself.
    if (dynamic_cast<UserControlHost*>(Control::FromHwnd(focused))) return false;
    // ES_MULTILINE is a style bit whose meaning depends on the window class: its value, 4, is also
    // BS_RADIOBUTTON. The class name therefore has to confirm an edit control.
    if (::GetWindowLongPtrW(focused, GWL_STYLE) & ES_MULTILINE) {
        wchar_t cls[16] = L"";
        ::GetClassNameW(focused, cls, 16);
        if (_wcsicmp(cls, L"Edit") == 0) return false;
    }
    if (auto* host = dynamic_cast<UserControlHost*>(target)) {
        host->SendAccessKey(VK_RETURN);
        return true;
    }
    if (auto* button = dynamic_cast<CommandButton*>(target)) {
        if (!button->Enabled()) return false;
        button->Raise(L"Click");
        return true;
    }
    return false;
}

}  // namespace

// Has to run before TranslateMessage, which would otherwise also post the character message for a
// consumed Tab or Enter.
bool PreTranslateFormMessage(const MSG& msg) {
    const bool key = msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_TAB);
    if (msg.message != WM_SYSCHAR && !key) return false;
    Form* form = Form::FromHwnd(msg.hwnd);
    if (!form) return false;
    if (msg.message == WM_SYSCHAR) return DispatchAccessKey(*form, static_cast<wchar_t>(msg.wParam));
    if (msg.wParam == VK_TAB) return DispatchTab(*form, msg.hwnd);
    return DispatchDefaultKey(*form, msg.hwnd);
}

void DoEvents() {
    constexpr int kMaxMessages = 4096;
    MSG msg;
    for (int i = 0; i < kMaxMessages && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // PeekMessageW has removed the quit message, so it is posted again and the remaining
            // messages are left to the outer loop.
            return;
        }
        if (PreTranslateFormMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The condition is tested only between messages: while GetMessageW waits, a change of it goes
// unnoticed until another message arrives. The result is the exit code after WM_QUIT, and 0 when
// the condition ends the loop or GetMessageW fails.
int RunMessageLoop(const std::function<bool()>& keepRunning) {
    MSG msg{};
    while (!keepRunning || keepRunning()) {
        start_timeline::AtIdle();
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            if (keepRunning) ::PostQuitMessage(static_cast<int>(msg.wParam));
            return static_cast<int>(msg.wParam);
        }
        if (PreTranslateFormMessage(msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace rt
