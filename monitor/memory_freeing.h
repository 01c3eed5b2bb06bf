// Memory freeing: how much to take, and the run that takes that many blocks, writes them, shows its
// progress between blocks (yielding to window messages) and releases them all at once.
#pragma once
#include <cstdint>
#include <vector>
#include "monitor/block_allocator.h"
#include "monitor/memory_status.h"
#include "runtime/core/values.h"

namespace monitor {

// The share of used memory (per cent) added to the available memory.
inline constexpr int kFreeingLevel = 10;
// Kept free of the commit headroom and address space, so other programs' allocations still succeed.
inline constexpr uint64_t kFreeingMargin = 256ull << 20;

// level x 0.01 x used + available, halves to even; a fault when it does not fit 32 bits.
rt::Checked<int32_t> AmountToFree(int32_t usedMB, int32_t availableMB, int level = kFreeingLevel);
// The amount as the triggers hand it on: a 16-bit count, a fault (no run) above 32767.
rt::Checked<int16_t> BlocksToFree(int32_t usedMB, int32_t availableMB);

// Blocks that fit in the smaller of commit headroom and free address space, less the margin.
int32_t BlockCap(const MemorySnapshot& status);

// What a run shows between blocks.
class FreeingView {
public:
    virtual ~FreeingView() = default;
    // Block `index` (0-based) of `count` is taken: show it and let window messages run.
    virtual void BlockTaken(int32_t index, int32_t count) = 0;
    // The run is over (either way): the progress display goes.
    virtual void RunEnded() = 0;
    // True when the window went away meanwhile: the run stops.
    virtual bool Abandoned() = 0;
};

enum class FreeingOutcome {
    Done,          // every block taken and released, beeped
    NothingTaken,  // not one block could be taken: nothing freed, no beep
    Failed,        // a later block could not be taken: everything released, no beep
    Abandoned,     // the window went away: everything released
    Busy,          // another run was in progress: nothing done
};

// One run at a time: a trigger that arrives while a run yields to messages is turned away.
class MemoryFreer {
public:
    bool Busy() const { return busy_; }
    FreeingOutcome Run(int16_t blocks, FreeingView& view);
    // Gives back every block (the window's unload).
    void ReleaseAll() { blocks_.clear(); }
    size_t BlocksHeld() const { return blocks_.size(); }

private:
    std::vector<Block> blocks_;
    bool busy_ = false;
};

}  // namespace monitor
