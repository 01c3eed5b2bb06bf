// A stand-in for a suite tool in whole-program tests: started under any tool's file name, it
// appends one line "<its file name>|<its full command line>" to tool_starts.log in its own folder
// and ends. It opens no window.
#include <windows.h>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path, n);
    const size_t slash = self.find_last_of(L'\\');
    const std::wstring folder = self.substr(0, slash), name = self.substr(slash + 1);
    const std::wstring line = name + L"|" + ::GetCommandLineW() + L"\n";
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), bytes, nullptr, nullptr);
    // One appending write per start, so lines of tools started together do not mix.
    HANDLE log = ::CreateFileW((folder + L"\\tool_starts.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    ::WriteFile(log, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(log);
    return 0;
}
