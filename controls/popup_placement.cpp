#include "controls/popup_placement.h"

namespace controls {

PopupPlacement PlacePopup(int32_t alignment, int w, int h, uint32_t flags) {
    PopupPlacement p;
    p.show = true;
    p.flags = flags;
    switch (alignment) {
        case 0: p.y = h; break;
        case 1: p.flags = kMenuBottomAlign; break;
        case 2: p.flags |= kMenuRightAlign; break;
        case 3: p.x = w; break;
        case 4: p.flags = kMenuBottomAlign | kMenuRightAlign; break;
        case 5: p.y = h; p.flags |= kMenuRightAlign; break;
        case 6: p.x = w; p.flags = kMenuBottomAlign; break;
        case 7: p.x = w; p.y = h; break;
        default: return PopupPlacement{};
    }
    return p;
}

}  // namespace controls
