// What a test sees of the process's memory: whether every heap is sound, how many bytes its heaps
// hold in live blocks, and the process's private bytes.
#pragma once
#include <windows.h>
#include <psapi.h>
#include <cstdint>
#include <vector>

namespace heapwatch {

inline std::vector<HANDLE> ProcessHeaps() {
    std::vector<HANDLE> heaps(64);
    for (;;) {
        DWORD n = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
        if (n <= heaps.size()) {
            heaps.resize(n);
            return heaps;
        }
        heaps.resize(n);
    }
}

// False when any heap of the process fails its own consistency check.
inline bool HeapsValid() {
    for (HANDLE heap : ProcessHeaps())
        if (!::HeapValidate(heap, 0, nullptr)) return false;
    return true;
}

// Bytes in live blocks of every heap: a figure that moves with each allocation kept, however
// the heaps lay out their pages.
inline int64_t HeapBytesInUse() {
    int64_t total = 0;
    for (HANDLE heap : ProcessHeaps()) {
        if (!::HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        ::HeapUnlock(heap);
    }
    return total;
}

// The process's private committed bytes (Wine reports them as the commit charge only).
inline int64_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters)) {
        return 0;
    }
    return static_cast<int64_t>(counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage);
}

}  // namespace heapwatch
