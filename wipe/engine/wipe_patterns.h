// The custom patterns a caller hands to the wipe class: checked, copied into the settings the
// custom engine reads, and the caller's array erased.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <optional>
#include <string>
#include <vector>

#include "wipe/engine/wipe_settings.h"

namespace wipe {

// Largest repeat count of the repeat mode: more writes per chunk than any method needs.
inline constexpr int32_t kMaxPatternRepeats = 1000;

// Why a pattern list cannot be used (nothing when it can). A list entry is a whole number from
// 0 up (above 255: random data) or blank; "Multiple" anywhere selects the repeat mode, whose
// element 0 is one such number and element 1 the repeat count. The last element is the spare.
std::optional<std::wstring> PatternListProblem(const std::vector<std::wstring>& texts);

// Stores the list (raises subscript out of range for an array that is not one-dimensional from
// 0, and the validation error for unusable entries; nothing is stored then) and erases the
// caller's array.
void StoreWipePatterns(SAFEARRAY** patterns, WipeSettings& settings);

}  // namespace wipe
