#include "runtime/core/app_info.h"

#include <windows.h>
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
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring ProgramTitle() { return g_title.empty() ? ProgramName() : g_title; }
void SetProgramTitle(std::wstring title) { g_title = std::move(title); }

}  // namespace rt
