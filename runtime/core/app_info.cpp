/*
 * Answers what the running program is: its path, folder, name, version and title. Folder and name
 * are cut from the path at each call; only the title is stored, and while it is empty the name
 * stands in for it. Failures give empty strings or default version numbers.
 */
#include "runtime/core/app_info.h"

#include <windows.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rt {
namespace {
std::wstring g_title;
}

std::wstring ProgramPath() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // A count equal to the buffer size means the path was cut, so only a smaller one is taken.
        // The size doubles from 260 up to 33280, where the attempts end.
        if (n < buf.size()) return std::wstring(buf.data(), n);
        if (buf.size() >= 32768) return {};
        buf.resize(buf.size() * 2);
    }
}

std::wstring ProgramFolder() {
    std::wstring p = ProgramPath();
    size_t slash = p.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : p.substr(0, slash);
}

std::wstring ProgramName() {
    std::wstring p = ProgramPath();
    size_t slash = p.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? p : p.substr(slash + 1);
    size_t dot = name.find_last_of(L'.');
    // Only the last extension goes: "a.b.exe" gives "a.b".
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

namespace {

// The first version resource of the program's own module.
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPCWSTR*>(found) = name;
    return FALSE;
}

}  // namespace

VersionNumbers ProgramVersion() {
    HMODULE self = ::GetModuleHandleW(nullptr);
    LPCWSTR name = nullptr;
    ::EnumResourceNamesW(self, RT_VERSION, &TakeFirstName, reinterpret_cast<LONG_PTR>(&name));
    HRSRC found = name ? ::FindResourceW(self, name, RT_VERSION) : nullptr;
    HGLOBAL loaded = found ? ::LoadResource(self, found) : nullptr;
    const auto* data = static_cast<const uint8_t*>(loaded ? ::LockResource(loaded) : nullptr);
    const DWORD size = found ? ::SizeofResource(self, found) : 0;
    // The block starts with three WORDs and the key "VS_VERSION_INFO"; the fixed part follows on
    // the next 32-bit boundary.
    const size_t fixedAt = (3 * sizeof(WORD) + sizeof(L"VS_VERSION_INFO") + 3) & ~size_t(3);
    // The offset is 6 + 32 + 3 = 41 rounded down to 40, and the fixed part takes 52 bytes, so a
    // block under 92 bytes is turned down.
    if (!data || size < fixedAt + sizeof(VS_FIXEDFILEINFO)) return {};
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, data + fixedAt, sizeof fixed);
    if (fixed.dwSignature != 0xFEEF04BDu) return {};
    return VersionNumbers{HIWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionLS)};
}

std::wstring ProgramTitle() { return g_title.empty() ? ProgramName() : g_title; }
void SetProgramTitle(std::wstring title) { g_title = std::move(title); }

}  // namespace rt
