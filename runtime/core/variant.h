// The loosely typed value that routines hand back where a result may be "Empty", a Boolean, a
// whole number or a text. Empty reads as False in a test and as an empty text.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace rt {

class Variant {
public:
    enum class Type { Empty, Boolean, Long, String };

    Variant() = default;
    Variant(bool b) : v_(b) {}
    Variant(int32_t n) : v_(n) {}
    Variant(std::wstring s) : v_(std::move(s)) {}
    Variant(const wchar_t* s) : v_(std::wstring(s)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool IsEmpty() const { return type() == Type::Empty; }

    // Conversions as a Boolean test, a whole number and a text see the value.
    bool AsBool() const;
    int32_t AsLong() const;
    std::wstring AsString() const;

    bool operator==(const Variant& o) const { return v_ == o.v_; }
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    std::variant<std::monostate, bool, int32_t, std::wstring> v_;
};

}  // namespace rt
