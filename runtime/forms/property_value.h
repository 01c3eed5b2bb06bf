// The value that crosses late-bound property access, stored control settings and event arguments:
// Empty, Boolean, Long, Double, String, a font object or a picture.
#pragma once
#ifdef _WIN32
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>
#include "runtime/core/variant.h"

namespace rt {

class Font;
class Picture;

class PropertyValue {
public:
    enum class Type { Empty, Boolean, Long, Double, String, Font, Picture };

    PropertyValue() = default;
    PropertyValue(bool b) : v_(b) {}
    // Every integer type up to 32 bits is a Long; unsigned values keep their bit pattern, so an
    // OLE colour such as 0x8000000F reads back as the same DWORD.
    template <typename I, typename = std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                                      sizeof(I) <= sizeof(int32_t)>>
    PropertyValue(I n) : v_(static_cast<int32_t>(n)) {}
    // A named setting number is the Long it stands for.
    template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>, typename = void>
    PropertyValue(E e) : PropertyValue(static_cast<std::underlying_type_t<E>>(e)) {}
    PropertyValue(double d) : v_(d) {}
    PropertyValue(float f) : v_(static_cast<double>(f)) {}
    PropertyValue(std::wstring s) : v_(std::move(s)) {}
    PropertyValue(std::wstring_view s) : v_(std::wstring(s)) {}
    PropertyValue(const wchar_t* s) : v_(std::wstring(s)) {}
    PropertyValue(std::shared_ptr<Font> f) : v_(std::move(f)) {}
    PropertyValue(std::shared_ptr<Picture> p) : v_(std::move(p)) {}
    static PropertyValue FromVariant(const Variant& v);

    Type type() const { return static_cast<Type>(v_.index()); }
    bool IsEmpty() const { return type() == Type::Empty; }
    bool IsNumber() const { return type() == Type::Boolean || type() == Type::Long || type() == Type::Double; }

    // Conversions as the runtime makes them: True is -1, a text converts when it is a number
    // (or "True"/"False"), anything else converts to 0, False or an empty text.
    bool AsBool() const;
    int32_t AsLong() const;                 // Double rounds halves to even; out of range gives 0
    uint32_t AsColor() const { return static_cast<uint32_t>(AsLong()); }
    int16_t AsInteger() const { return static_cast<int16_t>(AsLong()); }
    double AsDouble() const;
    std::wstring AsString() const;
    std::shared_ptr<Font> AsFont() const;       // nullptr unless a font
    std::shared_ptr<Picture> AsPicture() const; // nullptr unless a picture
    // A whole number in the 32-bit range, or nullopt: a text must be wholly a number (blanks
    // around it allowed) and whole; a Double must round into the range.
    std::optional<int32_t> TryLong() const;
    Variant ToVariant() const;

    // Equality as stored settings compare with their written defaults: numbers by value (a
    // Boolean is -1 or 0), texts exactly, fonts by their attributes, pictures by identity; values
    // of different kinds (a number and a text) are never equal.
    bool operator==(const PropertyValue& o) const;
    bool operator!=(const PropertyValue& o) const { return !(*this == o); }

private:
    std::variant<std::monostate, bool, int32_t, double, std::wstring, std::shared_ptr<Font>,
                 std::shared_ptr<Picture>> v_;
};

// The value as a setting of type T takes it: the conversion of T's kind (a colour is a uint32_t,
// a byte setting keeps the low bits of the Long, a named setting number is its Long).
template <typename T> T ValueAs(const PropertyValue& v) {
    static_assert(std::is_enum_v<T>, "no conversion to this setting type");
    return static_cast<T>(ValueAs<std::underlying_type_t<T>>(v));
}
template <> inline bool ValueAs<bool>(const PropertyValue& v) { return v.AsBool(); }
template <> inline int32_t ValueAs<int32_t>(const PropertyValue& v) { return v.AsLong(); }
template <> inline int16_t ValueAs<int16_t>(const PropertyValue& v) { return v.AsInteger(); }
template <> inline uint8_t ValueAs<uint8_t>(const PropertyValue& v) { return static_cast<uint8_t>(v.AsLong()); }
template <> inline uint32_t ValueAs<uint32_t>(const PropertyValue& v) { return v.AsColor(); }
template <> inline double ValueAs<double>(const PropertyValue& v) { return v.AsDouble(); }
template <> inline std::wstring ValueAs<std::wstring>(const PropertyValue& v) { return v.AsString(); }
template <> inline std::shared_ptr<Font> ValueAs<std::shared_ptr<Font>>(const PropertyValue& v) { return v.AsFont(); }
template <> inline std::shared_ptr<Picture> ValueAs<std::shared_ptr<Picture>>(const PropertyValue& v) {
    return v.AsPicture();
}

// Whether the value fits a setting of type T as it is: for a byte or 16-bit setting, a whole
// number in its range (a text that is wholly one counts); other types take any value. A narrow
// setting checks this before it takes a value, so 256 never becomes a byte's 0.
template <typename T>
bool FitsSetting(const PropertyValue& v) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) < sizeof(int32_t)) {
        const std::optional<int32_t> n = v.TryLong();
        return n && *n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max();
    } else {
        return true;
    }
}

// The value as a setting of type T where it fits one (FitsSetting), else `fallback`: a stored
// value out of range loads as the default rather than keep its low bits.
template <typename T>
T SettingOr(const PropertyValue& v, T fallback) {
    return FitsSetting<T>(v) ? ValueAs<T>(v) : fallback;
}

// Arguments of one event, passed by reference: a handler that changes one changes what the
// raising control sees afterwards (KeyAscii = 0 and the like).
using EventArgs = std::vector<PropertyValue>;

}  // namespace rt
#endif
