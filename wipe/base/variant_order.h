// Ordering of Variant values as the forms runtime compares them: numbers by value, texts by
// character codes, a number before a text, Empty as 0 or "" beside the other side, Null unordered.
#pragma once
#include <windows.h>
#include <oleauto.h>
#include <string_view>

namespace wipe {

enum class Order { Less, Equal, Greater, Unordered };

// Raises a type mismatch (run-time error 13, source `routine`) for values that cannot be ordered
// (objects, arrays, error values).
Order CompareValues(const VARIANT& a, const VARIANT& b, std::wstring_view routine);

// Character codes, then length.
Order CompareTexts(std::wstring_view a, std::wstring_view b);

}  // namespace wipe
