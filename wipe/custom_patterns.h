// The caller's own patterns: a list of byte values written in order over every chunk (a value
// above 255 standing for random data), or, in the repeat mode, one value written a given number
// of times. Refused lists never reach the disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wipe/overwrite_frame.h"
#include "wipe/pattern_buffers.h"

namespace wipe {

// The list as the wipe object keeps it.
struct StoredPatterns {
    std::vector<std::wstring> texts;  // the caller's elements before its spare, then an empty spare
    bool multiple = false;            // an element reads "Multiple" in any letter case
};

// What the custom engine writes over every chunk: `rounds` times the entries in order.
struct CustomPatternList {
    std::vector<PatternEntry> entries;
    int32_t rounds = 1;
};

// The engine's list from the stored texts. Raises a type mismatch for an element that is not a
// number, an overflow for a negative value or a repeat count beyond 32 bits, and a subscript error
// for a repeat mode without a count.
CustomPatternList BuildCustomPatterns(const std::vector<std::wstring>& texts, bool multiple);

// The property's store: copies the caller's elements 0 to upper bound - 1 (its last element is a
// spare) and refuses, with the validation error, a list the engine could not write. The caller
// empties its own array afterwards.
StoredPatterns StoreWipePatterns(const std::vector<std::wstring>& given);

// The engine of WIPE_CUSTOM and of every method value above it.
bool CustomPattern(EngineContext& context, const std::wstring& pathFile);

}  // namespace wipe
