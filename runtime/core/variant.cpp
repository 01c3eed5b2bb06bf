/*
 * Reads a stored value as a truth value, a whole number or a text, switching on the type held. No
 * conversion fails: Empty and unreadable text fall back to false or 0, and Empty to an empty text.
 */
#include "runtime/core/variant.h"

#include <cwchar>
#include <cerrno>

namespace rt {

bool Variant::AsBool() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_);
        case Type::Long: return std::get<int32_t>(v_) != 0;
        case Type::String: {
            const std::wstring& s = std::get<std::wstring>(v_);
            if (s == L"True" || s == L"true" || s == L"TRUE") return true;
            // Other text counts by its number: "5" is true, "0" and "yes" are false.
            return AsLong() != 0;
        }
        case Type::Empty: break;
    }
    return false;
}

int32_t Variant::AsLong() const {
    switch (type()) {
        // True is -1, all bits set, not 1.
        case Type::Boolean: return std::get<bool>(v_) ? -1 : 0;
        case Type::Long: return std::get<int32_t>(v_);
        case Type::String: {
            const std::wstring& s = std::get<std::wstring>(v_);
            // Cleared first because wcstoll leaves errno alone on success. It reads a leading
            // number, so "12abc" gives 12.
            errno = 0;
            wchar_t* end = nullptr;
            long long n = std::wcstoll(s.c_str(), &end, 10);
            if (end == s.c_str() || errno == ERANGE || n < INT32_MIN || n > INT32_MAX) return 0;
            return static_cast<int32_t>(n);
        }
        case Type::Empty: break;
    }
    return 0;
}

std::wstring Variant::AsString() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(v_) ? L"True" : L"False";
        case Type::Long: return std::to_wstring(std::get<int32_t>(v_));
        case Type::String: return std::get<std::wstring>(v_);
        case Type::Empty: break;
    }
    return {};
}

}  // namespace rt
