#include "runtime/forms/ole_color.h"

namespace rt {

COLORREF TranslateOleColor(OleColor color) {
    if ((color & kSystemColorFlag) == 0) return color & 0x00FFFFFFu;
    int index = static_cast<int>(color & 0xFFu);
    // Indices beyond the system's colour table have no brush and no colour.
    if ((color & 0x7FFFFF00u) != 0 || index > COLOR_MENUBAR || !::GetSysColorBrush(index)) return CLR_INVALID;
    return ::GetSysColor(index);
}

}  // namespace rt
