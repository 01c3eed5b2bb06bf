// Watching a window's messages through the subclass chain: several watchers on one window, removed
// in any order, before and after the window's own procedure.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "controls/message_watch.h"

namespace {

using controls::MessageWatcher;

constexpr UINT kPing = WM_APP + 1;

// A window whose own procedure answers kPing with 7 and counts the calls.
class CountingWindow {
public:
    CountingWindow() {
        // The class is registered once per process and its atom reused, because registering the
        // same name a second time would fail.
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"MessageWatchTestWindow";
            return ::RegisterClassW(&wc);
        }();
        hwnd_ = ::CreateWindowExW(0, MAKEINTATOM(atom), L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ownCalls_));
    }
    // A test may already have destroyed the window itself, so the handle is checked first.
    ~CountingWindow() { if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }
    int ownCalls() const { return ownCalls_; }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == kPing) {
            // The counter's address is stored only after CreateWindowExW returns, so messages sent
            // during creation find zero here. Only kPing, sent later by the tests, reads it.
            ++*reinterpret_cast<int*>(::GetWindowLongPtrW(h, GWLP_USERDATA));
            return 7;
        }
        return ::DefWindowProcW(h, m, w, l);
    }
    HWND hwnd_;
    // The window holds this member's address, so the object must stay where it was built while the
    // window lives.
    int ownCalls_ = 0;
};

// A watcher that logs "<name><phase><result seen>" for each message it hears.
struct LoggingWatcher {
    // The log is held by reference and has to outlive the watcher; the name is copied into the
    // handler.
    LoggingWatcher(std::string name, std::vector<std::string>& log, bool handleBefore = false)
        : watcher([this, name, &log, handleBefore](bool before, bool& handled, LRESULT& result, HWND, UINT, WPARAM,
                                                   LPARAM) {
              log.push_back(name + (before ? "-before" : "-after:" + std::to_string(result)));
              // Claiming the message in the before phase makes 42 the answer in place of the
              // window's 7.
              if (before && handleBefore) {
                  handled = true;
                  result = 42;
              }
          }) {}
    MessageWatcher watcher;
};

TEST(MessageWatch, WatchersOnOneWindowComeOffInAnyOrder) {
    // Each pass builds its own window, log and watchers, so one removal order cannot affect the
    // other.
    for (bool firstOffFirst : {true, false}) {
        SCOPED_TRACE(firstOffFirst ? "first removed first" : "last removed first");
        CountingWindow w;
        std::vector<std::string> log;
        LoggingWatcher a("a", log), b("b", log);
        ASSERT_TRUE(a.watcher.Watch(w.hwnd()));
        ASSERT_TRUE(b.watcher.Watch(w.hwnd()));
        a.watcher.AddMessage(w.hwnd(), kPing, MessageWatcher::kAfter);
        b.watcher.AddMessage(w.hwnd(), kPing, MessageWatcher::kAfter);
        b.watcher.AddMessage(w.hwnd(), kPing, MessageWatcher::kAfter);  // listed once only
        EXPECT_EQ(::SendMessageW(w.hwnd(), kPing, 0, 0), 7);
        // The watcher b was attached last and is therefore outermost; as the call returns from the
        // window, a hears the answer first.
        EXPECT_EQ(log, (std::vector<std::string>{"a-after:7", "b-after:7"}));

        log.clear();
        (firstOffFirst ? a : b).watcher.Unwatch(w.hwnd());
        EXPECT_EQ(::SendMessageW(w.hwnd(), kPing, 0, 0), 7);
        EXPECT_EQ(log, std::vector<std::string>{firstOffFirst ? "b-after:7" : "a-after:7"});

        log.clear();
        (firstOffFirst ? b : a).watcher.Unwatch(w.hwnd());
        EXPECT_EQ(::SendMessageW(w.hwnd(), kPing, 0, 0), 7);
        EXPECT_TRUE(log.empty());
        // One ping went out with both watchers on, one with a single watcher and one with none.
        EXPECT_EQ(w.ownCalls(), 3) << "the window's own procedure ran every time";
    }
}

TEST(MessageWatch, BeforePhaseCanAnswerInsteadOfTheWindow) {
    CountingWindow w;
    std::vector<std::string> log;
    LoggingWatcher a("a", log, true);
    ASSERT_TRUE(a.watcher.Watch(w.hwnd()));
    a.watcher.AddMessage(w.hwnd(), kPing, MessageWatcher::kBefore | MessageWatcher::kAfter);
    EXPECT_EQ(::SendMessageW(w.hwnd(), kPing, 0, 0), 42);
    EXPECT_EQ(w.ownCalls(), 0);
    // The after phase still runs for a claimed message and sees the 42 set before it.
    EXPECT_EQ(log, (std::vector<std::string>{"a-before", "a-after:42"}));
}

TEST(MessageWatch, EveryMessageAndUnlistedMessages) {
    CountingWindow w;
    std::vector<std::string> log;
    LoggingWatcher a("a", log);
    ASSERT_TRUE(a.watcher.Watch(w.hwnd()));
    EXPECT_EQ(::SendMessageW(w.hwnd(), kPing, 0, 0), 7);
    EXPECT_TRUE(log.empty()) << "nothing listed yet";
    a.watcher.AddMessage(w.hwnd(), MessageWatcher::kEveryMessage, MessageWatcher::kAfter);
    ::SendMessageW(w.hwnd(), kPing + 1, 0, 0);
    // The window has no answer of its own for kPing + 1, so DefWindowProcW returns the 0 logged
    // here.
    EXPECT_EQ(log, std::vector<std::string>{"a-after:0"});
}

TEST(MessageWatch, DestroyedWindowLeavesTheWatcher) {
    // The log and the watcher are declared outside the inner block so that they outlive the
    // window.
    std::vector<std::string> log;
    LoggingWatcher a("a", log);
    {
        CountingWindow w;
        ASSERT_TRUE(a.watcher.Watch(w.hwnd()));
        EXPECT_TRUE(a.watcher.Watching(w.hwnd()));
        ::DestroyWindow(w.hwnd());
        // Destroying the window is enough to drop it from the watcher; no Unwatch was called.
        EXPECT_FALSE(a.watcher.Watching(w.hwnd()));
    }
    a.watcher.UnwatchAll();  // nothing left to undo
    EXPECT_FALSE(a.watcher.Watch(nullptr));
}

}  // namespace
