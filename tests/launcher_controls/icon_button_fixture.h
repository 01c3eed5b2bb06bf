// What the icon button's window tests share: a form holding icon buttons of 100 x 30 pixels, an
// event recorder, and PNG icons made on the spot in a scratch folder.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "harness/harness.h"
#include "launcher_controls/icon_button.h"
#include "runtime/forms/form.h"
#include "runtime/forms/user_control_host.h"

namespace icontest {

constexpr int kW = 100, kH = 30;

// Button `name` at grid place (col, row); `stored` is its stored-settings bag.
rt::ControlSpec Button(const wchar_t* name, int col, int row, rt::StoredSettings stored = {});

struct IconForm {
    // Loaded, and shown when `show`.
    explicit IconForm(std::vector<rt::ControlSpec> controls, bool show = false);
    ~IconForm();
    rt::UserControlHost& Host(const wchar_t* name) { return *form.Find<rt::UserControlHost>(name); }
    launcher_controls::IconButton& Get(const wchar_t* name) { return Host(name).Object<launcher_controls::IconButton>(); }
    HWND Hwnd(const wchar_t* name) { return Host(name).Hwnd(); }
    COLORREF Pixel(const wchar_t* name, int x, int y) { return Host(name).GetSurface().Pixel(x, y); }
    rt::Form form;
};


// A w x h PNG of one opaque colour, written to `path` (replacing it).
bool WriteSolidPng(const std::wstring& path, int w, int h, COLORREF colour);

std::string Rgb(COLORREF c);

}  // namespace icontest
