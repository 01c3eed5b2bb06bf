// What tests of forms and controls share: real window messages for mouse and keyboard input, a
// pump for pending messages, and an event log that records events by name in the order raised.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "runtime/forms/control.h"
#include "runtime/forms/form.h"

namespace formtest {

// Mouse input as the system delivers it to `hwnd` (client pixels), sent synchronously.
void Press(HWND hwnd, int x, int y, int16_t button = 1);
void Release(HWND hwnd, int x, int y, int16_t button = 1);
void Click(HWND hwnd, int x, int y);
// Press, release, then the second press the system reports as a double click, and its release.
void DoubleClick(HWND hwnd, int x, int y);
void MoveMouse(HWND hwnd, int x, int y, WPARAM keys = 0);
// Puts the real pointer over client point (x, y) of `hwnd` (for code that asks where it is).
void PointerTo(HWND hwnd, int x, int y);

// The same at point (x, y) of a control, pixels from its top-left corner: into its own window, or
// for a control without one (a lightweight control) into its container's window at that point.
struct MousePoint {
    HWND hwnd;
    POINT at;
};
MousePoint PointOf(const rt::Control& control, int x, int y);
void Click(const rt::Control& control, int x, int y);
void DoubleClick(const rt::Control& control, int x, int y);
void MoveMouse(const rt::Control& control, int x, int y, WPARAM keys = 0);
void PointerTo(const rt::Control& control, int x, int y);

// Keyboard input to `hwnd`: WM_KEYDOWN / WM_KEYUP / WM_CHAR; `alt` sends the WM_SYS* form.
void KeyDown(HWND hwnd, WPARAM key, bool alt = false);
void KeyUp(HWND hwnd, WPARAM key, bool alt = false);
void Char(HWND hwnd, wchar_t ch);

// Dispatches every message waiting for this thread (paints included).
void PumpMessages();

// Every handler the form binds by name names a control of its table and an event that control's
// kind raises (what Load insists on); the failure lists the others. Call it for each form:
//   EXPECT_TRUE(formtest::HandlersBound(form));
//   EXPECT_TRUE(formtest::HandlersBoundOnEveryForm());   // every form the program has made
::testing::AssertionResult HandlersBound(const rt::Form& form);
::testing::AssertionResult HandlersBoundOnEveryForm();

// Records "Name.Event" (or "Name(Index).Event") for each listened event, in order.
class EventLog {
public:
    void Listen(rt::Control& control, std::initializer_list<const wchar_t*> events);
    void Add(std::wstring entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::wstring>& entries() const { return entries_; }
    std::wstring Joined() const;  // entries separated by blanks
    void clear() { entries_.clear(); }

private:
    std::vector<std::wstring> entries_;
};

// Records the listened events of one control by event name alone, "A B C", and stops listening
// when it ends; `note` may add to each entry (it sees the event's arguments, and may change them).
class EventNames {
public:
    EventNames(rt::Control& control, std::initializer_list<const wchar_t*> names,
               std::function<std::string(rt::EventArgs&)> note = {});
    ~EventNames();
    EventNames(const EventNames&) = delete;
    EventNames& operator=(const EventNames&) = delete;
    const std::string& log() const { return log_; }
    void clear() { log_.clear(); }

private:
    rt::Control& control_;
    std::vector<int> ids_;
    std::string log_;
};

}  // namespace formtest
