#include "monitor/block_allocator.h"

#include <windows.h>
#include <algorithm>
#include <cstdint>

namespace monitor {
namespace {

class SystemBlockAllocator : public BlockAllocator {
public:
    void* Take() override {
        void* memory = ::VirtualAlloc(nullptr, kBlockBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!memory) return nullptr;
        // Written through, so every page is really in use, as a text of blanks would be.
        std::fill_n(static_cast<wchar_t*>(memory), kBlockChars, L' ');
        return memory;
    }
    void Release(void* block) override { ::VirtualFree(block, 0, MEM_RELEASE); }
};

}  // namespace

void* CountingAllocator::Take() {
    if (failAt >= 0 && taken >= failAt) return nullptr;
    ++taken;
    maxHeld = std::max(maxHeld, ++held);
    // Addresses that are never dereferenced, only told apart.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(taken) * 16);
}

void CountingAllocator::Release(void*) { --held; }

BlockAllocator& CurrentBlockAllocator() { return *rt::SeamSlot<BlockAllocator>(); }

}  // namespace monitor

template <>
monitor::BlockAllocator*& rt::SeamSlot<monitor::BlockAllocator>() {
    return SlotStartingWith<monitor::BlockAllocator, monitor::SystemBlockAllocator>();
}
