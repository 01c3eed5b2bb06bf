// What accessibility tools (screen readers) read of a window that paints lightweight controls: the
// client object it gives them holds its child windows, as the system's own does, and after them
// one static text for each text its lightweight controls offer (lightweight_layer.h), in table
// order. The system's accessibility library is loaded at the first question, so a program that
// no tool reads never loads it.
#pragma once
#ifdef _WIN32
#include <windows.h>

namespace rt {

// WM_GETOBJECT of `hwnd`, the window of a form or of a container holding lightweight controls:
// true with `result` set when it answered for its client object; false leaves the message to
// the system (another object asked for, or no answer could be made).
bool AnswerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace rt
#endif
