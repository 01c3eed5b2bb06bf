// Counts the heap bytes the process holds, for peak-memory comparisons between decoders that run in
// the same process: the benchmark replaces malloc and its relatives with counting ones that forward
// to the C library, so every library's allocations are seen.
#pragma once
#include <cstddef>

namespace pngbench {

// Bytes held now, and the most held since the last ResetPeak.
size_t HeapInUse();
size_t HeapPeak();
void ResetPeak();

}  // namespace pngbench
