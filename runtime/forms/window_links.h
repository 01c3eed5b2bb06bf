// Which form or control of this runtime a window belongs to, kept in this process rather than in
// window properties: on platforms where reading a property is a round trip to the window server,
// every message routed to a control paid one for each window it passed.
#pragma once
#include <windows.h>

namespace rt {

class Control;
class Form;

void LinkWindow(HWND hwnd, Control* control);
void LinkWindow(HWND hwnd, Form* form);
// Forgets the window's link; done when its owner lets it go and when the window is destroyed, so
// that a later window given the same handle is never taken for it.
void UnlinkWindow(HWND hwnd);

Control* LinkedControl(HWND hwnd);
Form* LinkedForm(HWND hwnd);

}  // namespace rt
