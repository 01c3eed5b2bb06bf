/*
 * Places and draws what lies on top of a button face: the focus dots, the caption and the icon's
 * corner. For a caption, DrawCaption has the text split and measured, turns the extent into a
 * top-left corner, and then prints the whole text once per effect copy, each shifted by its own
 * offset. Measuring and printing share the same line splitting and line height, so the measured
 * box matches the printed one. Sizes come from the font selected into the DC, so the caller
 * selects it first.
 */
#include "launcher_controls/icon_button/marks.h"

#include <algorithm>
#include <vector>
#include "launcher_controls/icon_button/face_steps.h"

namespace launcher_controls::icon_button {

// With w = 20 the horizontal dots fall on x = 3, 5 ... 15. A side shorter than 8 pixels gets none,
// because its loop starts beyond its limit.
void DrawFocusDots(HDC dc, int w, int h) {
    const COLORREF black = RGB(0, 0, 0);
    for (int x = 3; x <= w - 5; x += 2) ::SetPixelV(dc, x, 2, black);
    for (int y = 4; y <= h - 4; y += 2) ::SetPixelV(dc, 2, y, black);
    for (int x = 3; x <= w - 5; x += 2) ::SetPixelV(dc, x, h - 4, black);
    for (int y = 4; y <= h - 4; y += 2) ::SetPixelV(dc, w - 4, y, black);
}

POINT CaptionPosition(int w, int h, int tw, int th, int32_t alignment, int ox, int oy) {
    if (alignment < 1 || alignment > 9) return POINT{0, 0};
    // Alignment 6 gives column 5 / 3 = 1 and row 5 % 3 = 2, the bottom centre.
    const int column = (alignment - 1) / 3, row = (alignment - 1) % 3;
    // With w = 100, tw = 40 and ox = 0 the three columns start at x = 1, 29 and 57. The offset is
    // added in each of them, so it moves a right-aligned caption towards the edge.
    const double x = column == 0 ? ox + 1 : column == 1 ? w / 2.0 - tw / 2.0 - 1 + ox : w - tw - 3 + ox;
    const double y = row == 0 ? oy : row == 1 ? h / 2.0 - th / 2.0 - 1 + oy : h - th - 1 + oy;
    return POINT{Nearest(x), Nearest(y)};
}

namespace {

// Lines of a caption: CR, LF or CR LF end one.
std::vector<std::wstring_view> Lines(std::wstring_view text) {
    // The views point into the caller's characters and must not outlive them.
    std::vector<std::wstring_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Skipping the LF of a CR LF pair keeps it from adding an empty line.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    // What follows the last break is a line even when empty, so empty text gives one line and a
    // text ending in a break gives an empty last one.
    lines.push_back(text.substr(start));
    return lines;
}

int LineHeight(HDC dc) {
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    // tmHeight leaves out external leading, so the lines are stacked without extra space.
    return tm.tmHeight;
}

void PrintCopy(HDC dc, int x, int y, const std::vector<std::wstring_view>& lines, int lineHeight, COLORREF colour) {
    ::SetTextColor(dc, colour);
    for (size_t i = 0; i < lines.size(); ++i) {
        ::TextOutW(dc, x, y + static_cast<int>(i) * lineHeight, lines[i].data(), static_cast<int>(lines[i].size()));
    }
}

bool InByte(int32_t v) { return v >= 0 && v <= 255; }

}  // namespace

SIZE CaptionExtent(HDC dc, std::wstring_view text) {
    const std::vector<std::wstring_view> lines = Lines(text);
    LONG widest = 0;
    for (std::wstring_view line : lines) {
        SIZE sz{};
        ::GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &sz);
        widest = std::max(widest, sz.cx);
    }
    // An empty line adds no width but counts in the height: three lines in a font 16 pixels high
    // measure 48.
    return SIZE{widest, static_cast<LONG>(LineHeight(dc) * static_cast<int>(lines.size()))};
}

bool DrawCaption(HDC dc, int w, int h, std::wstring_view text, const CaptionStyle& style) {
    const bool aligned = style.alignment >= 1 && style.alignment <= 9;
    // Tested before the DC is changed, so there is nothing to restore. Other alignments skip the
    // test because CaptionPosition ignores the offsets for them.
    if (aligned && (!InByte(style.offsetX) || !InByte(style.offsetY))) return false;
    const SIZE extent = CaptionExtent(dc, text);
    const POINT at = CaptionPosition(w, h, extent.cx, extent.cy, style.alignment, style.offsetX, style.offsetY);
    const std::vector<std::wstring_view> lines = Lines(text);
    const int lineHeight = LineHeight(dc);
    // Opaque text would fill its background box and wipe out the copies printed before it.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF previous = ::GetTextColor(dc);
    auto copy = [&](int dx, int dy, COLORREF c) { PrintCopy(dc, at.x + dx, at.y + dy, lines, lineHeight, c); };
    const COLORREF grey = RGB(128, 128, 128);
    bool printed = true;
    // The shadow offsets are not looked at here, so a value out of range does not stop a disabled
    // caption.
    if (!style.enabled) {
        copy(0, 0, style.colour);
    } else {
        switch (static_cast<CaptionEffect>(style.effect)) {
            case CaptionEffect::Plain: copy(0, 0, style.colour); break;
            case CaptionEffect::Embossed:
                // Later copies cover earlier ones, so each effect prints the text in its own
                // colour last.
                copy(-1, -1, style.effectColour);
                copy(1, 1, grey);
                copy(0, 0, style.colour);
                break;
            case CaptionEffect::Engraved:
                copy(1, 1, style.effectColour);
                copy(-1, 0, grey);
                copy(0, 0, style.colour);
                break;
            case CaptionEffect::Outline:
                copy(1, 0, style.effectColour);
                copy(-1, 0, style.effectColour);
                copy(0, -1, style.effectColour);
                copy(0, 1, style.effectColour);
                copy(0, 0, style.colour);
                break;
            case CaptionEffect::Shadow:
                if (!InByte(style.shadowX) || !InByte(style.shadowY)) {
                    // Leaves only the switch, so the text colour and background mode are still put
                    // back below.
                    printed = false;
                    break;
                }
                copy(style.shadowX, style.shadowY, style.effectColour);
                copy(0, 0, style.colour);
                break;
            default: break;  // no caption for an unknown effect
        }
    }
    ::SetTextColor(dc, previous);
    ::SetBkMode(dc, mode);
    return printed;
}

POINT IconPosition(int w, int h, int iw, int ih, int32_t alignment, SIZE fitted) {
    // A 16-pixel image on a 40-pixel button starts at y = 20 - 8 = 12.
    const int y = Nearest(h / 2.0 - ih / 2.0);
    if (alignment == 1) return POINT{kIconMargin, y};
    if (alignment == 2) return POINT{w - iw - kIconMargin, y};
    return POINT{fitted.cx, fitted.cy};
}

}  // namespace launcher_controls::icon_button
