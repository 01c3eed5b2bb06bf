// The user-control host: notifications in the container's order, stored settings, ambient and
// extender values, late binding by name, input event order, timers and exact back-buffer pixels.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include "harness/heap_watch.h"
#include "runtime/forms/freed_memory_watch.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/message_loop.h"
#include "runtime/forms/progress_gauge.h"
#include "runtime/forms/user_control_host.h"
#include "runtime/core/handles.h"

namespace {

using formtest::EventLog;

// A small user control that records what its container tells it and draws a known picture.
class Probe : public rt::UserControl {
public:
    // These are the names this class passes to RaiseEvent. DblClick, KeyDown and KeyUp go to the
    // log alone and are not raised to the form.
    static constexpr const wchar_t* kEvents = L"Click KeyPress MouseDown MouseEnters MouseMove MouseUp";
    // Each ExposeProperty call ties a name to a getter and a setter, which is how SetProperty and
    // GetProperty reach the fields. The lambdas hold this, so they are valid as long as the object
    // itself.
    Probe() {
        // Writing by name goes through SetCaption, so it leaves the same mark and draws the same
        // way as a direct call.
        ExposeProperty(L"Caption", [this] { return rt::PropertyValue(caption_); },
                       [this](const rt::PropertyValue& v) { SetCaption(v.AsString()); });
        ExposeProperty(L"Value", [this] { return rt::PropertyValue(value_); },
                       [this](const rt::PropertyValue& v) {
                           // The field is set before Redraw, which picks the colour of the box
                           // from it.
                           value_ = v.AsBool();
                           PropertyChanged(L"Value");
                           Redraw();
                       });
        ExposeProperty(L"Enabled", [this] { return rt::PropertyValue(enabled_); },
                       [this](const rt::PropertyValue& v) {
                           enabled_ = v.AsBool();
                           // The surface passes the state on to the window, so IsWindowEnabled
                           // follows. There is no Redraw, since the picture does not depend on
                           // enabled_.
                           GetSurface().SetEnabled(enabled_);
                           PropertyChanged(L"Enabled");
                       });
    }
    // The old caption is not compared with the new one: each call marks the property and asks for
    // a redraw, which the counts in the HostRedraws test build on.
    void SetCaption(std::wstring c) {
        caption_ = std::move(c);
        PropertyChanged(L"Caption");
        Redraw();
    }

    // The tests compare this whole list as one string, so each entry and its position matter. They
    // clear it before the steps they want to look at.
    std::vector<std::wstring> log;
    std::wstring caption_;
    bool value_ = false;
    bool enabled_ = true;
    // Holds a font of the control's own: the bag hands out clones, so changing this one leaves the
    // form's font as it was.
    std::shared_ptr<rt::Font> font_;
    // Borrowed from the site, which creates it in Initialize and ends it with the window, so it
    // must not be used after an unload.
    rt::Timer* timer_ = nullptr;
    bool pixels = false;
    bool waits = false;  // leaves its redraws to the end of its form's load
    // Counts the redraws that really draw; those turned away because the control is not sited or
    // is waiting do not count.
    int drawn = 0;

    // Comes before any property is read, so ReadProperties can rely on timer_ being there.
    void Initialize() override {
        log.push_back(L"Initialize");
        timer_ = &Site().CreateTimer(L"tmrCheck");
        timer_->SetInterval(50);
        // The log entry is made first and the event is raised last, because a listener to
        // MouseEnters may unload the form; nothing of the probe is touched after the raise.
        timer_->SetHandler([this] {
            log.push_back(L"tick");
            rt::EventArgs a{rt::PropertyValue(7), rt::PropertyValue(8)};
            RaiseEvent(L"MouseEnters", a);
        });
    }
    // Runs in place of ReadProperties for a control that is newly placed and has nothing stored,
    // so the caption starts as the ambient name.
    void InitProperties() override {
        log.push_back(L"InitProperties");
        caption_ = Site().AmbientDisplayName();
        font_ = Site().AmbientFont();
    }
    // The fields are filled directly and not through the setters, so loading leaves no marks among
    // the changed properties and draws nothing.
    void ReadProperties(const rt::PropertyBag& bag) override {
        log.push_back(L"ReadProperties");
        caption_ = bag.ReadProperty(L"Caption", L"Probe").AsString();
        value_ = bag.ReadProperty(L"Value", false).AsBool();
        // With no stored font the ambient one serves as the default, and the bag clones that as
        // well.
        font_ = bag.ReadProperty(L"Font", Site().AmbientFont()).AsFont();
        pixels = bag.ReadProperty(L"Pixels", false).AsBool();
        waits = bag.ReadProperty(L"Waits", false).AsBool();
        // Mouse coordinates follow the scale mode, so a probe with Pixels set reports pixels and
        // one without it reports twips.
        if (pixels) GetSurface().SetScaleMode(rt::ScaleUnit::Pixels);
        GetSurface().SetFont(font_);
        // In design mode the timer is switched off here, although Initialize gave it an interval.
        timer_->SetEnabled(Site().AmbientUserMode());
    }
    void WriteProperties(rt::PropertyBag& bag) override {
        // The write default "Probe1" differs from the read default "Probe", so a caption that was
        // never stored is still saved.
        bag.WriteProperty(L"Caption", caption_, L"Probe1");
        bag.WriteProperty(L"Value", value_, false);
        // Fonts compare by attributes, so an untouched clone of the ambient font equals it and is
        // left out.
        bag.WriteProperty(L"Font", font_, Site().AmbientFont());
    }
    void Resize() override { log.push_back(L"Resize"); }
    // Paint is the host's request for lost or missing content, and it draws the whole picture
    // again.
    void Paint() override {
        log.push_back(L"Paint");
        Redraw();
    }
    void Show() override { log.push_back(L"Show"); }
    void Hide() override { log.push_back(L"Hide"); }
    void Terminate() override { log.push_back(L"Terminate"); }
    void AmbientChanged(std::wstring_view name) override { log.push_back(L"Ambient:" + std::wstring(name)); }
    void GotFocus() override { log.push_back(L"GotFocus"); }
    void LostFocus() override { log.push_back(L"LostFocus"); }
    void AccessKeyPress(int16_t& key) override { log.push_back(L"AccessKey" + std::to_wstring(key)); }
    void MouseDown(int16_t b, int16_t, float x, float y) override { Mouse(L"MouseDown", b, x, y); }
    void MouseMove(int16_t b, int16_t, float x, float y) override { Mouse(L"MouseMove", b, x, y); }
    void MouseUp(int16_t b, int16_t, float x, float y) override { Mouse(L"MouseUp", b, x, y); }
    void Click() override {
        log.push_back(L"Click");
        RaiseEvent(L"Click");
    }
    void DblClick() override { log.push_back(L"DblClick"); }
    void KeyDown(int16_t& key, int16_t shift) override {
        log.push_back(L"KeyDown" + std::to_wstring(key) + L"/" + std::to_wstring(shift));
    }
    void KeyUp(int16_t& key, int16_t) override { log.push_back(L"KeyUp" + std::to_wstring(key)); }
    // The event is raised before the key is logged, so the log shows what the form left in the
    // argument: an Enter that the form sets to 0 appears as KeyPress0.
    void KeyPress(int16_t& ascii) override {
        rt::EventArgs a{rt::PropertyValue(ascii)};
        RaiseEvent(L"KeyPress", a);
        ascii = a[0].AsInteger();  // by reference: the form may change it
        log.push_back(L"KeyPress" + std::to_wstring(ascii));
    }

    // The picture: BackColor, a red filled box (2,2)-(5,5), a green dot at (7,1), a blue line on
    // row 8 from x 0 to 3 (the end point is not drawn); with Value the box is yellow.
    void Redraw() {
        // The surface comes from the site, so a redraw asked for before the control is sited has
        // nothing to draw on.
        if (!Sited()) return;
        rt::Surface& s = GetSurface();
        // Skipping is possible because the host sends a Paint when the load ends, and that one
        // draws from the final settings.
        if (waits && s.RedrawsWait()) return;
        ++drawn;
        auto unit = s.ScaleMode();
        // The picture is laid out in pixels. On a surface in twips the same figures would shrink
        // to nothing, as 5 twips are a third of a pixel.
        s.SetScaleMode(rt::ScaleUnit::Pixels);
        s.SetBackColor(RGB(10, 20, 30));
        // Cls fills the surface with the back colour, so that colour has to be set first and the
        // shapes drawn after.
        s.Cls();
        s.Box(2, 2, 5, 5, value_ ? RGB(255, 255, 0) : RGB(255, 0, 0), true);
        s.PSet(7, 1, RGB(0, 255, 0));
        s.Line(0, 8, 4, 8, RGB(0, 0, 255));
        // The old unit is put back because mouse coordinates and text measures depend on it;
        // without this, one redraw would turn a twips probe into a pixel probe.
        s.SetScaleMode(unit);
        s.Refresh();
    }

private:
    // The log keeps whole numbers, cut off after the point, while the event carries the unrounded
    // x and y. Its arguments are button, shift, x and y, with shift given as 0 in all cases.
    void Mouse(const wchar_t* what, int16_t b, float x, float y) {
        log.push_back(std::wstring(what) + std::to_wstring(b) + L"@" + std::to_wstring(static_cast<int>(x)) + L"," +
                      std::to_wstring(static_cast<int>(y)));
        rt::EventArgs a{rt::PropertyValue(b), rt::PropertyValue(0), rt::PropertyValue(x), rt::PropertyValue(y)};
        RaiseEvent(what, a);
    }
};

// The name given here is what TypeName() answers for a probe.
inline constexpr rt::ControlKind kProbe = rt::UserControlKind<Probe>(L"Probe");

// The blank goes in front of each entry except the first, and an empty list gives an empty string.
std::wstring Joined(const std::vector<std::wstring>& v) {
    std::wstring all;
    for (auto& e : v) all += (all.empty() ? L"" : L" ") + e;
    return all;
}

// Each test gets its own form, built but not loaded, so it can change settings before it calls
// Load or Show.
class HostTest : public ::testing::Test {
protected:
    // At 15 twips per pixel Probe1 is 100 by 40 pixels and starts at (10, 10). Its stored keys are
    // in odd case to test the matching. The second probe, index 2, lies on the picture box Page,
    // has no stored settings and stays in twips, so the tests can compare both kinds.
    rt::Form form_{L"HostForm",
                   {{L"ClientWidth", 4500}, {L"ClientHeight", 3000}, {L"Font", rt::Font::Create(L"Tahoma", 8.25)}},
                   std::vector<rt::ControlSpec>{
                       {kProbe, L"Probe1", {150, 150, 1500, 600}, L"1360",
                        {{L"caption", L"Stored"}, {L"VALUE", true}, {L"Pixels", true}, {L"ToolTipText", L"tip"}}},
                       {rt::kPictureBox, L"Page", {1800, 150, 2400, 1500}, L""},
                       {kProbe, L"Probe", {60, 60, 900, 300}, L"", {}, L"Page", 2},
                       {rt::kTextBox, L"Text1", {150, 1800, 1500, 315}, L""},
                   }};
    // The result of Find is dereferenced unchecked, so the name and index must match a user
    // control on the form. The index -1 stands for a control that was given none.
    rt::UserControlHost& Host(const wchar_t* name = L"Probe1", int index = -1) {
        return *form_.Find<rt::UserControlHost>(name, index);
    }
    Probe& Object(const wchar_t* name = L"Probe1", int index = -1) { return Host(name, index).Object<Probe>(); }
};

TEST_F(HostTest, SendsTheContainersNotificationsInOrder) {
    form_.Load();
    // Loading alone neither shows nor paints; those notices wait for the calls below.
    EXPECT_EQ(Joined(Object().log), L"Initialize ReadProperties Resize");
    form_.Show();
    Host().EnsurePainted();
    Host().EnsurePainted();  // content kept: no second Paint
    EXPECT_EQ(Joined(Object().log), L"Initialize ReadProperties Resize Show Paint GotFocus") << "the form's first stop";
    Object().log.clear();
    Host().Move({150, 150, 3000, 600});
    Host().Move({150, 150, 3000, 600});  // same size: nothing
    // The width went from 1500 to 3000 twips, so the kept content no longer fits and a second
    // Paint follows. The Move to the same size added no Resize.
    Host().EnsurePainted();
    form_.Hide();
    // The reference is taken before the unload and its log is read afterwards, so the test relies
    // on the object outliving its window.
    Probe& probe = Object();
    form_.Unload();
    EXPECT_EQ(Joined(probe.log), L"Resize Paint LostFocus Hide Terminate") << "Terminate comes while the window still exists";
}

TEST_F(HostTest, ANewInstanceGetsInitPropertiesWithTheAmbientDisplayName) {
    rt::ControlSpec spec{kProbe, L"Probe", {0, 0, 600, 600}, L"", {{L"Caption", L"ignored"}}, L"", 3};
    // This flag makes the host call InitProperties and not ReadProperties, which is why the
    // Caption in the spec has no effect.
    spec.newInstance = true;
    rt::Form form(L"NewInstance", {}, std::vector<rt::ControlSpec>{spec});
    form.Load();
    Probe& p = form.Find<rt::UserControlHost>(L"Probe", 3)->Object<Probe>();
    EXPECT_EQ(Joined(p.log), L"Initialize InitProperties Resize");
    // The ambient display name of a control with an index is the name followed by the index in
    // brackets.
    EXPECT_EQ(p.caption_, L"Probe(3)");
}

TEST_F(HostTest, StoredSettingsAreReadWithoutCaseAndWrittenOnlyWhenTheyDiffer) {
    form_.Load();
    EXPECT_EQ(Object().caption_, L"Stored");
    EXPECT_TRUE(Object().value_);
    // ToolTipText stands in the same list as the control's settings, but the host takes it for
    // itself before the bag is filled.
    EXPECT_FALSE(Host().StoredBag().Contains(L"ToolTipText")) << "an extender value, not the control's";
    // The second probe has an empty bag: read defaults.
    EXPECT_EQ(Object(L"Probe", 2).caption_, L"Probe");
    rt::PropertyBag saved = Object(L"Probe", 2).Sited() ? Host(L"Probe", 2).SaveProperties() : rt::PropertyBag();
    // "Probe" differs from its write default "Probe1" and is written; the default font is not.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.Entries()[0].key, L"Caption");
    // The caption now equals its write default, so it drops out of the next save.
    Object(L"Probe", 2).SetCaption(L"Probe1");
    // The clone becomes bold and no longer equals the ambient font, so Font is the one entry that
    // is saved.
    Object(L"Probe", 2).font_->SetBold(true);
    saved = Host(L"Probe", 2).SaveProperties();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.Entries()[0].key, L"Font");
}

TEST_F(HostTest, PropertiesAndEventsAreReachedByName) {
    form_.Load();
    // From here on the probe is handled through the general control type, so what works does so by
    // name alone.
    rt::Control& c = *form_.FindControl(L"Probe1");
    EXPECT_EQ(c.TypeName(), L"Probe");
    EXPECT_TRUE(c.SetProperty(L"CAPTION", L"Caption by name"));
    EXPECT_EQ(Object().caption_, L"Caption by name");
    EXPECT_EQ(c.GetProperty(L"Caption")->AsString(), L"Caption by name");
    // Tag was given as the fourth value of the control's spec, not as a stored setting, and the
    // probe does not expose it.
    EXPECT_EQ(c.GetProperty(L"Tag")->AsString(), L"1360") << "extender values answer too";
    EXPECT_EQ(c.GetProperty(L"Left")->AsLong(), 150);
    EXPECT_EQ(c.GetProperty(L"ToolTipText")->AsString(), L"tip");
    EXPECT_TRUE(c.SetProperty(L"Enabled", false)) << "the control's own Enabled wins over the extender's";
    EXPECT_FALSE(Object().enabled_);
    EXPECT_FALSE(::IsWindowEnabled(c.Hwnd()));
    // A name that neither the control nor its extender knows gives false and changes nothing.
    EXPECT_FALSE(c.SetProperty(L"Nothing", 1));
    // Caption and Enabled stand in the order they were first written. Value is missing because its
    // stored setting was read in without a mark.
    EXPECT_EQ(Host().ChangedProperties(), (std::vector<std::wstring>{L"Caption", L"Enabled"}));
    // The form subscribes to the control's Click by name.
    int clicks = 0;
    // The comparison adds 1 when the sender has the right name and 0 otherwise, so one check
    // covers both the number of calls and who sent them.
    form_.Handle(L"Probe1", L"Click", [&](rt::Control& sender, rt::EventArgs&) { clicks += sender.Name() == L"Probe1"; });
    // The probe was disabled above and would not take the click.
    c.SetProperty(L"Enabled", true);
    // The form is loaded already and c is used again below, so the test counts on this call
    // leaving the existing controls in place.
    form_.Load();
    formtest::Click(c.Hwnd(), 10, 10);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HostTest, AmbientValuesComeFromTheFormAndItsFontIsNeverShared) {
    form_.Load();
    Probe& p = Object();
    EXPECT_EQ(Object(L"Probe", 2).font_->Name(), L"Tahoma");
    // This compares pointers: equal attributes are expected, but not the same object.
    EXPECT_NE(Object(L"Probe", 2).font_, form_.GetFont());
    Object(L"Probe", 2).font_->SetSize(20);
    EXPECT_DOUBLE_EQ(form_.GetFont()->Size(), 8.25) << "changing the control's font leaves the form's alone";
    p.log.clear();
    form_.SetFont(rt::Font::Create(L"Arial", 10));
    form_.SetBackColor(0xFFFFFF);
    // Becoming the default control reaches the probe as an ambient change too, after those for the
    // font and the colour.
    form_.SetDefaultControl(&Host());
    EXPECT_EQ(Joined(p.log), L"Ambient:Font Ambient:BackColor Ambient:DisplayAsDefault");
    EXPECT_TRUE(Host().GetSurface().Hwnd() != nullptr);
    // The parent form's window and controls are reachable for subclassing and option groups.
    auto& site = static_cast<rt::UserControl&>(p).Site();
    EXPECT_EQ(site.ParentFormHwnd(), form_.Hwnd());
    EXPECT_TRUE(site.AmbientDisplayAsDefault());
    EXPECT_TRUE(site.AmbientUserMode());
    // The count takes in all four specs, also the probe that lies on the picture box.
    EXPECT_EQ(site.ParentControls().size(), 4u);
    // A control placed directly on the form has no container; the one on Page reports the picture
    // box and is a child of its window.
    EXPECT_EQ(site.Container(), nullptr);
    EXPECT_EQ(Object(L"Probe", 2).Site().Container(), form_.FindControl(L"Page"));
    EXPECT_EQ(::GetParent(Host(L"Probe", 2).Hwnd()), form_.FindControl(L"Page")->Hwnd());
}

TEST_F(HostTest, MouseInputKeepsTheOriginalEventOrderWithImplicitCapture) {
    form_.Load();
    HWND h = Host().Hwnd();
    Probe& p = Object();
    p.log.clear();
    formtest::Press(h, 10, 12);
    // The press captures the mouse, so a release is delivered to the control even when it happens
    // outside it; the release gives the capture back.
    EXPECT_EQ(::GetCapture(), h);
    formtest::Release(h, 10, 12);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Joined(p.log), L"GotFocus MouseDown1@10,12 MouseUp1@10,12 Click") << "the press takes the focus first";
    p.log.clear();
    formtest::DoubleClick(h, 3, 4);
    // The second press arrives as DblClick in place of a MouseDown, and its release brings a
    // MouseUp but no second Click.
    EXPECT_EQ(Joined(p.log), L"MouseDown1@3,4 MouseUp1@3,4 Click DblClick MouseUp1@3,4");
    p.log.clear();
    formtest::Press(h, 3, 4);
    // The control is 100 pixels wide, so x 500 lies far outside; the move still arrives because of
    // the capture.
    formtest::MoveMouse(h, 500, 4, MK_LBUTTON);
    formtest::Release(h, 500, 4);  // outside the control: no Click
    formtest::Press(h, 3, 4, 2);
    formtest::Release(h, 3, 4, 2);  // the right button clicks nothing
    EXPECT_EQ(Joined(p.log), L"MouseDown1@3,4 MouseMove1@500,4 MouseUp1@500,4 MouseDown2@3,4 MouseUp2@3,4");
}

TEST_F(HostTest, MouseCoordinatesFollowTheSurfacesScaleMode) {
    form_.Load();
    Probe& twips = Object(L"Probe", 2);  // a surface keeps twips unless the control switches
    twips.log.clear();
    formtest::MoveMouse(Host(L"Probe", 2).Hwnd(), 4, 2);
    // 4 and 2 pixels at 15 twips each give 60 and 30.
    EXPECT_EQ(Joined(twips.log), L"MouseMove0@60,30");
    rt::EventArgs seen;
    // The arguments live in Mouse for the length of the raise, so the handler copies them out to
    // be checked later.
    Host(L"Probe", 2).On(L"MouseMove", [&](rt::Control&, rt::EventArgs& a) { seen = a; });
    formtest::MoveMouse(Host(L"Probe", 2).Hwnd(), 1, 1);
    ASSERT_EQ(seen.size(), 4u);
    // Position 2 is x, after button and shift: 1 pixel is 15 twips.
    EXPECT_FLOAT_EQ(static_cast<float>(seen[2].AsDouble()), 15.f);
}

TEST_F(HostTest, KeysReachTheControlAndEventArgumentsComeBackByReference) {
    form_.Load();
    HWND h = Host().Hwnd();
    Probe& p = Object();
    // The handler writes into the argument list itself, and KeyPress reads element 0 back after
    // the raise. Other keys pass unchanged.
    form_.Handle(L"Probe1", L"KeyPress", [](rt::Control&, rt::EventArgs& a) {
        if (a[0].AsLong() == 13) a[0] = 0;  // the form swallows Enter
    });
    p.log.clear();
    formtest::KeyDown(h, VK_SPACE);
    formtest::Char(h, L' ');
    formtest::KeyUp(h, VK_SPACE);
    formtest::Char(h, L'\r');
    formtest::KeyDown(h, VK_SPACE, true);  // Alt+Space
    // The 4 after the last key is the Alt bit of the shift value, and the 0 in KeyPress0 is what
    // the form put in place of 13.
    EXPECT_EQ(Joined(p.log), L"KeyDown32/0 KeyPress32 KeyUp32 KeyPress0 KeyDown32/4");
}

TEST_F(HostTest, AccessKeysAndTheDefaultButtonReachAccessKeyPress) {
    form_.Load();
    Probe& p = Object();
    // The key is set in lower case and answered with a capital G below, so access keys match
    // without case.
    Host().GetSurface().SetAccessKeys(L"g");
    p.log.clear();
    HWND text = form_.FindControl(L"Text1")->Hwnd();
    // The message is addressed to the text box, yet the probe gets the key. True means that the
    // message was used up and must not be dispatched as well.
    EXPECT_TRUE(rt::PreTranslateFormMessage(MSG{text, WM_SYSCHAR, L'G', 0, 0, {}}));
    EXPECT_FALSE(rt::PreTranslateFormMessage(MSG{text, WM_SYSCHAR, L'x', 0, 0, {}}));
    EXPECT_FALSE(rt::PreTranslateFormMessage(MSG{text, WM_KEYDOWN, VK_RETURN, 0, 0, {}})) << "no default button yet";
    form_.SetDefaultControl(&Host());
    // Clears both the earlier access key and the notice about the new default control, so the
    // final check sees just what follows.
    p.log.clear();
    EXPECT_TRUE(rt::PreTranslateFormMessage(MSG{text, WM_KEYDOWN, VK_RETURN, 0, 0, {}}));
    EXPECT_FALSE(rt::PreTranslateFormMessage(MSG{Host().Hwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}}))
        << "the focused control takes Enter itself";
    Host().SetProperty(L"Enabled", false);
    EXPECT_FALSE(rt::PreTranslateFormMessage(MSG{text, WM_SYSCHAR, L'g', 0, 0, {}})) << "a disabled control";
    // One entry, 13, from the Enter typed in the text box. The Enter on the probe itself and the
    // key sent while it was disabled left nothing.
    EXPECT_EQ(Joined(p.log), L"AccessKey13");
}

TEST_F(HostTest, ConstituentTimersTickOnDemandAndEndWithTheWindow) {
    form_.Load();
    EventLog log;
    log.Listen(Host(), {L"MouseEnters"});
    // Kept as a reference because it is used again after the unload, to ask for the timer.
    rt::UserControlHost& host = Host();
    rt::Timer* timer = host.FindTimer(L"TMRCHECK");
    ASSERT_NE(timer, nullptr);
    // Fire runs the tick directly, so the test does not have to wait out the 50 ms interval.
    EXPECT_TRUE(timer->Fire());
    EXPECT_TRUE(timer->Fire());
    EXPECT_EQ(log.Joined(), L"Probe1.MouseEnters Probe1.MouseEnters");
    EXPECT_EQ(Host().FindTimer(L"other"), nullptr);
    form_.Unload();
    EXPECT_EQ(host.FindTimer(L"tmrCheck"), nullptr) << "the unloaded control's object is still valid";
}

TEST_F(HostTest, AConstituentTimerWhoseHandlerUnloadsTheFormIsNotTouchedAfterwards) {
    form_.Load();
    rt::Timer* timer = Host().FindTimer(L"tmrCheck");
    ASSERT_NE(timer, nullptr);
    // The chain is Fire, the probe's handler, MouseEnters, then this unload, so the timer is
    // destroyed while its own Fire is still on the stack.
    Host().On(L"MouseEnters", [this](rt::Control&, rt::EventArgs&) { form_.Unload(); });
    // Has to start before the tick, since it watches the blocks that are freed during its
    // lifetime.
    formtest::FreedMemoryWatch watch;
    // The result is still true, so Fire has to answer without going back to the timer that is
    // gone.
    EXPECT_TRUE(timer->Fire());
    EXPECT_FALSE(form_.IsLoaded());
    // Without a freed block the next check would pass while proving nothing.
    EXPECT_GT(watch.KeptBlocks(), 0u) << "the timer went in its own tick";
    EXPECT_EQ(watch.WrittenBlocks(), 0u) << "written to after it was freed";
}

// A program writes its controls for as long as it runs (the monitor's memory gauge three times at
// every refresh): what the container keeps of the change notices is a mark per property, so the
// process's memory stays where it was however many writes come.
TEST(HostChangeNotices, AControlWrittenToManyTimesKeepsTheMemoryFlat) {
    rt::Form form(L"GaugeForm", {{L"ClientWidth", 3000}, {L"ClientHeight", 600}},
                  std::vector<rt::ControlSpec>{{rt::kProgressGauge, L"p", {120, 120, 2400, 300}}});
    form.Load();
    rt::UserControlHost& host = *form.Find<rt::UserControlHost>(L"p");
    rt::ProgressGauge& gauge = host.Object<rt::ProgressGauge>();
    auto refresh = [&](int times) {
        for (int i = 0; i < times; ++i) {
            gauge.SetMax(4096);
            // The value and the look differ from one round to the next, so the writes are real
            // changes and not repeats of the same number.
            gauge.SetValue(1000 + i % 7);
            gauge.SetLook(static_cast<int16_t>(i % 3));
        }
    };
    // A first batch gets the one-time allocations out of the way, so the figure taken next is a
    // steady level.
    refresh(1000);  // what the first writes allocate once
    const int64_t before = heapwatch::HeapBytesInUse();
    refresh(5000);
    // 64 KB over 15,000 writes is a little over 4 bytes each, so even one small record kept per
    // write would exceed it.
    EXPECT_LT(heapwatch::HeapBytesInUse() - before, 64 * 1024) << "bytes kept by 15,000 writes";
    EXPECT_EQ(host.ChangedProperties(), (std::vector<std::wstring>{L"Max", L"Value", L"Look"}));
    host.ClearChangedProperties();
    gauge.SetLook(1);
    // The last round left the look at 4999 % 3 = 1, so both calls write the value it already has.
    // The property is marked all the same, and just once.
    gauge.SetLook(1);
    EXPECT_EQ(host.ChangedProperties(), std::vector<std::wstring>{L"Look"}) << "marked again after a clear";
}

// The probe without a window of its own: its container paints it and hands it the mouse.
class Pane : public Probe {
public:
    // The rest comes from Probe: the same log, events and picture, with this answer as the one
    // difference.
    bool Windowless() const override { return true; }
};
inline constexpr rt::ControlKind kPane = rt::UserControlKind<Pane>(L"Pane");

// A handler that unloads its form and loads it again lets the control that raised the event go
// while the control is still at work raising it. Whatever road the event came by, the control is
// kept until it is done, then freed, and nothing of it is read or written after that; the form's
// own handler does not run for a control that has left its form.
TEST(HostRaisePaths, EveryRaiseSurvivesAHandlerThatUnloadsAndReloadsItsForm) {
    rt::Form form(L"ReloadForm", {{L"ClientWidth", 4500}, {L"ClientHeight", 3000}},
                  std::vector<rt::ControlSpec>{
                      {kProbe, L"Probe1", {150, 150, 1500, 600}, L""},
                      {kPane, L"Pane1", {150, 900, 1500, 600}, L""},
                      {rt::kCommandButton, L"Command1", {1800, 150, 1200, 375}, L"", {{L"Caption", L"Go"}}},
                      {rt::kLabel, L"Label1", {1800, 900, 1200, 255}, L""},
                      {rt::kTimer, L"Timer1", {0, 0, 0, 0}, L"", {{L"Interval", 1000}, {L"Enabled", false}}},
                  });
    // raise is given the form and looks the control up afresh, because each load makes new
    // controls and a kept pointer would be stale in the next round.
    struct Road {
        const char* what;
        const wchar_t* control;
        const wchar_t* event;
        std::function<void(rt::Form&)> raise;
    };
    const Road roads[] = {
        {"a user control's own timer", L"Probe1", L"MouseEnters",
         [](rt::Form& f) { f.Find<rt::UserControlHost>(L"Probe1")->FindTimer(L"tmrCheck")->Fire(); }},
        {"a user control's window message", L"Probe1", L"MouseDown",
         [](rt::Form& f) { formtest::Press(f.FindControl(L"Probe1")->Hwnd(), 10, 10); }},
        {"a windowless control's mouse message through its container", L"Pane1", L"MouseDown",
         [](rt::Form& f) { formtest::Click(*f.FindControl(L"Pane1"), 10, 10); }},
        {"a command button's notice to its form", L"Command1", L"Click",
         [](rt::Form& f) { ::SendMessageW(f.FindControl(L"Command1")->Hwnd(), BM_CLICK, 0, 0); }},
        {"Enter on the focused command button", L"Command1", L"Click",
         [](rt::Form& f) {
             rt::PreTranslateFormMessage(MSG{f.FindControl(L"Command1")->Hwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {}});
         }},
        {"a label's Change by code", L"Label1", L"Change",
         [](rt::Form& f) { f.FindControl(L"Label1")->SetProperty(L"Caption", L"changed"); }},
        {"a timer control's tick", L"Timer1", L"Timer",
         [](rt::Form& f) {
             // The spec leaves the timer disabled, so no tick comes by itself; it is enabled just
             // before the one that counts. The pointer is not used after Fire, as the control has
             // left the form by then.
             auto* timer = f.Find<rt::TimerControl>(L"Timer1");
             timer->SetEnabled(true);
             timer->Fire();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        form.Load();
        int formHandlerRuns = 0;
        // This handler belongs to the form and is registered by name, so it is still there after
        // the reload, when it must not run for the control that has left.
        form.Handle(road.control, road.event, [&](rt::Control&, rt::EventArgs&) { ++formHandlerRuns; });
        int reloads = 0;
        // This one is attached to the control object and runs first. The control made by the
        // reload does not have it, so the reload can't repeat itself.
        form.FindControl(road.control)->On(road.event, [&](rt::Control&, rt::EventArgs&) {
            ++reloads;
            form.Unload();
            form.Load();
        });
        {
            formtest::FreedMemoryWatch watch;
            road.raise(form);
            // Runs inside the watch, so that messages still waiting and frees put off until later
            // are covered by the two checks below.
            formtest::PumpMessages();
            EXPECT_EQ(reloads, 1);
            EXPECT_GT(watch.KeptBlocks(), 0u) << "the old controls were freed";
            EXPECT_EQ(watch.WrittenBlocks(), 0u) << "written to after it was freed";
        }
        EXPECT_TRUE(form.IsLoaded());
        EXPECT_EQ(formHandlerRuns, 0) << "the form's handler ran for a control of the unloaded form";
        // The handler refers to formHandlerRuns, which ends with this round, so it has to be taken
        // off before the next one.
        form.Handle(road.control, road.event, nullptr);
        // The next round then starts with new controls, without the listener that was attached to
        // this round's control.
        form.Unload();
    }
}

TEST(HostDesignMode, AmbientUserModeFalsePlacesControlsAsInADesigner) {
    rt::Form form(L"Designer", {}, std::vector<rt::ControlSpec>{{kProbe, L"P", {0, 0, 600, 600}, L""}});
    // Has to come before Load, because the probe reads the mode once, in ReadProperties.
    form.SetUserMode(false);
    form.Load();
    auto* host = form.Find<rt::UserControlHost>(L"P");
    EXPECT_FALSE(host->FindTimer(L"tmrCheck")->Enabled());
    // The interval is 50, so it is the disabled state alone that stops the tick.
    EXPECT_FALSE(host->FindTimer(L"tmrCheck")->Fire());
}

TEST_F(HostTest, TheBackBufferHoldsExactPixels) {
    form_.Load();
    // The form is never shown here: the buffer is filled and read without anything on the screen.
    Host().EnsurePainted();
    const rt::Surface& s = Host().GetSurface();
    EXPECT_EQ(s.PixelWidth(), 100);   // 1500 twips
    EXPECT_EQ(s.PixelHeight(), 40);
    struct Px { int x, y; COLORREF c; };
    // The points sit on both sides of each edge. The box includes its corner (5, 5) but not (6,
    // 5), and the line from 0 to 4 ends at x 3.
    const Px expected[] = {
        {0, 0, RGB(10, 20, 30)}, {1, 2, RGB(10, 20, 30)},
        {2, 2, RGB(255, 255, 0)}, {5, 5, RGB(255, 255, 0)}, {6, 5, RGB(10, 20, 30)},  // Value True: yellow box
        {7, 1, RGB(0, 255, 0)},
        {0, 8, RGB(0, 0, 255)}, {3, 8, RGB(0, 0, 255)}, {4, 8, RGB(10, 20, 30)},
    };
    for (const auto& e : expected) EXPECT_EQ(s.Pixel(e.x, e.y), e.c) << e.x << "," << e.y;
    // The columns run from 0 to 99, so x 100 is the first one outside and gives the invalid
    // colour.
    EXPECT_EQ(s.Pixel(100, 0), CLR_INVALID);
    // The setter redraws at once, so the same surface can be read again without another
    // EnsurePainted.
    Host().SetProperty(L"Value", false);
    EXPECT_EQ(s.Pixel(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(s.Point(3, 3), RGB(255, 0, 0)) << "Point in the surface's scale (pixels here)";
}

TEST_F(HostTest, TheBackBufferReachesTheScreen) {
    form_.Show();
    HWND h = Host().Hwnd();
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Opened after the forced redraw, so the pixels read from the window are those just copied
    // from the buffer: Value is stored as true, hence yellow.
    rt::WindowDC dc(h);
    const COLORREF box = ::GetPixel(dc.get(), 3, 3), dot = ::GetPixel(dc.get(), 7, 1);
    EXPECT_EQ(box, RGB(255, 255, 0));
    EXPECT_EQ(dot, RGB(0, 255, 0));
}

// A form whose load sets each probe's caption three times and its value.
class SettingForm : public rt::Form {
public:
    // Both probes have the same size and settings except for Waits, so a difference in their
    // counts comes from that setting.
    SettingForm()
        : Form(L"SettingForm", {{L"ClientWidth", 3000}, {L"ClientHeight", 1500}},
               std::vector<rt::ControlSpec>{
                   {kProbe, L"Waits", {150, 150, 1500, 600}, L"", {{L"Pixels", true}, {L"Waits", true}}},
                   {kProbe, L"Draws", {150, 900, 1500, 600}, L"", {{L"Pixels", true}}},
               }) {}
    Probe& Get(const wchar_t* name) { return Find<rt::UserControlHost>(name)->Object<Probe>(); }

protected:
    // Runs as part of the load, so these four changes per probe fall in the time when a waiting
    // control holds its redraws back.
    void OnLoad() override {
        for (const wchar_t* name : {L"Waits", L"Draws"}) {
            for (const wchar_t* caption : {L"a", L"b", L"c"}) Get(name).SetCaption(caption);
            Find<rt::UserControlHost>(name)->SetProperty(L"Value", true);
        }
    }
};

TEST(HostRedraws, AControlThatLeavesItsRedrawsWhileItsFormLoadsIsDrawnOnceWhenTheLoadEnds) {
    SettingForm form;
    form.Load();
    Probe& waits = form.Get(L"Waits");
    EXPECT_EQ(waits.drawn, 1) << "drawn once, from all its settings";
    // The single drawing came from the host's Paint at the end of the load and not from one of the
    // setters.
    EXPECT_EQ(std::count(waits.log.begin(), waits.log.end(), L"Paint"), 1);
    EXPECT_EQ(form.Find<rt::UserControlHost>(L"Waits")->GetSurface().Pixel(3, 3), RGB(255, 255, 0)) << "with Value";
    // Three captions and one value make 4. A Paint at the end of the load would have made it 5, so
    // content that is already drawn is kept.
    EXPECT_EQ(form.Get(L"Draws").drawn, 4) << "a control that does not ask draws at every change";
    // Once the load has ended, a change is drawn at once.
    waits.SetCaption(L"d");
    EXPECT_EQ(waits.drawn, 2);
    form.Unload();
}

TEST_F(HostTest, ATransparentControlTakesItsContainersBackgroundIntoItsBuffer) {
    form_.SetBackColor(RGB(0x40, 0x80, 0xC0));
    // The picture is 20 by 20 pixels from the form's corner, and the probe starts at (10, 10). Its
    // pixel (9, 9) is therefore the form's (19, 19), the last one inside the picture, and its (10,
    // 9) is the form's (20, 19), just outside.
    form_.SetPicture(rt::Picture::SolidBitmap(20, 20, RGB(255, 0, 0)));
    form_.Load();
    form_.FindControl(L"Page")->SetProperty(L"BackColor", RGB(0, 160, 0));
    rt::Surface& onForm = Host().GetSurface();  // at (10, 10) pixels on the form
    onForm.PaintContainerBackground();
    EXPECT_EQ(onForm.Pixel(0, 0), RGB(255, 0, 0)) << "the form's picture";
    EXPECT_EQ(onForm.Pixel(9, 9), RGB(255, 0, 0));
    EXPECT_EQ(onForm.Pixel(10, 9), RGB(0x40, 0x80, 0xC0)) << "beyond the picture: the form's BackColor";
    rt::Surface& onPage = Host(L"Probe", 2).GetSurface();
    onPage.PaintContainerBackground();
    // The form's blue and red would show here if the background were taken from the form and not
    // from the direct container.
    EXPECT_EQ(onPage.Pixel(5, 5), RGB(0, 160, 0)) << "inside a picture box: its BackColor";
}

TEST_F(HostTest, SurfaceSizeAndTextMeasureFollowTheirUnits) {
    form_.Load();
    rt::Surface& s = Host(L"Probe", 2).GetSurface();  // twips
    EXPECT_DOUBLE_EQ(s.ScaleWidth(), 900);
    EXPECT_DOUBLE_EQ(s.Width(), 900);
    // The width is in the surface's unit: 1200 twips are 80 pixels. The host's bounds follow, and
    // the control is told through Resize as if its container had done it.
    s.SetWidth(1200);  // the control grows itself, as a minimum-size rule would
    EXPECT_EQ(Host(L"Probe", 2).Bounds().width, 1200);
    EXPECT_EQ(s.PixelWidth(), 80);
    EXPECT_EQ(Object(L"Probe", 2).log.back(), L"Resize");
    double twips = s.TextWidth(L"Hello");
    s.SetScaleMode(rt::ScaleUnit::Pixels);
    double pixels = s.TextWidth(L"Hello");
    EXPECT_GT(pixels, 0);
    // The same text with the same font is measured twice, so the two results differ by the unit
    // alone, 15 twips to the pixel.
    EXPECT_DOUBLE_EQ(twips, pixels * 15);
    // The line break counts as the start of a second line of equal height, not as characters to be
    // measured.
    EXPECT_DOUBLE_EQ(s.TextHeight(L"a\r\nb"), 2 * s.TextHeight(L"a"));
    // A change of the surface's font object is followed at once.
    s.GetFont()->SetSize(24);
    // The font goes from 8.25 to 24 points, nearly three times the size, so more than double the
    // width leaves room for hinting and rounding.
    EXPECT_GT(s.TextWidth(L"Hello"), pixels * 2);
    EXPECT_DOUBLE_EQ(rt::Surface::ScaleX(2540, rt::ScaleUnit::Himetric, rt::ScaleUnit::Pixels), 96);
}

}  // namespace
