// The memory blocks a freeing takes, through a seam: the real one commits and writes every byte,
// tests count blocks without taking memory (a test may take a few real blocks, never a run).
#pragma once
#include <cstddef>
#include <utility>
#include "runtime/core/seam.h"

namespace monitor {

// One block: 1,000,000 blank characters of two bytes each.
inline constexpr size_t kBlockChars = 1000000;
inline constexpr size_t kBlockBytes = kBlockChars * sizeof(wchar_t);

class BlockAllocator {
public:
    virtual ~BlockAllocator() = default;
    // A block of kBlockBytes, or nullptr when the system has no more.
    virtual void* Take() = 0;
    virtual void Release(void* block) = 0;
};

// Owns one block and gives it back to the allocator it came from.
class Block {
public:
    Block(BlockAllocator& allocator, void* memory) : allocator_(&allocator), memory_(memory) {}
    Block(Block&& o) noexcept : allocator_(o.allocator_), memory_(std::exchange(o.memory_, nullptr)) {}
    Block& operator=(Block&& o) noexcept {
        if (this != &o) {
            reset();
            allocator_ = o.allocator_;
            memory_ = std::exchange(o.memory_, nullptr);
        }
        return *this;
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { reset(); }
    void* get() const { return memory_; }
    void reset() {
        if (memory_) allocator_->Release(std::exchange(memory_, nullptr));
    }

private:
    BlockAllocator* allocator_;
    void* memory_;
};

// Hands out distinct addresses without memory behind them; fails from block `failAt` on (0-based,
// -1 never) and counts what is taken and still held.
class CountingAllocator : public BlockAllocator {
public:
    void* Take() override;
    void Release(void* block) override;
    int failAt = -1;
    int taken = 0;
    int held = 0;
    int maxHeld = 0;
};

// The allocator the current seam gives (the system's by default).
BlockAllocator& CurrentBlockAllocator();

}  // namespace monitor

template <>
monitor::BlockAllocator*& rt::SeamSlot<monitor::BlockAllocator>();

namespace monitor {
using ScopedBlockAllocator = rt::ScopedSeam<BlockAllocator>;
}  // namespace monitor
