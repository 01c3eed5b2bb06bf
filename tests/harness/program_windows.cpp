#include "harness/program_windows.h"

#include "harness/harness.h"
#include "runtime/core/text.h"

namespace harness {
namespace {

struct FindData {
    DWORD pid;
    const std::wstring* title;
    const std::wstring* className;
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lp) {
    auto* d = reinterpret_cast<FindData*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != d->pid || TextOf(hwnd) != *d->title) return TRUE;
    wchar_t name[256] = L"";
    ::GetClassNameW(hwnd, name, 256);
    if (d->className->empty() || *d->className == name) {
        d->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// One input event at screen point `p` (absolute coordinates, so the event lands there even if
// the pointer was moved meanwhile).
INPUT MouseAt(POINT p, DWORD flags) {
    const LONG w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((p.x * 65535 + w / 2) / (w - 1));
    in.mi.dy = static_cast<LONG>((p.y * 65535 + h / 2) / (h - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

void Send(HWND settle, const INPUT& input) {
    INPUT in = input;
    ::SendInput(1, &in, sizeof(INPUT));
    Settle(settle);
}

// Whether the thread of `window` holds the mouse capture.
bool Captured(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info) && info.hwndCapture;
}

// The screen point of client point `at`, once it lies on the window itself.
POINT OnWindow(HWND window, POINT at) {
    POINT p{};
    WaitFor([&] {
        Settle(window);
        p = at;
        ::ClientToScreen(window, &p);
        HWND hit = ::WindowFromPoint(p);
        return ::IsWindowVisible(window) && hit && ::GetAncestor(hit, GA_ROOT) == ::GetAncestor(window, GA_ROOT);
    });
    return p;
}

}  // namespace

void ClickAt(HWND window, POINT at) {
    const POINT p = OnWindow(window, at);
    ::SetCursorPos(p.x, p.y);
    Settle(window);
    Send(window, MouseAt(p, MOUSEEVENTF_LEFTDOWN));
    Send(window, MouseAt(p, MOUSEEVENTF_LEFTUP));
}

void DragBy(HWND window, POINT from, int dx, int dy, DWORD button) {
    const POINT p = OnWindow(window, from);
    ::SetCursorPos(p.x, p.y);
    Settle(window);
    // Settling only waits for the program to answer a sent message, which it does before it takes
    // in waiting input. The press must have been taken in (the program then holds the capture)
    // before the pointer moves, and the release before anything else comes: a release taken in late
    // reports a move of its own, which, made after the next press, would start that drag early.
    Send(window, MouseAt(p, button));
    WaitFor([&] { return Captured(window); });
    for (int step = 1; step <= 4; ++step) Send(window, MouseAt(POINT{p.x + dx * step / 4, p.y + dy * step / 4}, 0));
    const DWORD release = button == MOUSEEVENTF_LEFTDOWN ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    Send(window, MouseAt(POINT{p.x + dx, p.y + dy}, release));
    WaitFor([&] { return !Captured(window); });
}

bool WaitFor(const std::function<bool()>& condition) {
    const ULONGLONG deadline = ::GetTickCount64() + kProgramWaitMs;
    while (::GetTickCount64() < deadline) {
        if (condition()) return true;
        ::Sleep(10);
    }
    return condition();
}

void Settle(HWND hwnd) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[512] = L"";
    DWORD_PTR n = 0;
    ::SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &n);
    return std::wstring(text, n);
}

HWND TopLevelOf(DWORD pid, const std::wstring& title, const std::wstring& className) {
    FindData d{pid, &title, &className, nullptr};
    ::EnumWindows(&FindTopLevel, reinterpret_cast<LPARAM>(&d));
    return d.found;
}

HWND WaitForMessageBoxOf(DWORD pid) {
    HWND box = nullptr;
    WaitFor([&] {
        box = nullptr;
        for (HWND h = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); h && !box;
             h = ::FindWindowExW(nullptr, h, L"#32770", nullptr)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(h, &owner);
            if (owner == pid && ::IsWindowVisible(h)) box = h;
        }
        return box != nullptr;
    });
    return box;
}

std::wstring MessageBoxText(HWND box) { return TextOf(::GetDlgItem(box, 0xFFFF)); }

void PressOk(HWND box) {
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
}

std::wstring CopySuiteFiles(const std::wstring& folder, std::initializer_list<const wchar_t*> files) {
    const std::wstring suite = SuiteFolder();
    for (const wchar_t* file : files) {
        const std::wstring name = file;
        const size_t slash = name.find_last_of(L'\\');
        if (slash != std::wstring::npos) ::CreateDirectoryW((folder + L"\\" + name.substr(0, slash)).c_str(), nullptr);
        if (!::CopyFileW((suite + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE)) return name;
    }
    return {};
}

std::wstring StubToolPath() {
    wchar_t path[MAX_PATH] = L"";
    std::wstring self(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    return self.substr(0, self.find_last_of(L'\\')) + L"\\stub_tool.exe";
}

std::vector<std::wstring> ToolStarts(const std::wstring& folder) {
    std::vector<std::wstring> lines;
    const std::string bytes = ReadFileBytes(folder + L"\\tool_starts.log").value_or(std::string());
    size_t start = 0;
    for (size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(rt::FromUtf8(bytes.substr(start, nl - start)));
    return lines;
}

}  // namespace harness
