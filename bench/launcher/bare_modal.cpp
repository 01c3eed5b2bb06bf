// The peer of the modal-window benchmark: a bare Win32 program whose borderless window opens the
// system's own modal dialog box, of the about box's size with an OK button in its place, on a click.
#include <windows.h>

#include "bench/common/bare_window.h"

#include <vector>

namespace {

// A dialog template in memory: a borderless box with one OK button, both placed in pixels when the
// box initialises.
std::vector<WORD> DialogTemplate() {
    std::vector<WORD> t(64, 0);
    auto* box = reinterpret_cast<DLGTEMPLATE*>(t.data());
    box->style = WS_POPUP | WS_VISIBLE;
    box->cdit = 1;
    box->cx = 100;
    box->cy = 100;
    size_t at = sizeof(DLGTEMPLATE) / sizeof(WORD) + 3;  // no menu, default class, no title
    at = (at + 1) & ~size_t{1};                          // the item starts on a DWORD boundary
    auto* ok = reinterpret_cast<DLGITEMTEMPLATE*>(t.data() + at);
    ok->style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
    ok->x = 0;
    ok->y = 0;
    ok->cx = 20;
    ok->cy = 10;
    ok->id = IDOK;
    at += sizeof(DLGITEMTEMPLATE) / sizeof(WORD);
    t[at++] = 0xFFFF;
    t[at++] = 0x0080;  // button class
    t[at++] = L'O';
    t[at++] = L'K';
    t[at++] = 0;
    t[at++] = 0;  // no creation data
    return t;
}

INT_PTR CALLBACK DialogProc(HWND box, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG: {
            const int w = 370, h = 287;
            ::SetWindowTextW(box, L"Bare Modal");
            ::SetWindowPos(box, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                           (::GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, SWP_NOZORDER);
            // Where the about box has its OK button: 320, 8, 41 x 25 pixels.
            ::SetWindowPos(::GetDlgItem(box, IDOK), nullptr, 320, 8, 41, 25, SWP_NOZORDER);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) ::EndDialog(box, 0);
            return TRUE;
        default: return FALSE;
    }
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_LBUTTONUP: {
            static const std::vector<WORD> dialog = DialogTemplate();
            ::DialogBoxIndirectW(::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), hwnd,
                                 DialogProc);
            return 0;
        }
        case WM_DESTROY: ::PostQuitMessage(0); return 0;
        default: return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return bench::RunBareWindow(instance, Proc, L"BareModalOwner", L"Bare Modal Owner", reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
}
