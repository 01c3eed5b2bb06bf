// The multi-look caption: eight text modes, and the raised, sunken or shadow copies that
// SpecialEffect puts behind caption text.
#pragma once
#include <windows.h>
#include <cstdint>
#include "controls/multi_look/canvas.h"

namespace controls::multilook {

// Draws the caption in `mode` (CaptionMode) and records it as the canvas's last text mode.
void PaintCaption(LookCanvas& c, uint8_t mode);

// The effect copies of the caption around `r`; nothing without a SpecialEffect.
void PaintCaptionEffect(const LookCanvas& c, const RECT& r);

// The caption in `colour`, centred in `r` and wrapped at word breaks, without a background.
void DrawCaptionText(const LookCanvas& c, const RECT& r, COLORREF colour);

// The lighter and darker shade of an effect copy: the copy below right is darker unless the
// effect is sunken.
COLORREF EffectShade(const LookCanvas& c, COLORREF base, bool belowRight);

}  // namespace controls::multilook
