// Forms: a window built from a control table, its life cycle, modal showing, End and the registry
// of the program's forms.
#include <gtest/gtest.h>
#include <utility>
#include "runtime/core/window_subclass.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/program_end.h"
#include "runtime/forms/user_control_host.h"
#include "runtime/core/text.h"
#include "runtime/core/handles.h"

namespace {

using formtest::EventLog;

// The buffer starts as an empty string, so a failed lookup, such as one on a null handle, gives an
// empty name and a failed comparison.
std::wstring ClassOf(HWND h) {
    wchar_t name[64] = L"";
    ::GetClassNameW(h, name, 64);
    return name;
}

// GetWindowRect answers in screen pixels. The rectangle is then mapped as two points from the
// screen (the null source) into the parent's client area, so the result can be compared with a
// control's place in its container.
RECT ChildRect(HWND child) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Positions are twips within the container, which is the form unless a row names another after the
// settings. Frame1 stands before the controls that name it. The two Opt rows share a name and
// differ by index 0 and 1; the other rows leave the index out, and lookups find those with -1. The
// tests compare positions and pixel values with these rows, so a changed row changes their
// expected numbers.
const rt::ControlSpec kPanel[] = {
    // kind                name         left  top   width height  Tag    stored settings
    {rt::kLabel,           L"Label1",   {120, 120, 3000, 255},    L"998", {{L"Caption", L"Pick a file"}, {L"BackColor", 0x00FF00}}},
    {rt::kTextBox,         L"Text1",    {120, 480, 855, 375},     L"",    {{L"Text", L"0"}, {L"Visible", false}}},
    {rt::kFrame,           L"Frame1",   {120, 960, 3000, 1500},   L"",    {{L"Caption", L"Options"}}},
    {rt::kCheckBox,        L"Check1",   {120, 240, 2000, 255},    L"",    {{L"Caption", L"Start"}, {L"Value", 1}}, L"Frame1"},
    {rt::kOptionButton,    L"Opt",      {120, 600, 900, 255},     L"",    {{L"Caption", L"10%"}}, L"Frame1", 0},
    {rt::kOptionButton,    L"Opt",      {1200, 600, 900, 255},    L"",    {{L"Caption", L"20%"}}, L"Frame1", 1},
    {rt::kComboBox,        L"Combo1",   {120, 2600, 2000, 315},   L"",    {{L"Style", 2}}},
    {rt::kFileList,        L"File1",    {2400, 2600, 1500, 900},  L"",    {{L"Pattern", L"*.lng"}}},
    {rt::kTimer,           L"Timer1",   {0, 0, 0, 0},             L"",    {{L"Interval", 100}, {L"Enabled", false}}},
    {rt::kShape,           L"Shape1",   {4000, 120, 600, 600},    L"",    {{L"BorderColor", 0x0000FF}}},
};

// Notes each life-cycle handler as it runs, so a test can compare the whole sequence at once. The
// notes belong to the object and not to its window, so they survive an unload and a second load.
class PanelForm : public rt::Form {
public:
    PanelForm() : Form(L"PanelForm", {{L"Caption", L"Panel"}, {L"ClientWidth", 4800}, {L"ClientHeight", 3600},
                                      {L"BorderStyle", 3}, {L"BackColor", 0xFFFFFF}}, kPanel) {}
    int loads = 0;
    std::vector<std::wstring> order;

protected:
    void OnLoad() override {
        ++loads;
        order.push_back(L"Load");
    }
    // The mode becomes part of the entry, as in "QueryUnload1", so the order also shows what asked
    // for the unload. The answer is copied from cancelUnload each time, and a refusal lasts until
    // the test resets that field.
    void OnQueryUnload(int16_t& cancel, int16_t mode) override {
        order.push_back(L"QueryUnload" + std::to_wstring(mode));
        cancel = cancelUnload;
    }
    // The cancel argument is left as it came, so in these tests a refusal can come from
    // QueryUnload alone.
    void OnUnload(int16_t&) override { order.push_back(L"Unload"); }

public:
    int16_t cancelUnload = 0;
};

TEST(Form, BuildsItsControlsFromTheTableInOrder) {
    PanelForm form;
    form.Load();
    ASSERT_TRUE(form.IsLoaded());
    ASSERT_EQ(form.Controls().size(), std::size(kPanel));
    // Controls() keeps the table's order, so entry i must answer to row i. The size check above
    // ends the test first if the two differ in length, which keeps the indexing in range.
    for (size_t i = 0; i < std::size(kPanel); ++i) {
        EXPECT_EQ(form.Controls()[i]->Name(), kPanel[i].name);
        EXPECT_EQ(form.Controls()[i]->Index(), kPanel[i].index);
    }
    struct Expect { const wchar_t* name; int index; const wchar_t* windowClass; };
    // Index -1 asks for a control that is not part of an array. Opt needs its index, because two
    // controls bear that name.
    const Expect windows[] = {{L"Text1", -1, L"Edit"}, {L"Check1", -1, L"Button"},
                              {L"Opt", 1, L"Button"}, {L"Combo1", -1, L"ComboBox"}, {L"File1", -1, L"ListBox"}};
    for (const auto& w : windows) {
        rt::Control* c = form.FindControl(w.name, w.index);
        // A failed ASSERT leaves the test here, so the handle is not used when the control or its
        // window is missing.
        ASSERT_TRUE(c && c->Hwnd()) << w.windowClass;
        // Windows treats class names without regard to case, so the comparison does too.
        EXPECT_EQ(_wcsicmp(ClassOf(c->Hwnd()).c_str(), w.windowClass), 0) << ClassOf(c->Hwnd()).c_str();
    }
    EXPECT_EQ(form.FindControl(L"Timer1")->Hwnd(), nullptr);
    EXPECT_EQ(form.FindControl(L"Label1")->Hwnd(), nullptr) << "the form paints its labels";
    EXPECT_EQ(form.Find<rt::Label>(L"Label1")->Tag(), L"998");
    EXPECT_EQ(form.Find<rt::CheckBox>(L"Check1")->Value(), 1);
}

TEST(Form, PlacesControlsInPixelsFromTwipsInsideTheirContainer) {
    PanelForm form;
    form.Load();
    RECT client;
    ::GetClientRect(form.Hwnd(), &client);
    // At 15 twips to the pixel (96 dots per inch), 4800 / 15 = 320 and 3600 / 15 = 240. The stored
    // size is that of the client area, so borders and caption come on top of it.
    EXPECT_EQ(client.right, 320);   // 4800 twips
    EXPECT_EQ(client.bottom, 240);  // 3600 twips
    // The row {120, 120, 3000, 255} divided by 15 gives left 8, top 8, width 200 and height 17.
    // The label has no window, so its bounds are asked of the control itself.
    RECT label = form.FindControl(L"Label1")->PixelBounds();
    EXPECT_EQ(label.left, 8);
    EXPECT_EQ(label.top, 8);
    EXPECT_EQ(label.right - label.left, 200);
    EXPECT_EQ(label.bottom - label.top, 17);
    // The check box lies in the frame: its window is the frame's child, placed in the frame's client area.
    HWND check = form.FindControl(L"Check1")->Hwnd();
    EXPECT_EQ(::GetParent(check), form.FindControl(L"Frame1")->Hwnd());
    RECT r = ChildRect(check);
    // The row says 120, 240, which is 8, 16 in pixels from the frame's client corner. Measured
    // from the form, the top would be 960 / 15 + 16 = 80, so a check box placed in the wrong
    // parent shows up here.
    EXPECT_EQ(r.left, 8);
    EXPECT_EQ(r.top, 16);
    EXPECT_EQ(form.FindControl(L"Check1")->Container(), form.FindControl(L"Frame1"));
    // Moving by code converts again.
    form.FindControl(L"Label1")->Move({1500, 300, 1500, 300});
    // 1500 / 15 = 100 and 300 / 15 = 20. Left still reads back as 1500 below, since properties
    // speak twips whatever the pixels are.
    label = form.FindControl(L"Label1")->PixelBounds();
    EXPECT_EQ(label.left, 100);
    EXPECT_EQ(label.top, 20);
    EXPECT_EQ(form.FindControl(L"Label1")->GetProperty(L"Left")->AsLong(), 1500);
}

TEST(Form, ShowsUnderTheDisplayWithItsVisibleControls) {
    PanelForm form;
    form.Show();
    // Showing leaves messages waiting, paints among them; they are handled before the test looks
    // at the windows.
    formtest::PumpMessages();
    ASSERT_TRUE(::IsWindowVisible(form.Hwnd()));
    EXPECT_TRUE(::IsWindowVisible(form.FindControl(L"Check1")->Hwnd()));
    EXPECT_FALSE(::IsWindowVisible(form.FindControl(L"Text1")->Hwnd())) << "stored Visible False";
    // The label's green background reaches the screen, and beside it the form's white.
    ::UpdateWindow(form.Hwnd());
    ::RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    rt::WindowDC dc(form.Hwnd());
    // The label covers x from 8 up to 208 and y from 8 up to 25. The point (198, 18) lies near its
    // right end, and (210, 18) lies two pixels beyond it, on the bare form.
    EXPECT_EQ(::GetPixel(dc.get(), 8 + 190, 8 + 10), RGB(0, 0xFF, 0));
    EXPECT_EQ(::GetPixel(dc.get(), 8 + 202, 8 + 10), RGB(0xFF, 0xFF, 0xFF));
    // Hiding takes the window off the screen but is no unload: the form stays loaded.
    form.Hide();
    EXPECT_FALSE(::IsWindowVisible(form.Hwnd()));
    EXPECT_TRUE(form.IsLoaded());
}

// A control with a window of its own whose making runs the control's own code.
class Windowed : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
};
inline const rt::ControlKind kWindowed = rt::UserControlKind<Windowed>(L"Windowed");

TEST(Form, AHiddenContainerGetsItsWindowsWhenFirstShown) {
    // Page and Other are both containers stored as hidden. Page holds only a text box, so its
    // windows can wait; Other holds a control that needs a window at load, which forces its
    // container's window too. Before and After mark the places around them in the stacking order.
    rt::Form form(L"Pages", {{L"ClientWidth", 3000}, {L"ClientHeight", 2400}},
                  std::vector<rt::ControlSpec>{
                      {rt::kCheckBox, L"Before", {0, 0, 3000, 1500}, L"", {{L"Caption", L""}}},
                      {rt::kPictureBox, L"Page", {0, 0, 1500, 1500}, L"", {{L"Visible", false}}},
                      {rt::kTextBox, L"Title", {60, 60, 900, 255}, L"", {{L"Text", L"Design"}}, L"Page"},
                      {rt::kPictureBox, L"Other", {1500, 0, 1500, 1500}, L"", {{L"Visible", false}}},
                      {kWindowed, L"Held", {60, 60, 900, 255}, L"", {}, L"Other"},
                      {rt::kCheckBox, L"After", {0, 0, 3000, 1500}, L"", {{L"Caption", L""}}},
                  });
    form.Load();
    rt::Control& page = *form.FindControl(L"Page");
    auto& title = *form.Find<rt::TextBox>(L"Title");
    // Neither the hidden container nor the control inside it has a window yet, though both exist
    // as objects and can be found by name.
    EXPECT_EQ(page.Hwnd(), nullptr);
    EXPECT_EQ(title.Hwnd(), nullptr);
    EXPECT_NE(form.FindControl(L"Other")->Hwnd(), nullptr) << "a control that needs its container at load gets it";
    EXPECT_NE(form.FindControl(L"Held")->Hwnd(), nullptr);
    // Meanwhile its controls answer and raise their events as ever.
    EventLog log;
    log.Listen(title, {L"Change"});
    // With no window to hold the text, the control keeps it and raises Change itself.
    title.SetText(L"Shown");
    EXPECT_EQ(log.Joined(), L"Title.Change");
    // Making the container visible creates its window and then, inside it, those of its controls.
    page.SetVisible(true);
    ASSERT_NE(page.Hwnd(), nullptr);
    EXPECT_TRUE(::GetWindowLongPtrW(page.Hwnd(), GWL_STYLE) & WS_VISIBLE);
    ASSERT_NE(title.Hwnd(), nullptr);
    EXPECT_EQ(::GetParent(title.Hwnd()), page.Hwnd());
    // The text is read from the window and not from the control, to show that the value set
    // earlier reached the new edit window.
    wchar_t text[32] = L"";
    ::GetWindowTextW(title.Hwnd(), text, 32);
    EXPECT_STREQ(text, L"Shown");
    // In its place among the form's windows: above the earlier ones, below the later ones.
    std::vector<HWND> topFirst;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it. The walk meets direct
    // children only, so Title and Held, which lie inside the pictures, do not appear.
    for (HWND h = ::GetWindow(form.Hwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) topFirst.push_back(h);
    // The table's order reversed: Before, Page, Other, After gives After, Other, Page, Before from
    // the top. Page got its window last and must still come third.
    const std::vector<HWND> expected = {form.FindControl(L"After")->Hwnd(), form.FindControl(L"Other")->Hwnd(),
                                        page.Hwnd(), form.FindControl(L"Before")->Hwnd()};
    EXPECT_EQ(topFirst, expected);
    // The listener on Title refers to the log, which is destroyed before the form. Unloading here
    // takes the windows down while the log still exists.
    form.Unload();
}

TEST(Form, LoadRunsItsHandlerOncePerLoad) {
    PanelForm form;
    form.Load();
    form.Load();
    form.Load();
    // Loading a loaded form changes nothing, so three calls count as one. After the unload the
    // next Load is a real one and brings the count to 2.
    EXPECT_EQ(form.loads, 1);
    ASSERT_TRUE(form.Unload());
    EXPECT_FALSE(form.IsLoaded());
    form.Load();
    EXPECT_EQ(form.loads, 2);
}

TEST(Form, UnloadAsksQueryUnloadThenUnloadAndACancelKeepsTheForm) {
    PanelForm form;
    form.Load();
    form.cancelUnload = 1;
    // Unload by code asks with mode 1. The refusal makes it return false, and OnUnload does not
    // run.
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.IsLoaded());
    form.cancelUnload = 0;
    // The system's close command arrives as unload mode 0.
    ::SendMessageW(form.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.IsLoaded());
    // There is one "Unload" for two attempts: the refused one stops after "QueryUnload1", while
    // the close command goes on from "QueryUnload0" to the end. "Load" appears once, as the form
    // stayed loaded in between.
    EXPECT_EQ(form.order, (std::vector<std::wstring>{L"Load", L"QueryUnload1", L"QueryUnload0", L"Unload"}));
}

TEST(Form, AHandlerMayUnloadItsOwnForm) {
    const rt::ControlSpec table[] = {{rt::kCommandButton, L"Close", {0, 0, 1200, 375}, L"", {{L"Caption", L"Close"}}}};
    rt::Form form(L"SelfUnload", {}, table);
    // Starts false and turns true only if the handler gets past Unload and can still read the
    // sender's name, so a click that never arrives fails the test too.
    bool after = false;
    // Handle takes the control's name as text, so it can be called before the load has created any
    // control.
    form.Handle(L"Close", L"Click", [&](rt::Control& sender, rt::EventArgs&) {
        form.Unload();
        after = sender.Name() == L"Close";  // the sender is still a valid object
    });
    form.Load();
    ::SendMessageW(form.FindControl(L"Close")->Hwnd(), BM_CLICK, 0, 0);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(after);
}

TEST(Form, WorkLeftForLaterRunsInOrderAfterTheWaitingMessagesAndNotOnceTheFormIsGone) {
    PanelForm form;
    form.Load();
    std::vector<std::wstring> ran;
    ::PostMessageW(form.Hwnd(), WM_NULL, 0, 0);
    // The WM_NULL posted just before is already waiting, so the work has to take its turn behind a
    // message. The closures write to a local vector, which must outlive the form's pending work.
    form.RunLater([&] { ran.push_back(L"first"); });
    form.RunLater([&] { ran.push_back(L"second"); });
    EXPECT_TRUE(ran.empty()) << "left to the form's next turn in the thread's messages";
    formtest::PumpMessages();
    EXPECT_EQ(ran, (std::vector<std::wstring>{L"first", L"second"}));
    // This entry is left waiting when the form unloads. Loading again gives the same object a new
    // window, and the count must stay at 2: work from the earlier life does not carry over.
    form.RunLater([&] { ran.push_back(L"after the unload"); });
    ASSERT_TRUE(form.Unload());
    form.Load();
    formtest::PumpMessages();
    EXPECT_EQ(ran.size(), 2u);
}

TEST(Form, HandlersOfMissingControlsOrOfEventsTheKindNeverRaisesFailLoudly) {
    const rt::ControlSpec table[] = {{rt::kCommandButton, L"Save", {0, 0, 1200, 375}},
                                     {rt::kLabel, L"Hint", {0, 400, 1200, 255}},
                                     {rt::kTimer, L"Tick", {0, 0, 0, 0}}};
    auto ignore = [](rt::Control&, rt::EventArgs&) {};
    // The cases cover a misspelt control, an event that exists but not for this kind (twice), and
    // a misspelt event on a control that does exist.
    struct Case {
        const wchar_t* control;
        const wchar_t* event;
        const char* fault;
    } faults[] = {
        {L"Sve", L"Click", "Sve.Click: no control of that name"},
        {L"Save", L"Change", "Save.Change: a CommandButton raises no such event"},
        {L"Tick", L"Click", "Tick.Click: a Timer raises no such event"},
        {L"Hint", L"Clik", "Hint.Clik: a Label raises no such event"},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.fault);
        // Each case gets a form of its own, since one faulty handler is enough to keep a form from
        // loading.
        rt::Form form(L"Wiring", {}, table);
        // A correct handler is bound beside the faulty one, so exactly one reported fault shows
        // that the good one is not listed.
        form.Handle(L"Save", L"Click", ignore);
        form.Handle(c.control, c.event, ignore);
        EXPECT_FALSE(formtest::HandlersBound(form));
        ASSERT_EQ(form.UnboundHandlers().size(), 1u);
        EXPECT_EQ(rt::ToUtf8(form.UnboundHandlers()[0]), c.fault);
        // Caught by hand and not with EXPECT_THROW, because the message has to name the fault.
        // ADD_FAILURE covers a Load that returns normally.
        try {
            form.Load();
            ADD_FAILURE() << "loaded";
        } catch (const rt::WiringError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
        EXPECT_FALSE(form.IsLoaded());
    }

    // Names match without case; a handler bound after the load is checked at once.
    rt::Form form(L"Wired", {}, table);
    form.Handle(L"save", L"CLICK", ignore);
    form.Handle(L"Hint", L"MouseMove", ignore);
    form.Handle(L"Tick", L"Timer", ignore);
    EXPECT_TRUE(formtest::HandlersBound(form));
    form.Load();
    EXPECT_TRUE(form.IsLoaded());
    // Before the load a bad handler is only noted; on a loaded form Handle itself throws.
    EXPECT_THROW(form.Handle(L"Hint", L"Timer", ignore), rt::WiringError);
    // This asks every form in the registry, so the faulty forms of the loop, destroyed at the end
    // of each pass, must no longer be listed.
    EXPECT_TRUE(formtest::HandlersBoundOnEveryForm()) << "the refused handler is not kept";
}

// Records whether the owner window (the link's data) takes input when the modal window starts to hide.
LRESULT CALLBACK OwnerStateAtHiding(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // WM_SHOWWINDOW with a zero wParam announces that the window is about to be hidden; a nonzero
    // one means it is being shown and is ignored.
    if (message == WM_SHOWWINDOW && !wParam) {
        auto* seen = reinterpret_cast<std::pair<HWND, int>*>(data);
        seen->second = ::IsWindowEnabled(seen->first) ? 1 : 0;
    }
    // The message is passed on in either case, so watching does not change how the window behaves.
    return rt::NextSubclass(hwnd, message, wParam, lParam);
}

TEST(Form, ModalShowReturnsWhenTheFormIsHiddenAndDisablesTheOtherForms) {
    PanelForm owner;
    owner.Load();
    const rt::ControlSpec table[] = {{rt::kCommandButton, L"OK", {0, 0, 1200, 375}, L"", {{L"Caption", L"OK"}}}};
    rt::Form dialog(L"Dialog", {{L"BorderStyle", 3}}, table);
    bool ownerDisabledWhileModal = false;
    // Runs inside the modal loop, the only time the owner's disabled state can be seen. Hide is
    // what ends the loop, so without it ShowModal would not return.
    dialog.Handle(L"OK", L"Click", [&](rt::Control&, rt::EventArgs&) {
        ownerDisabledWhileModal = !::IsWindowEnabled(owner.Hwnd()) && dialog.IsModal();
        dialog.Hide();
    });
    // Loaded ahead of ShowModal, because both the subclass and the posted click need existing
    // window handles.
    dialog.Load();
    // The owner is given back before the modal window hides, as the system's dialog boxes do.
    std::pair<HWND, int> ownerAtHiding{owner.Hwnd(), -1};
    ASSERT_TRUE(rt::AddSubclass(dialog.Hwnd(), &OwnerStateAtHiding, 1, reinterpret_cast<DWORD_PTR>(&ownerAtHiding)));
    // The user's click is already waiting in the queue when the modal loop starts.
    ::PostMessageW(dialog.FindControl(L"OK")->Hwnd(), BM_CLICK, 0, 0);
    // The click was posted and not sent: a sent one would run the handler at once, before the form
    // is modal, and nothing would then end this loop.
    dialog.ShowModal();
    // The subclass holds a pointer to the local pair, so it is removed before the pair goes out of
    // scope.
    rt::RemoveSubclass(dialog.Hwnd(), &OwnerStateAtHiding, 1);
    EXPECT_TRUE(ownerDisabledWhileModal);
    EXPECT_EQ(ownerAtHiding.second, 1) << "enabled when the modal window hid (-1: it never hid)";
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_TRUE(dialog.IsLoaded()) << "hidden, not unloaded";
    EXPECT_TRUE(::IsWindowEnabled(owner.Hwnd()));
}

TEST(Form, EndIsObservedThroughTheSeamAndStopsAModalLoop) {
    rt::RecordingProgramEnd end;
    rt::ScopedProgramEnd seam(end);
    const rt::ControlSpec table[] = {{rt::kCommandButton, L"Quit", {0, 0, 1200, 375}, L"", {{L"Caption", L"Quit"}}}};
    rt::Form form(L"Quitter", {}, table);
    // The handler does not hide the form, so the return of ShowModal below shows that End alone
    // stops the loop.
    form.Handle(L"Quit", L"Click", [](rt::Control&, rt::EventArgs&) { rt::End(); });
    form.Load();
    ::PostMessageW(form.FindControl(L"Quit")->Hwnd(), BM_CLICK, 0, 0);
    form.ShowModal();
    EXPECT_EQ(end.calls, 1);
    EXPECT_TRUE(rt::EndRequested());
}

TEST(Form, TheProgramsFormsAreFoundByNameAndListedInLoadOrder) {
    PanelForm a;
    rt::Form b(L"TrayForm", {}, std::vector<rt::ControlSpec>{});
    // Found although not loaded yet, and whatever the case of the name: a form is registered from
    // its construction.
    EXPECT_EQ(rt::FindForm(L"panelform"), &a);
    EXPECT_EQ(rt::FindForm(L"TrayForm"), &b);
    EXPECT_EQ(rt::FindForm(L"Missing"), nullptr);
    // Loaded in the reverse of the order of construction, so the list can match only if it follows
    // the loads.
    b.Load();
    a.Load();
    auto loaded = rt::LoadedForms();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], &b);
    EXPECT_EQ(loaded[1], &a);
    b.Unload();
    // An unloaded form leaves this list though its object still exists.
    EXPECT_EQ(rt::LoadedForms(), std::vector<rt::Form*>{&a});
}

TEST(Form, PropertiesSetBeforeShowTakeEffectAndWindowStateFollows) {
    PanelForm form;
    form.SetLeft(-60000);  // loads the form, off screen
    EXPECT_TRUE(form.IsLoaded());
    // -60000 twips are exactly -4000 pixels, so the value comes back unrounded.
    EXPECT_EQ(form.Bounds().left, -60000);
    form.SetCaption(L"Temperature Monitor");
    wchar_t title[64] = L"";
    ::GetWindowTextW(form.Hwnd(), title, 64);
    EXPECT_STREQ(title, L"Temperature Monitor");
    // Brings the form back from off screen before it is shown.
    form.Move({1500, 1500, 4800, 3600});
    form.Show();
    form.SetWindowState(1);
    EXPECT_EQ(form.WindowState(), 1);
    form.SetWindowState(0);
    EXPECT_EQ(form.WindowState(), 0);
}

TEST(Form, AnswersLateBoundCallersByName) {
    PanelForm form;
    form.Load();
    // The property is a 32-bit Long, so the handle is cut to its low half for the comparison.
    // Window handles carry no more than 32 significant bits, even in a 64-bit process.
    EXPECT_EQ(form.GetProperty(L"hwnd")->AsLong(), static_cast<int32_t>(reinterpret_cast<INT_PTR>(form.Hwnd())));
    EXPECT_FALSE(form.GetProperty(L"MDIChild")->AsBool());
    // No ScaleMode is stored for this form, so its scale is twips and the width equals the stored
    // ClientWidth.
    EXPECT_EQ(form.GetProperty(L"ScaleWidth")->AsDouble(), 4800.0);
    EXPECT_TRUE(form.SetProperty(L"Caption", L"Settings"));
    EXPECT_EQ(form.Caption(), L"Settings");
    // Refused and unknown names are answers and not exceptions: SetProperty returns false, and
    // GetProperty returns an empty optional.
    EXPECT_FALSE(form.SetProperty(L"hWnd", 0)) << "read-only";
    EXPECT_FALSE(form.GetProperty(L"Nothing").has_value());
}

// Writes down the mouse events it gets, with button numbers, and for moves the position in the
// form's own scale, cut to whole numbers so that the entries compare as text.
class ScaledForm : public rt::Form {
public:
    explicit ScaledForm(int16_t scaleMode)
        : Form(L"Scaled", {{L"ScaleMode", scaleMode}, {L"ClientWidth", 3000}, {L"ClientHeight", 3000}},
               std::vector<rt::ControlSpec>{}) {}
    std::vector<std::wstring> seen;

protected:
    void OnMouseMove(int16_t button, int16_t, float x, float y) override {
        seen.push_back(L"Move" + std::to_wstring(button) + L"@" + std::to_wstring(static_cast<int>(x)) + L"," +
                       std::to_wstring(static_cast<int>(y)));
    }
    void OnMouseDown(int16_t button, int16_t, float, float) override { seen.push_back(L"Down" + std::to_wstring(button)); }
    void OnMouseUp(int16_t button, int16_t, float, float) override { seen.push_back(L"Up" + std::to_wstring(button)); }
    void OnClick() override { seen.push_back(L"Click"); }
    void OnDblClick() override { seen.push_back(L"DblClick"); }
};

TEST(Form, MouseEventsComeInTheFormsScaleAndTheOriginalOrder) {
    // Two forms differ only in scale mode: 3 measures in pixels and 1 in twips.
    ScaledForm pixels(3), twips(1);
    pixels.Load();
    twips.Load();
    // A notification-area icon reports the mouse message number as the x of a mouse move.
    formtest::MoveMouse(pixels.Hwnd(), 515, 0);
    formtest::MoveMouse(twips.Hwnd(), 10, 4, MK_LBUTTON);
    // In pixels the 515 passes unchanged; scaled to twips it would be 7725, and a handler
    // comparing it with a message number would miss it. On the other form 10 and 4 become 150 and
    // 60.
    EXPECT_EQ(pixels.seen, std::vector<std::wstring>{L"Move0@515,0"});
    EXPECT_EQ(twips.seen, std::vector<std::wstring>{L"Move1@150,60"});
    pixels.seen.clear();
    formtest::DoubleClick(pixels.Hwnd(), 5, 5);
    // The second press arrives as DblClick and not as another Down, and its release gives Up
    // without a second Click.
    EXPECT_EQ(pixels.seen, (std::vector<std::wstring>{L"Down1", L"Up1", L"Click", L"DblClick", L"Up1"}));
    pixels.seen.clear();
    formtest::Press(pixels.Hwnd(), 5, 5, 2);
    formtest::Release(pixels.Hwnd(), 5, 5, 2);
    EXPECT_EQ(pixels.seen, (std::vector<std::wstring>{L"Down2", L"Up2"})) << "no Click for the right button";
}

TEST(Form, AReleaseOutsideAfterAPressInsideGivesMouseUpWithoutClick) {
    ScaledForm form(3);
    form.Load();
    formtest::Press(form.Hwnd(), 5, 5);
    EXPECT_EQ(::GetCapture(), form.Hwnd()) << "the form holds the mouse while a button is down";
    // The client area is 3000 / 15 = 200 pixels wide, so x = 500 lies outside it. The release
    // still has to end the capture and raise MouseUp, but it no longer counts as a click.
    formtest::Release(form.Hwnd(), 500, 5);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(form.seen, (std::vector<std::wstring>{L"Down1", L"Up1"}));
}

}  // namespace
