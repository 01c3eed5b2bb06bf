// The colours a button takes when its style or colour scheme changes.
#pragma once
#include "controls/style_button_model.h"

namespace controls {

// Styles 0, 1, 2, 4, 6, 7, 8 and 10 go to scheme 0, styles 3 and 9 to scheme 2; the others keep theirs.
void ResetColorScheme(ButtonSettings& s);
// BackColor from the style and scheme (the system face colour for the classic styles), ForeColor the
// system button-text colour, ShowFocusRect on for styles 0, 1 and 9; style 4 lifts its picture on hover.
void ApplyStyleColors(ButtonSettings& s);

}  // namespace controls
