// Twips and pixels, property values, the stored-settings bag, font objects and timers.
#include <gtest/gtest.h>
#include "runtime/forms/font_object.h"
#include "runtime/forms/picture_object.h"
#include "runtime/forms/property_value.h"
#include "runtime/forms/timer.h"
#include "runtime/forms/twips.h"
#include "runtime/forms/user_control.h"
#include "runtime/core/handles.h"

namespace {

// Each row divides twips by twips per pixel and rounds the quotient. The half rows tell the
// rounding rule apart: 37.5 / 15 is 2.5 and must give 2, where adding a half and truncating would
// give 3, while 22.5 / 15 is 1.5 and gives 2 under both rules.
TEST(Twips, ConvertsWithHalvesToEven) {
    struct Case { double twips; double perPixel; int pixels; };
    const Case cases[] = {
        {10500, 15, 700}, {8145, 15, 543},  // the launcher's client area
        {575, 15, 38},                       // 38.33
        {7.5, 15, 0}, {22.5, 15, 2}, {37.5, 15, 2}, {52.5, 15, 4},  // halves go to the even pixel
        {-60000, 15, -4000},                 // off-screen placement
        {1440, 12, 120},                     // 120 dpi
        {18, 12, 2},                         // 1.5 at 120 dpi
        {6e10, 15, INT32_MAX},               // beyond 32 bits: pinned, not undefined
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::TwipsToPixels(c.twips, c.perPixel), c.pixels) << c.twips << " twips at " << c.perPixel;
    }
    // The way back is a plain multiplication that stays a double, 543 * 15 = 8145, so nothing is
    // rounded in this direction.
    EXPECT_DOUBLE_EQ(rt::PixelsToTwips(543, 15), 8145);
}

TEST(Twips, TheScreenHasFifteenTwipsPerPixelAt96Dpi) {
    // The temporary WindowDC lives until the end of this statement, so its handle is still held
    // while GetDeviceCaps reads it.
    const int dpi = ::GetDeviceCaps(rt::WindowDC(nullptr).get(), LOGPIXELSX);
    // An ASSERT, because the figures below hold at this resolution alone: 1440 twips to the inch /
    // 96 dpi = 15 twips per pixel.
    ASSERT_EQ(dpi, 96) << "the Wine session runs at 96 dpi";
    EXPECT_DOUBLE_EQ(rt::TwipsPerPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(rt::TwipsPerPixelY(), 15.0);
    // 2540 himetric units make one inch, hence 96 pixels; the reverse is 32 * 2540 / 96 = 846.67,
    // rounded to 847.
    EXPECT_EQ(rt::HimetricToPixelsX(2540), 96);
    EXPECT_EQ(rt::PixelsToHimetricY(32), 847);  // 846.67
}

TEST(Twips, RectangleEdgesConvertOneByOneSoNeighboursStayAdjacent) {
    // Two tab buttons of the launcher's main window, one above the other.
    RECT upper = rt::TwipsRectToPixels({120, 1930, 3000, 790});
    // The input is left, top, width and height. The upper button's bottom edge is 1930 + 790 =
    // 2720 twips, the same figure as this top, so both round to 181. Converting the height by
    // itself would give 129 + 53 = 182 and make the buttons overlap by one pixel.
    RECT lower = rt::TwipsRectToPixels({120, 2720, 3000, 790});
    EXPECT_EQ(upper.left, 8);
    EXPECT_EQ(upper.top, 129);      // 128.67
    EXPECT_EQ(upper.right, 208);
    EXPECT_EQ(upper.bottom, 181);   // 181.33
    EXPECT_EQ(lower.top, upper.bottom);
}

TEST(PropertyValue, ConvertsAsTheRuntimeDoes) {
    // True counts as -1, not 1, when it is read as a number.
    EXPECT_EQ(rt::PropertyValue(true).AsLong(), -1);
    // Fractions round to a whole number with halves going to the even neighbour, as the pixel
    // conversion does: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(rt::PropertyValue(2.5).AsLong(), 2);
    EXPECT_EQ(rt::PropertyValue(3.5).AsLong(), 4);
    // Blanks around a number are ignored, and text that is no number yields 0 instead of an error.
    EXPECT_EQ(rt::PropertyValue(L" 42 ").AsLong(), 42);
    EXPECT_EQ(rt::PropertyValue(L"abc").AsLong(), 0);
    EXPECT_TRUE(rt::PropertyValue(L"True").AsBool());
    EXPECT_FALSE(rt::PropertyValue(L"0").AsBool());
    // The value is above INT32_MAX, so it checks that a colour with its top bit set passes through
    // without a change of sign or a clamp.
    EXPECT_EQ(rt::PropertyValue(0x8000000Fu).AsColor(), 0x8000000Fu);
    EXPECT_EQ(rt::PropertyValue(-7).AsString(), L"-7");
    EXPECT_EQ(rt::PropertyValue(8.25).AsString(), L"8.25");
}

// AsLong turns "abc" into 0, which a caller can't tell from a real zero. TryLong returns an empty
// optional instead, also for a fraction, trailing letters or a number one past INT32_MAX.
TEST(PropertyValue, TryLongAcceptsOnlyWholeDecimalNumbers) {
    struct Case { const wchar_t* text; bool ok; int32_t value; };
    const Case cases[] = {
        {L"1320", true, 1320}, {L" 7 ", true, 7}, {L"-3", true, -3}, {L"+12", true, 12},
        {L"", false, 0}, {L"12ab", false, 0}, {L"1.5", false, 0}, {L"2147483648", false, 0},
        {L"-2147483648", true, INT32_MIN}, {L"abc", false, 0},
    };
    for (const auto& c : cases) {
        auto v = rt::PropertyValue(c.text).TryLong();
        // The message carries the length of the text, since a narrow stream does not print a wide
        // string as text.
        EXPECT_EQ(v.has_value(), c.ok) << std::wstring(c.text).size();
        // The EXPECT above lets the test go on after a mismatch, so v is checked again before it
        // is dereferenced.
        if (c.ok && v) {
            EXPECT_EQ(*v, c.value);
        }
    }
}

TEST(PropertyValue, EqualityComparesNumbersByValueAndNeverANumberWithAText) {
    EXPECT_EQ(rt::PropertyValue(1), rt::PropertyValue(1.0));
    // Both sides are numbers here, because true counts as -1.
    EXPECT_EQ(rt::PropertyValue(true), rt::PropertyValue(-1));
    EXPECT_NE(rt::PropertyValue(0), rt::PropertyValue(L""));   // a number is always written over ""
    EXPECT_NE(rt::PropertyValue(L"1"), rt::PropertyValue(1));
    EXPECT_EQ(rt::PropertyValue(L"StyleButton1"), rt::PropertyValue(L"StyleButton1"));
    // Two separate font objects are equal when their attributes are, and the face name is compared
    // without case.
    EXPECT_EQ(rt::PropertyValue(rt::Font::Create(L"Tahoma", 8.25)), rt::PropertyValue(rt::Font::Create(L"tahoma", 8.25)));
    EXPECT_NE(rt::PropertyValue(rt::Font::Create(L"Tahoma", 8.25, true)), rt::PropertyValue(rt::Font::Create(L"Tahoma", 8.25)));
    // Pictures compare by object, unlike fonts: a second bitmap of the same size and colour is
    // still a different value.
    auto pic = rt::Picture::SolidBitmap(2, 2, RGB(1, 2, 3));
    EXPECT_EQ(rt::PropertyValue(pic), rt::PropertyValue(pic));
    EXPECT_NE(rt::PropertyValue(pic), rt::PropertyValue(rt::Picture::SolidBitmap(2, 2, RGB(1, 2, 3))));
}

TEST(PropertyBag, KeysMatchWithoutCaseAndReadDefaultsFillGaps) {
    rt::PropertyBag bag;
    bag.Set(L"UseMaskCOlor", true);
    EXPECT_TRUE(bag.ReadProperty(L"UseMaskColor", false).AsBool());
    // A missing key hands back the default given with the call, whatever its type, and does not
    // add an entry to rely on later.
    EXPECT_EQ(bag.ReadProperty(L"ButtonStyle", 1).AsLong(), 1);
    EXPECT_EQ(bag.ReadProperty(L"Caption", L"StyleButton").AsString(), L"StyleButton");
}

TEST(PropertyBag, WritesOnlyValuesThatDifferFromTheirWriteDefault) {
    rt::PropertyBag bag;
    bag.WriteProperty(L"Caption", L"StyleButton1", L"StyleButton1");  // equal: not written
    bag.WriteProperty(L"CaptionEffects", 0, L"");                      // a number over "": written
    bag.WriteProperty(L"ButtonStyle", 7, 1);
    bag.WriteProperty(L"Enabled", true, true);
    // Two of the four writes are kept, in the order they were written, which the index checks
    // below depend on.
    ASSERT_EQ(bag.size(), 2u);
    EXPECT_EQ(bag.Entries()[0].key, L"CaptionEffects");
    EXPECT_EQ(bag.Entries()[1].key, L"ButtonStyle");
    // Writing the default later removes the earlier entry; a different value replaces it in place.
    bag.WriteProperty(L"buttonstyle", 1, 1);
    EXPECT_FALSE(bag.Contains(L"ButtonStyle"));
    // ButtonStyle is gone by now, so CaptionEffects is the sole entry; the key in other case finds
    // it, and 3 replaces 0 without adding a second one.
    bag.WriteProperty(L"CAPTIONEFFECTS", 3, L"");
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag.Entries()[0].value.AsLong(), 3);
}

TEST(PropertyBag, FontsComeOutAsClonesNeverTheStoredObject) {
    auto stored = rt::Font::Create(L"Tahoma", 9.75, true);
    rt::PropertyBag bag;
    bag.Set(L"Font", stored);
    auto read = bag.ReadProperty(L"Font").AsFont();
    ASSERT_TRUE(read);
    // This compares the shared pointers, so it proves a different object; the next check proves
    // that its attributes are the same.
    EXPECT_NE(read, stored);
    EXPECT_TRUE(read->SameAttributes(*stored));
    // Changing the font that was read must not reach the bag, so a second read still finds it
    // bold.
    read->SetBold(false);
    EXPECT_TRUE(bag.ReadProperty(L"Font").AsFont()->Bold());
    auto fallback = rt::Font::Create(L"Arial", 8);
    // The bag is empty, so the default is what comes back, and it is cloned too: a caller never
    // ends up holding the very font it passed in.
    EXPECT_NE(rt::PropertyBag().ReadProperty(L"Font", fallback).AsFont(), fallback);
}

TEST(FontObject, ReportsRealChangesToItsWatchersUntilTheWatchEnds) {
    auto font = rt::Font::Create(L"Tahoma", 8.25);
    // Declared before the watch, because the callback appends to it by reference and must not
    // outlive it.
    std::vector<std::wstring> seen;
    {
        rt::FontWatch watch = font->Watch([&](std::wstring_view a) { seen.emplace_back(a); });
        font->SetBold(true);
        font->SetBold(true);  // no change, no notice
        font->SetSize(9.75);
        font->SetName(L"Arial");
        font->SetUnderline(true);
    }
    font->SetItalic(true);  // watch ended
    // The notices name the changed attribute in call order. The repeated SetBold adds nothing, and
    // Italic is missing because the watch was destroyed at the end of its block.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Bold", L"Size", L"Name", L"Underline"}));
    auto clone = font->Clone();
    EXPECT_TRUE(clone->SameAttributes(*font));
    EXPECT_NE(clone.get(), font.get());
}

// Height in pixels is points * 96 / 72, so 8.25 points give 11. It is stored as a negative number,
// which tells GDI to match the character height and not the cell height.
TEST(FontObject, MakesItsGdiFontFromSizeInPointsAtTheScreenResolution) {
    auto font = rt::Font::Create(L"Tahoma", 8.25, true, false, true);
    LOGFONTW lf{};
    ASSERT_TRUE(::GetObjectW(font->Handle(), sizeof(lf), &lf));
    EXPECT_EQ(lf.lfHeight, -11);  // 8.25 pt at 96 dpi
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfUnderline);
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
    // These sizes fall exactly between two pixels: 9.375 gives 12.5 and becomes 12, 10.875 gives
    // 14.5 and becomes 14, 11.625 gives 15.5 and becomes 16.
    for (auto [points, height] : {std::pair{9.375, -12L}, std::pair{10.875, -14L}, std::pair{11.625, -16L}}) {
        // The temporary font lasts until the whole expression is done, so its handle is still
        // valid when GetObjectW reads it.
        ASSERT_TRUE(::GetObjectW(rt::Font::Create(L"Tahoma", points)->Handle(), sizeof(lf), &lf));
        EXPECT_EQ(lf.lfHeight, height) << points << " pt: half pixels go to the even height";
    }
}

// Fire runs a tick at once, with no waiting, and returns whether the handler ran. The timer is
// never enabled explicitly here, so the interval alone starts it.
TEST(TimerTest, TicksOnlyWhileEnabledWithAnInterval) {
    int ticks = 0;
    rt::Timer timer([&] { ++ticks; });
    EXPECT_FALSE(timer.Fire()) << "interval 0 never ticks";
    timer.SetInterval(500);
    EXPECT_TRUE(timer.Fire());
    EXPECT_TRUE(timer.Fire());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Fire());
    // A tick already queued when the timer stopped does not run.
    ::SendMessageW(timer.Hwnd(), WM_TIMER, timer.TickId(), 0);
    // Still two: neither the Fire on the disabled timer nor the WM_TIMER sent to its window
    // reached the handler.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.TickCount(), 2u);
}

TEST(TimerTest, AHandlerThatPumpsMessagesGetsNoNestedTickOfItsOwnTimer) {
    int depth = 0, maxDepth = 0;
    // The handler has to fire the timer it belongs to, so it goes through a pointer that is filled
    // in once the timer exists.
    rt::Timer* self = nullptr;
    rt::Timer timer([&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // This call comes while the tick is still running and must do nothing; if it ran the
        // handler, the two would call each other without end.
        self->Fire();
        --depth;
    });
    self = &timer;
    timer.SetInterval(100);
    timer.Fire();
    // Exactly 1 also shows that the handler did run; a timer left at interval 0 would leave this
    // at 0.
    EXPECT_EQ(maxDepth, 1);
}

TEST(TimerTest, UnderManualTimersOnlyFireTicksUntilTheScopeEnds) {
    int ticks = 0;
    rt::Timer timer([&] { ++ticks; });
    MSG msg;
    {
        rt::ScopedManualTimers manual;
        // An interval of 1 ms would fall due many times in the 50 ms wait below, so a timeout
        // there means that no system timer is running.
        timer.SetInterval(1);
        // No tick is waiting however long the machine took meanwhile, nor comes while we wait.
        EXPECT_EQ(::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER), static_cast<DWORD>(WAIT_TIMEOUT));
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        EXPECT_EQ(ticks, 0);
        EXPECT_TRUE(timer.Fire());
        EXPECT_EQ(ticks, 1);
    }
    // Started again afterwards, it ticks by itself.
    timer.SetInterval(2);
    // The loop ends at the first tick after the one from Fire, and gives up after 200 waits of 50
    // ms, about ten seconds, so a timer that never restarts fails the test instead of hanging it.
    for (int i = 0; i < 200 && ticks == 1; ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    EXPECT_GE(ticks, 2);
}

TEST(TimerTest, RealTicksArriveThroughTheMessageQueue) {
    int ticks = 0;
    rt::Timer timer([&] { ++ticks; });
    timer.SetInterval(1);
    // No sleeping: wait on the queue itself until the system delivers the first WM_TIMER.
    MSG msg;
    for (int i = 0; i < 200 && ticks == 0; ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    // At least one and not exactly one, because at 1 ms a single pass of the inner loop may
    // dispatch several ticks.
    EXPECT_GE(ticks, 1);
}

}  // namespace
