// The access key of a caption: the character after the first single "&", in lower case.
#pragma once
#include <string>
#include <string_view>

namespace controls {

// Empty when the caption has none: shorter than two characters, no "&", an "&" at the end, or
// only doubled "&&" (a literal ampersand) before the end.
std::wstring AccessKeyOf(std::wstring_view caption);

}  // namespace controls
