// Where a button's popup menu opens for each alignment, and with which alignment flags.
#pragma once
#include <cstdint>

namespace controls {

constexpr uint32_t kMenuRightAlign = 8;    // the menu's right edge at x
constexpr uint32_t kMenuBottomAlign = 32;  // the menu's bottom edge at y

struct PopupPlacement {
    bool show = false;  // false for an alignment outside 0..7
    int x = 0;
    int y = 0;
    uint32_t flags = 0;
};

// For a w by h button: 0 below, 1 above, 2 left, 3 right (left edges or top edges together),
// 4 above-left, 5 below-left, 6 above-right, 7 below-right. Alignments 1, 4 and 6 replace the
// flags; 2 and 5 add right alignment to them.
PopupPlacement PlacePopup(int32_t alignment, int w, int h, uint32_t flags);

}  // namespace controls
