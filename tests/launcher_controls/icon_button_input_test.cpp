// The icon button's input on a shown form: mouse presses (which take the keyboard focus), the
// 50 ms hover poll with the real pointer (asleep while the pointer is away), what a redraw puts on
// screen, and the events they raise with their by-reference arguments. Theme 5 at (50, 14) shows the face: normal (228, 229, 228), hover
// (220, 253, 254), focus (234, 254, 254), pressed (217, 244, 253), disabled (238, 238, 238); (3, 2)
// turns black with the dotted focus mark.
#include <gtest/gtest.h>

#include <windows.h>
#include <windowsx.h>
#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "icon_button_fixture.h"
#include "runtime/core/mouse_watch.h"
#include "runtime/core/handles.h"
#include "runtime/forms/freed_memory_watch.h"
#include "runtime/forms/form_test_support.h"

namespace {

using icontest::Button;
using icontest::IconForm;
using icontest::Rgb;
using launcher_controls::IconButton;

// Runs the thread's messages until `condition` holds; false after ten seconds without.
bool PumpUntil(const std::function<bool()>& condition) {
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (!condition()) {
        if (::GetTickCount64() > deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        formtest::PumpMessages();
    }
    return true;
}

// The pointer put at client point (x, y) of `hwnd`, once the thread has taken the mouse message
// that says so: every icon button has then seen it too.
void PointerAndItsMessage(HWND hwnd, int x, int y) {
    POINT target{x, y}, seen{LONG_MIN, LONG_MIN};
    ::ClientToScreen(hwnd, &target);
    rt::MouseWatch watch([&](POINT at) { seen = at; });
    ::SetCursorPos(target.x, target.y);
    ASSERT_TRUE(PumpUntil([&] { return seen.x == target.x && seen.y == target.y; }));
}

bool Awake(IconButton& b) { return b.HoverPoll()->Enabled(); }

constexpr COLORREF kNormal = RGB(228, 229, 228), kHover = RGB(220, 253, 254), kFocus = RGB(234, 254, 254),
                   kPressed = RGB(217, 244, 253), kDisabled = RGB(238, 238, 238), kBlack = RGB(0, 0, 0);

// One shown form for the whole program (showing and closing a window costs seconds under Wine),
// kept above other windows and away from where other tests' forms open, so the pointer finds its
// buttons. Each test uses buttons of its own. The polls tick only when a test fires them.
class Shown : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<rt::ControlSpec> buttons;
        for (int i = 0; i < 12; ++i) {
            buttons.push_back(Button((L"B" + std::to_wstring(i)).c_str(), i % 3, i / 3, {{L"Theme", 5}}));
        }
        buttons.push_back(Button(L"NoTheme", 0, 4, {{L"Theme", 0}}));
        form_ = new IconForm(std::move(buttons), true);
        for (rt::Control* c : form_->form.Controls()) {
            if (auto* host = dynamic_cast<rt::UserControlHost*>(c)) {
                host->Object<IconButton>().HoverPoll()->SetInterval(24 * 60 * 60 * 1000);
            }
        }
        HWND h = form_->form.Hwnd();
        RECT r{};
        ::GetWindowRect(h, &r);
        const int x = ::GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left) - 8;
        const int y = ::GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top) - 8;
        ::SetWindowPos(h, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        formtest::PumpMessages();
    }
    static void TearDownTestSuite() {
        delete form_;
        form_ = nullptr;
    }
    ~Shown() override { PointerAway(); }

    rt::UserControlHost& Host(const wchar_t* name) { return form_->Host(name); }
    IconButton& Get(const wchar_t* name) { return form_->Get(name); }
    HWND Hwnd(const wchar_t* name) { return form_->Hwnd(name); }
    COLORREF Face(const wchar_t* name) { return form_->Pixel(name, 50, 14); }
    bool Dots(const wchar_t* name) { return form_->Pixel(name, 3, 2) == kBlack; }
    // One tick of the button's poll, once the pointer's place has woken it.
    void Poll(const wchar_t* name) {
        ASSERT_TRUE(PumpUntil([&] { return Awake(Get(name)); })) << "the poll did not wake";
        ASSERT_TRUE(Get(name).HoverPoll()->Fire());
    }
    void PointerAway() { formtest::PointerTo(form_->form.Hwnd(), 5900, 2900); }

    static IconForm* form_;
};

IconForm* Shown::form_ = nullptr;

// --- mouse ---

TEST_F(Shown, LeftClickPressesAndClicksOtherButtonsOnlyRaise) {
    HWND h = Hwnd(L"B0");
    formtest::EventNames events(Host(L"B0"), {L"MouseDown", L"MouseUp", L"Click", L"DoubleClick"});
    formtest::Press(h, 20, 10);
    EXPECT_EQ(Rgb(Face(L"B0")), Rgb(kPressed));
    EXPECT_TRUE(Dots(L"B0")) << "the press took the focus";
    formtest::Release(h, 20, 10);
    EXPECT_EQ(Rgb(Face(L"B0")), Rgb(kFocus));
    EXPECT_EQ(events.log(), "MouseDown MouseUp Click");
    events.clear();
    formtest::Press(h, 20, 10, rt::kRightButton);
    EXPECT_EQ(Rgb(Face(L"B0")), Rgb(kFocus)) << "the right button does not press";
    formtest::Release(h, 20, 10, rt::kRightButton);
    EXPECT_EQ(events.log(), "MouseDown MouseUp");
    events.clear();
    formtest::DoubleClick(h, 20, 10);
    EXPECT_EQ(events.log(), "MouseDown MouseUp Click DoubleClick MouseUp");
}

TEST_F(Shown, MouseArgumentsAreByReference) {
    HWND h = Hwnd(L"B1");
    std::string where;
    formtest::EventNames events(Host(L"B1"), {L"MouseDown"}, [&](rt::EventArgs& a) {
        where = std::to_string(a[2].AsLong()) + "," + std::to_string(a[3].AsLong());
        a[0] = int16_t(2);
        return std::string();
    });
    formtest::Press(h, 20, 10);
    EXPECT_EQ(where, "20,10") << "in pixels";
    EXPECT_FALSE(Get(L"B1").Pressed()) << "the handler turned the left button into the right one";
    formtest::Release(h, 20, 10);
}

TEST_F(Shown, DisabledRaisesNothingAndKeepsItsFace) {
    HWND h = Hwnd(L"B6");
    IconButton& b = Get(L"B6");
    b.SetEnabled(false);
    formtest::EventNames events(Host(L"B6"), {L"MouseDown", L"MouseMove", L"MouseUp", L"Click", L"DoubleClick", L"KeyDown",
                                L"KeyPress", L"KeyUp", L"MouseEnters", L"MouseLeaves"});
    formtest::PointerTo(h, 50, 14);
    formtest::MoveMouse(h, 20, 10);
    formtest::DoubleClick(h, 20, 10);
    formtest::KeyDown(h, VK_SPACE);
    formtest::Char(h, L'\r');
    formtest::KeyUp(h, VK_SPACE);
    ::SendMessageW(h, WM_SETFOCUS, 0, 0);
    formtest::PumpMessages();
    EXPECT_EQ(events.log(), "");
    EXPECT_EQ(Rgb(Face(L"B6")), Rgb(kDisabled));
    EXPECT_FALSE(b.Focused());
    EXPECT_FALSE(b.Hovered());
    EXPECT_FALSE(Awake(b)) << "a disabled button's poll sleeps";
    b.SetEnabled(true);
    Poll(L"B6");
    EXPECT_TRUE(b.Hovered()) << "enabled again under the pointer";
    PointerAway();
    Poll(L"B6");
    EXPECT_EQ(events.log(), "MouseEnters MouseLeaves");
}

TEST_F(Shown, AButtonThatKeepsTheFocusShowsItAgainWhenEnabledAgain) {
    HWND h = Hwnd(L"B2");
    IconButton& b = Get(L"B2");
    ::SetFocus(h);
    formtest::PumpMessages();
    ASSERT_EQ(::GetFocus(), h);
    ASSERT_EQ(Rgb(Face(L"B2")), Rgb(kFocus));
    b.SetEnabled(false);
    EXPECT_EQ(Rgb(Face(L"B2")), Rgb(kDisabled));
    b.SetEnabled(true);
    EXPECT_TRUE(b.Focused());
    EXPECT_EQ(Rgb(Face(L"B2")), Rgb(kFocus));
    EXPECT_TRUE(Dots(L"B2"));
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_EQ(Rgb(Face(L"B2")), Rgb(kPressed));
    formtest::KeyUp(h, VK_SPACE);
    // The focus leaving while the button is disabled takes the look with it.
    b.SetEnabled(false);
    ::SetFocus(nullptr);
    formtest::PumpMessages();
    b.SetEnabled(true);
    EXPECT_FALSE(b.Focused());
    EXPECT_EQ(Rgb(Face(L"B2")), Rgb(kNormal));
    EXPECT_FALSE(Dots(L"B2"));
}

TEST_F(Shown, EveryRedrawReachesTheScreenAtOnce) {
    HWND h = Hwnd(L"B11");
    formtest::PumpMessages();
    formtest::KeyDown(h, VK_SPACE);
    ASSERT_EQ(Rgb(Face(L"B11")), Rgb(kPressed));
    rt::WindowDC screen(h);
    for (int y = 4; y < icontest::kH - 4; y += 5)
        for (int x = 4; x < icontest::kW - 4; x += 5)
            ASSERT_EQ(Rgb(::GetPixel(screen.get(), x, y)), Rgb(form_->Pixel(L"B11", x, y))) << x << ", " << y;
    formtest::KeyUp(h, VK_SPACE);
}

// --- the hover poll ---

TEST_F(Shown, HoverFaceIsDrawnBeforeMouseEntersAndGoesBeforeMouseLeaves) {
    HWND h = Hwnd(L"B7");
    std::vector<std::string> seen;
    formtest::EventNames events(Host(L"B7"), {L"MouseEnters", L"MouseLeaves"}, [&](rt::EventArgs& a) {
        POINT p{};
        ::GetCursorPos(&p);
        seen.push_back(Rgb(Face(L"B7")) + (a[0].AsLong() == p.x && a[1].AsLong() == p.y ? " at the pointer" : " elsewhere"));
        return std::string();
    });
    formtest::PointerTo(h, 50, 14);
    Poll(L"B7");
    EXPECT_TRUE(Get(L"B7").Hovered());
    Poll(L"B7");  // no change, no event
    PointerAway();
    Poll(L"B7");
    EXPECT_EQ(events.log(), "MouseEnters MouseLeaves");
    EXPECT_EQ(seen, (std::vector<std::string>{Rgb(kHover) + " at the pointer", Rgb(kNormal) + " at the pointer"}));
}

TEST_F(Shown, ThePollSleepsWhileThePointerIsAwayAndNoHoverFaceShows) {
    IconButton& b = Get(L"B3");
    EXPECT_TRUE(b.HoverPollOn());
    PointerAndItsMessage(form_->form.Hwnd(), 5, 5);
    EXPECT_FALSE(Awake(b)) << "the pointer on the form, away from every button";
    for (const wchar_t* other : {L"B4", L"B5", L"B11"}) EXPECT_FALSE(Awake(Get(other))) << other;
    PointerAndItsMessage(Hwnd(L"B3"), 50, 14);
    EXPECT_TRUE(Awake(b));
    EXPECT_FALSE(Awake(Get(L"B4"))) << "only the button under the pointer";
    Poll(L"B3");
    EXPECT_TRUE(b.Hovered());
    // Away again: awake while the hover face shows, asleep once the poll has taken it off.
    PointerAndItsMessage(form_->form.Hwnd(), 5, 5);
    EXPECT_TRUE(Awake(b));
    Poll(L"B3");
    EXPECT_FALSE(b.Hovered());
    EXPECT_FALSE(Awake(b));
}

TEST_F(Shown, AButtonShownUnderAStillPointerWakesItsPoll) {
    rt::UserControlHost& host = Host(L"B4");
    IconButton& b = Get(L"B4");
    host.SetVisible(false);
    PointerAndItsMessage(form_->form.Hwnd(), 10 + 120 + 50, 10 + 40 + 14);  // where B4 lies
    EXPECT_FALSE(Awake(b)) << "a hidden button is never under the pointer";
    formtest::EventNames events(host, {L"MouseEnters", L"MouseLeaves"});
    host.SetVisible(true);
    EXPECT_TRUE(Awake(b));
    Poll(L"B4");
    EXPECT_EQ(events.log(), "MouseEnters");
    PointerAway();
    Poll(L"B4");
    EXPECT_FALSE(Awake(b));
}

// The pointer rests on the form between two buttons; the form moves so that a button lies under
// it. The pointer has stayed within the form's window, so no mouse message says so, yet the poll
// wakes and shows the hover face.
TEST_F(Shown, AFormMovedUnderAStillPointerWakesThePoll) {
    IconButton& b = Get(L"B1");
    HWND form = form_->form.Hwnd();
    RECT home{};
    ::GetWindowRect(form, &home);
    PointerAndItsMessage(form, 120, 25);  // between B0 (10 to 110) and B1 (130 to 230)
    ASSERT_FALSE(Awake(b));
    ::SetWindowPos(form, nullptr, home.left - 60, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return Awake(b); })) << "the poll slept on";
    Poll(L"B1");
    EXPECT_TRUE(b.Hovered());
    ::SetWindowPos(form, nullptr, home.left, home.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PointerAway();
    Poll(L"B1");
    EXPECT_FALSE(b.Hovered());
}

// A window over `area` made and served by a thread of its own, as another program's window would
// be: the mouse messages it takes are not the test thread's.
class Cover {
public:
    explicit Cover(RECT area) : thread_([this, area, desktop = ::GetThreadDesktop(::GetCurrentThreadId())] {
          // On the test's desktop, which a new thread does not start on.
          ::SetThreadDesktop(desktop);
          Run(area);
      }) {
        ::WaitForSingleObject(ready_.get(), INFINITE);
    }
    ~Cover() {
        ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    // Waits until the window has taken a mouse move at `at` (screen).
    bool SawMoveAt(POINT at) {
        return PumpUntil([&] { return moved_.load() == MAKELONG(at.x, at.y); });
    }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            ::ClientToScreen(h, &p);
            reinterpret_cast<Cover*>(::GetWindowLongPtrW(h, GWLP_USERDATA))->moved_ = MAKELONG(p.x, p.y);
        }
        if (m == WM_DESTROY) ::PostQuitMessage(0);
        return ::DefWindowProcW(h, m, w, l);
    }
    void Run(RECT area) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = L"IconButtonTestCover";
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::ShowWindow(hwnd_, SW_SHOWNA);
        ::SetEvent(ready_.get());
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    }
    rt::UniqueKernelHandle ready_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HWND hwnd_ = nullptr;
    std::atomic<LONG> moved_{0};
    std::thread thread_;
};

TEST_F(Shown, AWindowGoingFromOverTheButtonUnderAStillPointerWakesThePoll) {
    IconButton& b = Get(L"B5");
    RECT area{};
    ::GetWindowRect(Hwnd(L"B5"), &area);
    POINT middle{area.left + 50, area.top + 14};
    {
        Cover cover(area);
        ::SetCursorPos(middle.x, middle.y);
        ASSERT_TRUE(cover.SawMoveAt(middle));
        formtest::PumpMessages();
        EXPECT_FALSE(Awake(b)) << "the pointer's moves went to the other window";
    }
    // Gone from under the pointer, which has not moved since.
    EXPECT_TRUE(PumpUntil([&] { return Awake(b); }));
    Poll(L"B5");
    EXPECT_TRUE(b.Hovered());
    PointerAway();
    Poll(L"B5");
    EXPECT_FALSE(Awake(b));
}

// A MouseEnters handler that unloads the form ends the poll with the button's Terminate; one that
// loads the form again also lets the button go, which the runtime keeps until its tick is done.
// Either way the tick touches nothing of the button once the event has come back.
TEST(IconButtonPoll, AHandlerThatUnloadsOrReloadsTheFormLeavesThePollAlone) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "unloaded and loaded again" : "unloaded");
        IconForm f({Button(L"B", 0, 0, {{L"Theme", 5}})}, true);
        ::SetWindowPos(f.form.Hwnd(), HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        formtest::PumpMessages();
        IconButton& b = f.Get(L"B");
        b.HoverPoll()->SetInterval(24 * 60 * 60 * 1000);
        f.Host(L"B").On(L"MouseEnters", [&](rt::Control&, rt::EventArgs&) {
            f.form.Unload();
            if (reload) f.form.Load();
        });
        PointerAndItsMessage(f.Hwnd(L"B"), 50, 14);
        ASSERT_TRUE(PumpUntil([&] { return Awake(b); }));
        {
            formtest::FreedMemoryWatch watch;
            ASSERT_TRUE(b.HoverPoll()->Fire());
            EXPECT_EQ(watch.WrittenBlocks(), 0u) << "written to after it was freed";
            EXPECT_EQ(f.form.IsLoaded(), reload);
            if (reload) {
                EXPECT_GT(watch.KeptBlocks(), 0u) << "the first button went";
                EXPECT_TRUE(f.Get(L"B").HoverPollOn()) << "the new button polls";
            } else {
                EXPECT_EQ(b.HoverPoll(), nullptr) << "the poll ended with the form";
            }
        }
        formtest::PointerTo(f.form.Hwnd(), -400, -400);
    }
}

TEST_F(Shown, TheRoundedCornerIsNotPartOfTheButton) {
    formtest::PointerTo(Hwnd(L"B8"), 0, 0);
    Poll(L"B8");
    EXPECT_FALSE(Get(L"B8").Hovered());
    formtest::PointerTo(Hwnd(L"B8"), 2, 2);
    Poll(L"B8");
    EXPECT_TRUE(Get(L"B8").Hovered());
}

TEST_F(Shown, HoverWinsOverFocusWithoutTheMarkAndLosesToPressed) {
    HWND h = Hwnd(L"B9");
    ::SendMessageW(h, WM_SETFOCUS, 0, 0);
    formtest::PointerTo(h, 50, 14);
    Poll(L"B9");
    EXPECT_EQ(Rgb(Face(L"B9")), Rgb(kHover));
    EXPECT_FALSE(Dots(L"B9"));
    formtest::KeyDown(h, VK_SPACE);
    EXPECT_EQ(Rgb(Face(L"B9")), Rgb(kPressed));
    formtest::KeyUp(h, VK_SPACE);
    ::SendMessageW(h, WM_KILLFOCUS, 0, 0);
}

TEST_F(Shown, WithoutAThemeOnlyTheHoverMarkIsDrawn) {
    rt::Surface& s = Host(L"NoTheme").GetSurface();
    EXPECT_NE(s.Pixel(3, 2), kBlack);
    formtest::PointerTo(Hwnd(L"NoTheme"), 50, 14);
    Poll(L"NoTheme");
    EXPECT_EQ(s.Pixel(3, 2), kBlack);
    EXPECT_EQ(s.Pixel(2, 4), kBlack);
    EXPECT_EQ(s.Pixel(50, 14), rt::TranslateOleColor(s.BackColor()));
}

TEST_F(Shown, HoverOnAndOffDecodesNoIcon) {
    harness::ScratchFolder folder(L"icon_button_hover");
    const std::wstring path = folder / L"tool.png";
    ASSERT_TRUE(icontest::WriteSolidPng(path, 16, 16, RGB(0, 200, 0)));
    IconButton& b = Get(L"B10");
    b.SetIconSource(path);
    b.SetIcon(true);
    const uint64_t decodes = b.IconDecodes();
    EXPECT_EQ(decodes, 1u);
    for (int i = 0; i < 3; ++i) {
        formtest::PointerTo(Hwnd(L"B10"), 50, 14);
        Poll(L"B10");
        EXPECT_EQ(Rgb(form_->Pixel(L"B10", 6, 8)), Rgb(RGB(0, 200, 0)));
        PointerAway();
        Poll(L"B10");
    }
    EXPECT_EQ(b.IconDecodes(), decodes);
    b.SetIcon(false);
}

}  // namespace
