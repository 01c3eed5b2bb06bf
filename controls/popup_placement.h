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

// Where the menu opens beside the button: below, above, left and right with left or top edges
// together, then the four corners.
enum MenuAlign : int32_t {
    kMenuBelow = 0,
    kMenuAbove = 1,
    kMenuLeft = 2,
    kMenuRight = 3,
    kMenuAboveLeft = 4,
    kMenuBelowLeft = 5,
    kMenuAboveRight = 6,
    kMenuBelowRight = 7,
};

// For a w by h button. Above, above-left and above-right replace the flags; left and below-left
// add right alignment to them.
PopupPlacement PlacePopup(int32_t alignment, int w, int h, uint32_t flags);

}  // namespace controls
