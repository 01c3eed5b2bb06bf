/*
 * Converts a PropertyValue between its kinds and compares two of them. Each conversion switches on
 * type(), which is the index of the variant's active member, so the Type enumerators must stay in
 * the same order as the variant's alternatives. Texts go through TextNumber and Doubles become
 * Longs through CLng. The As functions turn a failed conversion into a zero or empty result, while
 * TryLong reports it as nullopt.
 */
#include "runtime/forms/property_value.h"

#include <climits>
#include <cmath>
#include <cwchar>
#include "runtime/forms/font_object.h"
#include "runtime/forms/picture_object.h"
#include "runtime/core/values.h"

namespace rt {
namespace {

std::optional<double> TextNumber(const std::wstring& s) {
    Checked<double> n = NumberFromText(s);
    if (!n) return std::nullopt;
    return n.value();
}

// Just these three spellings count; any other mix of case is left to the number conversion.
bool IsTrueText(const std::wstring& s) { return s == L"True" || s == L"true" || s == L"TRUE"; }
bool IsFalseText(const std::wstring& s) { return s == L"False" || s == L"false" || s == L"FALSE"; }

int32_t ToLong(double d) { return CLng(d).value_or(0); }

}  // namespace

PropertyValue PropertyValue::FromVariant(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Boolean: return PropertyValue(v.AsBool());
        case Variant::Type::Long: return PropertyValue(v.AsLong());
        case Variant::Type::String: return PropertyValue(v.AsString());
        case Variant::Type::Empty: break;
    }
    return {};
}

Variant PropertyValue::ToVariant() const {
    switch (type()) {
        case Type::Boolean: return Variant(std::get<bool>(v_));
        case Type::Long: return Variant(std::get<int32_t>(v_));
        // A Double leaves as a Long, so its fraction is lost: 2.5 becomes 2 and 3.5 becomes 4.
        case Type::Double: return Variant(AsLong());
        case Type::String: return Variant(std::get<std::wstring>(v_));
        // Fonts and pictures have no counterpart here and become an empty Variant.
        default: return {};
    }
}

bool PropertyValue::AsBool() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_);
        case Type::Long: return std::get<int32_t>(v_) != 0;
        // Tested before any rounding: 0.4 is True here, although AsLong makes it 0.
        case Type::Double: return std::get<double>(v_) != 0.0;
        case Type::String: {
            const std::wstring& s = std::get<std::wstring>(v_);
            if (IsTrueText(s)) return true;
            if (IsFalseText(s)) return false;
            auto n = TextNumber(s);
            return n && *n != 0.0;
        }
        default: return false;
    }
}

int32_t PropertyValue::AsLong() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
        case Type::Long: return std::get<int32_t>(v_);
        case Type::Double: return ToLong(std::get<double>(v_));
        case Type::String: {
            const std::wstring& s = std::get<std::wstring>(v_);
            if (IsTrueText(s)) return -1;
            auto n = TextNumber(s);
            return n ? ToLong(*n) : 0;
        }
        default: return 0;
    }
}

double PropertyValue::AsDouble() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
        case Type::Long: return std::get<int32_t>(v_);
        case Type::Double: return std::get<double>(v_);
        case Type::String: {
            const std::wstring& s = std::get<std::wstring>(v_);
            if (IsTrueText(s)) return -1.0;
            return TextNumber(s).value_or(0.0);
        }
        default: return 0.0;
    }
}

std::wstring PropertyValue::AsString() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_) ? L"True" : L"False";
        case Type::Long: return std::to_wstring(std::get<int32_t>(v_));
        case Type::Double: {
            wchar_t buf[64];
            // Fifteen significant digits hide binary rounding noise: the sum of 0.1 and 0.2 prints
            // as 0.3.
            std::swprintf(buf, 64, L"%.15g", std::get<double>(v_));
            return buf;
        }
        case Type::String: return std::get<std::wstring>(v_);
        case Type::Font: {
            // A value can be of type Font and still hold a null pointer, so the type alone does
            // not allow the call to Name.
            auto& f = std::get<std::shared_ptr<Font>>(v_);
            return f ? f->Name() : std::wstring();
        }
        default: return {};
    }
}

std::shared_ptr<Font> PropertyValue::AsFont() const {
    return type() == Type::Font ? std::get<std::shared_ptr<Font>>(v_) : nullptr;
}

std::shared_ptr<Picture> PropertyValue::AsPicture() const {
    return type() == Type::Picture ? std::get<std::shared_ptr<Picture>>(v_) : nullptr;
}

std::optional<int32_t> PropertyValue::TryLong() const {
    switch (type()) {
        case Type::Boolean:
        case Type::Long: return AsLong();
        case Type::Double: {
            // A fraction is accepted here and rounded, so the Double 2.5 gives 2, while the text
            // 2.5 is refused below.
            Checked<int32_t> n = CLng(std::get<double>(v_));
            if (!n) return std::nullopt;
            return n.value();
        }
        case Type::String: {
            auto n = TextNumber(std::get<std::wstring>(v_));
            // The range is checked before the cast because casting a double outside the int32_t
            // range is undefined. A NaN fails the comparison with its own floor, and an infinity
            // fails the range check.
            if (!n || *n != std::floor(*n) || *n < static_cast<double>(INT32_MIN) || *n > static_cast<double>(INT32_MAX))
                return std::nullopt;
            return static_cast<int32_t>(*n);
        }
        default: return std::nullopt;
    }
}

bool PropertyValue::operator==(const PropertyValue& o) const {
    // A double holds every 32-bit integer exactly, so comparing this way loses nothing: Long 2
    // equals Double 2.0, and True equals -1.
    if (IsNumber() && o.IsNumber()) return AsDouble() == o.AsDouble();
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::Empty: return true;
        case Type::String: return std::get<std::wstring>(v_) == std::get<std::wstring>(o.v_);
        case Type::Font: {
            auto a = AsFont(), b = o.AsFont();
            // Two null fonts are equal, and a null font differs from a real one; SameAttributes is
            // reached only with both present.
            if (!a || !b) return a == b;
            return a->SameAttributes(*b);
        }
        case Type::Picture: return AsPicture() == o.AsPicture();
        default: return false;
    }
}

}  // namespace rt
