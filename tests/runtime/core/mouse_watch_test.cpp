// The mouse watch: a watched window's moves, new sizes, showing and activation tell where the
// pointer is, other changes of the window do not, and a watch that ends leaves the window alone.
#include <gtest/gtest.h>

#include <windows.h>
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
            {"moved", nullptr, 50, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, true},
            {"resized", nullptr, 0, 0, 80, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, true},
            {"shown", nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW, true},
            {"restacked", HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, true},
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
    ::SetWindowPos(h, nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    ::SetWindowPos(second.get(), nullptr, 70, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(told, 1);
}

}  // namespace
