// OLE colours: red in the low byte; a value with the high bit set names a system colour by the
// index in its low byte. Translated to a plain COLORREF before anything is drawn.
#pragma once
#ifdef _WIN32
#include <windows.h>
#include <cstdint>

namespace rt {

using OleColor = uint32_t;

constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr OleColor SystemColor(int index) { return kSystemColorFlag | static_cast<OleColor>(index); }

// The RGB value of an OLE colour; a system colour becomes GetSysColor of its index. Returns
// CLR_INVALID for a system index the system does not know.
COLORREF TranslateOleColor(OleColor color);

}  // namespace rt
#endif
