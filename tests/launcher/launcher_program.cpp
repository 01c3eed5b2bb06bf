/*
 * Runs the real launcher program in a scratch folder and operates it from outside, as a user
 * would. An Installation copies the program there and puts one stub in place of every tool, so
 * that starts can be counted without running the tools. A RunningLauncher then starts the program,
 * waits for its first visible window and finds later windows by title among those of its process.
 * Controls are found by their place and class, so the helpers that turn layout units into pixels
 * must round exactly as the windows do.
 */
#include "launcher_program.h"

#include <gtest/gtest.h>
#include "common/language.h"
#include "harness/harness.h"
#include "harness/program_windows.h"
#include "runtime/core/settings_store.h"
#include "runtime/core/text.h"

namespace launchertest {
namespace {

// An existing target is overwritten. A failed copy ends only this call, so the caller goes on with
// its next file.
void Copy(const std::wstring& from, const std::wstring& to) {
    ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE)) << rt::ToUtf8(from);
}

}  // namespace

std::wstring Shipped(int id) {
    // The file is loaded once for the whole test program; entries changed in the shared table
    // afterwards are not restored. A failed load is reported again by each call.
    static const bool loaded = [] {
        common::ResetCaptionTable(common::kMonitorCaptionBound);  // the file holds the monitor's texts too
        return common::LoadLanguage(harness::SuiteFolder() + L"\\Lang\\English.lng") == 0;
    }();
    EXPECT_TRUE(loaded);
    return common::LangText(id);
}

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

// The blank in the folder name makes every path with it need quotes on a command line, as in
// RunningLauncher.
Installation::Installation() : folder_(L"Tidewell install") {
    EXPECT_EQ(harness::CopySuiteFiles(folder_.path(), {L"Tidewell6.exe", L"zlib.dll", L"Lang\\English.lng"}), L"");
    const std::wstring stub = harness::StubToolPath();
    for (const std::wstring& name : ToolNames()) Copy(stub, folder_ / name);
}

std::vector<std::wstring> Installation::ToolStarts() const { return harness::ToolStarts(folder_.path()); }

bool Installation::WaitForToolStarts(size_t count) const {
    // Extra starts also end the wait, so a test that wants an exact number must compare it
    // afterwards.
    return WaitFor([&] { return ToolStarts().size() >= count; });
}

RunningLauncher::RunningLauncher(const std::wstring& folder, const std::wstring& firstWindow)
    : program_(L"\"" + folder + L"\\Tidewell6.exe\"", folder) {
    if (!program_.started()) {
        ADD_FAILURE() << "the launcher did not start";
        return;
    }
    // Gives up early when the program has ended. A window found by title may still be hidden, so
    // it counts only once visible.
    WaitFor([&] {
        HWND w = TopLevel(firstWindow);
        if (w && ::IsWindowVisible(w)) first_ = w;
        return first_ != nullptr || program_.exitCode() != STILL_ACTIVE;
    });
    // Visibility is not asked here: the main window may exist hidden while a password prompt comes
    // first. The result can be null, which tests must check.
    window_ = TopLevel(kTitle);
    if (first_) Settle(first_);
}

HWND RunningLauncher::TopLevel(const std::wstring& title) const { return harness::TopLevelOf(program_.id(), title); }

// Results are ignored, as a value already missing is what is wanted. Registry names ignore case,
// so the spelling does not matter.
void RemoveStatusSources() {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Corvane 2009\\Scan Statics", L"Last Scan Operation");
    rt::DeleteSetting(L"quillmoor", L"LastScan");
    rt::DeleteSetting(L"quillmoor", L"OptimizeServices");
    rt::DeleteSetting(L"quillmoor", L"scLastScan");
}

void PointTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(hwnd, &p);
    ::SetCursorPos(p.x, p.y);
}

void RunningLauncher::Click(HWND target, int x, int y) const {
    harness::ClickAt(target, POINT{x, y});
}

void RunningLauncher::Drag(POINT from, int dx, int dy, DWORD button) const {
    harness::DragBy(window_, from, dx, dy, button);
}

HWND RunningLauncher::WaitForMessageBox() const { return harness::WaitForMessageBoxOf(program_.id()); }

std::wstring RunningLauncher::AnswerBox() const {
    HWND box = WaitForMessageBox();
    if (!box) return L"(no box)";
    // The text must be read before OK destroys the box. Waiting for its end keeps a following call
    // from finding the same box again.
    const std::wstring text = MessageBoxText(box);
    PressOk(box);
    WaitFor([&] { return !::IsWindow(box); });
    return text;
}

HWND RunningLauncher::Shown(const std::wstring& title) const {
    HWND found = nullptr;
    WaitFor([&] {
        found = TopLevel(title);
        return found && ::IsWindowVisible(found);
    });
    // Checked again because the wait may have run out with the window found but still hidden.
    return found && ::IsWindowVisible(found) ? found : nullptr;
}

// Looks at direct children only and needs all four edges to match, in the parent's client
// coordinates. The class name, compared without case, tells apart controls that share a place; an
// empty one accepts any.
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

// Position and size are divided separately, so the far edge can differ from dividing the sum: top
// 2720 with height 790 gives 181 + 52 = 233, while 3510 / 15 is 234.
RECT Px(int left, int top, int width, int height) {
    return RECT{left / 15, top / 15, left / 15 + width / 15, top / 15 + height / 15};
}

// Here the sum is divided once: Centre(120, 1930, 3000, 790) is 1620 / 15 = 108 across and 2325 /
// 15 = 155 down.
POINT Centre(int left, int top, int width, int height) { return POINT{(left + width / 2) / 15, (top + height / 2) / 15}; }

// Matches the top left corner alone, whatever the size, and returns an empty list when nothing
// visible is there.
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
