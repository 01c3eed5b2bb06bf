// The host system beneath the emulator, for tests and benchmarks that need it: the host path of
// a Windows path, and host programs run and waited for. Both answer "not here" outside the
// emulator.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace harness {

// The host path of a Windows path, through the emulator's own export; empty when there is none.
inline std::string HostPath(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* name = convert(path.c_str());
    if (!name) return {};
    std::string out = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return out;
}

// Runs a host program through the emulator's spawn export and waits for it; false when that is
// not possible here or the program failed.
inline bool RunHost(std::vector<std::string> words) {
    using Spawn = LONG(WINAPI*)(char* const* argv, int wait);
    auto spawn = reinterpret_cast<Spawn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
    if (!spawn) return false;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return spawn(argv.data(), 1) == 0;
}

}  // namespace harness
