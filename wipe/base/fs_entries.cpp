/*
 * Turns paths and open handles into names that can be compared, to tell whether a handle leads to
 * the entry a path names or elsewhere through a link. Paths get the verbatim prefix from
 * VerbatimPath on their way into system calls, and FinalPathOf takes it off what comes back.
 * HandleIsEntry brings the parts together: it splits the path, resolves the handle and the parent
 * folder, and compares them with SamePath, falling back on PlaceOf.
 */
#include "wipe/base/fs_entries.h"

#include <vector>

#include "runtime/core/handles.h"

namespace wipe {
namespace {

constexpr wchar_t kVerbatim[] = L"\\\\?\\";
constexpr wchar_t kVerbatimUnc[] = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view start) { return text.substr(0, start.size()) == start; }

// The limit of three characters keeps the slash of "C:\", since "C:" alone means the drive's
// current folder.
std::wstring WithoutTrailingSlash(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

// "C:\a\b\" gives "C:\a" and "b". "C:\" gives itself and an empty name, which JoinPath puts
// together again as "C:\".
std::pair<std::wstring, std::wstring> ParentAndName(std::wstring_view path) {
    std::wstring p = WithoutTrailingSlash(std::wstring(path));
    size_t at = p.rfind(L'\\');
    if (at == std::wstring::npos) return {std::wstring(), p};
    std::wstring parent = p.substr(0, at);
    if (!parent.empty() && parent.back() == L':') parent += L'\\';  // a drive's root, verbatim or not
    return {parent, p.substr(at + 1)};
}

namespace {

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    return folder.empty() || folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// The reparse flag opens a link itself rather than its target, and backup semantics are what lets
// CreateFileW open a folder. Full sharing avoids blocking other users of the entry.
rt::UniqueFile OpenEntryItself(std::wstring_view path, DWORD access) {
    std::wstring p = VerbatimPath(path);
    return rt::UniqueFile(::CreateFileW(p.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

}  // namespace

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD n = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return std::nullopt;
        // On success n leaves out the terminator and is below the buffer size; otherwise it is the
        // size needed, and the second attempt uses it.
        if (n < buffer.size()) {
            std::wstring p(buffer.data(), n);
            // The UNC prefix is tested first because it also begins with the plain one:
            // "\\?\UNC\srv\share" must become "\\srv\share", not "UNC\srv\share".
            if (StartsWith(p, kVerbatimUnc)) p = L"\\\\" + p.substr(8);
            else if (StartsWith(p, kVerbatim)) p = p.substr(4);
            return WithoutTrailingSlash(p);
        }
        buffer.resize(n + 1);
    }
    return std::nullopt;
}

std::optional<PlaceOnVolume> PlaceOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
    std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
    if (!::GetFileInformationByHandleEx(handle, FileNameInfo, buffer.data(), static_cast<DWORD>(buffer.size())))
        return std::nullopt;
    const auto* named = reinterpret_cast<const FILE_NAME_INFO*>(buffer.data());
    // FileNameLength counts bytes and the name has no promised terminator, hence the division. The
    // name leaves out the drive, so the serial number is needed to tell volumes apart.
    return PlaceOnVolume{WithoutTrailingSlash(std::wstring(named->FileName, named->FileNameLength / sizeof(wchar_t))),
                         info.dwVolumeSerialNumber};
}

bool HandleIsEntry(HANDLE handle, std::wstring_view path) {
    auto [parent, name] = ParentAndName(path);
    if (parent.empty()) return true;
    // Only the parent is opened by path. Links higher up resolve alike for both sides, but a
    // parent that is itself a link is opened as the link, so a handle reached through it does not
    // match.
    rt::UniqueFile parentHandle = OpenEntryItself(parent, FILE_READ_ATTRIBUTES);
    if (!parentHandle) return false;
    std::optional<std::wstring> final = FinalPathOf(handle);
    std::optional<std::wstring> parentFinal = FinalPathOf(parentHandle.get());
    // If "C:\a\b" is a link and the handle followed it to "D:\x", "D:\x" is compared with "C:\a\b"
    // and the answer is false.
    if (final && parentFinal) return SamePath(*final, JoinPath(*parentFinal, name));
    // Some systems cannot give the final path of a long one: the place on the volume tells instead.
    std::optional<PlaceOnVolume> place = PlaceOf(handle), parentPlace = PlaceOf(parentHandle.get());
    if (!place || !parentPlace) return false;  // where it leads cannot be told: not taken as itself
    // The parent's name is "\" at a volume's root, so adding another slash there would give "\\b"
    // instead of "\b".
    return place->volume == parentPlace->volume &&
           SamePath(place->name, parentPlace->name == L"\\" ? L"\\" + name : parentPlace->name + L"\\" + name);
}

// Compares ordinally without regard to case, so the user's locale has no influence. Different
// spellings of one path, such as short and long names, count as different.
bool SamePath(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           (a.empty() || ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL);
}

// "C:\a" becomes "\\?\C:\a" and "\\srv\share" becomes "\\?\UNC\srv\share". Relative paths pass
// unchanged, because the prefix switches off the system's resolving of them.
std::wstring VerbatimPath(std::wstring_view fullPath) {
    if (StartsWith(fullPath, kVerbatim)) return std::wstring(fullPath);
    if (StartsWith(fullPath, L"\\\\")) return kVerbatimUnc + std::wstring(fullPath.substr(2));
    if (fullPath.size() >= 3 && fullPath[1] == L':' && fullPath[2] == L'\\') return kVerbatim + std::wstring(fullPath);
    return std::wstring(fullPath);
}

DWORD EntryAttributes(std::wstring_view path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return ::GetFileAttributesW(VerbatimPath(path).c_str());
}

bool EntryExists(std::wstring_view path) { return EntryAttributes(path) != INVALID_FILE_ATTRIBUTES; }

bool SetEntryAttributes(std::wstring_view path, DWORD attributes) {
    return ::SetFileAttributesW(VerbatimPath(path).c_str(), attributes) != FALSE;
}

// Asks for the needed size first, terminator included, then for the text. When either call fails,
// as for a missing entry, the path comes back as given.
std::wstring LongFormOf(std::wstring_view path) {
    std::wstring p = VerbatimPath(path);
    DWORD n = ::GetLongPathNameW(p.c_str(), nullptr, 0);
    if (n == 0) return std::wstring(path);
    std::wstring out(n, L'\0');
    n = ::GetLongPathNameW(p.c_str(), out.data(), n);
    // The second call returns the length without its terminator; a value that does not fit means
    // the name grew between the two calls.
    if (n == 0 || n >= out.size()) return std::wstring(path);
    out.resize(n);
    if (StartsWith(out, kVerbatimUnc)) return L"\\\\" + out.substr(8);
    if (StartsWith(out, kVerbatim) && !StartsWith(path, kVerbatim)) return out.substr(4);
    return out;
}

}  // namespace wipe
