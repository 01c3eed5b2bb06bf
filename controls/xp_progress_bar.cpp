/*
 * Draws a progress bar that stores its position as a whole percentage, not as the value it was
 * given. SetValue works out the percentage from Min and Max and Value() turns it back, so both
 * limits have to be in place before the value. Color, Image, Orientation, Scrolling, ShowText and
 * Value redraw at once through DrawProgressBar, which paints the look, then the text, and copies
 * the buffer to the control; Min, Max and BrushStyle wait for the next drawing. One static
 * property table serves loading, saving and access by name.
 */
#include "controls/xp_progress_bar.h"

#include <algorithm>
#include "runtime/core/handles.h"
#include "runtime/core/values.h"

namespace controls {
namespace {

constexpr rt::OleColor kHighlight = 0x8000000D;  // COLOR_HIGHLIGHT
// Default of the stored property only: brushStyle_ itself starts at 0, which a bar uses until a
// style is read or set.
constexpr int32_t kDefaultStoredBrushStyle = 4;

int32_t Round(double value) { return rt::CLngPinned(value); }

// Looks whose text is printed in two colours, one over the bar and one over the rest.
bool OverlaysText(int32_t look) { return look == kLookDark || look == kLookGlass; }

}  // namespace

std::wstring ProgressText(int32_t look, int32_t percent) {
    if (look == kLookMarquee) return L"Searching..";
    return std::to_wstring(percent) + L" %";
}

// Works in up to two passes. With W 200, a text 30 wide and 50 percent, the text spans 85 to 115
// and the bar ends at 100: the first pass prints all of it, the second prints 85 to 100 again in
// the bar's text colour.
void PaintProgressText(HDC dc, SIZE size, const ProgressLookSettings& s, HFONT font, RECT& textRect) {
    const std::wstring text = ProgressText(s.scrolling, s.percent);
    const int32_t W = size.cx, H = size.cy;
    const double barEnd = s.percent / 100.0 * W;
    {
        rt::ScopedSelect selectFont(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, s.scrolling == kLookDark ? RGB(192, 192, 192) : RGB(0, 0, 0));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CALCRECT);
        // DT_CALCRECT draws nothing and moves only the right and bottom edges, so these
        // differences give the text's size whatever position the last drawing left in textRect.
        const int32_t w = textRect.right - textRect.left, h = textRect.bottom - textRect.top;
        textRect.left = Round(W / 2.0 - w / 2.0);
        textRect.top = Round(H / 2.0 - h / 2.0);
        textRect.right = textRect.left + w;
        textRect.bottom = textRect.top + h;
        // Once the bar has passed the text's right edge the second pass covers the whole text, so
        // the first would only show through at the letters' edges.
        if (!(OverlaysText(s.scrolling) && barEnd > textRect.right))
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE);
    }
    if (!OverlaysText(s.scrolling)) return;
    // The part of the text over the bar again, in the bar's text colour.
    rt::ScopedSelect selectFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    if (barEnd < textRect.left) return;
    ::SetTextColor(dc, s.scrolling == kLookDark ? MixWithWhite(s.color, 80) : RGB(255, 255, 255));
    textRect.left = Round(W / 2.0 - (textRect.right - textRect.left) / 2.0);
    // DrawText clips to its rectangle, so ending it at the bar's end leaves the letters beyond in
    // their first colour.
    textRect.right = Round(barEnd);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE);
}

XPProgressBar::XPProgressBar() { ExposeStoredProperties(Table()); }

XPProgressBar::~XPProgressBar() = default;

// Read and written in this order.
const rt::StoredProperties<XPProgressBar>& XPProgressBar::Table() {
    using P = rt::StoredProperties<XPProgressBar>;
    using B = XPProgressBar;
    using V = rt::PropertyValue;
    // Windows handles carry 32 significant bits, so a Long holds one even in a 64-bit process; the
    // hWnd setter below widens it again with its sign.
    auto handle = [](auto h) { return V(static_cast<int32_t>(reinterpret_cast<intptr_t>(h))); };
    // Built on the first call and shared by all bars, so the entries take the bar as an argument
    // and hold no state of their own.
    static const P table({
        P::FontField(L"Font", [](const B&) { return V(rt::Font::Create()); }, nullptr, &B::font_, &B::SetFont),
        {L"BrushStyle", P::Constant(kDefaultStoredBrushStyle), P::Constant(kDefaultStoredBrushStyle),
         [](const B& b) { return V(b.brushStyle_); }, [](B& b, const V& v) { b.brushStyle_ = v.AsLong(); },
         P::Through(&B::SetBrushStyle)},
        {L"Color", P::Constant(kHighlight), P::Constant(kHighlight), [](const B& b) { return V(b.color_); },
         [](B& b, const V& v) { b.SetColor(v.AsColor()); }, P::Through(&B::SetColor)},
        {L"Image", P::Constant(V()), P::Constant(V()), [](const B& b) { return b.image_ ? V(b.image_) : V(); },
         [](B& b, const V& v) { b.image_ = v.AsPicture(); }, P::Through(&B::SetImage)},
        {L"Max", P::Constant(100), P::Constant(100), [](const B& b) { return V(b.max_); },
         [](B& b, const V& v) { b.SetMax(v.AsLong()); }, P::Through(&B::SetMax)},
        {L"Min", P::Constant(0), P::Constant(0), [](const B& b) { return V(b.min_); },
         [](B& b, const V& v) { b.SetMin(v.AsLong()); }, P::Through(&B::SetMin)},
        {L"Orientation", P::Constant(0), P::Constant(0), [](const B& b) { return V(b.orientation_); },
         [](B& b, const V& v) { b.SetOrientation(v.AsLong()); }, P::Through(&B::SetOrientation)},
        {L"Scrolling", P::Constant(0), P::Constant(0), [](const B& b) { return V(b.scrolling_); },
         [](B& b, const V& v) { b.SetScrolling(v.AsLong()); }, P::Through(&B::SetScrolling)},
        {L"ShowText", P::Constant(false), P::Constant(false), [](const B& b) { return V(b.showText_); },
         [](B& b, const V& v) { b.SetShowText(v.AsBool()); }, P::Through(&B::SetShowText)},
        {L"Value", P::Constant(0), P::Constant(0), [](const B& b) { return V(b.Value()); },
         [](B& b, const V& v) { b.SetValue(v.AsLong()); }, P::Through(&B::SetValue)},
        // Reached by name only.
        {L"hWnd", nullptr, nullptr, [handle](const B& b) { return handle(b.window_); }, nullptr,
         [](B& b, const V& v) {
             b.SetWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(v.AsLong())));
             return true;
         }},
        {L"hDC", nullptr, nullptr, [handle](const B& b) { return handle(b.Hdc()); }, nullptr,
         [](B& b, const V&) {
             b.SetHdc(nullptr);
             return true;
         }},
    });
    return table;
}

// --- creation, loading, resizing ---

void XPProgressBar::Initialize() {
    font_ = rt::Font::Create();
    rt::Surface& surface = GetSurface();
    surface.SetBackColor(RGB(255, 255, 255));
    surface.SetScaleMode(rt::ScaleUnit::Pixels);
    SetHdc(nullptr);
    // Must come before the drawing, which measures this window; with a null window the size would
    // be 0 by 0.
    window_ = surface.Hwnd();
    color_ = ResolveColor(kHighlight);
    DrawProgressBar();
}

void XPProgressBar::ReadProperties(const rt::PropertyBag& bag) { Table().Read(*this, bag); }

// Only makes sure the buffer is large enough; the bar is not redrawn here.
void XPProgressBar::Resize() { SetHdc(nullptr); }

HDC XPProgressBar::EnsureBuffer(int width, int height) {
    if (buffer_) {
        // Replaced when either side is too small, and then made exactly as large as asked: a 200 x
        // 20 buffer asked for 100 x 30 becomes 100 x 30. The old pixels are not carried over, so a
        // full drawing has to follow.
        if (buffer_.Height() < height || buffer_.Width() < width) buffer_ = rt::DibSurface::Create(width, height);
    } else if (width > 0 && height > 0) {
        buffer_ = rt::DibSurface::Create(width, height);
    }
    if (buffer_) bufferMade_ = true;
    return buffer_.Dc();
}

HDC XPProgressBar::Hdc() const {
    if (buffer_) return buffer_.Dc();
    return Sited() ? GetSurface().Dc() : nullptr;
}

void XPProgressBar::SetHdc(HDC) {
    // Before the control is sited there is no surface to take a size from.
    if (!Sited()) return;
    rt::Surface& surface = GetSurface();
    EnsureBuffer(surface.PixelWidth(), surface.PixelHeight());
}

// --- properties ---

void XPProgressBar::SetBrushStyle(int32_t style) {
    brushStyle_ = style;
    PropertyChanged(L"BrushStyle");
}

bool XPProgressBar::SetColor(rt::OleColor color) {
    // The resolved colour is kept, so Color() and the saved property return that and not the value
    // passed in.
    color_ = ResolveColor(color);
    return DrawProgressBar();
}

bool XPProgressBar::SetImage(std::shared_ptr<rt::Picture> image) {
    image_ = std::move(image);
    PropertyChanged(L"Image");
    return DrawProgressBar();
}

// The percentage stays as it is, so the bar looks the same but Value() moves with the limits: at
// 50 percent with Min 0, raising Max from 100 to 200 turns a Value of 50 into 100. SetMax works
// alike.
void XPProgressBar::SetMin(int32_t min) {
    min_ = min;
    PropertyChanged(L"Min");
}

void XPProgressBar::SetMax(int32_t max) {
    max_ = max;
    PropertyChanged(L"Max");
}

bool XPProgressBar::SetOrientation(int32_t orientation) {
    orientation_ = orientation;
    PropertyChanged(L"Orientation");
    return DrawProgressBar();
}

bool XPProgressBar::SetScrolling(int32_t look) {
    scrolling_ = look;
    PropertyChanged(L"Scrolling");
    return DrawProgressBar();
}

bool XPProgressBar::SetShowText(bool show) {
    showText_ = show;
    PropertyChanged(L"ShowText");
    return DrawProgressBar();
}

bool XPProgressBar::SetValue(int32_t value) {
    // Widened first, because Max - Min can overflow 32 bits when the limits have opposite signs.
    const int64_t range = static_cast<int64_t>(max_) - min_;
    if (range <= 0) {
        // No range to place a value in (a thermal zone without a trip point): the bar is empty.
        percent_ = 0;
        return DrawProgressBar();
    }
    const int64_t scaled = (static_cast<int64_t>(value) - min_) * 100;
    // Tested before percent_ is touched, so a refused value leaves the old position. With Min 0,
    // 21474836 still passes and 21474837 does not.
    if (scaled < INT32_MIN || scaled > INT32_MAX) return false;
    // With Min 20 and Max 70, a value of 45 gives 2500 / 50 = 50 percent.
    percent_ = Round(static_cast<double>(scaled) / static_cast<double>(range));
    return DrawProgressBar();
}

// Precise only to a whole percent: in a range of 0 to 1000, 333 is stored as 33 percent and read
// back as 330. An empty range reads as Min.
int32_t XPProgressBar::Value() const {
    const int64_t range = static_cast<int64_t>(max_) - min_;
    if (range <= 0) return min_;
    return Round(percent_ / 100.0 * static_cast<double>(range) + min_);
}

// --- drawing ---

ProgressLookSettings XPProgressBar::LookSettings() const {
    ProgressLookSettings s;
    s.color = color_;
    s.percent = percent_;
    s.orientation = orientation_;
    s.scrolling = scrolling_;
    s.brushStyle = brushStyle_;
    s.image = image_ ? image_->Bitmap() : nullptr;
    return s;
}

void XPProgressBar::DrawLine(int32_t x, int32_t y, int32_t width, int32_t height, HDC dc, rt::OleColor color) {
    DrawBarLine(dc, x, y, width, height, color);
}

void XPProgressBar::DrawGradient(rt::OleColor& endColor, rt::OleColor& startColor, int32_t x, int32_t y, int32_t x2,
                                 int32_t y2, HDC dc, bool vertical) {
    // The qualifier is needed: the bare name would find this member, which would then call itself
    // without end.
    controls::DrawGradient(endColor, startColor, x, y, x2, y2, dc, vertical);
}

void XPProgressBar::pDraw(HDC dc, int32_t xSrc, int32_t ySrc, int32_t widthSrc, int32_t heightSrc, int32_t xDst,
                          int32_t yDst) {
    if (!buffer_) return;
    if (widthSrc <= 0) widthSrc = buffer_.Width();
    if (heightSrc <= 0) heightSrc = buffer_.Height();
    ::BitBlt(dc, xDst, yDst, widthSrc, heightSrc, buffer_.Dc(), xSrc, ySrc, SRCCOPY);
}

bool XPProgressBar::DrawProgressBar() {
    // Setters may run before the control is sited; that counts as success, as nothing failed to
    // draw.
    if (!Sited()) return true;
    // The cut happens here and not in SetValue, so 150 in a range of 0 to 100 reads back as 150
    // until the first sited drawing and as 100 after it. Percentages below 0 are not cut.
    if (percent_ > 100) percent_ = 100;
    RECT client{};
    if (window_) ::GetClientRect(window_, &client);
    const SIZE size{client.right, client.bottom};
    HDC dc = Hdc();
    if (!dc) return true;
    // Taken after the cut, so the look and the text work from the same percentage.
    const ProgressLookSettings look = LookSettings();
    if (!PaintProgressLook(dc, size, look)) return false;
    if (showText_) PaintProgressText(dc, size, look, font_ ? font_->Handle() : nullptr, textRect_);
    rt::Surface& surface = GetSurface();
    // Without a buffer the look went straight to the surface and there is nothing to copy. Both
    // tests count, since Terminate empties the buffer but leaves bufferMade_ set. The surface's
    // size is passed because the buffer may be larger.
    if (bufferMade_ && buffer_) pDraw(surface.Dc(), 0, 0, surface.PixelWidth(), surface.PixelHeight(), 0, 0);
    surface.Refresh();
    return true;
}

}  // namespace controls
