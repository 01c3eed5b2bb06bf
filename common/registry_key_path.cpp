#include "common/registry_key_path.h"

#ifdef _WIN32
#include "runtime/core/message_box.h"
#endif

namespace common {

KeyPathParts SplitKeyPath(std::wstring_view path) {
    KeyPathParts parts;
    parts.valid = path.substr(0, 5) == L"HKEY_" && path.back() != L'\\';
    if (!parts.valid) return parts;
    size_t slash = path.find(L'\\');
    if (slash == std::wstring_view::npos) {
        parts.rootName = std::wstring(path);
    } else {
        parts.rootName = std::wstring(path.substr(0, slash));
        parts.subKey = std::wstring(path.substr(slash + 1));
    }
    return parts;
}

std::wstring GetErrorMsg(long code) {
    switch (code) {
        case 2: case 1010: return L"Bad Key Name";
        case 4: case 1012: return L"Can't Read Key";
        case 5: return L"Access To this key Is Denied";
        case 8: case 14: return L"Out Of memory";
        case 87: return L"Invalid Parameter";
        case 234: return L"There Is More Data Than The Buffer Has Been Allocated To Hold";
        case 1009: case 1015: return L"The Registry Database Is Corrupt!";
        case 1011: return L"Can't Open Key";
        case 1013: return L"Can't Write Key";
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
    return {GetRootKey(parts.rootName), std::move(parts.subKey)};
}
#endif

}  // namespace common
