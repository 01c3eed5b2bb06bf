// A list of positions 0..n-1 from which the k-th remaining one is taken out in O(log n): the
// draw order of the reshuffle without its quadratic list removal.
#pragma once
#include <cstddef>
#include <vector>

namespace wipe {

class KthRemaining {
public:
    explicit KthRemaining(size_t n) : tree_(n + 1, 0), remaining_(n) {
        // Every position present once: each node counts the positions it covers.
        for (size_t i = 1; i <= n; ++i) {
            tree_[i] += 1;
            size_t parent = i + (i & (~i + 1));
            if (parent <= n) tree_[parent] += tree_[i];
        }
        for (top_ = 1; top_ * 2 <= n; top_ *= 2) {}
    }

    size_t size() const { return remaining_; }

    // Removes and returns the position that is k-th (1-based) among those still present.
    size_t Take(size_t k) {
        size_t at = 0;
        for (size_t step = top_; step != 0; step /= 2) {
            size_t next = at + step;
            if (next < tree_.size() && tree_[next] < k) {
                at = next;
                k -= tree_[next];
            }
        }
        // `at` + 1 is the 1-based slot of the answer.
        for (size_t i = at + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
        --remaining_;
        return at;
    }

private:
    std::vector<size_t> tree_;
    size_t remaining_;
    size_t top_ = 0;
};

}  // namespace wipe
