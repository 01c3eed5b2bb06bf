// Procedures hung in front of a window's own: the chain's order, links leaving from inside their
// own call, the window's procedure given back, and no trace left in the window's properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "harness/harness.h"
#include "runtime/core/window_subclass.h"

namespace {

constexpr UINT kPing = WM_APP + 7;

std::vector<std::string>* gLog = nullptr;

LRESULT CALLBACK OwnProcedure(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kPing) {
        gLog->push_back("own");
        return 7;
    }
    return ::DefWindowProcW(h, m, w, l);
}

// A window whose own procedure answers kPing with 7.
struct TestWindow {
    TestWindow() : hwnd(window.hwnd()) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnProcedure));
    }
    WNDPROC Procedure() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)); }
    harness::TestWindow window{WS_OVERLAPPED};
    HWND hwnd;
};

// Logs its name (the link's data) and passes the message on, adding 1 to the answer.
LRESULT CALLBACK Logging(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR name) {
    if (m == kPing) gLog->push_back(reinterpret_cast<const char*>(name));
    const LRESULT r = rt::NextSubclass(h, m, w, l);
    return m == kPing ? r + 1 : r;
}

// Takes itself out of the chain before passing the message on.
LRESULT CALLBACK LeavingOnPing(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR) {
    if (m == kPing) {
        gLog->push_back("leaving");
        EXPECT_TRUE(rt::RemoveSubclass(h, &LeavingOnPing, id));
    }
    return rt::NextSubclass(h, m, w, l);
}

BOOL CALLBACK CountProperty(HWND, LPWSTR, HANDLE, ULONG_PTR count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int Properties(HWND hwnd) {
    int count = 0;
    ::EnumPropsExW(hwnd, &CountProperty, reinterpret_cast<LPARAM>(&count));
    return count;
}

class WindowSubclass : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> Ping(HWND hwnd, LRESULT expected) {
        log.clear();
        EXPECT_EQ(::SendMessageW(hwnd, kPing, 0, 0), expected);
        return log;
    }
    std::vector<std::string> log;
};

TEST_F(WindowSubclass, NewestHearsFirstAndTheWindowsOwnProcedureComesBackWhenTheLastLeaves) {
    TestWindow w;
    const WNDPROC own = w.Procedure();
    const int propertiesBefore = Properties(w.hwnd);
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 1, reinterpret_cast<DWORD_PTR>("a")));
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 2, reinterpret_cast<DWORD_PTR>("b")));
    EXPECT_EQ(Ping(w.hwnd, 9), (std::vector<std::string>{"b", "a", "own"}));
    // The same procedure and id is the same link: it takes the new data only.
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 1, reinterpret_cast<DWORD_PTR>("c")));
    EXPECT_EQ(Ping(w.hwnd, 9), (std::vector<std::string>{"b", "c", "own"}));

    EXPECT_EQ(Properties(w.hwnd), propertiesBefore) << "the chain is kept in the process, not in the window";

    EXPECT_TRUE(rt::RemoveSubclass(w.hwnd, &Logging, 1));
    EXPECT_FALSE(rt::RemoveSubclass(w.hwnd, &Logging, 1)) << "already gone";
    EXPECT_NE(w.Procedure(), own);
    EXPECT_TRUE(rt::RemoveSubclass(w.hwnd, &Logging, 2));
    EXPECT_EQ(w.Procedure(), own);
    EXPECT_EQ(Ping(w.hwnd, 7), std::vector<std::string>{"own"});
    EXPECT_FALSE(rt::RemoveSubclass(w.hwnd, &Logging, 2)) << "no chain is left to take it from";
}

TEST_F(WindowSubclass, ALinkLeavingInItsOwnCallStillPassesTheMessageOn) {
    TestWindow w;
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 1, reinterpret_cast<DWORD_PTR>("a")));
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &LeavingOnPing, 1, 0));
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 2, reinterpret_cast<DWORD_PTR>("b")));
    EXPECT_EQ(Ping(w.hwnd, 9), (std::vector<std::string>{"b", "leaving", "a", "own"}));
    EXPECT_EQ(Ping(w.hwnd, 9), (std::vector<std::string>{"b", "a", "own"}));
}

TEST_F(WindowSubclass, AProcedureHungInFrontLaterKeepsTheChainWorking) {
    TestWindow w;
    const WNDPROC own = w.Procedure();
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 1, reinterpret_cast<DWORD_PTR>("a")));
    // Someone else replaces the procedure, passing messages on to ours.
    static WNDPROC chained = nullptr;
    chained = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        w.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) CALLBACK -> LRESULT {
            if (m == kPing) gLog->push_back("later");
            return ::CallWindowProcW(chained, h, m, wp, lp);
        })));
    EXPECT_EQ(Ping(w.hwnd, 8), (std::vector<std::string>{"later", "a", "own"}));
    // Our last link leaves, but the later procedure stays in front and still reaches the window's own.
    EXPECT_TRUE(rt::RemoveSubclass(w.hwnd, &Logging, 1));
    EXPECT_NE(w.Procedure(), own);
    EXPECT_EQ(Ping(w.hwnd, 7), (std::vector<std::string>{"later", "own"}));
    // And a new link joins the chain that is still there.
    ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 3, reinterpret_cast<DWORD_PTR>("d")));
    EXPECT_EQ(Ping(w.hwnd, 8), (std::vector<std::string>{"later", "d", "own"}));
}

TEST_F(WindowSubclass, TheChainGoesWithItsWindow) {
    HWND gone = nullptr;
    {
        TestWindow w;
        gone = w.hwnd;
        ASSERT_TRUE(rt::AddSubclass(w.hwnd, &Logging, 1, reinterpret_cast<DWORD_PTR>("a")));
    }
    EXPECT_FALSE(rt::RemoveSubclass(gone, &Logging, 1));
    EXPECT_FALSE(rt::AddSubclass(gone, &Logging, 1, 0)) << "no window";
    EXPECT_FALSE(rt::AddSubclass(nullptr, &Logging, 1, 0));
}

}  // namespace
