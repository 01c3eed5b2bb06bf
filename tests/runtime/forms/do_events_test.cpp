/*
 * Checks that rt::DoEvents dispatches the waiting messages, leaves a quit request in the queue and
 * returns even when a window posts without end. The window procedure counts pings in g_pings and,
 * while g_repost is set, posts a new one for each it handles.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include "runtime/forms/message_loop.h"
#include "runtime/core/handles.h"

namespace {

constexpr UINT kPing = WM_APP + 1;
int g_pings = 0;
bool g_repost = false;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kPing) {
        ++g_pings;
        if (g_repost) ::PostMessageW(hwnd, kPing, 0, 0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

class DoEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SuiteDoEventsTest";
        ::RegisterClassW(&wc);
        window.reset(::CreateWindowW(L"SuiteDoEventsTest", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                     wc.hInstance, nullptr));
        ASSERT_TRUE(window);
        Drain();
        g_pings = 0;
        g_repost = false;
    }
    void TearDown() override {
        g_repost = false;
        Drain();
    }
    // Takes messages off the queue without dispatching them, so leftover pings are neither counted
    // nor posted again. The null window covers the whole thread, a waiting WM_QUIT included.
    static void Drain() {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    rt::UniqueWindow window;
};

TEST_F(DoEventsTest, DispatchesTheWaitingMessagesAndReturns) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(::PostMessageW(window.get(), kPing, 0, 0));
    rt::DoEvents();
    EXPECT_EQ(g_pings, 3);
    MSG msg;
    EXPECT_FALSE(::PeekMessageW(&msg, window.get(), kPing, kPing, PM_NOREMOVE));
    rt::DoEvents();  // nothing waiting: returns at once
    EXPECT_EQ(g_pings, 3);
}

TEST_F(DoEventsTest, LeavesAQuitRequestForTheMessageLoop) {
    ::PostMessageW(window.get(), kPing, 0, 0);
    ::PostQuitMessage(7);
    rt::DoEvents();
    EXPECT_EQ(g_pings, 1);
    MSG msg;
    // The exit code given to PostQuitMessage comes back in wParam.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(DoEventsTest, AWindowThatKeepsPostingCannotHoldTheCaller) {
    g_repost = true;
    ::PostMessageW(window.get(), kPing, 0, 0);
    rt::DoEvents();
    // More than one ping shows that messages posted during the call are handled too; the upper
    // bound shows that the call gives up at some point.
    EXPECT_GT(g_pings, 1);
    EXPECT_LE(g_pings, 4096);
}

}  // namespace
