// The keyboard focus among a form's controls: which control can take it, the order in which Tab and
// Shift+Tab move it, and the moves. The order is the control table's, through frames, picture boxes
// and pages as through the form itself, except that a control whose row sets TabIndex n takes place
// n in it (0 first). Tab stops there only at controls with a window of their own that are shown,
// enabled (with every container around them) and tab stops (their window's WS_TABSTOP, or the
// TabStop a table or code set). A control without a window that takes the focus (a windowless user
// control, when pressed) has it held by its container's window on its behalf; keys then go to that
// window, which does nothing with them.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <vector>

namespace rt {

class Control;
class Form;

// The window that holds the focus for `control`: its own, or its container's for a control without
// one; nullptr while there is none.
HWND FocusWindow(const Control& control);
// Whether `control` can take the focus now: it and its focus window are shown and enabled within
// its form (the form itself may still be hidden).
bool CanTakeFocus(const Control& control);
// Every control of the form in tab order, whether or not it can take the focus now.
std::vector<Control*> TabOrder(const Form& form);
// The controls Tab stops at now, in order.
std::vector<Control*> FocusOrder(const Form& form);
// The control Tab (Shift+Tab when `backwards`) moves to from `from`, wrapping at the ends; `from`
// need not be a stop itself (its place in the tab order counts). The first (last) stop when `from`
// is nullptr; nullptr when the form has no stop.
Control* NextInFocusOrder(const Form& form, const Control* from, bool backwards);
// The control of `form` whose focus window is `hwnd` or holds it (the edit box of a combo box), or
// nullptr.
Control* ControlHolding(const Form& form, HWND hwnd);
// Gives the keyboard focus to `control` (to its focus window), which becomes its form's active
// control.
void Focus(Control& control);
// Moves the focus from where it is in the form to the next (previous) stop, as Tab (Shift+Tab)
// does; a text box reached this way selects its whole text. False when the form has no stop.
bool MoveFocus(Form& form, bool backwards);

}  // namespace rt
#endif
