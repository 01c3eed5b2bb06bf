/*
 * Defines malloc and its relatives in place of glibc's and passes each call on to the __libc_
 * functions. Blocks go through Counted when handed out and Uncount before release; both measure
 * with malloc_usable_size, so a block takes off what it added. Calling ResetPeak before a piece of
 * work makes HeapPeak tell the most held since then.
 */
#include "bench/imaging/heap_meter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <malloc.h>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

// The benchmark runs on one thread.
size_t inUse = 0;
size_t peak = 0;

void* Counted(void* p) {
    if (p) {
        inUse += malloc_usable_size(p);
        if (inUse > peak) peak = inUse;
    }
    return p;
}

void Uncount(void* p) {
    if (p) inUse -= malloc_usable_size(p);
}

}  // namespace

namespace pngbench {

size_t HeapInUse() { return inUse; }
size_t HeapPeak() { return peak; }
void ResetPeak() { peak = inUse; }

}  // namespace pngbench

extern "C" {

void* malloc(size_t size) { return Counted(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }

void* realloc(void* p, size_t size) {
    // Measured before the call, because p may be gone after it. While a block moves, the peak
    // therefore counts one of the two copies, not both.
    Uncount(p);
    void* q = __libc_realloc(p, size);
    if (!q && size) {
        Counted(p);  // the old block stays
        return nullptr;
    }
    return Counted(q);
}

void free(void* p) {
    Uncount(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }

int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = Counted(__libc_memalign(alignment, size));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
