/*
 * Works out where a button's picture and one-line caption go, and draws them. LegacyPictureSize
 * gives the picture's box, PlaceLegacyCaptionAndPicture turns box, text size, alignments, style
 * and face into pixel positions, and DrawLegacyCaptionAndPicture paints with that result, using
 * DrawGreyPicture when the button is disabled. Placement touches no device context, so text must
 * be measured beforehand. The functions keep no state between calls; a focus rectangle is handed
 * back for the caller to store.
 */
#include "launcher_controls/legacy_caption.h"

#include <algorithm>
#include <vector>
#include "runtime/core/dib_info.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "runtime/forms/twips.h"

namespace launcher_controls {

using controls::Face;

// The fixed sizes are returned even for a null picture, so a non-zero size does not prove there is
// one; placement relies on hasPicture for that.
SIZE LegacyPictureSize(const rt::Picture* picture, controls::PictureSize pictureSize) {
    switch (pictureSize) {
        case controls::kPicture16: return SIZE{16, 16};
        case controls::kPicture24: return SIZE{24, 24};
        case controls::kPicture32: return SIZE{32, 32};
        default:
            if (!picture) return SIZE{0, 0};
            return SIZE{rt::HimetricToPixelsX(picture->WidthHimetric()), rt::HimetricToPixelsY(picture->HeightHimetric())};
    }
}

// Picture alignment gives a first position, the picture is then limited to the button, caption
// alignment corrects the result, and pressed or style offsets come last. Later steps overwrite
// earlier ones, so their order matters.
LegacyPlacement PlaceLegacyCaptionAndPicture(const LegacyPlacementInput& in) {
    const int W = in.w, H = in.h, tw = in.tw, th = in.th;
    int pw = in.pw, ph = in.ph;
    int px = 0, py = 0, cx = 0, cy = 0;
    const int middleY = (H - ph) / 2;
    const int centreCx = W / 2 - tw / 2;
    const int middleCy = H / 2 - th / 2;
    switch (in.pictureAlign) {
        case controls::kPictureLeftEdge: px = 4; py = middleY; cx = std::max(W / 2 - tw / 2 + pw / 2, pw + 8); cy = middleCy; break;
        case controls::kPictureLeftOfCaption:
            // Example with W=100, H=30, text 40 by 14 and picture 16 by 16: px = 22, py = 7, cx =
            // 50 - 20 + 8 + 3 = 41, cy = 8. The picture spans 22 to 38 and the caption 41 to 81, a
            // gap of 3. On narrow buttons the limits 4 and pw + 8 keep the two apart.
            px = std::max((W - pw - tw) / 2, 4);
            py = middleY;
            cx = std::max(W / 2 - tw / 2 + pw / 2 + 3, pw + 8);
            cy = middleCy;
            break;
        case controls::kPictureRightEdge: px = W - pw - 4; py = middleY; cx = W - tw - pw - 4; cy = middleCy; break;
        case controls::kPictureRightOfCaption:
            px = std::min((W - pw + tw) / 2, W - pw - 4);
            py = middleY;
            cx = W / 2 - tw / 2 - pw / 2 - 3;
            if (cx < 0) cx = W - tw - pw - 4;
            cy = middleCy;
            break;
        case controls::kPictureCentred: px = (W - pw) / 2; py = middleY; cx = centreCx; cy = middleCy; break;
        case controls::kPictureTopEdge: px = (W - pw) / 2; py = 4; cx = centreCx; cy = ph / 2 + H / 2 - th / 2 + 2; break;
        case controls::kPictureAboveCaption:
            px = (W - pw) / 2;
            py = std::max((H - ph - th) / 2, 4);
            cx = centreCx;
            // The caption moves down by half the picture plus 2. With H=60, ph=16 and th=14, the
            // picture takes rows 15 to 31 and the caption starts at 33.
            cy = ph / 2 + H / 2 - th / 2 + 2;
            break;
        case controls::kPictureBottomEdge: px = (W - pw) / 2; py = H - ph - 4; cx = centreCx; cy = H / 2 - ph / 2 - th / 2 - 2; break;
        case controls::kPictureBelowCaption:
            px = (W - pw) / 2;
            py = std::min((H - ph + th) / 2, H - ph - 4);
            cx = centreCx;
            cy = H / 2 - ph / 2 - th / 2 - 2;
            break;
        default: break;
    }
    px = std::max(px, 1);
    py = std::max(py, 1);
    // Only the size shrinks here; the position stays. With W=20, pw=32 and px=4, the right edge
    // would be 36, so pw becomes 12. The caption cases below use the reduced width.
    if (px + pw > W) pw = W - 8;
    if (py + ph > H) ph = H - 4;

    if (!in.hasPicture) {
        switch (in.captionAlign) {
            case controls::kCaptionLeft: cx = 4; break;
            case controls::kCaptionCentre: cx = centreCx; break;
            case controls::kCaptionRight: cx = W - tw - 4; break;
            default: break;
        }
        // Without a picture, the offsets that made room for one must go, so the caption returns to
        // the vertical middle.
        px = py = 0;
        cy = middleCy;
    } else if (in.captionAlign == controls::kCaptionLeft) {
        switch (in.pictureAlign) {
            case controls::kPictureLeftEdge: cx = pw + 8; break;
            case controls::kPictureLeftOfCaption: cx = pw + 8; px = 4; break;
            // Here cx still holds the position just left of the picture. A value above 3 means the
            // text fits, so it can start at 4; otherwise it stays against the picture.
            case controls::kPictureRightEdge: cx = cx > 3 ? 4 : W - tw - pw - 4; break;
            case controls::kPictureRightOfCaption: px = tw + 4; cx = 4; break;
            case controls::kPictureCentred: case controls::kPictureTopEdge: case controls::kPictureAboveCaption: case controls::kPictureBottomEdge: case controls::kPictureBelowCaption: cx = 4; break;
            default: break;
        }
    } else if (in.captionAlign == controls::kCaptionCentre) {
        if (in.pictureAlign == controls::kPictureRightEdge) cx = cx < 0 ? W - tw - pw - 4 : centreCx;
    } else if (in.captionAlign == controls::kCaptionRight) {
        switch (in.pictureAlign) {
            case controls::kPictureLeftEdge: cx = std::max(W - tw - 4, pw + 4); break;
            case controls::kPictureLeftOfCaption: cx = W - tw - 4; px = cx - pw - 4; break;
            case controls::kPictureRightEdge: cx = W - tw - pw - 4; break;
            case controls::kPictureRightOfCaption: px = W - pw - 4; cx = W - tw - pw - 4; break;
            case controls::kPictureCentred: case controls::kPictureTopEdge: case controls::kPictureAboveCaption: case controls::kPictureBottomEdge: case controls::kPictureBelowCaption: cx = W - tw - 4; break;
            default: break;
        }
    }
    // Added after all alignment, so it moves the caption and the focus rectangle built from it,
    // but not the picture.
    if (in.hasAccessKey) cx += 3;

    LegacyPlacement out;
    const bool down = in.face == Face::Down;
    const bool shifts = in.style == 0 || in.style == 1 || in.style == 3 || in.style == 8;
    if (down && shifts) {
        px += 1;
        py += 1;
        out.caption = RECT{cx + 1, cy + 1, cx + tw + 1, cy + th + 1};
    } else if (in.style == 5 && down) {
        px += 2;
        py += 2;
        out.caption = RECT{cx + 1, cy + 2, cx + tw + 1, cy + th + 1};
    } else if (in.style == 5) {
        px -= 1;
        py -= 1;
        out.caption = RECT{cx - 2, cy - 2, cx + tw - 2, cy + th - 2};
    } else {
        out.caption = RECT{cx, cy, cx + tw, cy + th};
    }
    if (!down && in.style != 5) {
        out.focusRectChanged = true;
        out.focusRect = RECT{cx - 2, cy, cx + tw + 1, cy + th + 1};
    }
    out.px = px;
    out.py = py;
    out.pw = pw;
    out.ph = ph;
    return out;
}

namespace {

// Reads a bitmap as bottom-up 24-bit rows padded to 4 bytes; empty when it cannot be read.
std::vector<unsigned char> ReadBits24(HDC dc, HBITMAP bitmap, BITMAPINFO& info) {
    BITMAP bm{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    info = rt::DibInfo(bm.bmWidth, bm.bmHeight, 24);
    // Rounds the row length up to a multiple of 4, as DIB rows require: 5 pixels are 15 bytes and
    // take 16.
    const size_t stride = (static_cast<size_t>(bm.bmWidth) * 3 + 3) & ~size_t{3};
    std::vector<unsigned char> bits(stride * static_cast<size_t>(bm.bmHeight));
    if (!::GetDIBits(dc, bitmap, 0, bm.bmHeight, bits.data(), &info, DIB_RGB_COLORS)) return {};
    return bits;
}

}  // namespace

void DrawGreyPicture(HDC dc, const rt::Picture& picture, int x, int y, int w, int h) {
    HBITMAP colour = nullptr;
    rt::UniqueBitmap iconColour, iconMask;
    if (picture.kind() == rt::Picture::Kind::Icon) {
        ICONINFO ii{};
        if (!::GetIconInfo(picture.Icon(), &ii)) return;
        // GetIconInfo creates new bitmaps that the caller must delete, so both are owned here. A
        // bitmap picture's handle is only borrowed. An icon without a colour bitmap falls back to
        // its mask.
        iconColour.reset(ii.hbmColor);
        iconMask.reset(ii.hbmMask);
        colour = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
    } else if (picture.kind() == rt::Picture::Kind::Bitmap) {
        colour = picture.Bitmap();
    } else {
        return;
    }
    BITMAPINFO info{};
    std::vector<unsigned char> grey = ReadBits24(dc, colour, info);
    if (grey.empty()) return;
    for (size_t i = 0; i + 2 < grey.size(); i += 3) {
        const unsigned char mean = static_cast<unsigned char>((grey[i] + grey[i + 1] + grey[i + 2]) / 3);
        grey[i] = grey[i + 1] = grey[i + 2] = mean;
    }
    // A bitmap has no mask: an all-zero mask leaves the grey copy opaque.
    BITMAPINFO maskInfo = info;
    std::vector<unsigned char> mask;
    if (iconMask) mask = ReadBits24(dc, iconMask.get(), maskInfo);
    // One source rectangle serves both blits below, so the mask must match the picture's size. An
    // unreadable or differently sized icon mask is replaced by zeros too.
    if (mask.size() != grey.size()) {
        mask.assign(grey.size(), 0);
        maskInfo = info;
    }
    // The mask goes first: ANDing keeps the background where it is white and clears it to 0 where
    // it is black. ORing then puts the grey in, so 0 | 120 gives 120. In the other order the mask
    // would wipe out the picture.
    const int sw = info.bmiHeader.biWidth, sh = info.bmiHeader.biHeight;
    ::StretchDIBits(dc, x, y, w, h, 0, 0, sw, sh, mask.data(), &maskInfo, DIB_RGB_COLORS, SRCAND);
    ::StretchDIBits(dc, x, y, w, h, 0, 0, sw, sh, grey.data(), &info, DIB_RGB_COLORS, SRCPAINT);
}

void DrawLegacyCaptionAndPicture(const LegacyDrawInput& in, const LegacyPlacement& at, Face face) {
    const rt::Picture* normal = in.picture;
    // A hover picture of another kind than the normal one is not used.
    const rt::Picture* hover =
        in.pictureHover && normal && in.pictureHover->kind() == normal->kind() ? in.pictureHover : normal;
    if (normal) {
        // Every face except Normal shows the hover picture, so a pressed button does too. Without
        // a usable one, hover already points to the normal picture.
        const rt::Picture* shown = face == Face::Normal ? normal : hover;
        if (!in.enabled) {
            if (normal->kind() == rt::Picture::Kind::Icon || normal->kind() == rt::Picture::Kind::Bitmap)
                DrawGreyPicture(in.dc, *normal, at.px, at.py, at.pw, at.ph);
        } else if (normal->kind() == rt::Picture::Kind::Icon) {
            ::DrawIconEx(in.dc, at.px, at.py, shown->Icon(), at.pw, at.ph, 0, nullptr, DI_NORMAL);
            // For a checked icon the hover picture is painted over the one just drawn, whereas a
            // checked bitmap replaces it.
            if (in.checked) ::DrawIconEx(in.dc, at.px, at.py, hover->Icon(), at.pw, at.ph, 0, nullptr, DI_NORMAL);
        } else if (normal->kind() == rt::Picture::Kind::Bitmap) {
            const rt::Picture* bitmap = in.checked ? hover : shown;
            rt::UniqueMemoryDC memory(::CreateCompatibleDC(in.dc));
            if (memory) {
                // Destroyed before memory, being declared later, so the selection ends while the
                // device context still exists. The blit below uses the same size for source and
                // target: a bitmap is cropped to the box, not scaled like an icon.
                rt::ScopedSelect use(memory.get(), bitmap->Bitmap());
                ::GdiTransparentBlt(in.dc, at.px, at.py, at.pw, at.ph, memory.get(), 0, 0, at.pw, at.ph,
                                    in.useMaskColor ? in.maskColour : 0xFFFFFFFFu);
            }
        }
    }
    // The text mode and colour belong to the caller's device context, so the old values are kept
    // and put back at the end.
    const int mode = ::SetBkMode(in.dc, TRANSPARENT);
    const COLORREF previous = ::SetTextColor(in.dc, in.textColour);
    RECT r = at.caption;
    if (in.unicodeText) {
        ::DrawTextW(in.dc, in.caption.c_str(), static_cast<int>(in.caption.size()), &r, DT_SINGLELINE);
    } else {
        // The length passed on must be that of the converted string, since one wide character can
        // become several bytes.
        const std::string ansi = rt::ToAnsi(in.caption);
        ::DrawTextA(in.dc, ansi.c_str(), static_cast<int>(ansi.size()), &r, DT_SINGLELINE);
    }
    ::SetTextColor(in.dc, previous);
    ::SetBkMode(in.dc, mode);
}

}  // namespace launcher_controls
