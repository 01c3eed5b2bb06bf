// The DIB surface and the scoped selection: row order, refusals, the DC's selection kept and given
// back, ownership moving, and what is deleted when.
#include <gtest/gtest.h>
#include <windows.h>
#include "runtime/core/dib_surface.h"

namespace {

// GetObjectType gives 0 for a handle that names no live GDI object, so this tells whether
// something was deleted without using it.
bool Deleted(HGDIOBJ object) { return ::GetObjectType(object) == 0; }

TEST(DibSurface, RowsCountFromTheTopInBothMemoryOrders) {
    for (rt::DibRows rows : {rt::DibRows::TopDown, rt::DibRows::BottomUp}) {
        SCOPED_TRACE(rows == rt::DibRows::TopDown ? "top-down" : "bottom-up");
        rt::DibSurface s = rt::DibSurface::Create(3, 2, rows);
        ASSERT_TRUE(s);
        EXPECT_EQ(s.Width(), 3);
        EXPECT_EQ(s.Height(), 2);
        // Three pixels of four bytes each make 12 bytes a row.
        EXPECT_EQ(s.Stride(), 12);
        EXPECT_EQ(s.Pixel(2, 1), 0u) << "a new surface is all zero";
        ASSERT_NE(::SetPixelV(s.Dc(), 2, 0, RGB(10, 20, 30)), FALSE);
        // A pixel holds red in the high byte and a COLORREF holds it in the low one: RGB(10, 20,
        // 30) is 0x1e140a as a COLORREF and 0x0a141e in the bitmap.
        EXPECT_EQ(s.Pixel(2, 0), 0x0a141eu);
        EXPECT_EQ(s.Color(2, 0), RGB(10, 20, 30));
        // Row 0 is the top row in both orders. Bottom-up memory keeps it last, so pixel (2, 0) of
        // this 3 x 2 surface is at index 2 top-down and at 1 * 3 + 2 = 5 bottom-up.
        const size_t memoryRow = rows == rt::DibRows::TopDown ? 0 : 1;
        EXPECT_EQ(s.Bits()[memoryRow * 3 + 2], 0x0a141eu);
        EXPECT_EQ(s.Row(0), s.Bits() + memoryRow * 3);

        s.Row(1)[0] = rt::PixelOf(RGB(200, 100, 50));
        EXPECT_EQ(::GetPixel(s.Dc(), 0, 1), RGB(200, 100, 50)) << "direct writes show through the DC";

        s.Fill(rt::PixelOf(RGB(1, 2, 3)));
        EXPECT_EQ(::GetPixel(s.Dc(), 2, 0), RGB(1, 2, 3));
        // One step past each edge. Pixel answers 0 there, which a black pixel also gives, so only
        // Color tells outside from black.
        for (auto outside : {POINT{-1, 0}, POINT{3, 0}, POINT{0, 2}, POINT{0, -1}}) {
            EXPECT_EQ(s.Color(outside.x, outside.y), CLR_INVALID);
            EXPECT_EQ(s.Pixel(outside.x, outside.y), 0u);
        }
    }
}

TEST(DibSurface, RefusesSizesWithoutPixelsOrPastTwoGigabytes) {
    // 70000 x 70000 pixels need 19.6 billion bytes, and a row of INT32_MAX pixels about 8 GB, so a
    // size calculated in 32 bits would wrap instead of being refused.
    for (auto size : {SIZE{0, 5}, SIZE{5, 0}, SIZE{-1, 5}, SIZE{5, -1}, SIZE{70000, 70000}, SIZE{INT32_MAX, 1}}) {
        rt::DibSurface s = rt::DibSurface::Create(size.cx, size.cy);
        EXPECT_FALSE(s) << size.cx << " x " << size.cy;
        EXPECT_EQ(s.Bitmap(), nullptr);
        EXPECT_EQ(s.Dc(), nullptr);
        EXPECT_EQ(s.Bits(), nullptr);
        EXPECT_EQ(s.Width(), 0);
        // An empty surface can still be asked for a color; each point counts as outside.
        EXPECT_EQ(s.Color(0, 0), CLR_INVALID);
    }
}

TEST(DibSurface, TheDcHoldsTheBitmapUntilItIsClosed) {
    rt::DibSurface s = rt::DibSurface::Create(2, 2, rt::DibRows::TopDown, rt::DibDc::OnDemand);
    ASSERT_TRUE(s);
    EXPECT_EQ(s.Dc(), nullptr) << "no DC until asked for";
    HDC dc = s.OpenDc();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(s.OpenDc(), dc) << "one DC while open";
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), s.Bitmap());
    ::SetPixelV(dc, 1, 1, RGB(9, 8, 7));

    s.CloseDc();
    EXPECT_EQ(s.Dc(), nullptr);
    EXPECT_TRUE(Deleted(dc));
    EXPECT_EQ(s.Color(1, 1), RGB(9, 8, 7)) << "the pixels outlive the DC";
    // A bitmap still selected elsewhere cannot be selected into a second DC.
    rt::UniqueMemoryDC other(::CreateCompatibleDC(nullptr));
    {
        // GDI lets a bitmap be selected into one memory DC at a time, so this selection succeeds
        // only if CloseDc put the DC's first bitmap back.
        rt::ScopedSelect select(other.get(), s.Bitmap());
        EXPECT_TRUE(select) << "the closed DC gave the bitmap back";
    }
    // The block above had to end first: its guard gives the bitmap back, and only then can the new
    // DC take it.
    ASSERT_NE(s.OpenDc(), nullptr);
    EXPECT_EQ(::GetCurrentObject(s.Dc(), OBJ_BITMAP), s.Bitmap());
}

TEST(DibSurface, MovingHandsOverOwnershipAndReplacingDeletesTheOldSurface) {
    rt::DibSurface first = rt::DibSurface::Create(4, 4);
    ASSERT_TRUE(first);
    // The raw handles are noted before the move, because afterwards the source answers only null.
    HDC dc = first.Dc();
    HBITMAP bitmap = first.Bitmap();
    rt::DibSurface moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.Dc(), nullptr);
    EXPECT_EQ(moved.Dc(), dc);
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), bitmap) << "the selection moved with the DC";

    // The new surface is made before the old one is let go, so it cannot have been given the old
    // handle values, and Deleted answers for the old objects.
    moved = rt::DibSurface::Create(2, 2);
    EXPECT_TRUE(Deleted(dc));
    EXPECT_TRUE(Deleted(bitmap)) << "the replaced surface leaves nothing behind";
    EXPECT_EQ(moved.Width(), 2);
    HDC second = moved.Dc();
    HBITMAP secondBitmap = moved.Bitmap();
    { rt::DibSurface last(std::move(moved)); }
    // The surface died with the block, and it owned the handles after the move, so both are gone.
    EXPECT_TRUE(Deleted(second));
    EXPECT_TRUE(Deleted(secondBitmap));
}

TEST(ScopedSelect, PutsBackTheFirstObjectOnceWhateverWasSelectedInBetween) {
    rt::DibSurface s = rt::DibSurface::Create(1, 1);
    ASSERT_TRUE(s);
    HGDIOBJ original = ::GetCurrentObject(s.Dc(), OBJ_FONT);
    rt::UniqueFont a(::CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    rt::UniqueFont b(::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    {
        rt::ScopedSelect select(s.Dc(), a.get());
        // A second selection through the same guard must not change what it will put back: that
        // stays the font found at the start, not font a.
        select.Select(b.get());
        EXPECT_EQ(::GetCurrentObject(s.Dc(), OBJ_FONT), b.get());
        rt::ScopedSelect moved(std::move(select));
        EXPECT_FALSE(select);
        EXPECT_TRUE(moved);
        select.Restore();  // the moved-from guard puts back nothing
        EXPECT_EQ(::GetCurrentObject(s.Dc(), OBJ_FONT), b.get());
    }
    // Both guards have ended, but only the moved-to one had something to restore. Had the guard
    // kept the last replaced object, font a would be selected here.
    EXPECT_EQ(::GetCurrentObject(s.Dc(), OBJ_FONT), original);

    rt::ScopedSelect none(s.Dc(), nullptr);
    EXPECT_FALSE(none) << "selecting nothing keeps nothing to restore";
}

}  // namespace
