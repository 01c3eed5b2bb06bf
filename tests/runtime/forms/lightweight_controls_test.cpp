// Controls without a window of their own (images, shapes, windowless user controls): their
// container paints them in table order, hides what windows and pictures above them cover, gives the
// mouse to the topmost one under the pointer (through the windows below it), holds a press on the
// control it began on, sets their pointer shapes, paints them again when they change, and shows a
// windowless control's tip only where and while the control is shown and enabled.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "runtime/core/dib_surface.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/lightweight_layer.h"
#include "runtime/forms/user_control_host.h"

namespace {

// A windowless control that paints its ground and a black dot in its top-left corner.
class Glassy : public rt::UserControl {
public:
    // The names of the events this class raises, separated by spaces; they are the names the tests
    // listen for.
    static constexpr const wchar_t* kEvents = L"MouseDown MouseMove MouseUp Click";
    bool Windowless() const override { return true; }
    // The ground goes first, because it fills the area and would wipe out a dot drawn before it.
    // The count lets a test prove that one refresh leads to exactly one paint.
    void Paint() override {
        GetSurface().PaintContainerBackground();
        GetSurface().PSet(0, 0, 0);
        ++paints;
    }
    // Keeps the width in pixels at each call, so a test can see both that the control was told of
    // a size and which size it was.
    void Resize() override { sizes.push_back(GetSurface().PixelWidth()); }
    // The mouse handlers pass what they receive on as events unchanged, so that a log of the
    // events shows what the container delivered.
    void MouseDown(int16_t b, int16_t s, float x, float y) override { RaiseMouseEvent(L"MouseDown", b, s, x, y); }
    void MouseMove(int16_t b, int16_t s, float x, float y) override { RaiseMouseEvent(L"MouseMove", b, s, x, y); }
    void MouseUp(int16_t b, int16_t s, float x, float y) override { RaiseMouseEvent(L"MouseUp", b, s, x, y); }
    void Click() override { RaiseEvent(L"Click"); }
    int paints = 0;
    std::vector<int> sizes;
};
inline const rt::ControlKind kGlassy = rt::UserControlKind<Glassy>(L"Glassy");

// A windowed control that paints its ground into its back buffer.
class Pane : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
    void Paint() override { GetSurface().PaintContainerBackground(); }
};
inline const rt::ControlKind kPane = rt::UserControlKind<Pane>(L"Pane");

// 15 twips to the pixel: (x, y, w, h) in pixels.
rt::TwipsRect Px(int x, int y, int w, int h) { return {x * 15, y * 15, w * 15, h * 15}; }

// Colours as the checks compare them. RGB puts red in the lowest byte, so kRed equals the number
// 0x0000FF that the table below uses for a border.
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// A picture whose left half is transparent and right half opaque blue.
std::shared_ptr<rt::Picture> HalfBlue(int w, int h) {
    // The vector starts out zeroed, which is fully transparent, so only the right half needs
    // writing. 0xFF0000FF is alpha 255 and blue 255; at full alpha the premultiplied value equals
    // the plain one. With a width of 40, columns 0 to 19 are clear and 20 to 39 are blue.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = 0xFF0000FF;
    return rt::Picture::FromPremultipliedPixels(w, h, pixels.data());
}

// Builds a control's settings with the picture placed ahead of the others.
rt::StoredSettings Picture(std::shared_ptr<rt::Picture> p, rt::StoredSettings more = {}) {
    more.insert(more.begin(), {L"Picture", std::move(p)});
    return more;
}

class LightweightTest : public ::testing::Test {
protected:
    // Later entries lie above earlier ones, and the overlaps are deliberate: High over a corner of
    // Low, Glass exactly over Under, Cover inside Beneath, Over across the right half of Text, and
    // Deep, Mid and Top stacked in one place. The tests use these pixel positions directly, so
    // moving a control here means working out their points again.
    LightweightTest()
        : form_(L"LayerForm",
                {{L"ClientWidth", 3000}, {L"ClientHeight", 2000}, {L"BorderStyle", 0}, {L"BackColor", 0xFFFFFF}},
                std::vector<rt::ControlSpec>{
                    {rt::kImage, L"Low", Px(0, 0, 40, 40), L"", Picture(rt::Picture::SolidBitmap(40, 40, kRed))},
                    {rt::kImage, L"High", Px(20, 20, 40, 40), L"", Picture(HalfBlue(40, 40))},
                    {rt::kImage, L"Under", Px(100, 0, 40, 40), L"", Picture(rt::Picture::SolidBitmap(40, 40, kRed))},
                    {kGlassy, L"Glass", Px(100, 0, 40, 40), L""},
                    {rt::kImage, L"Beneath", Px(150, 0, 40, 40), L"", Picture(rt::Picture::SolidBitmap(40, 40, kRed))},
                    {rt::kPictureBox, L"Cover", Px(160, 10, 20, 20), L"", {{L"BorderStyle", 0}}},
                    {rt::kImage, L"Hidden", Px(0, 60, 20, 20), L"",
                     Picture(rt::Picture::SolidBitmap(20, 20, kRed), {{L"Visible", false}})},
                    {rt::kShape, L"Frame", Px(60, 60, 20, 20), L"", {{L"BorderColor", 0x0000FF}}},
                    {rt::kPictureBox, L"Text", Px(100, 60, 60, 20), L"", {{L"BorderStyle", 0}}},
                    {rt::kImage, L"Over", Px(130, 60, 60, 20), L""},
                    {rt::kImage, L"Deep", Px(0, 100, 40, 20), L"", Picture(rt::Picture::SolidBitmap(40, 20, kRed))},
                    {rt::kPictureBox, L"Mid", Px(0, 100, 40, 20), L"", {{L"BorderStyle", 0}}},
                    {kGlassy, L"Top", Px(20, 100, 20, 20), L""},
                    // Hidden, so that its window covers nothing; its ground is painted all the same.
                    {kPane, L"Pane1", Px(0, 0, 100, 100), L"", {{L"Visible", false}}},
                }) {
        form_.Load();
    }
    // Unloads while form_ is still whole; the member itself is destroyed after this body has run.
    ~LightweightTest() override { form_.Unload(); }

    // What the form paints itself (its windows paint on top of it on the screen).
    rt::DibSurface Printed() {
        // The bitmap has the size of the client area, so a point in it is the same point in the
        // form.
        RECT c;
        ::GetClientRect(form_.Hwnd(), &c);
        rt::DibSurface s = rt::DibSurface::Create(c.right, c.bottom);
        // The grey is none of the red, blue, white and black that the tests look for, so a spot
        // the form failed to paint cannot pass as one of them.
        s.Fill(0x00808080);
        ::SendMessageW(form_.Hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
        ::GdiFlush();
        // GDI may hold drawing back in a batch; the flush before this makes sure it has reached
        // the bitmap's memory before pixels are read.
        return s;
    }
    rt::Control& C(const wchar_t* name) { return *form_.FindControl(name); }
    // The form knows the host; the Glassy with its counters is the object inside it.
    Glassy& Glass() { return form_.Find<rt::UserControlHost>(L"Glass")->Object<Glassy>(); }

    rt::Form form_;
};

TEST_F(LightweightTest, TheContainerPaintsThemInTableOrderAndWhatCoversThemHidesThem) {
    EXPECT_EQ(C(L"Low").Hwnd(), nullptr);
    EXPECT_EQ(C(L"Glass").Hwnd(), nullptr) << "a windowless user control makes no window";
    const rt::DibSurface s = Printed();
    EXPECT_EQ(s.Color(5, 5), kRed);
    // High begins at (20, 20), so this is its own point (25, 5), in the blue half.
    EXPECT_EQ(s.Color(45, 25), kBlue) << "the higher picture over the lower";
    // This is High's own point (5, 5), in the clear half. Low is red here, yet the result is the
    // form's white: a picture does not blend with the control below it.
    EXPECT_EQ(s.Color(25, 25), kWhite) << "a picture's transparent part shows its container, not what lies beneath";
    // Glass's own corner holds its black dot. Ten pixels in, the red of Under shows instead,
    // because Glass asked for its container's ground there.
    EXPECT_EQ(s.Color(100, 0), kBlack) << "the windowless control's own drawing";
    EXPECT_EQ(s.Color(110, 10), kRed) << "what lies beneath a windowless control is its ground";
    EXPECT_EQ(s.Color(155, 5), kRed);
    // Beneath is red at this point, but Cover's window lies over it, so the form leaves its red
    // out. The point (155, 5) just before is outside Cover and does show it.
    EXPECT_EQ(s.Color(165, 15), kWhite) << "a window above hides the control beneath it from the container's paint";
    EXPECT_EQ(s.Color(5, 105), kWhite);
    // Top's place lies over Mid, which lies over Deep. The expected colour is Mid's ground and not
    // Deep's red, so a window has to be part of what a windowless control sees beneath it.
    EXPECT_EQ(s.Color(25, 105), ::GetSysColor(COLOR_BTNFACE))
        << "a windowless control above the window shows what lies beneath, the window too";
    EXPECT_EQ(s.Color(5, 65), kWhite) << "a hidden control is not painted";
    EXPECT_EQ(s.Color(60, 60), kRed) << "the shape's outline";
    EXPECT_EQ(s.Color(70, 70), kWhite) << "inside an outline: what lies beneath";
    EXPECT_GT(Glass().paints, 0);
}

TEST_F(LightweightTest, AWindowedControlTakesTheLightweightControlsBeneathIntoItsGround) {
    auto& pane = *form_.Find<rt::UserControlHost>(L"Pane1");
    // Pane1 is hidden, so no paint message would come; this call makes it draw into its back
    // buffer all the same. It stands at (0, 0), so its points equal the form's.
    pane.EnsurePainted();
    const rt::Surface& s = pane.GetSurface();
    EXPECT_EQ(s.Pixel(5, 5), kRed);
    EXPECT_EQ(s.Pixel(45, 25), kBlue);
    EXPECT_EQ(s.Pixel(70, 62), kWhite) << "the form beside them";
}

TEST_F(LightweightTest, OnlyAWindowKeptAboveForAControlShowingWhatLiesBeneathCanHideWhatAWindowDraws) {
    // The window is the one that draws, and hideable says whether something above it may cover
    // that drawing and need painting again.
    struct Case {
        const wchar_t* window;
        bool hideable;
    } cases[] = {
        {L"Mid", true},     // the windowless control above it keeps a window and shows what lies beneath
        {L"Text", false},   // the picture above it keeps a window, but hides what lies beneath
        {L"Cover", false},  // nothing above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::LightweightLayer::DrawingMayBeHidden(C(c.window)), c.hideable) << std::wstring(c.window);
    // With Top hidden nothing lies above Mid any more, so the answer has to turn from true to
    // false.
    C(L"Top").SetVisible(false);
    EXPECT_FALSE(rt::LightweightLayer::DrawingMayBeHidden(C(L"Mid"))) << "a hidden control's window hides nothing";
}

TEST_F(LightweightTest, TheTopmostOneTakesTheMouseAndTheWindowsBelowLetItThrough) {
    formtest::EventNames low(C(L"Low"), {L"Click"}), high(C(L"High"), {L"Click"}), over(C(L"Over"), {L"Click"}),
        text(C(L"Text"), {L"Click"});
    int formPresses = 0;
    form_.On(L"MouseDown", [&](rt::Form&, rt::EventArgs&) { ++formPresses; });
    // High is transparent at this point and still takes the click: its whole rectangle counts for
    // the mouse, not just its visible pixels.
    formtest::Click(form_.Hwnd(), 25, 25);
    EXPECT_EQ(high.log(), "Click") << "the later of two takes the mouse over their common part";
    EXPECT_EQ(low.log(), "");
    // (62, 62) is inside Frame and (5, 65) is inside the hidden image. The first click went to
    // High and never reached the form, so the count is two.
    formtest::Click(form_.Hwnd(), 62, 62);
    formtest::Click(form_.Hwnd(), 5, 65);
    EXPECT_EQ(formPresses, 2) << "a shape and a hidden control leave the mouse to what lies beneath";
    // The box's window lets the mouse through where the image above it lies, and only there.
    auto hitTest = [&](int x, int y) {
        // WM_NCHITTEST carries screen coordinates, so the client point is converted first.
        POINT p{x, y};
        ::ClientToScreen(form_.Hwnd(), &p);
        return ::SendMessageW(C(L"Text").Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    // Text spans x 100 to 159 and Over begins at 130. At 140 both are present and the window must
    // step aside by answering HTTRANSPARENT; at 110 Text is alone and keeps the mouse.
    EXPECT_EQ(hitTest(140, 70), HTTRANSPARENT);
    EXPECT_NE(hitTest(110, 70), HTTRANSPARENT);
    formtest::Click(form_.Hwnd(), 140, 70);
    EXPECT_EQ(over.log(), "Click");
    EXPECT_EQ(text.log(), "");
    // The same point as the first click; with High disabled, the press falls through to Low, whose
    // log was empty until now.
    C(L"High").SetEnabled(false);
    formtest::Click(form_.Hwnd(), 25, 25);
    EXPECT_EQ(low.log(), "Click") << "a disabled control takes no mouse";
}

TEST_F(LightweightTest, APressStaysWithItsControlUntilTheLastRelease) {
    formtest::EventLog log;
    log.Listen(C(L"Low"), {L"MouseDown", L"MouseMove", L"MouseUp", L"Click", L"DblClick"});
    log.Listen(C(L"Glass"), {L"MouseDown", L"MouseMove", L"MouseUp", L"Click"});
    rt::EventArgs move;
    C(L"Low").On(L"MouseMove", [&](rt::Control&, rt::EventArgs& a) { move = a; });
    HWND h = form_.Hwnd();
    formtest::Press(h, 5, 5);
    EXPECT_EQ(::GetCapture(), h) << "the container holds the mouse for it";
    // The point lies over Glass, but the press began on Low, so Low must get the move.
    formtest::MoveMouse(h, 110, 10, MK_LBUTTON);
    ASSERT_EQ(move.size(), 4u);
    // Low starts at x 0, so its own coordinate equals the form's: 110 pixels times 15 is 1650
    // twips, far beyond its width of 600.
    EXPECT_EQ(move[2].AsDouble(), 110 * 15) << "coordinates stay its own, outside it too";
    formtest::Release(h, 110, 10);
    EXPECT_EQ(log.Joined(), L"Low.MouseDown Low.MouseMove Low.MouseUp") << "released elsewhere: no click";
    EXPECT_EQ(::GetCapture(), nullptr);
    log.clear();
    // The capture has ended, so the same point now belongs to Glass again.
    formtest::MoveMouse(h, 110, 10);
    formtest::Click(h, 5, 5);
    // A double click whose first click went to another control is a plain press for the second.
    ::SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(110, 10));
    // The double-click message just sent followed a click on Low, so Glass takes it as a first
    // press, and this release completes an ordinary Click.
    formtest::Release(h, 110, 10);
    formtest::DoubleClick(h, 5, 5);
    EXPECT_EQ(log.Joined(),
              L"Glass.MouseMove Low.MouseDown Low.MouseUp Low.Click Glass.MouseDown Glass.MouseUp "
              L"Glass.Click Low.MouseDown Low.MouseUp Low.Click Low.DblClick Low.MouseUp");
}

TEST_F(LightweightTest, AChangeIsPaintedAgainAndAWindowlessControlHearsItsSize) {
    auto& glass = *form_.Find<rt::UserControlHost>(L"Glass");
    // Loading has already told the control its size, 600 twips or 40 pixels.
    EXPECT_EQ(Glass().sizes.back(), 40);
    glass.Move(Px(100, 0, 50, 40));
    EXPECT_EQ(Glass().sizes.back(), 50) << "its new size comes from its container";
    form_.Show();
    // Lets the first paints finish, so that no update area is left over to be mistaken for the one
    // caused by the next step.
    formtest::PumpMessages();
    RECT dirty{};
    EXPECT_FALSE(::GetUpdateRect(form_.Hwnd(), &dirty, FALSE));
    C(L"Hidden").SetVisible(true);
    ASSERT_TRUE(::GetUpdateRect(form_.Hwnd(), &dirty, FALSE));
    // The update area must begin at the place of the image just shown, (0, 60), rather than cover
    // the whole form.
    EXPECT_EQ(dirty.left, 0);
    EXPECT_EQ(dirty.top, 60);
    formtest::PumpMessages();
    // Taken after the pending paints are done, so the difference at the end belongs to Refresh
    // alone.
    const int paints = Glass().paints;
    glass.GetSurface().Refresh();
    ASSERT_TRUE(::GetUpdateRect(form_.Hwnd(), &dirty, FALSE));
    EXPECT_EQ(dirty.left, 100);
    formtest::PumpMessages();
    EXPECT_EQ(Glass().paints, paints + 1) << "painted by the container's next paint";
}

TEST_F(LightweightTest, TheyShowTheirPointerShapes) {
    // The system's hand is a shared cursor that must not be destroyed, so the picture owns a copy.
    // CopyIcon accepts it because Windows treats cursors and icons as one kind of handle.
    auto hand = rt::Picture::FromIcon(rt::UniqueIcon(::CopyIcon(::LoadCursorW(nullptr, IDC_HAND))));
    ASSERT_TRUE(hand);
    // 99 selects the control's own MouseIcon, and 11 is the wait cursor. The points checked below
    // lie outside the part the two images share.
    C(L"High").SetProperty(L"MousePointer", 99);
    C(L"High").SetProperty(L"MouseIcon", hand);
    C(L"Low").SetProperty(L"MousePointer", 11);
    form_.Show();
    formtest::PumpMessages();
    auto cursorAt = [&](int x, int y) {
        // The real pointer is moved as well as the message sent. The cursor is cleared in between,
        // so a shape left from an earlier call cannot pass for the answer.
        formtest::PointerTo(form_.Hwnd(), x, y);
        ::SetCursor(nullptr);
        ::SendMessageW(form_.Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form_.Hwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    EXPECT_EQ(cursorAt(45, 45), hand->Icon());
    EXPECT_EQ(cursorAt(5, 5), ::LoadCursorW(nullptr, IDC_WAIT));
}

// Whether a tip of this thread answers at client point (x, y) of the window `container`.
bool TipAt(HWND container, int x, int y) {
    // The enumeration callback captures nothing, so question and result travel through its LPARAM
    // in this struct. It lives on the stack, which is enough because EnumThreadWindows returns
    // only after the last callback.
    struct Search {
        HWND container;
        POINT at;
        bool found;
    } search{container, POINT{x, y}, false};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM lp) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t name[32] = L"";
            ::GetClassNameW(h, name, 32);
            // Tooltips are top-level windows of their own, not children of the container, so they
            // are picked out by class name. Returning TRUE moves on to the next window.
            if (::lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) return TRUE;
            TTHITTESTINFOW hit{};
            hit.hwnd = s->container;
            hit.pt = s->at;
            // The structure's size has to be filled in before the message is sent, since the
            // control uses it to tell which version of the structure it was given.
            hit.ti.cbSize = sizeof(hit.ti);
            // The hit test asks whether a tool is registered at the point, so no tip has to be on
            // display and no hover delay passes.
            if (::SendMessageW(h, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) s->found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST(WindowlessTip, IsThereOnlyWhileItsControlIsShownAndEnabledAndFollowsItsPlace) {
    rt::Form form(L"TipForm", {{L"ClientWidth", 3000}, {L"ClientHeight", 2000}, {L"BorderStyle", 0}},
                  std::vector<rt::ControlSpec>{
                      {kGlassy, L"Tipped", Px(10, 10, 40, 20), L"", {{L"ToolTipText", L"tip"}}},
                      {rt::kPictureBox, L"Page", Px(100, 0, 100, 100), L"", {{L"BorderStyle", 0}, {L"Visible", false}}},
                      {kGlassy, L"OnPage", Px(10, 10, 40, 20), L"", {{L"ToolTipText", L"page tip"}}, L"Page"},
                      {kGlassy, L"Later", Px(10, 50, 40, 20), L"", {{L"ToolTipText", L"later"}, {L"Visible", false}},
                       L"Page"},
                  });
    form.Load();
    HWND h = form.Hwnd();
    auto& tipped = *form.Find<rt::UserControlHost>(L"Tipped");
    // Tipped covers x 10 to 49 and y 10 to 29, so (20, 20) is inside it.
    EXPECT_TRUE(TipAt(h, 20, 20));
    tipped.SetVisible(false);
    EXPECT_FALSE(TipAt(h, 20, 20)) << "hidden";
    tipped.SetVisible(true);
    EXPECT_TRUE(TipAt(h, 20, 20));
    tipped.SetEnabled(false);
    EXPECT_FALSE(TipAt(h, 20, 20)) << "disabled";
    tipped.SetEnabled(true);
    EXPECT_TRUE(TipAt(h, 20, 20));
    // The control can also be disabled from its own side, through its surface; the tip has to
    // follow this state as well as the host's.
    tipped.GetSurface().SetEnabled(false);
    EXPECT_FALSE(TipAt(h, 20, 20)) << "disabled by the control itself";
    tipped.GetSurface().SetEnabled(true);
    EXPECT_TRUE(TipAt(h, 20, 20));
    // The control now covers y 60 to 79. Both points are checked, because a tip left behind at the
    // old place would be as wrong as one missing at the new.
    tipped.Move(Px(10, 60, 40, 20));
    EXPECT_FALSE(TipAt(h, 20, 20)) << "moved away";
    EXPECT_TRUE(TipAt(h, 20, 70));
    tipped.SetVisible(false);
    // A move while hidden must not be lost: once shown again, the tip has to stand at the newest
    // place and not at the one it had when it was hidden.
    tipped.Move(Px(10, 10, 40, 20));
    tipped.SetVisible(true);
    EXPECT_TRUE(TipAt(h, 20, 20)) << "moved while hidden, then shown";
    EXPECT_FALSE(TipAt(h, 20, 70));

    // A page that gets its window when first shown.
    form.FindControl(L"Page")->SetVisible(true);
    // The window is fetched after the page is shown. From here on, the points are relative to the
    // page and no longer to the form.
    HWND page = form.FindControl(L"Page")->Hwnd();
    ASSERT_TRUE(page);
    EXPECT_TRUE(TipAt(page, 20, 20));
    EXPECT_FALSE(TipAt(page, 20, 60)) << "a control hidden when its page was made";
    // Later was hidden when the page got its window, so its tip has to be added when it is shown
    // itself.
    form.FindControl(L"Later")->SetVisible(true);
    EXPECT_TRUE(TipAt(page, 20, 60));
    form.Unload();
}

}  // namespace
