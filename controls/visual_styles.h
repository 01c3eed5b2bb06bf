// The system's visual styles, reached by name so the buttons still work where uxtheme is missing.
#pragma once
#include <windows.h>

namespace controls {

// True when uxtheme.dll can be loaded (probed once per call; callers keep the answer).
bool UxThemeLoadable();
// IsAppThemed() of uxtheme; False when uxtheme is missing.
bool AppThemed();

// Draws part/state of a visual-style class over `rect`; false (nothing drawn) when the style data
// cannot be opened.
bool DrawThemePart(HWND hwnd, HDC dc, const wchar_t* themeClass, int part, int state, const RECT& rect);
// The outline of part/state over `rect` as a region the caller owns; null when there is none.
HRGN ThemePartRegion(HWND hwnd, HDC dc, const wchar_t* themeClass, int part, int state, const RECT& rect);

}  // namespace controls
