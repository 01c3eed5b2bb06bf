// The intrinsic controls: Change and Click exactly where the original runtime raises them,
// properties by name, lists, timers and menus.
#include <gtest/gtest.h>
#include "harness/harness.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/popup_menu.h"
#include "runtime/core/text.h"

namespace {

using formtest::EventLog;

// Positions are x, y, width and height in twips, 15 to the pixel. The tests start from these
// values: Check1 begins at 1, Timer1 has an interval but is disabled, and Opt exists twice, so it
// needs the index in its last column. Opt(0) and Other are both True at the start, which is
// allowed because Opt's container is FrameA while Other sits on the form itself. A changed value
// here changes the event counts expected below.
const rt::ControlSpec kControls[] = {
    {rt::kLabel,         L"Label7",   {0, 0, 1500, 255},        L"", {{L"Caption", L"12:00:00"}}},
    {rt::kTextBox,       L"Text1",    {0, 300, 1500, 315},      L"", {{L"Text", L"0"}}},
    {rt::kCheckBox,      L"Check1",   {0, 700, 1500, 255},      L"", {{L"Caption", L"Auto"}, {L"Value", 1}}},
    {rt::kFrame,         L"FrameA",   {1600, 0, 2000, 1500},    L"", {{L"Caption", L"A"}}},
    {rt::kOptionButton,  L"Opt",      {60, 240, 900, 255},      L"", {{L"Caption", L"10%"}, {L"Value", true}}, L"FrameA", 0},
    {rt::kOptionButton,  L"Opt",      {60, 600, 900, 255},      L"", {{L"Caption", L"20%"}}, L"FrameA", 1},
    {rt::kOptionButton,  L"Other",    {0, 1100, 900, 255},      L"", {{L"Caption", L"alone"}, {L"Value", true}}},
    {rt::kComboBox,      L"TimeCombo", {0, 1500, 2000, 315},    L"", {{L"Style", 2}}},
    {rt::kImage,         L"Image6",   {0, 2000, 1500, 600},     L""},
    {rt::kShape,         L"Shape1",   {1600, 2000, 900, 600},   L""},
    {rt::kCommandButton, L"Command1", {2600, 2000, 1200, 375},  L"", {{L"Caption", L"Go"}}},
    {rt::kPictureBox,    L"Picture1", {0, 2700, 1200, 600},     L""},
    {rt::kTimer,         L"Timer1",   {},                       L"", {{L"Interval", 1000}, {L"Enabled", false}}},
};

class ControlsTest : public ::testing::Test {
protected:
    // Loaded, not shown: the controls' windows exist and take messages; hiding a shown window
    // costs the display server's round trips, so only tests about showing show.
    void SetUp() override { form_.Load(); }
    // Looks a control up by name and expected class. The default index -1 is for a control whose
    // name stands alone, such as Label7; Opt is asked for with 0 or 1.
    template <typename T>
    T& Get(const wchar_t* name, int index = -1) {
        T* c = form_.Find<T>(name, index);
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // The test framework builds a new fixture for each test, so values set by one test do not
    // reach the next. Members are destroyed in reverse order, so log_ goes before the form whose
    // controls it listens to.
    rt::Form form_{L"ControlsForm", {{L"ClientWidth", 4000}, {L"ClientHeight", 3600}}, kControls};
    EventLog log_;
};

TEST_F(ControlsTest, LabelRaisesChangeOnlyForARealChangeAndBeforeTheSetReturns) {
    auto& label = Get<rt::Label>(L"Label7");
    std::wstring seenInHandler;
    log_.Listen(label, {L"Change"});
    // Reads the caption from inside the event, which shows that the new text is already stored
    // when Change is raised. Checking after SetCaption returns could not tell the two orders
    // apart.
    label.On(L"Change", [&](rt::Control& c, rt::EventArgs&) { seenInHandler = c.GetProperty(L"Caption")->AsString(); });
    EXPECT_TRUE(log_.entries().empty()) << "the design caption raised nothing";
    label.SetCaption(L"12:00:01");
    EXPECT_EQ(log_.entries().size(), 1u) << "synchronous";
    EXPECT_EQ(seenInHandler, L"12:00:01");
    label.SetCaption(L"12:00:01");
    // The lower-case name must reach the same property. Setting an equal text still answers true:
    // the result says that the property took the value, not that anything changed.
    EXPECT_TRUE(label.SetProperty(L"caption", L"12:00:01"));
    EXPECT_EQ(log_.entries().size(), 1u) << "the same text is no change";
    EXPECT_TRUE(label.SetProperty(L"Caption", L"12:00:02"));
    EXPECT_EQ(log_.entries().size(), 2u);
    EXPECT_EQ(*label.AsLightweight()->AccessibleText(), L"12:00:02") << "what a screen reader reads";
}

// Painted by its form, a label looks as the system's static text control drew it when the label
// had one: compared pixel for pixel with such a control beside it.
TEST(LabelLook, MatchesTheSystemsStaticTextPixelForPixel) {
    // One look described twice: alignment and mnemonic configure the label, style configures the
    // system's control. The two halves of a row must mean the same, as SS_NOPREFIX goes with
    // mnemonic false, or the comparison fails for no fault of the label.
    struct Case { const wchar_t* what; int16_t alignment; bool mnemonic; DWORD style; const wchar_t* text; };
    const Case cases[] = {
        {L"left, an access key", rt::kAlignLeft, true, SS_LEFT, L"&Free memory"},
        {L"right", rt::kAlignRight, true, SS_RIGHT, L"12.50 %"},
        {L"centre", rt::kAlignCenter, true, SS_CENTER, L"CPU 0"},
        {L"wrapped at words, marks shown", rt::kAlignLeft, false, SS_LEFT | SS_NOPREFIX,
         L"A && B & C, wrapped over the lines of a narrow label"},
        {L"a tab", rt::kAlignLeft, true, SS_LEFT, L"a\tb"},
    };
    for (const Case& c : cases) {
        rt::Form form(L"LabelLook", {{L"ClientWidth", 3600}, {L"ClientHeight", 900}, {L"BorderStyle", 0}},
                      std::vector<rt::ControlSpec>{{rt::kLabel, L"Label1", {0, 0, 1500, 600}, L"",
                                                    {{L"Caption", c.text}, {L"Alignment", c.alignment},
                                                     {L"UseMnemonic", c.mnemonic}}}});
        // The form has to be shown here, since the pixels are read back from its window's device
        // context.
        form.Show();
        auto& label = *form.Find<rt::Label>(L"Label1");
        // The label must have no window of its own, or the test would not be looking at what the
        // form paints.
        ASSERT_EQ(label.Hwnd(), nullptr);
        // The label's 1500 by 600 twips are 100 by 40 pixels at 15 twips each. The client area is
        // 3600 / 15 = 240 pixels wide, so a peer at 120 to 219 fits beside the label without
        // touching it.
        const int w = 100, h = 40, x0 = 120;  // the label's pixels, and where the peer stands
        rt::UniqueWindow peer(::CreateWindowExW(0, L"STATIC", c.text, WS_CHILD | WS_VISIBLE | c.style, x0, 0, w, h,
                                                form.Hwnd(), nullptr, nullptr, nullptr));
        // The peer then gets the label's own font handle, because a new static control draws in
        // the system font until it receives WM_SETFONT.
        ASSERT_TRUE(peer);
        ::SendMessageW(peer.get(), WM_SETFONT, reinterpret_cast<WPARAM>(label.GetFont()->Handle()), FALSE);
        ::RedrawWindow(form.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The redraw just before this paints the form and its child windows at once, so both texts
        // are in place before the first pixel is read, with no message loop in between.
        rt::WindowDC dc(form.Hwnd());
        // Two counts are needed: differ alone would also be 0 if neither side had drawn any text,
        // so ink counts the label's pixels that are not the button-face ground.
        int differ = 0, ink = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF mine = ::GetPixel(dc.get(), x, y);
                differ += mine != ::GetPixel(dc.get(), x0 + x, y);
                ink += mine != ::GetSysColor(COLOR_BTNFACE);
            }
        }
        EXPECT_EQ(differ, 0) << rt::ToUtf8(c.what);
        EXPECT_GT(ink, 20) << rt::ToUtf8(c.what) << ": the text is drawn";
    }
}

TEST_F(ControlsTest, CheckBoxClickFollowsEveryChangeOfValueByCodeOrUser) {
    auto& check = Get<rt::CheckBox>(L"Check1");
    log_.Listen(check, {L"Click"});
    // For a step with byUser the field set is ignored. The field clicks is the running total since
    // the start, not the number raised by that step.
    struct Step { const wchar_t* what; int16_t set; bool byUser; int16_t after; size_t clicks; };
    // Each row starts from the value the row before left. From 1, setting 1 raises nothing; 0 and
    // then 2 make two Clicks; a user's click turns grey into 1, the next one turns 1 into 0, and
    // the last row sets 1 again, for five Clicks in all.
    const Step steps[] = {
        {L"same value", 1, false, 1, 0},
        {L"uncheck", 0, false, 0, 1},
        {L"grey", 2, false, 2, 2},
        {L"user click on grey", 0, true, 1, 3},
        {L"user click on checked", 0, true, 0, 4},
        {L"check", 1, false, 1, 5},
    };
    for (const auto& s : steps) {
        // BM_CLICK makes the button act as if the user had pressed and released it, so this path
        // runs through the window's notification rather than through SetValue.
        if (s.byUser) ::SendMessageW(check.Hwnd(), BM_CLICK, 0, 0);
        else check.SetValue(s.set);
        EXPECT_EQ(check.Value(), s.after) << s.what;
        // The window's own state is compared too, so that the stored value and the drawn mark
        // cannot drift apart. Windows numbers the states 0 unchecked, 1 checked and 2
        // indeterminate, which are the same numbers as Value.
        EXPECT_EQ(::SendMessageW(check.Hwnd(), BM_GETCHECK, 0, 0), s.after) << s.what;
        EXPECT_EQ(log_.entries().size(), s.clicks) << s.what;
    }
    // A refused value must leave everything as it was: Value stays at 1 from the last step and the
    // count stays at five.
    EXPECT_FALSE(check.SetProperty(L"Value", 3)) << "out of range";
    EXPECT_EQ(check.Value(), 1);
    EXPECT_EQ(log_.entries().size(), 5u);
}

TEST_F(ControlsTest, OptionButtonClicksEachTimeCodeSetsItTrueAndClearsItsGroupOnly) {
    auto& opt0 = Get<rt::OptionButton>(L"Opt", 0);
    auto& opt1 = Get<rt::OptionButton>(L"Opt", 1);
    auto& other = Get<rt::OptionButton>(L"Other");
    log_.Listen(opt0, {L"Click"});
    log_.Listen(opt1, {L"Click"});
    log_.Listen(other, {L"Click"});
    opt0.SetValue(true);  // already True: clicks again
    opt1.SetValue(true);
    // Opt(0) was cleared by the selection of its neighbour. It raises no Click for that, as the
    // log at the end shows.
    EXPECT_FALSE(opt0.Value());
    EXPECT_TRUE(opt1.Value());
    EXPECT_TRUE(other.Value()) << "another container keeps its own selection";
    opt1.SetValue(false);  // deselecting raises nothing
    EXPECT_FALSE(opt1.Value());
    ::SendMessageW(opt0.Hwnd(), BM_CLICK, 0, 0);  // the user selects one
    ::SendMessageW(opt0.Hwnd(), BM_CLICK, 0, 0);  // and clicks it again while selected
    // Two settings to True by code give Opt(0) and Opt(1), the setting to False gives nothing, and
    // the user's first click on Opt(0) gives the third entry. The second click adds none: a user's
    // click on a selected button is silent, while code setting True again is not.
    EXPECT_EQ(log_.Joined(), L"Opt(0).Click Opt(1).Click Opt(0).Click");
    EXPECT_EQ(::SendMessageW(opt0.Hwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ControlsTest, TextBoxRaisesChangeOnceWhenItsTextDiffers) {
    auto& text = Get<rt::TextBox>(L"Text1");
    log_.Listen(text, {L"Change"});
    // The design text is already "0", so this set must stay silent.
    text.SetText(L"0");
    EXPECT_TRUE(log_.entries().empty());
    text.SetText(L"2");
    // Windows sends EN_CHANGE when the text of an edit control is replaced, so one SetText could
    // be reported twice: by the setter and by the notice. Exactly one Change may come out.
    EXPECT_EQ(log_.entries().size(), 1u) << "the edit control's own notice is not a second Change";
    ::SendMessageW(text.Hwnd(), EM_SETSEL, 1, 1);
    // The selection was set to 1, 1 first, which puts the caret behind the "2"; the typed
    // character therefore makes "25" and not "52". This time the edit control's notice is the
    // source of the Change.
    formtest::Char(text.Hwnd(), L'5');  // the user types
    EXPECT_EQ(text.Text(), L"25");
    EXPECT_EQ(log_.entries().size(), 2u);
    EXPECT_FALSE(text.HasProperty(L"Caption"));
}

TEST_F(ControlsTest, ComboBoxClicksWhenItsIndexChangesByCodeOrKeyboard) {
    auto& combo = Get<rt::ComboBox>(L"TimeCombo");
    for (const wchar_t* item : {L"Every 5 minutes", L"Every 15 minutes", L"Every 30 minutes", L"Every 60 minutes"})
        combo.AddItem(item);
    // Listening begins after the items are added, so the log holds just what the index changes
    // raise.
    log_.Listen(combo, {L"Click"});
    EXPECT_EQ(combo.ListCount(), 4);
    // Four items make 0 to 3 the indexes of items. The first call selects 2 and raises Click, the
    // second finds 2 already selected, and 4 and -2 are refused, so one entry remains.
    EXPECT_TRUE(combo.SetListIndex(2));
    EXPECT_TRUE(combo.SetListIndex(2));
    EXPECT_FALSE(combo.SetListIndex(4));
    EXPECT_FALSE(combo.SetProperty(L"ListIndex", -2));
    EXPECT_EQ(log_.entries().size(), 1u);
    EXPECT_EQ(combo.Text(), L"Every 30 minutes");
    // The key goes to the combo's window and moves the selection from 2 to 3, which must raise
    // Click just as a change by code does.
    formtest::KeyDown(combo.Hwnd(), VK_DOWN);
    EXPECT_EQ(combo.ListIndex(), 3);
    EXPECT_EQ(log_.entries().size(), 2u);
    // With Style 2, setting Text means selecting the item that reads the same. "Every 5 minutes"
    // is item 0; a text that matches no item is refused.
    EXPECT_TRUE(combo.SetProperty(L"Text", L"Every 5 minutes"));
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_FALSE(combo.SetProperty(L"Text", L"Every hour")) << "a drop-down list takes only its items";
}

TEST_F(ControlsTest, WindowlessLookingControlsRaiseMouseEventsInTheOriginalOrder) {
    auto& label = Get<rt::Label>(L"Label7");
    auto& image = Get<rt::Image>(L"Image6");
    log_.Listen(label, {L"MouseDown", L"MouseUp", L"Click", L"DblClick"});
    log_.Listen(image, {L"Click"});
    formtest::DoubleClick(label, 3, 3);
    // The second press of a double click arrives as DblClick in place of MouseDown, and its
    // release raises MouseUp without another Click.
    EXPECT_EQ(log_.Joined(), L"Label7.MouseDown Label7.MouseUp Label7.Click Label7.DblClick Label7.MouseUp");
    log_.clear();
    rt::EventArgs seen;
    // The arguments are copied out, so they can be examined after the handler has returned.
    label.On(L"MouseMove", [&](rt::Control&, rt::EventArgs& a) { seen = a; });
    formtest::MoveMouse(label, 4, 2, MK_RBUTTON);
    // Index 0 is the button state and 2 and 3 are the position. At 15 twips to the pixel, the
    // point (4, 2) becomes 60 and 30.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].AsLong(), 2);        // right button held
    EXPECT_EQ(seen[2].AsDouble(), 60.0);   // twips, the form's scale
    EXPECT_EQ(seen[3].AsDouble(), 30.0);
    formtest::Click(image, 10, 10);
    EXPECT_EQ(log_.Joined(), L"Image6.Click");
}

TEST_F(ControlsTest, ShapesLetTheMouseThroughAndHaveNoCaption) {
    auto& shape = Get<rt::Shape>(L"Shape1");
    int formPresses = 0;
    form_.On(L"MouseDown", [&](rt::Form&, rt::EventArgs&) { ++formPresses; });
    // The click is aimed at the shape's place, yet the press must be counted by the form's
    // handler.
    formtest::Click(shape, 10, 10);
    EXPECT_EQ(formPresses, 1) << "the form beneath takes the press";
    EXPECT_FALSE(shape.SetProperty(L"Caption", L"x"));
    EXPECT_TRUE(shape.SetProperty(L"BorderWidth", 3));
}

TEST_F(ControlsTest, OnlyControlsWithACaptionAcceptOneByName) {
    struct Case { const wchar_t* name; int index; bool hasCaption; };
    // The index is -1 except for Opt, which exists as an array and is represented by its element
    // 0.
    const Case cases[] = {{L"Label7", -1, true}, {L"Check1", -1, true}, {L"Opt", 0, true}, {L"FrameA", -1, true},
                          {L"Command1", -1, true}, {L"Text1", -1, false}, {L"TimeCombo", -1, false},
                          {L"Image6", -1, false}, {L"Shape1", -1, false}, {L"Picture1", -1, false},
                          {L"Timer1", -1, false}};
    for (const auto& c : cases) {
        rt::Control* control = form_.FindControl(c.name, c.index);
        ASSERT_NE(control, nullptr);
        // The result must equal hasCaption, so the test fails both when a caption is refused where
        // there should be one and when it is accepted where there should be none.
        EXPECT_EQ(control->SetProperty(L"Caption", L"New"), c.hasCaption) << control->TypeName().size();
        if (c.hasCaption) {
            EXPECT_EQ(control->GetProperty(L"CAPTION")->AsString(), L"New");
        }
    }
}

TEST_F(ControlsTest, CommonPropertiesAnswerByNameOnEveryKind) {
    auto& text = Get<rt::TextBox>(L"Text1");
    EXPECT_EQ(text.GetProperty(L"Name")->AsString(), L"Text1");
    EXPECT_TRUE(text.SetProperty(L"Tag", L"1762"));
    EXPECT_EQ(text.Tag(), L"1762");
    EXPECT_TRUE(text.SetProperty(L"Visible", false));
    EXPECT_FALSE(::IsWindowVisible(text.Hwnd()));
    EXPECT_TRUE(text.SetProperty(L"Enabled", false));
    EXPECT_FALSE(::IsWindowEnabled(text.Hwnd()));
    // A read-only property and an unknown name are refused in the same way, by the answer false.
    EXPECT_FALSE(text.SetProperty(L"Name", L"renamed")) << "read-only";
    EXPECT_FALSE(text.SetProperty(L"NoSuchProperty", 1));
}

TEST_F(ControlsTest, MousePointerByNameRefusesWhatDoesNotFitSixteenBits) {
    for (const wchar_t* name : {L"Image6", L"Label7", L"Text1", L"Picture1"}) {
        rt::Control& c = *form_.FindControl(name);
        ASSERT_TRUE(c.SetProperty(L"MousePointer", 2)) << rt::ToUtf8(name);
        // Cut to sixteen bits, 65538 would become 2, the very value already set, so only the
        // answer false can reveal that it was refused. -32769 would become 32767, which the
        // read-back below would show as well.
        EXPECT_FALSE(c.SetProperty(L"MousePointer", 65538)) << rt::ToUtf8(name);
        EXPECT_FALSE(c.SetProperty(L"MousePointer", -32769)) << rt::ToUtf8(name);
        EXPECT_EQ(c.GetProperty(L"MousePointer")->AsLong(), 2) << rt::ToUtf8(name) << ": no wrapping";
    }
}

TEST_F(ControlsTest, TimerControlRaisesTimerOnlyWhileEnabledAndLoaded) {
    auto& timer = Get<rt::TimerControl>(L"Timer1");
    log_.Listen(timer, {L"Timer"});
    // Fire answers whether the event was raised, so the test does not have to wait for real time
    // to pass.
    EXPECT_FALSE(timer.Fire()) << "disabled at design";
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Fire());
    // An interval of 0 silences the timer although it is still enabled; giving it 20 is enough to
    // start it again, without another SetEnabled.
    EXPECT_TRUE(timer.SetProperty(L"Interval", 0));
    EXPECT_FALSE(timer.Fire());
    timer.SetInterval(20);
    EXPECT_TRUE(timer.Fire());
    form_.Unload();
    EXPECT_FALSE(timer.Fire()) << "the form's unload stops its timers";
    // Of the five calls to Fire, the second and the fourth raised the event; the disabled,
    // zero-interval and unloaded ones left no entry.
    EXPECT_EQ(log_.Joined(), L"Timer1.Timer Timer1.Timer");
}

TEST(FileListBoxTest, ListsTheFilesOfItsPatternSortedAndClicksOnSelection) {
    harness::ScratchFolder folder(L"filelist");
    folder.WriteFile(L"English.lng", "x");
    folder.WriteFile(L"deutsch.lng", "x");
    folder.WriteFile(L"notes.txt", "x");
    // The hidden file and the folder sub.lng both match *.lng, so their absence from the list
    // comes from what they are, not from their names.
    std::wstring hidden = folder.WriteFile(L"hidden.lng", "x");
    ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::CreateDirectoryW((folder / L"sub.lng").c_str(), nullptr);
    const rt::ControlSpec table[] = {{rt::kFileList, L"File1", {0, 0, 2000, 1500}, L"", {{L"Pattern", L"*.lng"}}}};
    rt::Form form(L"LangForm", {}, table);
    form.Load();
    auto& files = *form.Find<rt::FileListBox>(L"File1");
    EventLog log;
    log.Listen(files, {L"PathChange", L"Click"});
    // The path is given with a trailing backslash, which must be accepted.
    files.SetPath(folder.path() + L"\\");
    ASSERT_EQ(files.ListCount(), 2);
    // The order ignores case. By character codes, "English.lng" would come first, since a capital
    // E sorts before a small d.
    EXPECT_EQ(files.List(0), L"deutsch.lng");
    EXPECT_EQ(files.List(1), L"English.lng");
    EXPECT_EQ(files.FileName(), L"");
    EXPECT_EQ(::SendMessageW(files.Hwnd(), LB_GETCOUNT, 0, 0), 2);
    // Nothing is selected yet, so the down key lands on item 0.
    formtest::KeyDown(files.Hwnd(), VK_DOWN);  // the user selects the first file
    EXPECT_EQ(files.FileName(), L"deutsch.lng");
    // Patterns are separated by semicolons. Both .lng files and notes.txt now match, which makes
    // three. The log checked next shows that a new pattern raises neither PathChange nor Click.
    files.SetPattern(L"*.txt;*.lng");
    EXPECT_EQ(files.ListCount(), 3);
    EXPECT_EQ(log.Joined(), L"File1.PathChange File1.Click");
    files.SetPath(folder / L"missing");
    EXPECT_EQ(files.ListCount(), 0) << "a missing folder shows an empty list";
}

// The last column names the parent menu. That makes mnuFile the one top-level menu, with opt,
// sep1, tod, strt and mnuExit below it, and pm and hidden below tod. The popup test relies on this
// order when it reads items by position.
const rt::ControlSpec kMenus[] = {
    {rt::kMenu, L"mnuFile", {}, L"", {{L"Caption", L"File"}, {L"Visible", false}}},
    {rt::kMenu, L"opt",     {}, L"1329", {{L"Caption", L"Optimize Ram (Memory)"}}, L"mnuFile"},
    {rt::kMenu, L"sep1",    {}, L"", {{L"Caption", L"-"}}, L"mnuFile"},
    {rt::kMenu, L"tod",     {}, L"1325", {{L"Caption", L"Tools"}}, L"mnuFile"},
    {rt::kMenu, L"pm",      {}, L"", {{L"Caption", L"Process Manager"}}, L"tod"},
    {rt::kMenu, L"hidden",  {}, L"", {{L"Caption", L"Hidden"}, {L"Visible", false}}, L"tod"},
    {rt::kMenu, L"strt",    {}, L"1324", {{L"Caption", L"Load on startup"}, {L"Checked", true}}, L"mnuFile"},
    {rt::kMenu, L"mnuExit", {}, L"1323", {{L"Caption", L"Exit"}, {L"Enabled", false}}, L"mnuFile"},
};

TEST(MenuTest, PopupShowsTheVisibleItemsAndRaisesTheChosenItemsClick) {
    rt::Form form(L"tryy", {}, kMenus);
    form.Load();
    EXPECT_EQ(::GetMenu(form.Hwnd()), nullptr) << "an invisible top-level menu makes no menu bar";
    EventLog log;
    // Listening to every control lets the log show that no other menu raised a Click along with
    // the chosen one.
    for (rt::Control* c : form.Controls()) log.Listen(*c, {L"Click"});
    rt::RecordingPopupMenus menus;
    // From here to the end of the test, popups go to the recorder, which notes what would be shown
    // and answers with the queued choices instead of waiting for a user.
    rt::ScopedPopupMenus seam(menus);
    // The choices are used up in order: the first popup gets "Process Manager", an item of the
    // submenu, and the second gets "Exit", which is disabled and so raises nothing.
    menus.Choose(L"Process Manager");
    menus.Choose(L"Exit");
    auto* file = form.Find<rt::Menu>(L"mnuFile");
    // The last argument names the default item, which is why items[0] is expected to be marked
    // isDefault below.
    form.PopupMenu(*file, TPM_RIGHTBUTTON, 0.f, 0.f, form.Find<rt::Menu>(L"opt"));
    form.PopupMenu(*file);
    EXPECT_EQ(log.Joined(), L"pm.Click") << "a disabled item is not chosen";
    ASSERT_EQ(menus.shown().size(), 2u);
    const auto& items = menus.shown()[0].items;
    // The five are the direct children of mnuFile, the separator included. The submenu's own items
    // are counted separately, under items[2].
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].caption, L"Optimize Ram (Memory)");
    EXPECT_TRUE(items[0].isDefault);
    EXPECT_EQ(items[1].caption, L"-");
    ASSERT_EQ(items[2].items.size(), 1u) << "the hidden item is left out";
    EXPECT_EQ(items[2].items[0].caption, L"Process Manager");
    EXPECT_TRUE(items[3].checked);
    EXPECT_FALSE(items[4].enabled);
    EXPECT_EQ(menus.shown()[0].request.flags & TPM_RIGHTBUTTON, static_cast<UINT>(TPM_RIGHTBUTTON));
    // Captions set by name show in the next popup.
    EXPECT_TRUE(form.FindControl(L"opt")->SetProperty(L"Caption", L"Speicher"));
    form.PopupMenu(*file);
    // This is the third popup, hence index 2. It must be built from the present captions and not
    // from what the first popup showed.
    EXPECT_EQ(menus.shown()[2].items[0].caption, L"Speicher");
}

TEST(MenuTest, VisibleTopLevelMenusFormTheMenuBar) {
    rt::Form form(L"WithBar", {}, kMenus);
    form.Load();
    // The bar has to appear on a form that is already loaded, since mnuFile is invisible by
    // design.
    form.FindControl(L"mnuFile")->SetVisible(true);
    HMENU bar = ::GetMenu(form.Hwnd());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(::GetMenuItemCount(bar), 1);
    EventLog log;
    // Windows reports a chosen menu item by WM_COMMAND with the item's identifier and a zero
    // lParam. pm sits two levels down, so the form must find it by identifier through the nested
    // menus.
    log.Listen(*form.FindControl(L"pm"), {L"Click"});
    ::SendMessageW(form.Hwnd(), WM_COMMAND, form.Find<rt::Menu>(L"pm")->CommandId(), 0);
    EXPECT_EQ(log.Joined(), L"pm.Click");
}

}  // namespace
