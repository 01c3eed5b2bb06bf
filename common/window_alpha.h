// SetWindowAlpha: a constant opacity for a top-level window through the layered-window style.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>

namespace common {

enum : int32_t { kAlphaApplied = 0, kAlphaOutOfRange = 1, kAlphaFailed = 2 };

// 0 applied, 1 opacity outside 0..255 (nothing changed), 2 a step failed.
int32_t SetWindowAlpha(HWND hwnd, int16_t alpha);

}  // namespace common
#endif
