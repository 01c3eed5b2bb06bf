// The keyboard focus of forms: the order Tab walks (table order, TabIndex, containers, what can take
// the focus), Tab, Shift+Tab and the keystroke service moving the focus, Enter on a focused command
// button, the first focus of a shown form, the focus given back when a form is active again, and a
// press on a windowless control taking the focus from the windowed one that had it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/keystrokes.h"
#include "runtime/core/text.h"
#include "runtime/forms/focus_order.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/message_loop.h"
#include "runtime/forms/user_control_host.h"

namespace {

// A windowless user control that takes the mouse, as the link label does.
class Glass : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Click";
    bool Windowless() const override { return true; }
};
inline constexpr rt::ControlKind kGlass = rt::UserControlKind<Glass>(L"Glass");

// A windowed user control that records when it gets and loses the focus.
class Knob : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"Click";
    void GotFocus() override { log += "+"; }
    void LostFocus() override { log += "-"; }
    std::string log;
};
inline constexpr rt::ControlKind kKnob = rt::UserControlKind<Knob>(L"Knob");

rt::ControlSpec Button(const wchar_t* name, int top, rt::StoredSettings settings = {}, const wchar_t* container = L"") {
    return {rt::kCommandButton, name, {120, top, 1200, 300}, L"", std::move(settings), container};
}

// Frames, a hidden page and a picture box as containers; what cannot take the focus around them.
std::vector<rt::ControlSpec> Mixed() {
    return {
        {rt::kLabel, L"Label1", {120, 120, 1200, 255}, L"", {{L"Caption", L"Label"}}},
        {rt::kTextBox, L"Text1", {120, 420, 1200, 300}},
        Button(L"Command1", 780),
        {rt::kFrame, L"Frame1", {1500, 120, 2400, 1800}, L"", {{L"Caption", L"Frame"}}},
        {rt::kCheckBox, L"Check1", {120, 240, 1200, 300}, L"", {{L"Caption", L"Check"}}, L"Frame1"},
        Button(L"Hidden1", 600, {{L"Visible", false}}, L"Frame1"),
        Button(L"Off1", 960, {{L"Enabled", false}}, L"Frame1"),
        {rt::kPictureBox, L"Page1", {4000, 120, 2400, 1800}, L"", {{L"Visible", false}}},
        {rt::kTextBox, L"Text2", {120, 120, 1200, 300}, L"", {}, L"Page1"},
        {kGlass, L"Glass1", {120, 1200, 1200, 300}},
        {rt::kPictureBox, L"Picture1", {120, 2100, 2400, 900}},
        Button(L"Command2", 120, {}, L"Picture1"),
        {rt::kTextBox, L"Text3", {2700, 2100, 1200, 300}, L"", {{L"TabStop", false}}},
        {kKnob, L"Knob1", {2700, 2520, 1200, 300}},
        {rt::kTimer, L"Timer1", {0, 0, 0, 0}, L"", {{L"Enabled", false}}},
    };
}

rt::StoredSettings Design(const wchar_t* caption) {
    return {{L"Caption", caption}, {L"ClientWidth", 6600}, {L"ClientHeight", 3300}, {L"StartUpPosition", 2}};
}

std::wstring Names(const std::vector<rt::Control*>& controls) {
    std::wstring all;
    for (const rt::Control* c : controls) all += (all.empty() ? L"" : L" ") + c->Name();
    return all;
}

std::wstring NameOf(const rt::Control* c) { return c ? c->Name() : L"-"; }

TEST(FocusOrder, TableOrderThroughContainersOfTheStopsThatAreShownEnabledWindowedTabStops) {
    rt::Form form(L"OrderForm", Design(L"Order"), Mixed());
    form.Load();
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"Text1 Command1 Check1 Command2 Knob1");

    form.Find<rt::PictureBox>(L"Page1")->SetVisible(true);
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"Text1 Command1 Check1 Text2 Command2 Knob1") << "a page shown";
    form.FindControl(L"Frame1")->SetEnabled(false);
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"Text1 Command1 Text2 Command2 Knob1") << "a frame disabled";
    form.FindControl(L"Text3")->SetProperty(L"TabStop", true);
    form.FindControl(L"Command2")->SetProperty(L"TabStop", false);
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"Text1 Command1 Text2 Text3 Knob1") << "TabStop by code";
    form.Unload();
}

TEST(FocusOrder, ATabIndexInTheTableOrByCodePutsAControlAtThatPlace) {
    rt::Form form(L"IndexForm", Design(L"Index"),
                  std::vector<rt::ControlSpec>{Button(L"A", 120, {{L"TabIndex", 3}}), Button(L"B", 480),
                                               Button(L"C", 840, {{L"TabIndex", 0}}), Button(L"D", 1200),
                                               {kKnob, L"K", {120, 1560, 1200, 300}, L"", {{L"TabIndex", 1}}}});
    form.Load();
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"C K B A D");
    EXPECT_EQ(form.FindControl(L"B")->GetProperty(L"TabIndex")->AsLong(), 2);
    EXPECT_TRUE(form.FindControl(L"D")->SetProperty(L"TabIndex", 0));
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"D C K B A") << "the others move up behind it";
    EXPECT_FALSE(form.FindControl(L"B")->SetProperty(L"TabIndex", -1));
    EXPECT_EQ(Names(rt::FocusOrder(form)), L"D C K B A");
    EXPECT_FALSE(form.Find<rt::UserControlHost>(L"K")->StoredBag().Contains(L"TabIndex")) << "the extender's, not the control's";
    form.Unload();
}

TEST(FocusOrder, TabAndShiftTabStepsWrapAndStartFromAnyPlace) {
    rt::Form form(L"StepForm", Design(L"Step"), Mixed());
    form.Load();
    struct Case {
        const wchar_t* from;  // "" for no place
        bool backwards;
        const wchar_t* to;
    };
    const Case cases[] = {
        {L"", false, L"Text1"},        {L"", true, L"Knob1"},           {L"Text1", false, L"Command1"},
        {L"Command1", false, L"Check1"}, {L"Knob1", false, L"Text1"},   {L"Text1", true, L"Knob1"},
        {L"Check1", true, L"Command1"}, {L"Glass1", false, L"Command2"}, {L"Glass1", true, L"Check1"},
        {L"Label1", false, L"Text1"},   {L"Hidden1", false, L"Command2"}, {L"Text3", true, L"Command2"},
    };
    for (const Case& c : cases) {
        const rt::Control* from = *c.from ? form.FindControl(c.from) : nullptr;
        EXPECT_EQ(NameOf(rt::NextInFocusOrder(form, from, c.backwards)), c.to) << c.from << (c.backwards ? " back" : "");
    }
    rt::Form empty(L"EmptyForm", Design(L"Empty"), std::vector<rt::ControlSpec>{{rt::kLabel, L"Only", {0, 0, 900, 255}}});
    empty.Load();
    EXPECT_EQ(rt::NextInFocusOrder(empty, nullptr, false), nullptr);
    empty.Unload();
    form.Unload();
}

// --- on the display: the form shown and active, the keyboard its own ---

void HoldShift(bool down) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// Handles the thread's messages as the program's loop does until `done` holds; false after 10 s.
bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (rt::PreTranslateFormMessage(msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done()) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}

class ShownFocus : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        form_ = new rt::Form(L"FocusForm", Design(L"Focus"), Mixed());
        form_->Show();
        ASSERT_TRUE(PumpUntil([] { return ::GetActiveWindow() == form_->Hwnd(); }));
        focusAtShow_ = Focused();
    }
    static void TearDownTestSuite() {
        delete form_;
        form_ = nullptr;
    }
    void SetUp() override { HoldShift(false); }
    void TearDown() override { HoldShift(false); }

    static rt::Form& form() { return *form_; }
    static HWND Hwnd(const wchar_t* name) { return form_->FindControl(name)->Hwnd(); }
    // The control whose window has the focus, "form" for the form's own window.
    static std::wstring Focused() {
        HWND focus = ::GetFocus();
        if (focus == form_->Hwnd()) return L"form";
        rt::Control* c = rt::Control::FromHwnd(focus);
        return c ? c->Name() : L"-";
    }
    static void FocusOn(const wchar_t* name) {
        ::SetFocus(Hwnd(name));
        ASSERT_EQ(Focused(), name);
    }
    // Tab (Shift+Tab) as the program's loop gets it; false when the loop left it to the window.
    static bool Tab(bool shift = false) {
        HoldShift(shift);
        const bool taken = rt::PreTranslateFormMessage(MSG{::GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}});
        HoldShift(false);
        return taken;
    }

    static inline rt::Form* form_ = nullptr;
    static inline std::wstring focusAtShow_;
};

TEST_F(ShownFocus, TheShownFormFocusedItsFirstStop) { EXPECT_EQ(focusAtShow_, L"Text1"); }

TEST_F(ShownFocus, TabAndShiftTabWalkTheStopsAndWrap) {
    FocusOn(L"Text1");
    std::wstring walk;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Tab());
        walk += Focused() + L" ";
    }
    EXPECT_EQ(walk, L"Command1 Check1 Command2 Knob1 Text1 ");
    walk.clear();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Tab(true));
        walk += Focused() + L" ";
    }
    EXPECT_EQ(walk, L"Knob1 Command2 Check1 Command1 Text1 ");
}

TEST_F(ShownFocus, ATextBoxReachedByTabHasItsTextSelected) {
    FocusOn(L"Command1");
    form().Find<rt::TextBox>(L"Text1")->SetText(L"abc");
    ::SendMessageW(Hwnd(L"Text1"), EM_SETSEL, 1, 1);
    ASSERT_TRUE(Tab(true));
    DWORD from = 0, to = 0;
    ::SendMessageW(Hwnd(L"Text1"), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);
    form().Find<rt::TextBox>(L"Text1")->SetText(L"");
}

TEST_F(ShownFocus, TheKeystrokeServiceMovesTheFocusAsTheKeysDo) {
    FocusOn(L"Command1");
    rt::SendKeystrokes(L"{TAB}");
    EXPECT_TRUE(PumpUntil([] { return Focused() == L"Check1"; })) << "focus on " << rt::ToUtf8(Focused());
    rt::SendKeystrokes(L"+{TAB}");
    rt::SendKeystrokes(L"+{TAB}");
    EXPECT_TRUE(PumpUntil([] { return Focused() == L"Text1"; })) << "focus on " << rt::ToUtf8(Focused());
}

// A handler that lets messages run (a long task's DoEvents) handles Tab as the program's loop does.
TEST_F(ShownFocus, TabWaitingWhileDoEventsRunsMovesTheFocus) {
    FocusOn(L"Command1");
    ASSERT_TRUE(::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 1));
    rt::DoEvents();
    EXPECT_EQ(Focused(), L"Check1");
}

TEST_F(ShownFocus, AMultiLineTextBoxKeepsItsTab) {
    rt::Form form(L"MemoForm", Design(L"Memo"),
                  std::vector<rt::ControlSpec>{{rt::kTextBox, L"Memo", {120, 120, 2400, 900}, L"", {{L"MultiLine", true}}},
                                               Button(L"After", 1200)});
    form.Load();
    ::SetFocus(form.FindControl(L"Memo")->Hwnd());
    EXPECT_FALSE(rt::PreTranslateFormMessage(MSG{::GetFocus(), WM_KEYDOWN, VK_TAB, 1, 0, {}}));
    form.Unload();
}

TEST_F(ShownFocus, EnterClicksTheFocusedCommandButton) {
    FocusOn(L"Command1");
    int clicks = 0;
    const int id = form().FindControl(L"Command1")->On(L"Click", [&](rt::Control&, rt::EventArgs&) { ++clicks; });
    EXPECT_TRUE(rt::PreTranslateFormMessage(MSG{::GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}}));
    form().FindControl(L"Command1")->Off(id);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShownFocus, APressOnAWindowlessControlTakesTheFocusAndItsContainerHoldsIt) {
    FocusOn(L"Knob1");
    Knob& knob = form().Find<rt::UserControlHost>(L"Knob1")->Object<Knob>();
    knob.log.clear();
    formtest::Click(*form().FindControl(L"Glass1"), 5, 5);
    EXPECT_EQ(Focused(), L"form");
    EXPECT_EQ(knob.log, "-") << "the knob lost the focus";
    EXPECT_EQ(NameOf(form().ActiveControl()), L"Glass1");
    // The form's window keeps the focus for it when asked to pass the focus on.
    ::SendMessageW(form().Hwnd(), WM_SETFOCUS, 0, 0);
    EXPECT_EQ(Focused(), L"form");
    EXPECT_EQ(knob.log, "-");
    // Tab goes on from the glass's place.
    EXPECT_TRUE(Tab());
    EXPECT_EQ(Focused(), L"Command2");
}

// A windowless control inside a picture box that is itself a tab stop: the keys move on from it to
// the picture box and beyond, whichever way the order runs past them.
TEST_F(ShownFocus, KeysMoveOnFromAWindowlessControlThroughItsContainerThatIsAStop) {
    rt::Form page(L"GlassPageForm", Design(L"Glass page"),
                  std::vector<rt::ControlSpec>{Button(L"Before", 120),
                                               {rt::kPictureBox, L"Page", {120, 480, 2400, 900}, L"", {{L"TabStop", true}}},
                                               {kGlass, L"Glass", {120, 120, 1200, 300}, L"", {}, L"Page"},
                                               Button(L"After", 1500)});
    page.Show();
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == page.Hwnd(); }));
    auto walk = [&](bool backwards) {
        formtest::Click(*page.FindControl(L"Glass"), 5, 5);
        EXPECT_EQ(NameOf(page.ActiveControl()), L"Glass");
        std::wstring names;
        for (int i = 0; i < 3; ++i) {
            Tab(backwards);
            names += NameOf(rt::Control::FromHwnd(::GetFocus())) + L" ";
        }
        return names;
    };
    EXPECT_EQ(walk(true), L"Page Before After ") << "Shift+Tab in table order";
    // Placed after the glass, the picture box is where Tab goes next.
    ASSERT_TRUE(page.FindControl(L"Page")->SetProperty(L"TabIndex", 2));
    EXPECT_EQ(walk(false), L"Page After Before ") << "Tab";
}

TEST_F(ShownFocus, AFormActiveAgainGivesTheFocusBackToTheControlThatHadIt) {
    FocusOn(L"Command2");
    {
        rt::Form other(L"OtherForm", Design(L"Other"), std::vector<rt::ControlSpec>{Button(L"Near", 120), Button(L"Far", 480)});
        other.Show();
        ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == other.Hwnd(); }));
        EXPECT_EQ(::GetFocus(), other.FindControl(L"Near")->Hwnd()) << "the other form's first stop";
        ::SetActiveWindow(form().Hwnd());
        ASSERT_TRUE(PumpUntil([] { return ::GetActiveWindow() == form_->Hwnd(); }));
        EXPECT_EQ(Focused(), L"Command2");
    }
    // The same when a modal form closes: its first stop had the focus while it showed.
    rt::Form modal(L"ModalForm", Design(L"Modal"), std::vector<rt::ControlSpec>{{kKnob, L"First", {120, 120, 1200, 300}}, Button(L"Next", 480)});
    modal.Load();
    std::string seen;
    Knob& first = modal.Find<rt::UserControlHost>(L"First")->Object<Knob>();
    rt::Timer closer;
    closer.SetInterval(1);
    closer.SetHandler([&] {
        if (first.log.empty()) return;
        seen = first.log;
        closer.SetEnabled(false);
        modal.Hide();
    });
    closer.SetEnabled(true);
    modal.ShowModal();
    EXPECT_EQ(seen, "+");
    EXPECT_TRUE(PumpUntil([] { return Focused() == L"Command2"; })) << "focus on " << rt::ToUtf8(Focused());
}

}  // namespace
