// The multi-look button on a shown form with the real pointer: MouseOver and MouseOut from the
// 3 ms poll, the custom scheme's hover colours, dragging off and back, and look 11's copy of the
// parent's pixels (which reads the screen, so the form must be uncovered).
#include <gtest/gtest.h>

#include <windows.h>
#include <initializer_list>
#include <string>
#include <vector>
#include "controls/multi_look_button.h"
#include "face_test_support.h"
#include "runtime/core/dib_surface.h"
#include "runtime/core/text.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/user_control_host.h"

namespace {

using controls::MultiLookButton;
using facetest::Rgb;

// The button size in pixels. The fixture multiplies it by 15 for twips, so a button is 1125 by 345
// twips, while surfaces and client coordinates stay in pixels.
constexpr int kW = 75, kH = 23;

// The form's picture tells every pixel's place: (x, y, 77) for x and y below 256.
COLORREF PlaceColour(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 77); }

// Returns a picture whose pixels give away any shift in a copy of it. CopyImage makes a second
// bitmap for the picture to own, because the surface s is local and gone when the function
// returns.
std::shared_ptr<rt::Picture> PlacePicture(int w, int h) {
    rt::DibSurface s = rt::DibSurface::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Row(y)[x] = rt::PixelOf(PlaceColour(x, y));
    return rt::Picture::FromBitmap(
        rt::UniqueBitmap(reinterpret_cast<HBITMAP>(::CopyImage(s.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))));
}

// Records "Name.Event" for events of one button of the shared form, until the scope ends.
class Events {
public:
    // Subscribes one handler per name in the list and keeps each id for the destructor. The
    // handlers capture this, so the object must stay at one address for as long as they are
    // attached.
    Events(rt::Control& control, std::initializer_list<const wchar_t*> events) : control_(control) {
        for (const wchar_t* e : events) {
            // The text is built once here and captured by value, so a handler does no conversion
            // and holds no pointer into the list.
            const std::string entry = rt::ToUtf8(control.Name()) + "." + rt::ToUtf8(e);
            ids_.push_back(control.On(e, [this, entry](rt::Control&, rt::EventArgs&) { entries_.push_back(entry); }));
        }
    }
    // The button belongs to the shared form and outlives this log. A handler left attached would
    // write into entries_ after it is destroyed.
    ~Events() {
        for (int id : ids_) control_.Off(id);
    }
    // A copy would detach the same ids a second time, and the handlers would still write to the
    // first object.
    Events(const Events&) = delete;
    Events& operator=(const Events&) = delete;
    std::string Joined() const {
        std::string all;
        // The space goes before each entry but the first, so an empty log gives an empty string
        // and the tests can compare whole sequences.
        for (const std::string& e : entries_) all += (all.empty() ? "" : " ") + e;
        return all;
    }
    void clear() { entries_.clear(); }

private:
    rt::Control& control_;
    std::vector<int> ids_;
    std::vector<std::string> entries_;
};

// One form serves the whole suite, so a button's look, size and hover carry over from test to
// test. Each test therefore works on its own button, apart from the two that share Hover, and both
// of those leave it with the hover ended.
class ShownMultiLook : public ::testing::Test {
protected:
    // A button at pixel (x, y) of the form.
    static rt::ControlSpec At(const wchar_t* name, int x, int y, rt::StoredSettings settings) {
        settings.push_back({L"TX", L""});
        // Positions and sizes are given in pixels and stored in twips: Glass at (40, 30) becomes
        // (600, 450).
        return rt::ControlSpec(controls::kMultiLookButton, name, {x * 15, y * 15, kW * 15, kH * 15}, L"",
                               std::move(settings));
    }
    static void SetUpTestSuite() {
        // The buttons lie clear of each other and of the resting point (240, 170). Even Wide,
        // which one test enlarges to 100 by 30, ends before x = 240 and y = 160. A new or larger
        // button must keep that point free.
        std::vector<rt::ControlSpec> table = {
            At(L"Glass", 40, 30, {{L"BTYPE", 11}}),
            At(L"Later", 140, 30, {{L"BTYPE", 2}}),
            At(L"Hover", 40, 80, {{L"BTYPE", 9}, {L"COLTYPE", 3}}),
            At(L"Custom", 140, 80, {{L"BTYPE", 1}, {L"COLTYPE", 2}, {L"BCOL", RGB(200, 100, 50)}, {L"BCOLO", RGB(50, 100, 200)}}),
            At(L"Drag", 40, 130, {{L"BTYPE", 1}, {L"COLTYPE", 3}}),
            At(L"Wide", 140, 130, {{L"BTYPE", 11}}),
        };
        form_ = new rt::Form(L"ShownMultiLookForm",
                             {{L"ClientWidth", 250 * 15}, {L"ClientHeight", 180 * 15}, {L"Picture", PlacePicture(250, 180)}},
                             std::move(table));
        // The form has to be on the screen with its messages handled before any test runs, since
        // look 11 copies real screen pixels.
        form_->Show();
        formtest::PumpMessages();
    }
    static void TearDownTestSuite() {
        // Unload comes first because it needs the object that the next line deletes.
        form_->Unload();
        delete form_;
        form_ = nullptr;
    }
    // The real pointer stays where the last test left it, so each test starts by moving it off the
    // buttons. Otherwise a hover could begin before the test asks for one.
    void SetUp() override { Away(); }
    // The pointer over the form, away from every button.
    static void Away() { formtest::PointerTo(form_->Hwnd(), 240, 170); }
    static rt::UserControlHost& Host(const wchar_t* name) { return *form_->Find<rt::UserControlHost>(name); }
    static MultiLookButton& Get(const wchar_t* name) { return Host(name).Object<MultiLookButton>(); }
    static HWND Hwnd(const wchar_t* name) { return Host(name).Hwnd(); }
    static COLORREF Pixel(const wchar_t* name, int x, int y) { return Host(name).GetSurface().Pixel(x, y); }
    // The pointer onto the button and the move it makes there.
    static void Over(const wchar_t* name, WPARAM keys = 0) {
        // Two steps are needed: the poll looks at where the real pointer is, while the button
        // reacts to the mouse message. keys goes into that message, so MK_LBUTTON turns the move
        // into a drag.
        formtest::PointerTo(Hwnd(name), 30, 10);
        formtest::MoveMouse(Hwnd(name), 30, 10, keys);
    }
    static rt::Form* form_;
};
rt::Form* ShownMultiLook::form_ = nullptr;

TEST_F(ShownMultiLook, OneMouseOverPerStayAndOneMouseOutWhenThePollFindsThePointerGone) {
    MultiLookButton& b = Get(L"Hover");
    rt::Timer* poll = b.OverTimer();
    ASSERT_NE(poll, nullptr);
    EXPECT_EQ(poll->Interval(), 3u);
    EXPECT_FALSE(poll->Running()) << "no poll before a hover";
    // The log is attached before the pointer arrives, so it also shows the order of the first
    // events.
    Events log(Host(L"Hover"), {L"MouseOver", L"MouseOut", L"MouseMove"});

    Over(L"Hover");
    formtest::MoveMouse(Hwnd(L"Hover"), 31, 11);
    // The first move raises MouseMove and then MouseOver; the second, inside the same stay, raises
    // MouseMove alone.
    EXPECT_EQ(log.Joined(), "Hover.MouseMove Hover.MouseOver Hover.MouseMove");
    EXPECT_TRUE(b.Hovering());
    EXPECT_TRUE(poll->Running());
    EXPECT_EQ(Rgb(Pixel(L"Hover", 37, 0)), Rgb(RGB(0, 0, 128))) << "look 9's hot frame";

    // Fire returns true only while the timer runs, so this line also proves that the poll goes on
    // after a tick that finds the pointer still there.
    ASSERT_TRUE(poll->Fire());  // still over: nothing
    EXPECT_TRUE(b.Hovering());

    // Emptied here so that the next comparison sees only what leaving causes.
    log.clear();
    Away();
    ASSERT_TRUE(poll->Fire());
    EXPECT_EQ(log.Joined(), "Hover.MouseOut");
    EXPECT_FALSE(b.Hovering());
    EXPECT_FALSE(poll->Running()) << "the poll stops with the hover";
    EXPECT_EQ(Rgb(Pixel(L"Hover", 37, 0)), Rgb(RGB(192, 192, 192)));
    // A stopped timer refuses to fire, so no second MouseOut can follow.
    EXPECT_FALSE(poll->Fire());
}

// The pointer does not move in this test. Only the window under it changes, so lying inside the
// button's rectangle is not enough to keep the hover.
TEST_F(ShownMultiLook, AWindowCoveringTheButtonEndsTheHover) {
    MultiLookButton& b = Get(L"Hover");
    Over(L"Hover");
    ASSERT_TRUE(b.Hovering());
    // Attached after the hover began and limited to MouseOut, so the comparison below fails if the
    // event is missing or comes twice.
    Events log(Host(L"Hover"), {L"MouseOut"});
    RECT r;
    ::GetWindowRect(Hwnd(L"Hover"), &r);
    // A topmost popup with exactly the button's screen rectangle. The owner object destroys it
    // even if an assertion leaves the test early.
    rt::UniqueWindow cover(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"BUTTON", L"", WS_POPUP | WS_VISIBLE | BS_PUSHBUTTON,
                                             r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                             ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(cover);
    // The poll's own ticks may find the cover while the window is made; otherwise tick once.
    formtest::PumpMessages();
    // Whether a real tick during the pumping or this one found the cover, the log must hold a
    // single MouseOut.
    if (b.OverTimer()->Running()) b.OverTimer()->Fire();
    EXPECT_EQ(log.Joined(), "Hover.MouseOut");
    EXPECT_FALSE(b.Hovering());
    EXPECT_FALSE(b.OverTimer()->Running());
    // The cover must be gone and the form repainted before the next test, because look 11 reads
    // the screen.
    cover.reset();
    formtest::PumpMessages();
}

// Two pixels are watched: (37, 11) in the middle of the face and (37, 21) on the lower edge.
// Shading by -64 stops at zero, so (50, 100, 200) gives (0, 36, 136) and not a wrapped red value.
TEST_F(ShownMultiLook, CustomSchemeHoversInBackOverAndKeepsBackColor) {
    MultiLookButton& b = Get(L"Custom");
    b.Refresh();
    EXPECT_EQ(Rgb(Pixel(L"Custom", 37, 11)), Rgb(RGB(200, 100, 50)));
    Over(L"Custom");
    EXPECT_EQ(Rgb(Pixel(L"Custom", 37, 11)), Rgb(RGB(50, 100, 200)));
    // Edges come from BackOver too: shadow (50, 100, 200) shaded by -64.
    EXPECT_EQ(Rgb(Pixel(L"Custom", 37, 21)), Rgb(RGB(0, 36, 136)));
    // The hover colour is used for drawing only. The property and the palette keep the normal
    // colour, which is what lets the face return to it afterwards.
    EXPECT_EQ(b.BackColor(), RGB(200, 100, 50));
    EXPECT_EQ(Rgb(b.CurrentPalette().face), Rgb(RGB(200, 100, 50)));
    Away();
    // Moving the pointer away sends the button no message here; this tick ends the hover and
    // repaints the face.
    b.OverTimer()->Fire();
    EXPECT_EQ(Rgb(Pixel(L"Custom", 37, 11)), Rgb(RGB(200, 100, 50)));
}

// Follows one press through leaving, returning and leaving again. Pixel (37, 1), just inside the
// top edge, tells the faces apart: 128 when down, 255 when up.
TEST_F(ShownMultiLook, DraggingOffAndBackWhilePressed) {
    const HWND h = Hwnd(L"Drag");
    Events log(Host(L"Drag"), {L"MouseDown", L"MouseUp", L"Click", L"MouseOver"});
    Over(L"Drag");
    formtest::Press(h, 30, 10);
    EXPECT_EQ(Rgb(Pixel(L"Drag", 37, 1)), Rgb(RGB(128, 128, 128))) << "down";
    Away();
    // The point is in the button's client coordinates and outside its 75 by 23 area, left of it
    // and below it. MK_LBUTTON says that the button is still held.
    formtest::MoveMouse(h, -20, 60, MK_LBUTTON);
    EXPECT_EQ(Rgb(Pixel(L"Drag", 37, 1)), Rgb(RGB(255, 255, 255))) << "up while off the button";
    Over(L"Drag", MK_LBUTTON);
    EXPECT_EQ(Rgb(Pixel(L"Drag", 37, 1)), Rgb(RGB(128, 128, 128))) << "down again";
    EXPECT_FALSE(Get(L"Drag").Hovering()) << "a drag over the button clears the hover flag";
    Away();
    formtest::MoveMouse(h, -20, 60, MK_LBUTTON);
    formtest::Release(h, -20, 60);
    // MouseOver appears once although the pointer came back, since a return with the mouse button
    // held does not start a new hover.
    EXPECT_EQ(log.Joined(), "Drag.MouseOver Drag.MouseDown Drag.MouseUp") << "released off the button: no Click";
    Get(L"Drag").OverTimer()->Fire();
}

TEST_F(ShownMultiLook, Look11ShowsTheParentUnderItTakenAtItsPixelPosition) {
    MultiLookButton& b = Get(L"Glass");
    ASSERT_TRUE(b.Background());
    // The stored copy has the button's own width, so button pixel (x, y) needs no offset when it
    // is drawn.
    EXPECT_EQ(b.Background().Width(), kW);
    EXPECT_EQ(Host(L"Glass").Bounds().height, kH * 15) << "the button is back at its height";
    // Three points near two corners and in the middle. The button stands at (40, 30), so its pixel
    // (37, 11) must show the form's pixel (77, 41), which is the colour (77, 41, 77).
    for (POINT p : {POINT{2, 2}, POINT{37, 11}, POINT{72, 20}})
        EXPECT_EQ(Rgb(Pixel(L"Glass", p.x, p.y)), Rgb(PlaceColour(40 + p.x, 30 + p.y))) << p.x << "," << p.y;
}

TEST_F(ShownMultiLook, SwitchingToLook11AtRunTimeCapturesAtOnce) {
    MultiLookButton& b = Get(L"Later");
    EXPECT_FALSE(b.Background());
    // No messages are pumped after this call, so the copy has to be taken inside the setter
    // itself.
    b.SetButtonType(11);
    ASSERT_TRUE(b.Background());
    for (POINT p : {POINT{2, 2}, POINT{70, 19}})
        EXPECT_EQ(Rgb(Pixel(L"Later", p.x, p.y)), Rgb(PlaceColour(140 + p.x, 30 + p.y))) << p.x << "," << p.y;
}

TEST_F(ShownMultiLook, Look11StoreFollowsALargerButton) {
    rt::UserControlHost& host = Host(L"Wide");
    rt::TwipsRect bounds = host.Bounds();
    bounds.width = 100 * 15;
    bounds.height = 30 * 15;
    // The new size is 100 by 30 pixels at the same position, and the pumping lets the button take
    // its larger copy before it is read.
    host.Move(bounds);
    formtest::PumpMessages();
    MultiLookButton& b = Get(L"Wide");
    EXPECT_EQ(b.Background().Width(), 100);
    EXPECT_EQ(b.Background().Height(), 30);
    // Each point lies outside the old 75 by 23 area: (90, 5) to the right, (5, 27) below and (98,
    // 28) both. A copy of the old size could not supply them.
    for (POINT p : {POINT{90, 5}, POINT{5, 27}, POINT{98, 28}})
        EXPECT_EQ(Rgb(Pixel(L"Wide", p.x, p.y)), Rgb(PlaceColour(140 + p.x, 130 + p.y))) << p.x << "," << p.y;
}

}  // namespace
