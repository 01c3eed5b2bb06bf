/*
 * Checks that SetWindowAlpha makes a real window translucent, by reading style and opacity back
 * from Windows after each call. It also covers refused values, repeated calls and a window that no
 * longer exists.
 */
#include <gtest/gtest.h>
#include "common/window_alpha.h"
#include "harness/harness.h"

namespace {

struct Layered { bool layered; BYTE alpha; };
// Opacity is asked for only when the window is layered and stays 0 otherwise, so alpha 0 means
// something only together with layered.
Layered Read(HWND w) {
    BYTE alpha = 0;
    DWORD flags = 0;
    bool layered = (::GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    if (layered) ::GetLayeredWindowAttributes(w, nullptr, &alpha, &flags);
    return {layered, alpha};
}

TEST(SetWindowAlpha, AppliesOpacityInRange) {
    harness::TestWindow w;
    // 0 and 255 are the two ends of the accepted range.
    for (int16_t a : {int16_t(0), int16_t(243), int16_t(245), int16_t(255)}) {
        EXPECT_EQ(common::SetWindowAlpha(w.hwnd(), a), common::kAlphaApplied) << a;
        Layered l = Read(w.hwnd());
        EXPECT_TRUE(l.layered);
        EXPECT_EQ(l.alpha, a);
    }
}

TEST(SetWindowAlpha, OutOfRangeChangesNothing) {
    harness::TestWindow w;
    LONG_PTR before = ::GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE);
    // Cut down to a byte, 256 would become 0 and -1 would become 255, so the range has to be
    // tested before any conversion.
    EXPECT_EQ(common::SetWindowAlpha(w.hwnd(), 256), common::kAlphaOutOfRange);
    EXPECT_EQ(common::SetWindowAlpha(w.hwnd(), -1), common::kAlphaOutOfRange);
    EXPECT_EQ(::GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE), before);
}

TEST(SetWindowAlpha, SecondCallKeepsOneStyleAndTakesTheNewOpacity) {
    harness::TestWindow w;
    ASSERT_EQ(common::SetWindowAlpha(w.hwnd(), 100), common::kAlphaApplied);
    LONG_PTR style = ::GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE);
    ASSERT_EQ(common::SetWindowAlpha(w.hwnd(), 200), common::kAlphaApplied);
    EXPECT_EQ(::GetWindowLongPtrW(w.hwnd(), GWL_EXSTYLE), style);
    EXPECT_EQ(Read(w.hwnd()).alpha, 200);
}

TEST(SetWindowAlpha, FailedStepReportsTwo) {
    harness::TestWindow w;
    HWND gone = w.hwnd();
    ::DestroyWindow(gone);
    // 128 is in range, so only the destroyed window can cause the failure.
    EXPECT_EQ(common::SetWindowAlpha(gone, 128), common::kAlphaFailed);
}

}  // namespace
