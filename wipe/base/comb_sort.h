// Comb sort with shrink factor 1.3 and the rule that a gap of 9 or 10 becomes 11. Equal elements
// never move. `compare(i, j)` orders elements i and j (an Order); `swap(i, j)` exchanges them.
#pragma once
#include <cstddef>

#include "wipe/base/variant_order.h"

namespace wipe {

template <typename Compare, typename Swap>
void CombSortElements(size_t count, bool ascending, Compare compare, Swap swap) {
    const Order outOfOrder = ascending ? Order::Greater : Order::Less;
    if (count == 2) {
        if (compare(0, 1) == outOfOrder) swap(0, 1);
        return;
    }
    size_t gap = count;
    bool swapped = false;
    while (gap > 1 || swapped) {
        gap = gap * 10 / 13;
        if (gap == 9 || gap == 10) gap = 11;
        if (gap < 1) gap = 1;
        swapped = false;
        for (size_t i = 0; i + gap < count; ++i) {
            if (compare(i, i + gap) == outOfOrder) {
                swap(i, i + gap);
                swapped = true;
            }
        }
    }
}

}  // namespace wipe
