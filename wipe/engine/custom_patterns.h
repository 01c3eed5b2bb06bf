// The caller's own patterns: a list of byte values written in order over every chunk (a value
// above 255 standing for random data), or, in the repeat mode, one value written a given number
// of times. Refused lists never reach the disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wipe/engine/overwrite_frame.h"
#include "wipe/engine/pattern_buffers.h"

namespace wipe {

// What the custom engine writes over every chunk: `rounds` times the entries in order.
struct CustomPatternList {
    std::vector<PatternEntry> entries;
    int32_t rounds = 1;
};

// The engine's list from the texts the wipe object stored (the caller's elements before its
// spare, then an empty spare) and its repeat-mode flag. Raises a type mismatch for an element
// that is not a number, an overflow for a negative value or a repeat count beyond 32 bits, and a
// subscript error for a repeat mode without a count.
CustomPatternList BuildCustomPatterns(const std::vector<std::wstring>& texts, bool multiple);

// The engine of WIPE_CUSTOM and of every method value above it.
bool CustomPattern(EngineContext& context, const std::wstring& pathFile);

}  // namespace wipe
