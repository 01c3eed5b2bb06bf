/*
 * Draws the 32 x 32 bar pictures pixel by pixel, recolours them, and turns a bitmap into an icon.
 * IconFromBitmap ties the GDI routines together: CopyBitmap gives it a device-compatible copy to
 * work on, MakeMaskBitmap finds the key-coloured pixels in it, and those pixels are blacked out
 * before both bitmaps go into the icon. Black has a meaning of its own in the pictures: it marks a
 * bar's outline, which recolouring leaves alone. The caller owns each result, and an empty one
 * means it could not be made.
 */
#include "monitor/tray_graphics.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace monitor {
namespace {

constexpr uint32_t kBlackPixel = 0;
const uint32_t kTransparentPixel = rt::PixelOf(kTrayTransparent);
const uint32_t kBarPixel = rt::PixelOf(RGB(255, 255, 255));

// A bar outlined in black between columns `left` and `right`.
void DrawFullBar(rt::DibSurface& s, int left, int right) {
    for (int y = 0; y < kTrayIconSize; ++y)
        for (int x = left; x <= right; ++x) {
            // Both limits belong to the bar: 0 to 14 is 15 columns, of which 0 and 14 are black
            // and 1 to 13 take the bar pixel, in rows 1 to 30.
            const bool edge = x == left || x == right || y == 0 || y == kTrayIconSize - 1;
            s.Row(y)[x] = edge ? kBlackPixel : kBarPixel;
        }
}

// A section's own header with room for a colour table, its colour masks copied where it has them.
std::vector<uint8_t> SectionInfo(const DIBSECTION& section) {
    // BITMAPINFO itself declares a single colour entry, so the buffer is sized for 256; the three
    // masks of a BI_BITFIELDS section go where a colour table would start.
    std::vector<uint8_t> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(header.data());
    bi->bmiHeader = section.dsBmih;
    if (section.dsBmih.biCompression == BI_BITFIELDS)
        std::copy(section.dsBitfields, section.dsBitfields + 3, reinterpret_cast<DWORD*>(bi->bmiColors));
    return header;
}

}  // namespace

rt::DibSurface MakeBarPicture(BarPicture which) {
    rt::DibSurface s = rt::DibSurface::Create(kTrayIconSize, kTrayIconSize, rt::DibRows::BottomUp);
    if (!s) return s;
    ::GdiFlush();
    // Laid down first, so that columns 15 and 16 between the two bars, and the whole of a blank
    // picture, stay transparent.
    s.Fill(kTransparentPixel);
    switch (which) {
        case BarPicture::SingleColor: DrawFullBar(s, 0, kTrayIconSize - 1); break;
        case BarPicture::DualColor:
            DrawFullBar(s, 0, 14);
            DrawFullBar(s, 17, kTrayIconSize - 1);
            break;
        case BarPicture::SingleBlank:
        case BarPicture::DualBlank: break;
    }
    return s;
}

// The values are COLORREFs, 0x00BBGGRR, so 0xFF0000 is blue. Index 3 is 0xFE00FE and not 0xFF00FF,
// which is the transparent key: magenta bars would vanish from the icon.
COLORREF TrayColour(int32_t index) {
    static const COLORREF table[] = {0xFF0000, 0xFFFF00, 0x00FF00, 0xFE00FE, 0x0000FF, 0xFFFFFF, 0x00FFFF};
    return index >= 0 && index < 7 ? table[index] : 0;
}

// Takes whatever colour the bars have now, so a picture can be recoloured repeatedly, until it is
// painted black: its bars then count as outline. GDI batches its calls, so the flush comes before
// the pixels are touched directly.
void ApplyTrayColour(rt::DibSurface& picture, COLORREF colour, bool dual) {
    ::GdiFlush();
    const uint32_t pixel = rt::PixelOf(colour);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            uint32_t& p = picture.Row(y)[x];
            if ((p & 0xFFFFFF) == kBlackPixel) continue;
            if (dual && (p & 0xFFFFFF) == kTransparentPixel) continue;
            p = pixel;
        }
}

rt::UniqueBitmap MakeMaskBitmap(HDC source, int x, int y, int width, int height, COLORREF key) {
    if (width <= 0 || height <= 0) return {};
    rt::UniqueBitmap mask(::CreateBitmap(width, height, 1, 1, nullptr));
    rt::UniqueMemoryDC dc(::CreateCompatibleDC(source));
    if (!mask || !dc) return {};
    rt::ScopedSelect select(dc.get(), mask.get());
    // Pixels of the source's background colour become 1 in a copy to one bit.
    const COLORREF oldBack = ::SetBkColor(source, key);
    ::BitBlt(dc.get(), 0, 0, width, height, source, x, y, SRCCOPY);
    ::SetBkColor(source, oldBack);
    return mask;
}

rt::UniqueBitmap CopyBitmap(HBITMAP bitmap, int kind, int width, int height, int stretchMode) {
    DIBSECTION section{};
    // For a section GetObject fills the whole DIBSECTION, for a device-dependent bitmap only the
    // BITMAP at its start; the size it returns tells the two apart.
    const int got = ::GetObjectW(bitmap, sizeof section, &section);
    if (got < static_cast<int>(sizeof(BITMAP))) return {};
    const BITMAP& info = section.dsBm;
    const bool isSection = got == static_cast<int>(sizeof(DIBSECTION)) && info.bmBits;
    if (kind == 0) kind = isSection ? 2 : 1;
    width = width == 0 ? info.bmWidth : std::abs(width);
    height = height == 0 ? info.bmHeight : std::abs(height);

    rt::WindowDC screen(nullptr);
    rt::UniqueBitmap copy;
    // Asking for kind 2 is not enough: a bitmap that is no section has no header to copy, so it
    // gets a compatible copy instead.
    if (kind == 2 && isSection) {
        // A section of the source's depth, with its colour masks or colour table.
        std::vector<uint8_t> header = SectionInfo(section);
        auto* bi = reinterpret_cast<BITMAPINFO*>(header.data());
        bi->bmiHeader.biWidth = width;
        // The sign holds the row order: a top-down source of height -32 copied at height 16 gets
        // -16.
        bi->bmiHeader.biHeight = section.dsBmih.biHeight < 0 ? -height : height;
        bi->bmiHeader.biSizeImage = 0;
        if (section.dsBmih.biBitCount <= 8) {
            // A bitmap can be selected into only one DC at a time, so this probe is confined to
            // its block and gone before the source is selected for copying below.
            rt::UniqueMemoryDC probe(::CreateCompatibleDC(screen.get()));
            rt::ScopedSelect select(probe.get(), bitmap);
            ::GetDIBColorTable(probe.get(), 0, 256, bi->bmiColors);
        }
        void* bits = nullptr;
        copy.reset(::CreateDIBSection(screen.get(), bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    } else {
        // Made from the screen DC, since a new memory DC holds a one-bit bitmap and would give a
        // monochrome copy.
        copy.reset(::CreateCompatibleBitmap(screen.get(), width, height));
    }
    if (!copy) return {};

    rt::UniqueMemoryDC dst(::CreateCompatibleDC(screen.get()));
    rt::ScopedSelect selectCopy(dst.get(), copy.get());
    ::SetStretchBltMode(dst.get(), stretchMode);
    rt::UniqueMemoryDC src(::CreateCompatibleDC(screen.get()));
    rt::ScopedSelect selectSource(src.get(), bitmap);
    if (selectSource) {
        if (width == info.bmWidth && height == info.bmHeight)
            ::BitBlt(dst.get(), 0, 0, width, height, src.get(), 0, 0, SRCCOPY);
        else
            ::StretchBlt(dst.get(), 0, 0, width, height, src.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    } else if (isSection) {
        // Held in another DC: straight from its bits, whose rows a section reports bottom-up.
        const std::vector<uint8_t> full = SectionInfo(section);
        ::StretchDIBits(dst.get(), 0, 0, width, height, 0, 0, info.bmWidth, info.bmHeight, info.bmBits,
                        reinterpret_cast<const BITMAPINFO*>(full.data()), DIB_RGB_COLORS, SRCCOPY);
    } else {
        // A device-dependent bitmap that cannot be selected offers no bits to read instead, so
        // there is no copy.
        return {};
    }
    return copy;
}

rt::UniqueIcon IconFromBitmap(HBITMAP bitmap, COLORREF key) {
    // A copy, because its pixels are overwritten below. Sizes of 0 keep it unscaled, so the
    // stretch mode has no effect.
    rt::UniqueBitmap colour = CopyBitmap(bitmap, 1, 0, 0, HALFTONE);
    if (!colour) return {};
    BITMAP info{};
    ::GetObjectW(colour.get(), sizeof info, &info);
    rt::UniqueBitmap mask;
    {
        rt::WindowDC screen(nullptr);
        rt::UniqueMemoryDC dc(::CreateCompatibleDC(screen.get()));
        rt::ScopedSelect selectColour(dc.get(), colour.get());
        // Must come before the blackout below, which wipes out the key colour it looks for.
        mask = MakeMaskBitmap(dc.get(), 0, 0, info.bmWidth, info.bmHeight, key);
        if (!mask) return {};
        // The transparent pixels of the colour image go black: AND with the mask shown as white
        // (keep) for 0 and black (clear) for 1.
        rt::UniqueMemoryDC maskDc(::CreateCompatibleDC(screen.get()));
        rt::ScopedSelect selectMask(maskDc.get(), mask.get());
        ::SetTextColor(dc.get(), RGB(255, 255, 255));
        ::SetBkColor(dc.get(), RGB(0, 0, 0));
        ::BitBlt(dc.get(), 0, 0, info.bmWidth, info.bmHeight, maskDc.get(), 0, 0, SRCAND);
    }
    // CreateIconIndirect needs both bitmaps out of any DC, which is why the block above has
    // closed. It copies them, so they are still freed here on return.
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmMask = mask.get();
    icon.hbmColor = colour.get();
    return rt::UniqueIcon(::CreateIconIndirect(&icon));
}

}  // namespace monitor
