/*
 * Turns a key path text into a predefined root key and a subkey, and gives the registry classes
 * their common open, text read, text write and error wording. ParseKey joins SplitKeyPath, which
 * tests the form, with GetRootKey, which knows the names; its result then goes to OpenParsedKey,
 * whose key serves QueryClassText and SetClassText. Splitting and error texts build without the
 * system headers, the rest needs Windows.
 */
#include "common/registry_key_path.h"

#ifdef _WIN32
#include "common/registry_text.h"
#include "runtime/core/message_box.h"
#include "runtime/core/text.h"
#endif

namespace common {

KeyPathParts SplitKeyPath(std::wstring_view path) {
    KeyPathParts parts;
    // The prefix test must come first: it fails for an empty path, for which back() would be
    // undefined.
    parts.valid = path.substr(0, 5) == L"HKEY_" && path.back() != L'\\';
    if (!parts.valid) return parts;
    size_t slash = path.find(L'\\');
    if (slash == std::wstring_view::npos) {
        parts.rootName = std::wstring(path);
    } else {
        parts.rootName = std::wstring(path.substr(0, slash));
        // "HKEY_USERS\A\B" gives the root name "HKEY_USERS" and the subkey "A\B"; later
        // backslashes stay in the subkey.
        parts.subKey = std::wstring(path.substr(slash + 1));
    }
    return parts;
}

namespace {

// The system's error numbers the registry calls answer with (this file also builds without the
// system headers).
enum RegistryError : long {
    kFileNotFound = 2,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kNotEnoughMemory = 8,
    kOutOfMemory = 14,
    kInvalidParameter = 87,
    kMoreData = 234,
    kBadDatabase = 1009,
    kBadKey = 1010,
    kCantOpen = 1011,
    kCantRead = 1012,
    kCantWrite = 1013,
    kRegistryCorrupt = 1015,
};

}  // namespace

// Code 6 has no text of its own and ends in two blanks and "6"; -1 ends in one blank and "-1".
std::wstring GetErrorMsg(long code) {
    switch (code) {
        case kFileNotFound: case kBadKey: return L"Bad Key Name";
        case kTooManyOpenFiles: case kCantRead: return L"Can't Read Key";
        case kAccessDenied: return L"Access To this key Is Denied";
        case kNotEnoughMemory: case kOutOfMemory: return L"Out Of memory";
        case kInvalidParameter: return L"Invalid Parameter";
        case kMoreData: return L"There Is More Data Than The Buffer Has Been Allocated To Hold";
        case kBadDatabase: case kRegistryCorrupt: return L"The Registry Database Is Corrupt!";
        case kCantOpen: return L"Can't Open Key";
        case kCantWrite: return L"Can't Write Key";
        default: break;
    }
    // A number as text carries a leading blank where a minus sign would stand.
    return L"Undefined Error Code : " + std::wstring(code < 0 ? L"" : L" ") + std::to_wstring(code);
}

#ifdef _WIN32
HKEY GetRootKey(std::wstring_view rootName) {
    static const struct { const wchar_t* name; HKEY key; } roots[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
    };
    // The comparison is by content and case: "HKEY_Users" passes the form test in SplitKeyPath but
    // finds no root here.
    for (const auto& r : roots)
        if (rootName == r.name) return r.key;
    return nullptr;
}

ParsedKey ParseKey(std::wstring_view path) {
    KeyPathParts parts = SplitKeyPath(path);
    if (!parts.valid) {
        rt::ShowMessageBox(nullptr, L"Incorrect Format: \n\n" + std::wstring(path), L"", MB_OK);
        return {};
    }
    // An unknown root name shows no box; the result has a null root beside a filled subkey, so
    // callers must test `root`, not `subKey`.
    return {GetRootKey(parts.rootName), std::move(parts.subKey)};
}

rt::UniqueKey OpenParsedKey(const ParsedKey& key, REGSAM access, LONG* result) {
    rt::UniqueKey k;
    const LONG r = ::RegOpenKeyExA(key.root, rt::ToAnsi(key.subKey).c_str(), 0, access, k.put());
    if (r != ERROR_SUCCESS) k.release();  // a failed open leaves no handle to close
    // A caller that passes no `result`, such as the probe in RegistryFunctions::CreateAndOpen,
    // just sees an empty key and warns of nothing.
    if (result) *result = r;
    return k;
}

LONG QueryClassText(HKEY key, std::wstring_view valueName, std::wstring& text) {
    char buffer[255];
    // Goes in as the room and comes back as the bytes read. A value over 255 bytes fails with
    // ERROR_MORE_DATA and leaves `text` alone.
    DWORD size = sizeof(buffer);
    const LONG r = ::RegQueryValueExA(key, rt::ToAnsi(valueName).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (r != ERROR_SUCCESS) return r;
    std::wstring read = RegistryTextFromBytes(std::string_view(buffer, size));
    const size_t first = read.find_first_not_of(L' ');
    // For "  ab " the first non-blank is at 2 and the last at 3, so 2 characters are kept. A text
    // of blanks alone has no such position and must be caught before substr, which would throw.
    text = first == std::wstring::npos ? std::wstring() : read.substr(first, read.find_last_not_of(L' ') - first + 1);
    return r;
}

// Used by both RegistryFunctions::SetStringValue and SaveLanguageChoice, so a change to the stored
// form affects both.
LONG SetClassText(HKEY key, std::wstring_view valueName, std::wstring_view text) {
    const std::string bytes = RegistryTextBytes(text);
    return ::RegSetValueExA(key, rt::ToAnsi(valueName).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()));
}
#endif

}  // namespace common
