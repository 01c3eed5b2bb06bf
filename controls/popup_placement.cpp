/*
 * Starts from offset zero and the caller's flags, then changes only what the alignment needs; with
 * h 20 and flags 2, below-left gives x 0, y 20, flags 10.
 */
#include "controls/popup_placement.h"

namespace controls {

PopupPlacement PlacePopup(int32_t alignment, int w, int h, uint32_t flags) {
    PopupPlacement p;
    p.show = true;
    p.flags = flags;
    switch (alignment) {
        case kMenuBelow: p.y = h; break;
        case kMenuAbove: p.flags = kMenuBottomAlign; break;
        case kMenuLeft: p.flags |= kMenuRightAlign; break;
        case kMenuRight: p.x = w; break;
        case kMenuAboveLeft: p.flags = kMenuBottomAlign | kMenuRightAlign; break;
        case kMenuBelowLeft: p.y = h; p.flags |= kMenuRightAlign; break;
        case kMenuAboveRight: p.x = w; p.flags = kMenuBottomAlign; break;
        case kMenuBelowRight: p.x = w; p.y = h; break;
        // A fresh result also drops the caller's flags.
        default: return PopupPlacement{};
    }
    return p;
}

}  // namespace controls
