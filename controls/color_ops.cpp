/*
 * Converts OLE and system colours to RGB and shifts or mixes them channel by channel, with
 * RoundHalfEven as the shared rounding rule.
 */
#include "controls/color_ops.h"

#include <olectl.h>
#include <cmath>

namespace controls {

COLORREF TranslateColorRef(rt::OleColor colour) {
    COLORREF out = 0;
    if (FAILED(::OleTranslateColor(static_cast<OLE_COLOR>(colour), nullptr, &out))) return 0xFFFFFFFFu;
    return out;
}

COLORREF SystemColor(int index) { return ::GetSysColor(index); }

// In the default rounding mode halves go to even: 2.5 gives 2.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

namespace {

int ShiftChannel(int channel, double amount) {
    int v = RoundHalfEven(channel + amount * 255.0);
    // A channel can pass only the end it moves towards: 250 shifted by 0.1 gives 275.5, rounded to
    // 276 and clamped to 255.
    if (amount > 0) return v > 255 ? 255 : v;
    return v < 0 ? 0 : v;
}

int MixChannel(int a, int b) { return RoundHalfEven((a + b) / 2.0); }

}  // namespace

COLORREF ShiftColor(COLORREF colour, double amount) {
    return RGB(ShiftChannel(GetRValue(colour), amount), ShiftChannel(GetGValue(colour), amount),
               ShiftChannel(GetBValue(colour), amount));
}

COLORREF MixColors(COLORREF a, COLORREF b) {
    return RGB(MixChannel(GetRValue(a), GetRValue(b)), MixChannel(GetGValue(a), GetGValue(b)),
               MixChannel(GetBValue(a), GetBValue(b)));
}

}  // namespace controls
