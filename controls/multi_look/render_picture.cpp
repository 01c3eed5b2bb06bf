/*
 * Draws a picture by merging pixels in memory. RenderPicture puts the picture into a memory DC,
 * copies it and the area under it into two bitmaps, reads both as 24-bit rows, lets ComposePixel
 * merge each pair and writes the result back in one call. GDI allows a bitmap in only one DC at a
 * time and reads its bits only while it is deselected, which decides the order of the selections.
 */
#include "controls/multi_look/render_picture.h"

#include <cmath>
#include <vector>
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"

namespace controls::multilook {

namespace {

// Two 24-bit copies of the area are held at once; larger pictures are not drawn.
constexpr size_t kMaxPixels = size_t(4096) * 4096;

int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// A w by h bitmap compatible with dc holding `from`'s pixels at (x, y).
rt::UniqueBitmap CopyArea(HDC dc, HDC from, int x, int y, int w, int h) {
    rt::UniqueBitmap bitmap(::CreateCompatibleBitmap(dc, w, h));
    rt::UniqueMemoryDC mem(::CreateCompatibleDC(dc));
    if (!bitmap || !mem) return {};
    // Declared last so that the selection is undone first: the bitmap must be out of the DC before
    // the caller reads its bits.
    rt::ScopedSelect use(mem.get(), bitmap.get());
    ::BitBlt(mem.get(), 0, 0, w, h, from, x, y, SRCCOPY);
    return bitmap;
}

}  // namespace

// The first rule that applies wins: key colour, silhouette, grey, then blend or plain copy. A
// silhouette therefore ignores greyscale and blend, and a key pixel leaves the background as it
// is.
void ComposePixel(uint8_t background[3], const uint8_t picture[3], const RenderOptions& o) {
    const int blue = picture[0], green = picture[1], red = picture[2];
    const COLORREF s = static_cast<COLORREF>(red + 256 * green + 65536 * blue);
    if (o.useKey && s == o.key) return;
    if (o.solid >= 0) {
        if (o.darkOnly && red + green + blue > 384) return;
        const auto solid = static_cast<COLORREF>(o.solid);
        background[0] = GetBValue(solid);
        background[1] = GetGValue(solid);
        background[2] = GetRValue(solid);
        return;
    }
    if (o.greyscale) {
        // The red share is rounded by itself before the sum is rounded again. A pixel of 200, 200,
        // 200 gives 60 + 118 + 22 = 200.
        const auto g = static_cast<uint8_t>(Nearest(Nearest(0.3 * red) + 0.59 * green + 0.11 * blue));
        background[0] = background[1] = background[2] = g;
        return;
    }
    // A blended channel of 255 over a background of 0 gives 510 / 3 = 170.
    for (int i = 0; i < 3; ++i)
        background[i] = o.blend ? static_cast<uint8_t>((2 * picture[i] + background[i]) / 3) : picture[i];
}

void RenderPicture(HDC dc, int x, int y, int w, int h, const rt::Picture& picture, const RenderOptions& options) {
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > kMaxPixels) return;
    rt::UniqueMemoryDC source(::CreateCompatibleDC(dc));
    if (!source) return;
    // Declared before the selection, so the selection is undone before the bitmap is deleted.
    rt::UniqueBitmap iconGround;
    rt::ScopedSelect sourceSelection;
    if (picture.kind() == rt::Picture::Kind::Bitmap) {
        sourceSelection = rt::ScopedSelect(source.get(), picture.Bitmap());
    } else {
        // The icon's transparent part shows the key colour, so the key leaves it out again.
        iconGround.reset(::CreateCompatibleBitmap(dc, w, h));
        sourceSelection = rt::ScopedSelect(source.get(), iconGround.get());
        rt::UniqueBrush ground(::CreateSolidBrush(options.key));
        RECT all{0, 0, w, h};
        if (ground) ::FillRect(source.get(), &all, ground.get());
        ::DrawIconEx(source.get(), 0, 0, static_cast<HICON>(picture.Handle()), 0, 0, 0, nullptr, DI_NORMAL);
    }
    rt::UniqueBitmap backBitmap = CopyArea(dc, dc, x, y, w, h);
    rt::UniqueBitmap pictureBitmap = CopyArea(dc, source.get(), 0, 0, w, h);
    // The picture's own bitmap is given back at once, before any of the early returns below.
    sourceSelection.Restore();
    if (!backBitmap || !pictureBitmap) return;

    BITMAPINFO info = rt::DibInfo(w, h, 24);
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and a stride of 16.
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> back(stride * size_t(h)), pixels(stride * size_t(h));
    if (!::GetDIBits(dc, backBitmap.get(), 0, h, back.data(), &info, DIB_RGB_COLORS)) return;
    // GetDIBits may write to the header it is given, so each call starts from a fresh one.
    info = rt::DibInfo(w, h, 24);
    if (!::GetDIBits(dc, pictureBitmap.get(), 0, h, pixels.data(), &info, DIB_RGB_COLORS)) return;
    // Both buffers and the final write use the same header layout, so rows match whichever way up
    // they are stored.
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const size_t at = size_t(row) * stride + size_t(col) * 3;
            ComposePixel(&back[at], &pixels[at], options);
        }
    }
    info = rt::DibInfo(w, h, 24);
    ::SetDIBitsToDevice(dc, x, y, w, h, 0, 0, 0, h, back.data(), &info, DIB_RGB_COLORS);
}

}  // namespace controls::multilook
