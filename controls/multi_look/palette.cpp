/*
 * Works out the button's whole set of drawing colours from one colour scheme and a few OLE
 * colours. BuildPalette fills the scheme's entries from translated properties, constants, the
 * parent's colours or the system colours, then adds the mask and the tint for every scheme alike.
 * ShadeColor and LightenColor do the arithmetic per channel in integers, so results truncate. The
 * parent scheme reads no window itself: its two colours must already be in the input, which is
 * what ReadParentColors is for.
 */
#include "controls/multi_look/palette.h"

#include <olectl.h>
#include "runtime/core/handles.h"

namespace controls::multilook {

COLORREF TranslateColor(rt::OleColor colour) {
    COLORREF out = 0;
    if (FAILED(::OleTranslateColor(static_cast<OLE_COLOR>(colour), nullptr, &out))) return 0;
    return out;
}

// With a soft bevel an amount of -64 becomes -32, and 31 becomes 15 because the division drops the
// fraction. Red sits in the low byte of a COLORREF, blue in the third.
COLORREF ShadeColor(COLORREF colour, int amount, bool blueProportional, bool softBevel) {
    if (softBevel) amount /= 2;
    int red = static_cast<int>(colour & 0xFF) + amount;
    int green = static_cast<int>((colour >> 8) & 0xFF) + amount;
    const int blueIn = static_cast<int>((colour >> 16) & 0xFF);
    // For an amount of 48, a blue of 192 rises by 48 to 240, a blue of 96 only by 24 to 120, and a
    // blue of 0 stays 0.
    int blue = blueProportional ? blueIn + blueIn * amount / 192 : blueIn + amount;
    // A channel can only pass the end it moves toward, so one test per sign is enough. Without the
    // limit an overflowing channel would carry into its neighbour when the three are summed.
    auto limit = [amount](int& v) {
        if (amount > 0 && v > 255) v = 255;
        if (amount < 0 && v < 0) v = 0;
    };
    limit(red);
    limit(green);
    limit(blue);
    return static_cast<COLORREF>(red + 256 * green + 65536 * blue);
}

// With an amount of 176 a channel of 0 becomes 176, 128 becomes 176 + 39 = 215, and 255 stays 255.
COLORREF LightenColor(COLORREF colour, int amount) {
    auto channel = [amount](int v) {
        const int out = amount + (255 - amount) * v / 255;
        return out > 255 ? 255 : out;
    };
    return static_cast<COLORREF>(channel(colour & 0xFF) + 256 * channel((colour >> 8) & 0xFF) +
                                 65536 * channel((colour >> 16) & 0xFF));
}

Palette BuildPalette(const PaletteInput& in) {
    Palette p;
    auto shade = [&](COLORREF c, int a) { return ShadeColor(c, a, false, in.softBevel); };
    switch (in.scheme) {
        case kCustomColors:
            p.face = TranslateColor(in.backColor);
            p.text = TranslateColor(in.foreColor);
            p.hotText = TranslateColor(in.foreOver);
            p.shadow = shade(p.face, -64);
            p.light = shade(p.face, 31);
            p.highlight = shade(p.face, 47);
            p.darkShadow = shade(p.face, -192);
            p.hotFrame = shade(p.face, -128);
            p.hotFill = p.face;
            break;
        case kFixedColors:
            p.face = RGB(192, 192, 192);
            p.text = p.hotText = RGB(0, 0, 0);
            p.shadow = RGB(128, 128, 128);
            p.light = RGB(223, 223, 223);
            p.highlight = RGB(255, 255, 255);
            p.darkShadow = RGB(0, 0, 0);
            p.hotFrame = RGB(0, 0, 128);
            p.hotFill = RGB(173, 173, 209);
            break;
        case kParentColors:
            p.face = in.parentBack;
            p.text = p.hotText = in.parentText;
            p.shadow = shade(p.face, -64);
            p.light = shade(p.face, 31);
            p.highlight = shade(p.face, 47);
            p.darkShadow = shade(p.face, -192);
            p.hotFrame = ::GetSysColor(COLOR_HIGHLIGHT);
            p.hotFill = LightenColor(p.hotFrame, 176);
            break;
        default:
            p.face = ::GetSysColor(COLOR_BTNFACE);
            p.text = p.hotText = ::GetSysColor(COLOR_BTNTEXT);
            p.shadow = ::GetSysColor(COLOR_BTNSHADOW);
            p.light = ::GetSysColor(COLOR_3DLIGHT);
            p.highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
            p.darkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
            p.hotFrame = ::GetSysColor(COLOR_HIGHLIGHT);
            p.hotFill = LightenColor(p.hotFrame, 176);
            break;
    }
    // Translated to plain RGB in every scheme, because ComposePixel compares it with pixel values
    // directly.
    p.mask = TranslateColor(in.maskColor);
    p.tint = ShadeColor(p.face, 48, in.look == 3, in.softBevel);
    return p;
}

void ReadParentColors(HWND control, COLORREF& back, COLORREF& text) {
    const HWND parent = ::GetParent(control);
    if (!parent) return;
    rt::WindowDC dc(parent);
    if (!dc) return;
    back = ::GetBkColor(dc.get());
    text = ::GetTextColor(dc.get());
}

}  // namespace controls::multilook
