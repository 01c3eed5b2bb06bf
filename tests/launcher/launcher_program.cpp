#include "launcher_program.h"

#include <gtest/gtest.h>
#include "harness/harness.h"
#include "runtime/core/text.h"

namespace launchertest {
namespace {

void Copy(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE)) << rt::ToUtf8(from);
}

// One input event at screen point `p` (absolute coordinates, so the event lands there even if
// the pointer was moved meanwhile).
INPUT MouseAt(POINT p, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((p.x * 65535 + ::GetSystemMetrics(SM_CXSCREEN) / 2) / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>((p.y * 65535 + ::GetSystemMetrics(SM_CYSCREEN) / 2) / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

}  // namespace

const std::vector<std::wstring>& ToolNames() {
    static const std::vector<std::wstring> names = {
        L"Dunmere.exe", L"Corvane 2009.exe", L"Cadrew.exe", L"Bramlow.exe", L"Eskvale.exe", L"Pellford.exe",
        L"Gildrey.exe", L"Oxmarden.exe", L"Rookhaven.exe", L"Saltrim.exe", L"Pimbury.exe", L"Umberlee.exe",
        L"Selwick.exe", L"Thornam.exe", L"Yarrowby.exe", L"Vantry.exe", L"Farnwick.exe", L"Wexcombe.exe",
        L"Zennick.exe", L"Fenlock.exe", L"Abbotly.exe", L"Dravelle.exe", L"Gaugeline.exe", L"Brackwater.exe",
        L"Nimbrel.exe", L"Gorsley.exe", L"Corvane 2007.exe", L"Sorrelby.exe", L"Tobrin.exe", L"Hembrook.exe",
        L"Quorrel.exe", L"Larkspindle.exe", L"Quillmoor Ribbonet.exe",
    };
    return names;
}

Installation::Installation() : folder_(L"Tidewell install") {
    EXPECT_EQ(harness::CopySuiteFiles(folder_.path(), {L"Tidewell6.exe", L"zlib.dll", L"Lang\\English.lng"}), L"");
    const std::wstring stub = harness::StubToolPath();
    for (const std::wstring& name : ToolNames()) Copy(stub, folder_ / name);
}

std::vector<std::wstring> Installation::ToolStarts() const { return harness::ToolStarts(folder_.path()); }

bool Installation::WaitForToolStarts(size_t count) const {
    return WaitFor([&] { return ToolStarts().size() >= count; });
}

RunningLauncher::RunningLauncher(const std::wstring& folder, const std::wstring& firstWindow)
    : program_(L"\"" + folder + L"\\Tidewell6.exe\"", folder) {
    if (!program_.started()) {
        ADD_FAILURE() << "the launcher did not start";
        return;
    }
    WaitFor([&] {
        HWND w = TopLevel(firstWindow);
        if (w && ::IsWindowVisible(w)) first_ = w;
        return first_ != nullptr || program_.exitCode() != STILL_ACTIVE;
    });
    window_ = TopLevel(kTitle);
    if (first_) Settle(first_);
}

HWND RunningLauncher::TopLevel(const std::wstring& title) const { return harness::TopLevelOf(program_.id(), title); }

void PointTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
}

void RunningLauncher::Click(HWND target, int x, int y) const {
    // A window found by its title may still be loading, or not yet in its place or above the
    // others: the click waits until the point on the screen lies on the target's own window.
    POINT p{};
    WaitFor([&] {
        Settle(target);
        p = POINT{x, y};
        ::ClientToScreen(target, &p);
        HWND hit = ::WindowFromPoint(p);
        return ::IsWindowVisible(target) && hit && ::GetAncestor(hit, GA_ROOT) == ::GetAncestor(target, GA_ROOT);
    });
    ::SetCursorPos(p.x, p.y);
    Settle(target);
    INPUT click[] = {MouseAt(p, MOUSEEVENTF_LEFTDOWN), MouseAt(p, MOUSEEVENTF_LEFTUP)};
    ::SendInput(2, click, sizeof(INPUT));
    Settle(target);
}

void RunningLauncher::Drag(POINT from, int dx, int dy, DWORD button) const {
    POINT p = from;
    ::ClientToScreen(window_, &p);
    ::SetCursorPos(p.x, p.y);
    Settle(window_);
    INPUT press = MouseAt(p, button);
    ::SendInput(1, &press, sizeof(INPUT));
    Settle(window_);
    for (int step = 1; step <= 4; ++step) {
        INPUT move = MouseAt(POINT{p.x + dx * step / 4, p.y + dy * step / 4}, 0);
        ::SendInput(1, &move, sizeof(INPUT));
        Settle(window_);
    }
    // The release of the same button.
    INPUT release = MouseAt(POINT{p.x + dx, p.y + dy}, button == MOUSEEVENTF_LEFTDOWN ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    ::SendInput(1, &release, sizeof(INPUT));
    Settle(window_);
}

HWND RunningLauncher::WaitForMessageBox() const { return harness::WaitForMessageBoxOf(program_.id()); }

HWND ChildAt(HWND parent, const RECT& r, const std::wstring& className) {
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT c;
        ::GetWindowRect(h, &c);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&c), 2);
        if (!::EqualRect(&c, &r)) continue;
        wchar_t name[64] = L"";
        ::GetClassNameW(h, name, 64);
        if (className.empty() || ::lstrcmpiW(name, className.c_str()) == 0) return h;
    }
    return nullptr;
}

RECT Px(int left, int top, int width, int height) {
    return RECT{left / 15, top / 15, left / 15 + width / 15, top / 15 + height / 15};
}

std::vector<HWND> VisibleChildrenAt(HWND parent, int x, int y) {
    std::vector<HWND> found;
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT c;
        ::GetWindowRect(h, &c);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&c), 2);
        if (::IsWindowVisible(h) && c.left == x && c.top == y) found.push_back(h);
    }
    return found;
}

}  // namespace launchertest
