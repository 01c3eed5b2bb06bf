/*
 * Replaces the program's new and delete so that writes to freed memory can be detected. While a
 * watch exists, deleted blocks are filled with a pattern and kept, and a block whose pattern has
 * changed was written to after its delete. One list, guarded by a lock, serves the whole program;
 * the end of the watch hands its blocks back to the heap.
 */
#include "runtime/forms/freed_memory_watch.h"

#include <malloc.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace formtest {
namespace {

constexpr unsigned char kFreed = 0xDD;
// Once 65536 blocks are kept, further ones are freed at once and go unwatched.
constexpr size_t kMaxKept = 1 << 16;

// Plain storage, so that keeping a block allocates nothing.
struct Kept {
    std::mutex lock;
    bool watching = false;
    size_t count = 0;
    void* blocks[kMaxKept];
};

Kept& State() {
    // Never destroyed, so deletes that run while the program exits still find the lock.
    static Kept* kept = new (std::malloc(sizeof(Kept))) Kept;
    return *kept;
}

void* Allocate(size_t n) {
    // A request for 0 bytes must still give a pointer of its own, so 1 byte is taken.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void Release(void* p) noexcept {
    if (!p) return;
    Kept& k = State();
    {
        std::lock_guard<std::mutex> hold(k.lock);
        if (k.watching && k.count < kMaxKept) {
            // _msize gives the block's usable size, the same range WrittenBlocks checks later.
            std::memset(p, kFreed, _msize(p));
            k.blocks[k.count++] = p;
            return;
        }
    }
    std::free(p);
}

}  // namespace

FreedMemoryWatch::FreedMemoryWatch() {
    Kept& k = State();
    std::lock_guard<std::mutex> hold(k.lock);
    k.watching = true;
}

FreedMemoryWatch::~FreedMemoryWatch() {
    Kept& k = State();
    std::lock_guard<std::mutex> hold(k.lock);
    k.watching = false;
    for (size_t i = 0; i < k.count; ++i) std::free(k.blocks[i]);
    k.count = 0;
}

size_t FreedMemoryWatch::KeptBlocks() const {
    Kept& k = State();
    std::lock_guard<std::mutex> hold(k.lock);
    return k.count;
}

// Counts blocks and not bytes. It must be asked while the watch exists, and a write of the
// pattern's own value goes unseen.
size_t FreedMemoryWatch::WrittenBlocks() const {
    Kept& k = State();
    std::lock_guard<std::mutex> hold(k.lock);
    size_t written = 0;
    for (size_t i = 0; i < k.count; ++i) {
        const auto* bytes = static_cast<const unsigned char*>(k.blocks[i]);
        const size_t size = _msize(k.blocks[i]);
        for (size_t b = 0; b < size; ++b) {
            if (bytes[b] != kFreed) {
                ++written;
                break;
            }
        }
    }
    return written;
}

}  // namespace formtest

void* operator new(size_t n) { return formtest::Allocate(n); }
void* operator new[](size_t n) { return formtest::Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return n ? std::malloc(n) : std::malloc(1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return n ? std::malloc(n) : std::malloc(1); }
void operator delete(void* p) noexcept { formtest::Release(p); }
void operator delete[](void* p) noexcept { formtest::Release(p); }
void operator delete(void* p, size_t) noexcept { formtest::Release(p); }
void operator delete[](void* p, size_t) noexcept { formtest::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { formtest::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { formtest::Release(p); }
