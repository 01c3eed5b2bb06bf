/*
 * Sizes a freeing run and carries it out. The amount is narrowed to a 16-bit block count, which
 * Run limits to BlockCap before taking blocks one by one. They stay held together in blocks_ until
 * the run ends, and busy_ turns away a run started from within the view's calls.
 */
#include "monitor/memory_freeing.h"

#include <algorithm>
#include "runtime/core/sound.h"

namespace monitor {

rt::Checked<int32_t> AmountToFree(int32_t usedMB, int32_t availableMB, int level) {
    // With 6000 used, 2000 available and level 10 this is 600 + 2000 = 2600.
    return rt::CLng(level * 0.01 * usedMB + availableMB);
}

rt::Checked<int16_t> BlocksToFree(int32_t usedMB, int32_t availableMB) {
    rt::Checked<int32_t> amount = AmountToFree(usedMB, availableMB);
    if (!amount) return amount.fault();
    return rt::CInt(amount.value());
}

int32_t BlockCap(const MemorySnapshot& status) {
    uint64_t room = std::min(status.availableCommit, status.availableAddressSpace);
    // Tested before the unsigned subtraction below, which would otherwise wrap round to a huge
    // count.
    if (room <= kFreeingMargin) return 0;
    uint64_t blocks = (room - kFreeingMargin) / kBlockBytes;
    return static_cast<int32_t>(std::min<uint64_t>(blocks, INT32_MAX));
}

FreeingOutcome MemoryFreer::Run(int16_t blocks, FreeingView& view) {
    if (busy_) return FreeingOutcome::Busy;
    busy_ = true;
    // Cleans up on every return below; busy_ falls last, so no new run starts while blocks are
    // being released.
    struct Finish {
        MemoryFreer& freer;
        FreeingView& view;
        bool shown = true;
        ~Finish() {
            if (shown) view.RunEnded();
            freer.blocks_.clear();
            freer.busy_ = false;
        }
    } finish{*this, view};

    std::optional<MemorySnapshot> status = ReadMemoryStatus();
    const int32_t count = std::min<int32_t>(std::max<int16_t>(blocks, 0), status ? BlockCap(*status) : 0);
    BlockAllocator& allocator = CurrentBlockAllocator();
    blocks_.clear();
    // Reserved up front so that emplace_back need not grow the vector while a taken block has no
    // owner yet.
    blocks_.reserve(static_cast<size_t>(count));
    // A run that takes nothing frees nothing: it is no success, and no beep says otherwise.
    if (count == 0) return FreeingOutcome::NothingTaken;
    for (int32_t i = 0; i < count; ++i) {
        void* memory = allocator.Take();
        if (!memory) return i == 0 ? FreeingOutcome::NothingTaken : FreeingOutcome::Failed;
        blocks_.emplace_back(allocator, memory);
        view.BlockTaken(i, count);
        if (view.Abandoned()) return FreeingOutcome::Abandoned;
    }
    view.RunEnded();
    finish.shown = false;
    blocks_.clear();
    rt::Beep();
    return FreeingOutcome::Done;
}

}  // namespace monitor
