/*
 * Sets up what the icon button tests run on: buttons on a twips grid, a form that is unloaded when
 * its holder goes, and one-colour icon files. Colours become text so that a failed comparison
 * prints their parts.
 */
#include "icon_button_fixture.h"

#include <cstdio>
#include "imaging/gdiplus_png.h"
#include "imaging/image32.h"
#include "runtime/forms/form_test_support.h"

namespace icontest {

rt::ControlSpec Button(const wchar_t* name, int col, int row, rt::StoredSettings stored) {
    // At 15 twips to the pixel, column 1 starts at 150 + 1800 = 1950 twips, or pixel 130. Columns
    // step by 120 pixels, which leaves 20 between buttons.
    return rt::ControlSpec(launcher_controls::kIconButton, name, {150 + col * 1800, 150 + row * 600, kW * 15, kH * 15},
                           L"", std::move(stored));
}

IconForm::IconForm(std::vector<rt::ControlSpec> controls, bool show)
    : form(L"IconForm", {{L"ClientWidth", 6000}, {L"ClientHeight", 3000}}, std::move(controls)) {
    if (show) {
        form.Show();
        formtest::PumpMessages();
    } else {
        form.Load();
    }
}

IconForm::~IconForm() { form.Unload(); }

bool WriteSolidPng(const std::wstring& path, int w, int h, COLORREF colour) {
    cImage32 image;
    if (!image.InitializeDIB(w, h)) return false;
    uint8_t* p = image.BitsPointer();
    for (int i = 0; i < w * h; ++i, p += 4) {
        // The pixel bytes run blue, green, red, opacity.
        p[0] = GetBValue(colour);
        p[1] = GetGValue(colour);
        p[2] = GetRValue(colour);
        p[3] = 255;
    }
    std::vector<uint8_t> unused;
    return imaging::SaveWithGdiPlus(path, unused, image);
}

std::string Rgb(COLORREF c) {
    // Without this case a failed pixel read would print as white, RGB(255, 255, 255).
    if (c == CLR_INVALID) return "invalid";
    char buf[32];
    std::snprintf(buf, sizeof buf, "RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

}  // namespace icontest
