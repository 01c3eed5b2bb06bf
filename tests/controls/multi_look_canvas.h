// A multi-look canvas on a test surface: a look of a 75 by 23 button (unless sized otherwise)
// with the palette of a colour scheme, laid out with its caption in a fixed, unsmoothed font.
#pragma once
#include <windows.h>
#include <string>
#include "controls/multi_look/canvas.h"
#include "controls/multi_look/layout.h"
#include "controls/multi_look/palette.h"
#include "face_test_support.h"
#include "runtime/core/handles.h"

namespace mltest {

using namespace controls::multilook;

constexpr int kW = 75, kH = 23;

// Grey level as a colour.
constexpr COLORREF Grey(int v) { return RGB(v, v, v); }

struct TestButton {
    explicit TestButton(int32_t look, int32_t scheme = kFixedColors, int w = kW, int h = kH)
        : surface(w, h), font(::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                            NONANTIALIASED_QUALITY, 0, L"Tahoma")),
          useFont(surface.dc(), font.get()) {
        c.dc = surface.dc();
        c.s.look = look;
        c.s.w = w;
        c.s.h = h;
        c.s.colorScheme = scheme;
        palette.scheme = scheme;
        palette.look = look;
        palette.maskColor = RGB(192, 192, 192);
        Rebuild();
    }
    // Builds the palette again and lays the caption out again (after changing inputs).
    void Rebuild() {
        palette.softBevel = c.s.softBevel;
        c.palette = BuildPalette(palette);
        c.geometry.focus = FocusRectFor(c.s.look, c.s.w, c.s.h);
        CaptionLayoutInput in;
        in.dc = c.dc;
        in.caption = c.caption;
        in.w = c.s.w;
        in.h = c.s.h;
        in.picturePosition = c.s.picturePosition;
        in.hasPicture = c.pictureNormal || c.pictureOver;
        LayoutCaption(in, c.geometry);
    }
    void SetCaption(std::string text) {
        c.caption = std::move(text);
        Rebuild();
    }
    COLORREF At(int x, int y) const { return surface.At(x, y); }

    facetest::Surface surface;
    rt::UniqueFont font;
    rt::ScopedSelect useFont;
    PaletteInput palette;
    LookCanvas c;
};

}  // namespace mltest
