// The mouse watch: each mouse message the thread takes tells where it happened, to every live watch;
// a watched window's moves, new sizes, showing, hiding and activation tell where the pointer is,
// other changes of the window, and changes while it is not on screen, do not, and a watch that ends
// leaves the window alone.
#include <gtest/gtest.h>

#include <windows.h>
#include <memory>
#include "runtime/core/handles.h"
#include "runtime/core/mouse_watch.h"

namespace {

rt::UniqueWindow MakeWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SuiteMouseWatchTest";
    ::RegisterClassW(&wc);
    return rt::UniqueWindow(::CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 40, 40, 60, 30,
                                              nullptr, nullptr, wc.hInstance, nullptr));
}

// Handles the thread's messages until `done` holds; false after 10 s.
template <typename Done>
bool PumpUntil(Done done) {
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        if (done()) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}

// The pointer put over a window of the thread, away from where other tests' windows open: the
// mouse message the thread takes for it tells every live watch, whether or not it names the window,
// and a watch that has ended hears nothing more.
TEST(MouseWatch, EachMouseMessageOfTheThreadTellsEveryLiveWatch) {
    rt::UniqueWindow window = MakeWindow();
    ASSERT_TRUE(window);
    ::SetWindowPos(window.get(), HWND_TOPMOST, 1100, 900, 60, 30, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    POINT first{-1, -1}, second{-1, -1};
    rt::MouseWatch staying([&](POINT at) { second = at; });
    auto ending = std::make_unique<rt::MouseWatch>([&](POINT at) { first = at; });
    const POINT target{1120, 910};
    ::SetCursorPos(target.x, target.y);
    ASSERT_TRUE(PumpUntil([&] { return second.x == target.x && second.y == target.y; }));
    EXPECT_EQ(first.x, target.x);
    EXPECT_EQ(first.y, target.y);

    ending.reset();
    first = POINT{-1, -1};
    const POINT next{1130, 915};
    ::SetCursorPos(next.x, next.y);
    ASSERT_TRUE(PumpUntil([&] { return second.x == next.x && second.y == next.y; }));
    EXPECT_EQ(first.x, -1) << "an ended watch is told nothing";
}

TEST(MouseWatch, AWatchedWindowsNewPlaceTellsWhereThePointerIs) {
    rt::UniqueWindow window = MakeWindow();
    ASSERT_TRUE(window);
    HWND h = window.get();
    int told = 0;
    POINT seen{-1, -1};
    {
        rt::MouseWatch watch([&](POINT at) {
            ++told;
            seen = at;
        });
        watch.WatchWindow(h);
        struct Change {
            const char* what;
            HWND after;
            int x, y, w, h;
            UINT flags;
            bool tells;
        };
        const Change changes[] = {
            {"moved while not on screen", nullptr, 45, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false},
            {"restacked while not on screen", HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false},
            {"shown", nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, true},
            {"moved", nullptr, 50, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, true},
            {"resized", nullptr, 0, 0, 80, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, true},
            {"restacked", HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, true},
            {"its frame drawn again, nothing moved", nullptr, 0, 0, 0, 0,
             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, false},
            {"hidden", nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW, true},
        };
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            told = 0;
            ::SetWindowPos(h, c.after, c.x, c.y, c.w, c.h, c.flags);
            EXPECT_EQ(told, c.tells ? 1 : 0);
        }
        POINT pointer{};
        ::GetCursorPos(&pointer);
        EXPECT_EQ(seen.x, pointer.x);
        EXPECT_EQ(seen.y, pointer.y);
        told = 0;
        ::SendMessageW(h, WM_ACTIVATE, WA_INACTIVE, 0);
        EXPECT_EQ(told, 0) << "deactivated: nothing comes under the pointer";
        ::SendMessageW(h, WM_ACTIVATE, WA_ACTIVE, 0);
        EXPECT_GE(told, 1) << "activated";
    }
    told = 0;
    ::SetWindowPos(h, nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(told, 0) << "the watch has ended";
}

TEST(MouseWatch, AWindowDestroyedWhileWatchedEndsItsPartOnly) {
    rt::UniqueWindow first = MakeWindow(), second = MakeWindow();
    int told = 0;
    rt::MouseWatch watch([&](POINT) { ++told; });
    watch.WatchWindow(first.get());
    watch.WatchWindow(second.get());
    first.reset();
    told = 0;
    ::SetWindowPos(second.get(), nullptr, 70, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(told, 1);
}

}  // namespace
