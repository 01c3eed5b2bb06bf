// Controls in layers: a later control of a table lies above the earlier ones, on screen too, with or
// without a window of its own; a transparent user control takes what lies beneath it as its ground,
// pictures with alpha blend over what they cover, and a form carries its window icon.
#include <functional>
#include <gtest/gtest.h>
#include <atomic>
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"
#include "runtime/forms/form.h"
#include "runtime/forms/form_test_support.h"
#include "runtime/forms/intrinsic_controls.h"
#include "runtime/forms/user_control_host.h"

namespace {

// A transparent control: its ground and a black dot in its top-left corner.
class Glass : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
    void Paint() override {
        GetSurface().PaintContainerBackground();
        GetSurface().PSet(0, 0, 0);
        ++paints;
    }
    int paints = 0;
};
inline const rt::ControlKind kGlass = rt::UserControlKind<Glass>(L"Glass");

HWND TopChildAt(HWND parent, int x, int y) { return ::ChildWindowFromPointEx(parent, POINT{x, y}, CWP_SKIPINVISIBLE); }

// 15 twips to the pixel: (x, y, w, h) in pixels.
rt::TwipsRect Px(int x, int y, int w, int h) { return {x * 15, y * 15, w * 15, h * 15}; }

// A window of one colour, without a border: a picture box.
rt::StoredSettings Box(rt::OleColor colour, rt::StoredSettings more = {}) {
    more.insert(more.begin(), {{L"BackColor", colour}, {L"BorderStyle", 0}});
    return more;
}

class StackingTest : public ::testing::Test {
protected:
    rt::Form form_{L"StackForm",
                   {{L"ClientWidth", 3000}, {L"ClientHeight", 2000}, {L"BorderStyle", 0}, {L"BackColor", 0xFFFFFF}},
                   std::vector<rt::ControlSpec>{
                       {rt::kPictureBox, L"Under", Px(0, 0, 30, 30), L"", Box(0x0000FF)},
                       {rt::kPictureBox, L"Hidden", Px(20, 0, 10, 10), L"", Box(0x00FF00, {{L"Visible", false}})},
                       {kGlass, L"Glass1", Px(10, 10, 40, 40), L""},
                       {rt::kPictureBox, L"Over", Px(40, 40, 20, 20), L"", Box(0xFF0000)},
                       {rt::kPictureBox, L"Page", Px(100, 0, 60, 60), L"", Box(0x808080)},
                       {rt::kPictureBox, L"First", Px(0, 0, 30, 30), L"", Box(0xC0C0C0), L"Page"},
                       {rt::kPictureBox, L"Second", Px(10, 10, 30, 30), L"", Box(0xC0C0C0), L"Page"},
                   }};
    rt::UserControlHost& Glass1() { return *form_.Find<rt::UserControlHost>(L"Glass1"); }
    HWND Hwnd(const wchar_t* name) { return form_.FindControl(name)->Hwnd(); }
};

TEST_F(StackingTest, ALaterControlLiesAboveAnEarlierOneInItsContainer) {
    form_.Show();
    EXPECT_EQ(TopChildAt(form_.Hwnd(), 15, 15), Glass1().Hwnd());
    EXPECT_EQ(TopChildAt(form_.Hwnd(), 5, 5), Hwnd(L"Under"));
    EXPECT_EQ(TopChildAt(form_.Hwnd(), 45, 45), Hwnd(L"Over"));
    EXPECT_EQ(TopChildAt(Hwnd(L"Page"), 15, 15), Hwnd(L"Second"));
    EXPECT_EQ(TopChildAt(Hwnd(L"Page"), 5, 5), Hwnd(L"First"));
}

TEST_F(StackingTest, ATransparentControlPaintsTheVisibleSiblingsBelowIt) {
    form_.Show();
    formtest::PumpMessages();
    const rt::Surface& s = Glass1().GetSurface();  // at (10, 10) on the form
    EXPECT_EQ(s.Pixel(0, 0), RGB(0, 0, 0)) << "its own drawing on top";
    EXPECT_EQ(s.Pixel(5, 5), RGB(255, 0, 0)) << "the box below it";
    EXPECT_EQ(s.Pixel(15, 5), RGB(255, 0, 0)) << "a hidden sibling is not part of the ground";
    EXPECT_EQ(s.Pixel(25, 25), RGB(255, 255, 255)) << "the form beside the box";
    EXPECT_EQ(s.Pixel(35, 35), RGB(255, 255, 255)) << "the box above it is not its ground";
}

TEST_F(StackingTest, TheGroundFollowsAChangeBeneathAtTheNextPaint) {
    form_.Show();
    formtest::PumpMessages();
    const int before = Glass1().Object<Glass>().paints;
    form_.FindControl(L"Under")->SetProperty(L"BackColor", 0x00FFFF);
    ::RedrawWindow(Glass1().Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(Glass1().Object<Glass>().paints, before);
    EXPECT_EQ(Glass1().GetSurface().Pixel(5, 5), RGB(255, 255, 0));
}

TEST(TransparentGround, ATransparentLabelFarFromTheControlsCornerKeepsItsText) {
    // The label's text lies well inside the glass, away from its top-left corner.
    rt::Form form{L"TextGround",
                  {{L"ClientWidth", 4500}, {L"ClientHeight", 1500}, {L"BorderStyle", 0}, {L"BackColor", 0xFFFFFF}},
                  std::vector<rt::ControlSpec>{
                      {rt::kLabel, L"Text", Px(160, 40, 100, 19), L"",
                       {{L"Caption", L"XXXXXXXX"}, {L"BackStyle", 0}, {L"ForeColor", 0x008000}}},
                      {kGlass, L"G", Px(0, 0, 290, 90), L""}}};
    form.Show();
    formtest::PumpMessages();
    auto& glass = *form.Find<rt::UserControlHost>(L"G");
    ::RedrawWindow(glass.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int inked = 0;  // the text is smoothed: count the pixels tinted green
    for (int y = 40; y < 59; ++y)
        for (int x = 160; x < 260; ++x) {
            const COLORREF c = glass.GetSurface().Pixel(x, y);
            inked += GetGValue(c) > GetRValue(c) + 40;
        }
    EXPECT_GT(inked, 20) << "the label's text shows through the control above it";
    EXPECT_EQ(glass.GetSurface().Pixel(270, 45), RGB(255, 255, 255)) << "the form beside the label";
}

// A windowless control that shows its ground and a black dot in its top-left corner.
class Dot : public rt::UserControl {
public:
    static constexpr const wchar_t* kEvents = L"";
    bool Windowless() const override { return true; }
    void Paint() override { GetSurface().PSet(0, 0, 0); }
};
inline const rt::ControlKind kDot = rt::UserControlKind<Dot>(L"Dot");

// Controls above and below windows, as the screen shows them: an image over a window, a window over
// an image, a windowless control over a window and a shape's outline over a window.
class OnScreenOrderTest : public ::testing::Test {
protected:
    static rt::StoredSettings Red(int w, int h) {
        return {{L"Picture", rt::Picture::SolidBitmap(w, h, RGB(255, 0, 0))}};
    }

    // What the screen shows at client point (x, y) of the form, once every window of it is painted.
    COLORREF Seen(int x, int y) {
        ::RedrawWindow(form_.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        return ::GetPixel(rt::WindowDC(form_.Hwnd()).get(), x, y);
    }
    rt::Control& C(const wchar_t* name) { return *form_.FindControl(name); }

    rt::Form form_{L"OrderForm",
                   {{L"ClientWidth", 3000}, {L"ClientHeight", 3000}, {L"BorderStyle", 0}, {L"BackColor", 0xFFFFFF}},
                   std::vector<rt::ControlSpec>{
                       {rt::kPictureBox, L"Beneath", Px(0, 0, 40, 20), L"", Box(0xFF0000)},
                       {rt::kImage, L"Above", Px(20, 0, 40, 20), L"", Red(40, 20)},
                       {rt::kImage, L"Under", Px(0, 40, 40, 20), L"", Red(40, 20)},
                       {rt::kPictureBox, L"Over", Px(20, 40, 40, 20), L"", Box(0x00FF00)},
                       {rt::kTextBox, L"Ground", Px(0, 80, 40, 20), L"", {{L"BackColor", 0xFF0000}, {L"Text", L""}}},
                       {kDot, L"Dot1", Px(20, 80, 20, 20), L""},
                       {rt::kPictureBox, L"Framed", Px(0, 120, 40, 20), L"", Box(0xFF0000)},
                       {rt::kShape, L"Frame", Px(10, 110, 20, 20), L"", {{L"BorderColor", 0x0000FF}}},
                       {rt::kTextBox, L"Typed", Px(0, 150, 100, 24), L""},
                       {kDot, L"Dot2", Px(30, 150, 70, 24), L""},
                   }};
};

const COLORREF kShownRed = RGB(255, 0, 0), kShownBlue = RGB(0, 0, 255), kShownGreen = RGB(0, 255, 0);

TEST_F(OnScreenOrderTest, AWindowlessControlShowsAboveAnEarlierWindow) {
    form_.Show();
    formtest::PumpMessages();
    EXPECT_EQ(Seen(30, 10), kShownRed) << "the image above the box";
    EXPECT_EQ(Seen(10, 10), kShownBlue) << "the box beside it";
    EXPECT_EQ(Seen(20, 80), RGB(0, 0, 0)) << "the windowless control's drawing above the box";
    EXPECT_EQ(Seen(30, 90), kShownBlue) << "the box beneath it is its ground";
    EXPECT_EQ(Seen(10, 120), kShownRed) << "the shape's outline above the box";
    EXPECT_EQ(Seen(20, 125), kShownBlue) << "the box inside the outline";
}

TEST_F(OnScreenOrderTest, AWindowShowsAboveAnEarlierWindowlessControl) {
    form_.Show();
    formtest::PumpMessages();
    EXPECT_EQ(Seen(30, 50), kShownGreen) << "the box above the image";
    EXPECT_EQ(Seen(10, 50), kShownRed) << "the image beside it";
}

TEST_F(OnScreenOrderTest, TheOrderFollowsShowingHidingAndMoving) {
    form_.Show();
    formtest::PumpMessages();
    C(L"Above").SetVisible(false);
    EXPECT_EQ(Seen(30, 10), kShownBlue) << "hidden: the box shows again";
    C(L"Above").SetVisible(true);
    EXPECT_EQ(Seen(30, 10), kShownRed);
    C(L"Above").Move(Px(100, 0, 40, 20));
    EXPECT_EQ(Seen(30, 10), kShownBlue) << "moved away";
    EXPECT_EQ(Seen(110, 10), kShownRed);
    C(L"Above").Move(Px(10, 0, 40, 20));
    EXPECT_EQ(Seen(15, 10), kShownRed) << "moved back above the box";
    // An earlier box shown beneath an image that lay above no window.
    C(L"Beneath").SetVisible(false);
    C(L"Beneath").Move(Px(0, 40, 10, 20));
    EXPECT_EQ(Seen(5, 50), kShownRed) << "the image alone";
    C(L"Beneath").SetVisible(true);
    EXPECT_EQ(Seen(5, 50), kShownRed) << "the image stays above the box shown beneath it";
}

// What a window beneath a windowless control draws shows through the control at once, as it does
// beside the control: a new colour, and text typed into a text box there.
TEST_F(OnScreenOrderTest, WhatAWindowBeneathAWindowlessControlDrawsShowsThroughAtOnce) {
    form_.Show();
    formtest::PumpMessages();
    ASSERT_EQ(Seen(30, 90), kShownBlue);
    C(L"Ground").SetProperty(L"BackColor", 0x00FF00);
    EXPECT_EQ(Seen(10, 90), kShownGreen) << "beside the control";
    EXPECT_EQ(Seen(30, 90), kShownGreen) << "beneath the control";
    EXPECT_EQ(Seen(20, 80), RGB(0, 0, 0)) << "the control's drawing stays above";

    // Text typed into the box reaches under the control, which covers all but its first 30 pixels.
    auto inked = [&](int left, int right) {
        ::RedrawWindow(form_.Hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        rt::WindowDC screen(form_.Hwnd());
        int dark = 0;
        for (int y = 152; y < 172; ++y)
            for (int x = left; x < right; ++x) dark += GetGValue(::GetPixel(screen.get(), x, y)) < 128;
        return dark;
    };
    ASSERT_EQ(inked(32, 96), 0) << "an empty box";
    for (int i = 0; i < 12; ++i) formtest::Char(C(L"Typed").Hwnd(), L'W');
    EXPECT_GT(inked(4, 30), 20) << "the text beside the control";
    EXPECT_GT(inked(32, 96), 40) << "the text beneath the control";
}

// The pixel of a 32-bit picture's bitmap at (x, 0).
uint32_t BitmapPixel(const rt::Picture& p, int x) {
    std::vector<uint32_t> row(static_cast<size_t>(p.WidthPixels()) * p.HeightPixels());
    BITMAPINFO bi = rt::DibInfo(p.WidthPixels(), -p.HeightPixels());
    rt::WindowDC screen(nullptr);
    ::GetDIBits(screen.get(), p.Bitmap(), 0, p.HeightPixels(), row.data(), &bi, DIB_RGB_COLORS);
    return row[static_cast<size_t>(x)];
}

TEST(PictureWithAlpha, BlendsByItsAlphaAndKeepsItsColoursUnpremultiplied) {
    // Opaque red; blue at half opacity (premultiplied); fully transparent.
    const uint32_t pixels[] = {0xFFFF0000, 0x80000080, 0x00000000};
    auto picture = rt::Picture::FromPremultipliedPixels(3, 1, pixels);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->HasAlpha());
    EXPECT_EQ(BitmapPixel(*picture, 1), 0x800000FFu) << "straight colour for blending by the alpha";
    EXPECT_EQ(BitmapPixel(*picture, 0), 0xFFFF0000u);

    BITMAPINFO bi = rt::DibInfo(3, -1);
    void* bits = nullptr;
    rt::UniqueBitmap target(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* px = static_cast<uint32_t*>(bits);
    std::fill(px, px + 3, 0x00FFFFFFu);  // white
    rt::UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    rt::ScopedSelect use(dc.get(), target.get());
    picture->Render(dc.get(), 0, 0, 3, 1);
    ::GdiFlush();
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[1] & 0xFFFFFF, 0x7F7FFFu) << "half blue over white";
    EXPECT_EQ(px[2] & 0xFFFFFF, 0xFFFFFFu) << "transparent: the ground stays";

    const uint32_t opaque[] = {0xFF102030};
    auto plain = rt::Picture::FromPremultipliedPixels(1, 1, opaque);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->HasAlpha());
    EXPECT_FALSE(rt::Picture::FromPremultipliedPixels(0, 1, opaque));
}

TEST(DeferredPicture, MakesItsPixelsOnceWhenFirstNeededAndDrawsAsTheMadePicture) {
    const uint32_t pixels[] = {0xFFFF0000, 0x80000080, 0x00000000};
    int made = 0;
    auto picture = rt::Picture::Deferred(3, 1, [&] {
        ++made;
        return rt::Picture::FromPremultipliedPixels(3, 1, pixels);
    });
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind(), rt::Picture::Kind::Bitmap);
    EXPECT_EQ(picture->WidthPixels(), 3);
    EXPECT_EQ(picture->HeightPixels(), 1);
    EXPECT_EQ(made, 0) << "the size needs no pixels";
    EXPECT_TRUE(picture->HasAlpha());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(BitmapPixel(*picture, 1), 0x800000FFu);

    // Drawn first, without any other question before: the same blend as the made picture.
    auto drawnFirst = rt::Picture::Deferred(3, 1, [&] {
        ++made;
        return rt::Picture::FromPremultipliedPixels(3, 1, pixels);
    });
    BITMAPINFO bi = rt::DibInfo(3, -1);
    void* bits = nullptr;
    rt::UniqueBitmap target(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* px = static_cast<uint32_t*>(bits);
    std::fill(px, px + 3, 0x00FFFFFFu);
    rt::UniqueMemoryDC dc(::CreateCompatibleDC(nullptr));
    rt::ScopedSelect use(dc.get(), target.get());
    drawnFirst->Render(dc.get(), 0, 0, 3, 1);
    drawnFirst->Render(dc.get(), 0, 0, 3, 1);
    ::GdiFlush();
    EXPECT_EQ(made, 2) << "made once, however often drawn";
    EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(px[2] & 0xFFFFFF, 0xFFFFFFu);

    // Pixels that do not match the promised size, or none at all, leave an empty picture that
    // draws nothing.
    const uint32_t one[] = {0xFF102030};
    for (auto make : {std::function<std::shared_ptr<rt::Picture>()>([&] { return rt::Picture::FromPremultipliedPixels(1, 1, one); }),
                      std::function<std::shared_ptr<rt::Picture>()>([] { return std::shared_ptr<rt::Picture>(); })}) {
        auto wrong = rt::Picture::Deferred(3, 1, make);
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->Bitmap(), nullptr);
        EXPECT_FALSE(wrong->HasAlpha());
        std::fill(px, px + 3, 0x00FFFFFFu);
        wrong->Render(dc.get(), 0, 0, 3, 1);
        ::GdiFlush();
        EXPECT_EQ(px[0] & 0xFFFFFF, 0xFFFFFFu);
    }
    EXPECT_FALSE(rt::Picture::Deferred(0, 1, [] { return std::shared_ptr<rt::Picture>(); }));
}

// Made ahead, a picture's pixels come from a thread of their own while the caller goes on; the
// first use waits for them. A picture dropped before its thread ends leaves nothing behind.
TEST(DeferredPicture, MadeAheadOnAThreadOfItsOwnTheFirstUseWaitsForThePixels) {
    const uint32_t pixels[] = {0xFFFF0000, 0x80000080, 0x00000000};
    rt::UniqueKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    rt::UniqueKernelHandle finished(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    std::atomic<DWORD> makingThread{0};
    std::atomic<int> made{0};
    auto make = [&] {
        makingThread = ::GetCurrentThreadId();
        ::WaitForSingleObject(release.get(), 10000);  // held until the test lets it go on
        ++made;
        auto pixelsMade = rt::Picture::FromPremultipliedPixels(3, 1, pixels);
        ::SetEvent(finished.get());
        return pixelsMade;
    };
    auto picture = rt::Picture::Deferred(3, 1, make);
    picture->MakeAhead();
    picture->MakeAhead();  // already under way: nothing more
    EXPECT_EQ(made, 0) << "the caller did not wait";
    ::SetEvent(release.get());
    EXPECT_TRUE(picture->HasAlpha());
    EXPECT_EQ(made, 1);
    EXPECT_NE(makingThread.load(), ::GetCurrentThreadId());
    EXPECT_EQ(BitmapPixel(*picture, 1), 0x800000FFu);
    picture->MakeAhead();  // made: nothing more
    EXPECT_EQ(made, 1);

    // Dropped while its pixels are being made: the thread finishes alone.
    ::ResetEvent(release.get());
    ::ResetEvent(finished.get());
    auto dropped = rt::Picture::Deferred(3, 1, make);
    dropped->MakeAhead();
    dropped.reset();
    ::SetEvent(release.get());
    EXPECT_EQ(::WaitForSingleObject(finished.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(made, 2);
}

// A form about to be shown starts making its picture before it makes its windows.
TEST(DeferredPicture, AFormShownMakesItsPictureAheadOfItsWindows) {
    const uint32_t pixels[] = {0xFF0000FF};
    std::atomic<DWORD> makingThread{0};
    auto picture = rt::Picture::Deferred(1, 1, [&] {
        makingThread = ::GetCurrentThreadId();
        return rt::Picture::FromPremultipliedPixels(1, 1, pixels);
    });
    rt::Form form(L"AheadForm", {{L"Picture", picture}, {L"BorderStyle", 0}}, std::vector<rt::ControlSpec>{});
    form.Show();
    EXPECT_NE(picture->Bitmap(), nullptr);
    EXPECT_NE(makingThread.load(), 0u);
    EXPECT_NE(makingThread.load(), ::GetCurrentThreadId());
    form.Unload();
}

TEST(FormIcon, TheDesignIconIsTheWindowsIcon) {
    auto icon = rt::Picture::FromIcon(rt::UniqueIcon(::CreateIcon(nullptr, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(),
                                                                  std::vector<BYTE>(32, 0).data())));
    ASSERT_TRUE(icon);
    rt::Form form(L"IconForm", {{L"Icon", icon}}, std::vector<rt::ControlSpec>{});
    form.Load();
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(form.Hwnd(), WM_GETICON, ICON_BIG, 0)), icon->Icon());
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(form.Hwnd(), WM_GETICON, ICON_SMALL, 0)), icon->Icon());
    form.SetIcon(nullptr);
    EXPECT_EQ(::SendMessageW(form.Hwnd(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(::SendMessageW(form.Hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST(FormIcon, AFormWithoutIconHasNone) {
    rt::Form form(L"NoIconForm", {}, std::vector<rt::ControlSpec>{});
    form.Load();
    EXPECT_EQ(::SendMessageW(form.Hwnd(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(::SendMessageW(form.Hwnd(), WM_GETICON, ICON_SMALL, 0), 0);
}

}  // namespace
