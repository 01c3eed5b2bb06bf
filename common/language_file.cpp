#include "common/language_file.h"

#include <cstdint>
#include <optional>
#include "runtime/core/device_name.h"
#include "runtime/core/text.h"

namespace common {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

bool IsUtf16(std::string_view bytes) { return StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF"); }

// The id field, stripped of spaces: an optional sign and decimal digits that fit 16 bits.
std::optional<int> IdFromField(std::wstring_view field) {
    std::wstring digits = rt::Trim(field);
    size_t i = 0;
    bool negative = false;
    if (!digits.empty() && (digits[0] == L'-' || digits[0] == L'+')) {
        negative = digits[0] == L'-';
        i = 1;
    }
    if (i == digits.size()) return std::nullopt;
    int value = 0;
    for (; i < digits.size(); ++i) {
        if (digits[i] < L'0' || digits[i] > L'9') return std::nullopt;
        value = value * 10 + (digits[i] - L'0');
        if (value > INT16_MAX + 1) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT16_MAX) return std::nullopt;
    return value;
}

// One line, already decoded. Returns false for a bad entry line.
bool ReadLine(std::wstring_view raw, const LanguageEntrySink& store) {
    std::wstring line = rt::Trim(raw);
    // A lone LF is what a CR LF LF sequence leaves between two line ends.
    if (line.empty() || line[0] == L';' || line == L"\t" || line == L"\n" || line == L"\r\n") return true;
    std::optional<int> id = IdFromField(std::wstring_view(line).substr(0, 4));
    if (!id) return false;
    std::wstring text = line.size() > 4 ? line.substr(4) : std::wstring();
    for (wchar_t& c : text) {
        if (c == L'_') c = L'\r';
    }
    return store(*id, rt::Trim(text));
}

}  // namespace

bool ReadLanguageEntries(std::string_view bytes, LineDecoder decode, const LanguageEntrySink& store) {
    if (IsUtf16(bytes)) return false;
    bool good = true;
    size_t start = 0;
    while (start < bytes.size()) {
        // CR never occurs inside a multi-byte character of an ANSI code page, so lines can be cut on
        // bytes before decoding.
        size_t end = bytes.find('\r', start);
        if (end == std::string_view::npos) end = bytes.size();
        if (!ReadLine(decode(bytes.substr(start, end - start)), store)) good = false;
        start = end;
        if (start < bytes.size()) ++start;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return good;
}

bool IsBareFileName(std::wstring_view name) {
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos &&
           name.find(L"..") == std::wstring_view::npos && !rt::IsDeviceName(name);
}

}  // namespace common
