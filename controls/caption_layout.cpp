/*
 * Measures a button's caption, works out where caption, picture and drop-down symbol go, and draws
 * them over the finished face. LayoutCaptionAndPicture runs the path: it picks the picture,
 * measures the text, places the caption and then the picture from the caption's rectangle, and
 * shifts the results for a pressed face before Painter draws them. The positions live in the
 * CaptionLayout the caller passes in, so Painter's methods must run after placement. TextScope
 * surrounds the whole run and gives the DC back its text colour and background mode.
 */
#include "controls/caption_layout.h"

#include <string>
#include "controls/color_ops.h"
#include "controls/face_primitives.h"
#include "runtime/core/handles.h"
#include "runtime/core/text.h"
#include "runtime/forms/twips.h"

namespace controls {

namespace {

const COLORREF kSilhouetteGrey = RGB(192, 192, 192);

bool IsBlank(const std::wstring& text) { return text.find_first_not_of(L' ') == std::wstring::npos; }

void MoveRect(RECT& r, int dx, int dy) { ::OffsetRect(&r, dx, dy); }

// With DT_CALCRECT in `format` nothing is drawn and `rect` comes back as the size of the text. The
// ANSI branch passes the length of the converted bytes, which can differ from the number of wide
// characters.
int DrawCaption(HDC dc, const std::wstring& text, RECT& rect, UINT format, bool unicode) {
    if (unicode) return ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    std::string ansi = rt::ToAnsi(text);
    return ::DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), &rect, format);
}

// Text is drawn without a background box, in a colour of its own, and the DC is left as found.
class TextScope {
public:
    explicit TextScope(HDC dc) : dc_(dc), mode_(::SetBkMode(dc, TRANSPARENT)), colour_(::GetTextColor(dc)) {}
    ~TextScope() {
        ::SetTextColor(dc_, colour_);
        ::SetBkMode(dc_, mode_);
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;
private:
    HDC dc_;
    int mode_;
    COLORREF colour_;
};

struct Painter {
    const LayoutInput& in;
    const ButtonSettings& s;
    CaptionLayout& out;

    UINT TextFormat(UINT base) const { return base | (s.captionRtl ? DT_RTLREADING : 0); }

    void DrawCaptionText(const RECT& rect, COLORREF colour, int dx, int dy) {
        const COLORREF previous = ::GetTextColor(in.dc);
        ::SetTextColor(in.dc, colour);
        RECT r = rect;
        MoveRect(r, dx, dy);
        DrawCaption(in.dc, s.caption, r, TextFormat(DT_CENTER | DT_WORDBREAK), in.unicodeText);
        ::SetTextColor(in.dc, previous);
    }

    COLORREF CaptionColour(rt::OleColor colour) const {
        return s.enabled ? TranslateColorRef(colour) : SystemColor(COLOR_GRAYTEXT);
    }

    void DrawPictureAt(POINT origin, int32_t solid) {
        if (!out.picture) return;
        PictureStyle style = PictureStyleFor(s, in.face, out.picture->kind() == rt::Picture::Kind::Icon);
        style.solid = solid;
        DrawButtonPicture(in.dc, origin.x, origin.y, out.picW, out.picH, *out.picture, style);
    }

    // The farther, lighter copy goes first, the nearer, darker one over it, and the picture last.
    // With a back colour of RGB(200, 200, 200) the mix is 164 per channel and the copies are 177
    // and 138.
    void DrawPictureShadow() {
        const COLORREF shade = MixColors(RGB(128, 128, 128), TranslateColorRef(s.backColor));
        const POINT o = out.pictureOrigin;
        DrawPictureAt(POINT{o.x + 2, o.y + 2}, static_cast<int32_t>(ShiftColor(shade, 0.05)));
        DrawPictureAt(POINT{o.x + 1, o.y + 1}, static_cast<int32_t>(ShiftColor(shade, -0.1)));
        DrawPictureAt(o, kPictureItself);
    }

    void DrawCaptionEffects() {
        const COLORREF B = TranslateColorRef(s.backColor);
        struct Copy { int dx, dy; };
        const Copy diagonals[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        switch (s.captionEffects) {
            case kLightUpLeft: DrawCaptionText(out.captionRect, ShiftColor(B, 0.14), -1, -1); break;
            case kLightDownRight: DrawCaptionText(out.captionRect, ShiftColor(B, 0.14), 1, 1); break;
            case kGreyShadow: DrawCaptionText(out.captionRect, kSilhouetteGrey, 1, 1); break;
            case kLightOutline: for (const Copy& c : diagonals) DrawCaptionText(out.captionRect, ShiftColor(B, 0.1), c.dx, c.dy); break;
            case kDarkOutline: for (const Copy& c : diagonals) DrawCaptionText(out.captionRect, ShiftColor(B, -0.1), c.dx, c.dy); break;
            default: break;
        }
        DrawCaptionText(out.captionRect, CaptionColour(s.foreColor), 0, 0);
    }

    // Draws only the first character of the symbol number, as a Marlett glyph, in the text colour
    // the caller has set. `font` is declared before `use` so that it is destroyed after it.
    void DrawDropDownGlyph() {
        LOGFONTA lf{};
        lf.lfHeight = 14;
        lf.lfCharSet = SYMBOL_CHARSET;
        lstrcpynA(lf.lfFaceName, "Marlett", LF_FACESIZE);
        rt::UniqueFont font(::CreateFontIndirectA(&lf));
        rt::ScopedSelect use(in.dc, font.get());
        const std::string digits = std::to_string(s.dropDownSymbol);
        RECT r = out.glyphRect;
        ::DrawTextA(in.dc, digits.c_str(), 1, &r, DT_WORDBREAK);
    }

    // Takes its two shades from the face pixel at (7, 7), so it must run before picture and
    // caption can cover that pixel.
    void DrawSeparator() {
        const int W = in.w, H = in.h;
        COLORREF p = ::GetPixel(in.dc, 7, 7);
        PaintLine(in.dc, W - 16, 3, W - 16, H - 3, ShiftColor(p, -0.1));
        p = ::GetPixel(in.dc, 7, 7);
        PaintLine(in.dc, W - 15, 3, W - 15, H - 3, ShiftColor(p, 0.1));
    }
};

bool ShiftsWhenPressed(int32_t style) {
    switch (style) {
        case 0: case 1: case 5: case 6: case 7: case 10: case 11: case 12: return true;
        default: return false;
    }
}

bool GlyphShiftsTwiceWhenPressed(int32_t style) {
    switch (style) {
        case 0: case 1: case 6: case 7: case 11: case 12: return true;
        default: return false;
    }
}

}  // namespace

// A checked button keeps its pressed picture even under the pointer, because that test comes
// before the hot one. The picture returned still belongs to the settings.
const rt::Picture* PictureForFace(const ButtonSettings& s, Face face) {
    if (face == Face::Down || s.Checked()) {
        if (s.pictureDown) return s.pictureDown.get();
        if (s.pictureHot) return s.pictureHot.get();
        return s.pictureNormal.get();
    }
    if (face == Face::Hot && s.pictureHot) return s.pictureHot.get();
    return s.pictureNormal.get();
}

bool HasDropDown(const ButtonSettings& s) { return s.dropDownSymbol != kNoDropDownSymbol || s.dropDownSeparator; }

// Expects a rectangle at (0, 0), so that `right` and `bottom` are the text's width and height.
// Example: a 40 by 13 caption, centred on a 100 by 30 face with a 16 pixel wide picture to its
// left, moves by (100 + 16 - 40) / 2 = 38 and (30 - 13) / 2 = 8, and so spans 38..78 across.
RECT PlaceCaption(RECT r, int w, int h, int picW, int picH, const ButtonSettings& s) {
    const bool dropDown = HasDropDown(s);
    switch (s.captionAlign) {
        case kCaptionLeft: MoveRect(r, 2, (h - r.bottom) / 2); break;
        case kCaptionCentre:
            MoveRect(r, (w + picW - r.right) / 2, (h - r.bottom) / 2);
            if (dropDown) MoveRect(r, -8, 0);
            // A picture above or below needs no room beside the text, so the half picture width
            // added before is taken off again.
            if (s.pictureAlign >= kPictureTopEdge && s.pictureAlign <= kPictureBelowCaption) MoveRect(r, -(picW / 2), 0);
            break;
        case kCaptionRight: MoveRect(r, w - r.right - 4, (h - r.bottom) / 2); break;
        default: break;
    }
    if (s.pictureNormal && s.pictureAlign >= kPictureLeftEdge && s.pictureAlign <= kPictureBelowCaption) {
        switch (s.pictureAlign) {
            case kPictureRightEdge: case kPictureRightOfCaption:
                // Text that would run under the picture is made to end before it. With w 100 and
                // picW 16, a 40 wide right-aligned caption at 56..96 becomes 36..80; DT_CENTER
                // shares out the 4 spare pixels.
                if (r.right > w - picW - 4) {
                    r.right = w - picW - 4;
                    r.left = r.left - picW - 4;
                }
                if (s.captionAlign == kCaptionCentre) MoveRect(r, -12, 0);
                break;
            case kPictureCentred:
                if (s.captionAlign == kCaptionCentre) MoveRect(r, -16, 0);
                break;
            case kPictureTopEdge: case kPictureAboveCaption: MoveRect(r, 0, picH / 2); break;
            case kPictureBottomEdge: case kPictureBelowCaption: MoveRect(r, 0, -(picH / 2)); break;
            default:  // the left edge, or left of the caption
                if (s.captionAlign != kCaptionCentre && r.left < picW + 4) {
                    r.left = picW + 4;
                    r.right = r.right + picW + 4;
                }
                break;
        }
    }
    if (s.captionAlign == kCaptionRight && dropDown) MoveRect(r, -16, 0);
    if (s.buttonStyle == 13) {  // the visual-styles look
        if (r.left < 4) r.left = 4;
        if (r.right > w - 4) r.right = w - 4;
        if (r.top < 4) r.top = 4;
        if (r.bottom > h - 4) r.bottom = h - 4;
    }
    return r;
}

POINT PlacePicture(POINT p, const RECT& c, int w, int h, int picW, int picH, const ButtonSettings& s) {
    if (!s.pictureNormal) return p;
    const bool dropDown = HasDropDown(s);
    // Half of the 16 pixels kept for the drop-down comes off, which centres the picture in the
    // remaining width.
    const int centreX = (w - picW) / 2 - (dropDown ? 8 : 0);
    if (IsBlank(s.caption) || s.pictureAlign == kPictureCentred) return POINT{centreX, (h - picH) / 2};
    const int middleY = (h - picH) / 2;
    switch (s.pictureAlign) {
        case kPictureLeftEdge: return POINT{3, middleY};
        case kPictureLeftOfCaption: return POINT{c.left - picW - 4, middleY};
        case kPictureRightEdge: {
            int x = w - picW - 3 - (dropDown ? 16 : 0);
            // Stays at least 2 pixels from the caption: with w 100, picW 16, no drop-down and a
            // caption ending at 80, x = 81 is raised to 82.
            return POINT{x < c.right + 2 ? c.right + 2 : x, middleY};
        }
        case kPictureRightOfCaption: {
            int x = c.right + 4 - (dropDown ? 16 : 0);
            return POINT{x < c.right + 2 ? c.right + 2 : x, middleY};
        }
        case kPictureTopEdge: return POINT{centreX, 4};
        case kPictureAboveCaption: return POINT{centreX, c.top - picH - 2};
        case kPictureBottomEdge: return POINT{centreX, h - picH - 4};
        case kPictureBelowCaption: return POINT{centreX, c.bottom + 2};
        default: return p;
    }
}

PictureStyle PictureStyleFor(const ButtonSettings& s, Face face, bool isIcon) {
    PictureStyle style;
    if (s.enabled) {
        style.opacity = face == Face::Hot ? s.pictureOpacityOnOver : s.pictureOpacity;
    } else if (s.disabledPictureMode == kDisabledFaded) {
        style.opacity = 52;
    } else if (s.disabledPictureMode == kDisabledGrey) {
        style.opacity = static_cast<uint8_t>(RoundHalfEven(s.pictureOpacity * 0.75));
        style.grey = true;
    } else {
        style.opacity = 0;
    }
    style.effect = face == Face::Hot ? s.pictureEffectOnOver : face == Face::Down ? s.pictureEffectOnDown : kNoEffect;
    style.useMask = s.useMaskColor;
    // A system colour as mask colour is keyed as the colour it names.
    style.mask = isIcon ? kSilhouetteGrey : TranslateColorRef(s.maskColor);
    return style;
}

void LayoutCaptionAndPicture(const LayoutInput& in, CaptionLayout& out) {
    const ButtonSettings& s = *in.settings;
    const int W = in.w, H = in.h;
    // Also undoes the text colour set for the symbol at the end, which nothing else restores.
    TextScope text(in.dc);
    Painter paint{in, s, out};

    out.picture = PictureForFace(s, in.face);
    out.picW = out.picture ? rt::HimetricToPixelsX(out.picture->WidthHimetric()) : 0;
    out.picH = out.picture ? rt::HimetricToPixelsX(out.picture->HeightHimetric()) : 0;

    const bool dropDown = HasDropDown(s);
    // The width the text may wrap in: on a 100 pixel face 92 without a drop-down, 84 with one, and
    // 76 when the picture is on the right as well.
    const int limit = !dropDown ? W - 8 : (s.pictureAlign == kPictureRightEdge || s.pictureAlign == kPictureRightOfCaption) ? W - 24 : W - 16;
    RECT measured{0, 0, limit, H};
    DrawCaption(in.dc, s.caption, measured, paint.TextFormat(DT_CALCRECT | DT_WORDBREAK), in.unicodeText);
    out.captionRect = PlaceCaption(measured, W, H, out.picW, out.picH, s);
    out.pictureOrigin = PlacePicture(out.pictureOrigin, out.captionRect, W, H, out.picW, out.picH, s);
    // A 15 pixel column at the right edge. For H = 30 it runs from 8 to 23; for H = 25 the halves
    // go to even, 5.5 to 6 and 20.5 to 20.
    if (s.dropDownSymbol != kNoDropDownSymbol)
        out.glyphRect = RECT{W - 15, RoundHalfEven(H / 2.0 - 7), W, RoundHalfEven(H / 2.0 + 8)};
    // Left out when the caption reaches into the last 8 pixels. It is drawn before the pressed
    // shift, so it stays in place while the rest moves.
    if (s.dropDownSeparator && W - 8 > out.captionRect.right) paint.DrawSeparator();

    if (in.face == Face::Down && ShiftsWhenPressed(s.buttonStyle)) {
        MoveRect(out.captionRect, 1, 1);
        out.pictureOrigin.x += 1;
        out.pictureOrigin.y += 1;
        MoveRect(out.glyphRect, 1, 1);
    }

    // A lifted picture leaves a grey silhouette in its place and moves 2 pixels up and left; this
    // replaces the shadow.
    const bool lifted = s.picturePushOnHover && in.face == Face::Hot;
    if (lifted) {
        paint.DrawPictureAt(out.pictureOrigin, static_cast<int32_t>(kSilhouetteGrey));
        paint.DrawPictureAt(POINT{out.pictureOrigin.x - 2, out.pictureOrigin.y - 2}, kPictureItself);
    } else {
        paint.DrawPictureAt(out.pictureOrigin, kPictureItself);
    }
    // DrawPictureShadow ends with the picture itself, because its shadow copies land on the one
    // just drawn.
    if (s.pictureShadow && !lifted) paint.DrawPictureShadow();
    if (s.captionEffects != kNoCaptionEffect) paint.DrawCaptionEffects();
    // Drawn once more over the effects, as DrawCaptionEffects uses the normal colour and not the
    // hover one.
    paint.DrawCaptionText(out.captionRect, paint.CaptionColour(in.face == Face::Hot ? s.foreColorHover : s.foreColor), 0, 0);

    if (s.dropDownSymbol != kNoDropDownSymbol) {
        // Comes on top of the shift above, so the symbol moves 2 pixels in total.
        if (in.face == Face::Down && GlyphShiftsTwiceWhenPressed(s.buttonStyle)) MoveRect(out.glyphRect, 1, 1);
        ::SetTextColor(in.dc, paint.CaptionColour(s.foreColor));
        paint.DrawDropDownGlyph();
    }
}

}  // namespace controls
