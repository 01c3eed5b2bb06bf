#include "wipe/walk/target_list.h"

#include <cwctype>

#include "runtime/core/device_name.h"
#include "runtime/core/text.h"
#include "wipe/base/fs_entries.h"
#include "wipe/base/path_utils.h"
#include "wipe/base/variant_array.h"

namespace wipe {
namespace {

// Longest path the system's wide calls take, prefix included.
constexpr size_t kLongestPath = 32000;

// The text of a list element: a text or a reference to one, directly or behind one Variant
// reference; nothing for any other value. `followed` is false for a chain of references the
// library does not follow (Referenced).
std::optional<std::wstring> TextIn(const VARIANT& element, bool& followed) {
    followed = true;
    if (element.vt == (VT_BYREF | VT_VARIANT) && !element.pvarVal) return std::nullopt;
    const VARIANT* v = Referenced(element);
    if (!v) {
        followed = false;
        return std::nullopt;
    }
    if (v->vt == VT_BSTR) return v->bstrVal ? std::wstring(v->bstrVal, ::SysStringLen(v->bstrVal)) : std::wstring();
    if (v->vt == (VT_BYREF | VT_BSTR)) {
        if (!v->pbstrVal || !*v->pbstrVal) return std::wstring();
        return std::wstring(*v->pbstrVal, ::SysStringLen(*v->pbstrVal));
    }
    return std::nullopt;
}

bool HasReservedComponent(std::wstring_view path, size_t from) {
    size_t start = from;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos) end = path.size();
        if (end > start && rt::IsDeviceName(path.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// A "." or ".." part, which only the ordinary form resolves.
bool HasDotPart(std::wstring_view path, size_t from) {
    for (size_t start = from; start <= path.size();) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring_view::npos) end = path.size();
        std::wstring_view part = path.substr(start, end - start);
        if (part == L"." || part == L"..") return true;
        start = end + 1;
    }
    return false;
}

std::wstring FullPathOf(const std::wstring& path) {
    DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring out(n, L'\0');
    n = ::GetFullPathNameW(path.c_str(), n, out.data(), nullptr);
    if (n == 0 || n >= out.size()) return {};
    out.resize(n);
    return out;
}

}  // namespace

ListShape ReadTargetList(const VARIANT& list, std::vector<std::wstring>& items) {
    items.clear();
    SAFEARRAY* array = ArrayIn(list);
    if (!array || ::SafeArrayGetDim(array) < 1) return ListShape::Empty;
    for (UINT d = 0; d < array->cDims; ++d)
        if (array->rgsabound[d].cElements == 0) return ListShape::Empty;
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    if (::SafeArrayGetDim(array) != 1 || FAILED(::SafeArrayGetLBound(array, 1, &lower)) || lower != 0 ||
        FAILED(::SafeArrayGetVartype(array, &type)) || (type != VT_BSTR && type != VT_VARIANT)) {
        return ListShape::Refused;
    }
    LockedArray locked(array, L"BeginProcessing");
    items.reserve(locked.count());
    bool firstIsText = true;
    for (size_t i = 0; i < locked.count(); ++i) {
        bool followed = true;
        std::optional<std::wstring> text = TextIn(locked.View(i), followed);
        if (!followed) {
            items.clear();
            return ListShape::Refused;
        }
        if (!text && i == 0) firstIsText = false;
        // Kept whole: a text too long for a path is refused as one when it is checked, never
        // taken for no path at all.
        items.push_back(text ? *text : std::wstring());
    }
    return firstIsText ? ListShape::Usable : ListShape::FirstNotText;
}

std::optional<std::wstring> CheckTargetPath(std::wstring_view path, std::wstring& why) {
    std::wstring p = rt::Trim(path);
    // A verbatim path keeps its trailing blanks: they are part of its last name.
    if (p.compare(0, 4, L"\\\\?\\") == 0) p = std::wstring(path.substr(path.find(L'\\')));
    if (p.empty()) {
        why = L"No path was given.";
        return std::nullopt;
    }
    if (HoldsNul(p)) {
        why = L"The path holds a NUL character: it names no file or folder.";
        return std::nullopt;
    }
    if (p.size() > kLongestPath) {
        why = L"The path is too long.";
        return std::nullopt;
    }
    // A verbatim path the caller wrote names its entry to the letter (a name may end with a blank
    // or a dot): it is taken in its ordinary form, but not normalised, which would name another entry.
    bool verbatim = true;
    if (p.compare(0, 8, L"\\\\?\\UNC\\") == 0) p = L"\\\\" + p.substr(8);
    else if (p.compare(0, 4, L"\\\\?\\") == 0 && p.size() >= 7 && p[5] == L':' && p[6] == L'\\') p = p.substr(4);
    else verbatim = false;
    const bool drivePath = p.size() >= 3 && std::iswalpha(p[0]) && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/');
    const bool sharePath = p.size() > 2 && (p[0] == L'\\' || p[0] == L'/') && (p[1] == L'\\' || p[1] == L'/') &&
                           p[2] != L'.' && p[2] != L'?';
    if (!drivePath && !sharePath) {
        why = L"The path is not a full path of a drive or share.";
        return std::nullopt;
    }
    if (verbatim && (p.find(L'/') != std::wstring::npos || p.find(L"\\\\", 2) != std::wstring::npos ||
                     HasDotPart(p, drivePath ? 3 : 2))) {
        why = L"The path cannot be resolved.";
        return std::nullopt;
    }
    std::wstring full = verbatim ? p : FullPathOf(p);
    if (full.empty() || full.size() > kLongestPath) {
        why = L"The path cannot be resolved.";
        return std::nullopt;
    }
    if (HasReservedComponent(full, drivePath ? 3 : 2)) {
        why = L"The path names a device.";
        return std::nullopt;
    }
    return full;
}

bool IsUsableListedName(std::wstring_view name) {
    std::wstring n = rt::Trim(name);
    if (n.empty() || HoldsNul(n) || n.find_first_of(L"/:*?\"<>|") != std::wstring::npos || n.front() == L'\\' ||
        n.back() == L'\\')
        return false;
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find(L'\\', start);
        if (end == std::wstring::npos) end = n.size();
        std::wstring_view part = std::wstring_view(n).substr(start, end - start);
        if (part.empty() || part == L"." || part == L".." || rt::IsDeviceName(part)) return false;
        start = end + 1;
    }
    return true;
}

bool IsProtectedFolder(std::wstring_view fullPath, std::wstring& why) {
    std::wstring folder = UnQualifyPath(fullPath);
    if (IsRootPath(QualifyPath(folder)) || IsRootPath(folder)) {
        why = L"A whole drive is not wiped as a folder.";
        return true;
    }
    wchar_t windows[MAX_PATH + 1] = {};
    UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n > 0 && n <= MAX_PATH) {
        std::wstring win = UnQualifyPath(LongFormOf(std::wstring(windows, n)));
        std::wstring mine = UnQualifyPath(LongFormOf(folder));
        // The Windows folder itself, or any folder that holds it.
        if (SamePath(win, mine) ||
            (win.size() > mine.size() && win[mine.size()] == L'\\' && SamePath(win.substr(0, mine.size()), mine))) {
            why = L"The Windows folder is not wiped.";
            return true;
        }
    }
    return false;
}

}  // namespace wipe
