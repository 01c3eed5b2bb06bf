// The eight pattern methods: each method's table of patterns, and the engines that write them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wipe/engine/overwrite_frame.h"
#include "wipe/engine/pattern_buffers.h"

namespace wipe {

// The table of a pattern method (WIPE_ZEROES to WIPE_GUTMANN, not WIPE_ENCRYPT); the final zeros
// of `zeroLastWrite` are added for the methods that take them. Empty for any other method.
std::vector<PatternEntry> PatternTable(int32_t method, bool zeroLastWrite);

// The engines, one per family; each refuses a method of another family.
bool MiscPatterns(EngineContext& context, const std::wstring& pathFile);    // zeroes, random, Bruce
bool DoDPatterns(EngineContext& context, const std::wstring& pathFile);     // DoD short and long
bool EuroPatterns(EngineContext& context, const std::wstring& pathFile);    // NATO, VSITR
bool GutmannPattern(EngineContext& context, const std::wstring& pathFile);  // Gutmann

}  // namespace wipe
