// One mixing pass of the reshuffle: from `pos` on, each step takes, among the entries of `a` not
// taken yet, the one at place (a[pos] + pos + remaining) mod remaining (place 1 for 0) and writes
// it to the next element of `b`; `pos` moves on by one, round the array. The remaining places live
// in a tree, so a step costs O(log n) instead of a list removal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wipe/prng/kth_remaining.h"

namespace wipe {

// `stopped()` is asked after every step; true ends the pass early, `b` then rewritten only in part.
template <typename Stopped>
void MixPass(const std::vector<int32_t>& a, size_t pos, std::vector<int32_t>& b, Stopped stopped) {
    const size_t u = a.size();
    KthRemaining remaining(u);
    for (size_t k = 0; remaining.size() != 0; ++k) {
        size_t c = remaining.size();
        size_t x = (static_cast<size_t>(a[pos]) + pos + c) % c;
        if (x == 0) x = 1;
        b[k] = a[remaining.Take(x)];
        pos = (pos + 1) % u;
        if (stopped()) break;
    }
}

}  // namespace wipe
